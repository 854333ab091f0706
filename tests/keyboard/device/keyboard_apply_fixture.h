#pragma once

// The simulated keyboard attached as the monitor thread attaches it (command interface
// connected, factory matrix and macro space read), with the language file of the assets, a
// fresh per-user folder, empty profile stores and recorded message boxes.

#include "keyboard/device/apply_upload.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "tests/keyboard/device/keyboard_fixture.h"
#include "tests/support/keyboard/scripted_message_box_service.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Message boxes, each with the number of command reports the keyboard had received when it
// appeared.
class ExchangeStampedBoxes : public ScriptedMessageBoxService {
public:
    explicit ExchangeStampedBoxes(const sim::KeyboardFirmware* const* firmware)
        : firmware_(firmware) {}
    int Show(HWND owner, const std::u16string& text, const std::u16string& caption,
             UINT type) override {
        {
            std::lock_guard<std::mutex> lock(stampsMutex_);
            stamps_.push_back(*firmware_ ? (*firmware_)->ExchangeCount() : 0);
        }
        return ScriptedMessageBoxService::Show(owner, text, caption, type);
    }
    std::vector<uint64_t> Stamps() const {
        std::lock_guard<std::mutex> lock(stampsMutex_);
        return stamps_;
    }

private:
    const sim::KeyboardFirmware* const* firmware_;
    mutable std::mutex stampsMutex_;
    std::vector<uint64_t> stamps_;
};

class KeyboardApplyTest : public SimKeyboardTest {
protected:
    void SetUp() override {
        SimKeyboardTest::SetUp();
        InitProgramPaths(Utf8ToUtf16(std::string(KLAVION_ASSETS_DIR) + "/klavion"));
        ASSERT_TRUE(BuildUserDataPaths());
        previousBoxes_ = SetMessageBoxService(&boxes_);
        ClearStores();
        g_bApplyAllProfiles = false;
    }

    void TearDown() override {
        SetMessageBoxService(previousBoxes_);
        ClearStores();
        g_bApplyAllProfiles = false;
        g_defaultMatrix.Set(DefaultKeyMatrix::Bytes{});
        AppGlobals::nMacroSpace = 0;
        firmware_ = nullptr;
        SimKeyboardTest::TearDown();
    }

    // Plugs in and connects a keyboard (in place of the one attached before), then reads its
    // factory matrix and macro space.
    void Attach(sim::KeyboardVariant variant) {
        if (keyboard_) {
            DisconnectCommandInterface();
            keyboard_->Unplug();
        }
        AppGlobals::nDeviceProfile = -1;
        PlugAndConnect(variant);
        firmware_ = &Firmware();
        DefaultKeyMatrix::Bytes factory{};
        ASSERT_EQ(DeviceReadDefaultMatrix(factory.data()), 1);
        g_defaultMatrix.Set(factory);
        uint8_t settings[SETTINGS_BLOCK_SIZE] = {};
        ASSERT_EQ(DeviceReadSettings(settings), 1);
        AppGlobals::nMacroSpace = settings[SETTINGS_MACRO_SPACE] * MACRO_SPACE_UNIT;
        Firmware().ClearLog();
        bus_.ClearLog();
    }

    // The key matrix the keyboard holds for a profile (its matrixSize bytes).
    std::vector<uint8_t> StoredMatrix(int profile) {
        std::vector<uint8_t> m = Firmware().KeyMatrix(profile);
        m.resize(Firmware().Info().matrixSize);
        return m;
    }

    static void ClearStores() {
        ClearLiveProfile();
        ClearAppliedProfile();
    }

    // A blank live profile.
    static void BlankLiveProfile() {
        ClearStores();
        ASSERT_EQ(CreateDefaultProfileFile(u"", 0, true), 1);
    }

    static KeyAssignment& LiveRecord(int layer, KeyCode key) {
        return g_profile.image->records[layer * kLayerRecordCount + KeyCodeToIndex(key)];
    }

    static void Assign(int layer, KeyCode key, uint16_t kind, uint32_t value = 0) {
        LiveRecord(layer, key) = KeyAssignment{kind, 0, value, 0, 0};
    }

    static void AssignText(int layer, KeyCode key, uint16_t kind, const std::u16string& text) {
        Assign(layer, key, kind);
        const uint32_t size = static_cast<uint32_t>((text.size() + 1) * 2);
        g_profile.keyTexts[layer * kLayerRecordCount + KeyCodeToIndex(key)] = KeyText{text, size};
        g_profile.textTotal += size;
    }

    // A macro of key events: (delay in ms, key code, action) each.
    static MacroRecord Macro(uint16_t id, const std::u16string& name, uint8_t loops,
                             const std::vector<MacroKeyEvent>& events) {
        MacroRecord m{};
        std::copy(name.begin(), name.end(), m.name);
        m.loopCount = loops;
        m.id = id;
        m.eventCount = static_cast<uint16_t>(events.size());
        std::copy(events.begin(), events.end(), m.events);
        return m;
    }

    // A macro of n presses and releases of the key A, 10 ms apart.
    static MacroRecord KeyMacro(uint16_t id, const std::u16string& name, int presses) {
        std::vector<MacroKeyEvent> events;
        for (int i = 0; i < presses; ++i) {
            events.push_back(MacroKeyEvent{10, 30, 0});
            events.push_back(MacroKeyEvent{10, 30, 1});
        }
        return Macro(id, name, 1, events);
    }

    // The commands that reached the keyboard, with runs of one command collapsed to
    // (command, count).
    std::vector<std::pair<int, int>> CommandRuns() {
        std::vector<std::pair<int, int>> runs;
        for (const sim::ExchangeRecord& e : Exchanges()) {
            if (!runs.empty() && runs.back().first == e.command)
                ++runs.back().second;
            else
                runs.emplace_back(e.command, 1);
        }
        return runs;
    }

    // The data of every exchange of a command, joined.
    std::vector<uint8_t> DataOf(uint8_t command) {
        std::vector<uint8_t> out;
        for (const sim::ExchangeRecord& e : Exchanges()) {
            if (e.command == command) {
                std::span<const uint8_t> d = e.Data();
                out.insert(out.end(), d.begin(), d.end());
            }
        }
        return out;
    }

    static std::u16string Text(const char16_t* key) {
        return LoadLangText(key, GetLanguageIndex());
    }

    const sim::KeyboardFirmware* firmware_ = nullptr;
    ExchangeStampedBoxes boxes_{&firmware_};
    MessageBoxService* previousBoxes_ = nullptr;
};
