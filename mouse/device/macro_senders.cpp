#include "mouse/device/macro_senders.h"

#include "mouse/device/button_functions.h"
#include "mouse/device/feature_report.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/macro_slots.h"
#include "mouse/device/pauser.h"
#include "mouse/device/product_protocol.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>

#include <algorithm>
#include <vector>

namespace {

constexpr KeyInfo kOneUnitDelay{MacroEvent::kDelayMap, 1, 0};

void put(MacroBlockData& data, int triplet, const KeyInfo& event) {
    data[static_cast<std::size_t>(3 * triplet)] = event.map;
    data[static_cast<std::size_t>(3 * triplet + 1)] = event.low;
    data[static_cast<std::size_t>(3 * triplet + 2)] = event.high;
}

}  // namespace

MacroBlockData macroBlockData(const ButtonInfo& record) {
    MacroBlockData data{};
    int n = std::clamp(record.KeyNumber, 0, kMacroBlockDelayFormEvents);
    const auto first = record.KeyInfo.begin();
    const bool hasDelay = std::any_of(
        first, first + n, [](const KeyInfo& event) { return event.map == MacroEvent::kDelayMap; });
    if (!hasDelay)
        n = std::min(n, kMacroBlockGroupedEvents);
    if (n < record.KeyNumber) {
        qCDebug(murionLog,
                "SendMacroBlock: the macro of slot %d has %d events; the block takes %d\n",
                record.Res4, static_cast<int>(record.KeyNumber), n);
    }
    if (hasDelay) {
        for (int i = 0; i < n; ++i)
            put(data, i, record.KeyInfo[static_cast<std::size_t>(i)]);
        return data;
    }
    // n + q + 2 triplets: event i at i + i/4, a one-unit delay after every complete group of
    // four (at 5g + 4, as far as it falls within them) and after the last event, zeros else.
    const int q = n / 4;
    const int triplets = n + q + 2;
    for (int i = 0; i < n; ++i)
        put(data, i + i / 4, record.KeyInfo[static_cast<std::size_t>(i)]);
    for (int g = 0; g <= q; ++g) {
        if (5 * g + 4 < triplets)
            put(data, 5 * g + 4, kOneUnitDelay);
    }
    put(data, n + q, kOneUnitDelay);
    return data;
}

int SendMacroBlock(const ButtonInfo& record, bool clear) {
    const int slot = record.Res4;
    const int slotCount = protocolOfModel().macroSlots;
    if (slot >= slotCount) {
        qCDebug(murionLog, "SendMacroBlock: macro slot %d lies beyond the mouse's %d slots\n", slot,
                slotCount);
        return 0;
    }
    const MacroBlockData data = clear ? MacroBlockData{} : macroBlockData(record);
    return sendSenderReport(MouseFeatureReport::write(macroBlockAddress(slot), data, kLongReportId),
                            "SendMacroBlock Unable to send a feature report.\n");
}

void SendMacros() {
    const ProductProtocol product = protocolOfModel();
    for (const MouseProfile& profile : DeviceSettings.profiles) {
        for (const ButtonInfo& button : profile.BUTTON_INFO) {
            if (button.Fun != kFunctionMacro && button.Fun != kFunctionGunFile)
                continue;
            const int slot = MacroIndexOf(button.macroname);
            if (slot == -1)
                return;
            if (slot == kNoMacroSlot)
                continue;
            if (slot >= product.macroSlots) {
                qCDebug(murionLog, product.macroSlots <= 7 ? "iIndex>=MAX_MACRO_NUMBER_550\n"
                                                           : "iIndex>=MAX_MACRO_NUMBER_560\n");
                return;
            }
            const std::vector<MacroEvent> events = readMacroFile(button.macroname);
            ButtonInfo macro;
            macro.ID = button.ID;
            macro.Fun = button.Fun;
            macro.LoopNumber = button.LoopNumber;
            macro.Res1 = button.Res1;
            macro.Res2 = button.Res2;
            macro.Res3 = button.Res3;
            // The slot the map gave the name: a record that no button list sends may carry a
            // stale Res4 from its file.
            macro.Res4 = static_cast<std::uint8_t>(slot);
            const std::size_t count = std::min(events.size(), macro.KeyInfo.size());
            macro.KeyNumber = static_cast<std::int32_t>(count);
            for (std::size_t i = 0; i < count; ++i)
                macro.KeyInfo[i] = {events[i].Map, events[i].DataL, events[i].DataH};
            SendMacroBlock(macro, false);
            protocolPause(50);
            RemoveMacroName(button.macroname);
        }
    }
}
