// The main dialog's key marks and tooltips from the live profile's assignments.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/key_layer.h"
#include "keyboard/app/key_tooltips.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/program/language_texts.h"

#include <mutex>

void CKelvrinDlg::RefreshKeyTooltips() {
    // 115 tooltips from one reading of the language file.
    LanguageTextSnapshot texts;
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    // With no keyboard profile known there are no records: plain names, nothing checked.
    const KeyAssignment* layer = CurrentLayerRecords(GetDeviceProfileIndex());
    for (int n = 0; n < kGKeyCount; ++n)
        SetGKeyTooltip(&GKeyButton(n), n, layer ? &layer[GKeyRecordIndex(n)] : nullptr);
    for (int i = 0; i < kKeyListCount; ++i) {
        const KeyCode code = g_keyList[i];
        SetKeyTooltip(&KeyButton(i), code, layer ? &layer[KeyCodeToIndex(code)] : nullptr);
    }
}

void CKelvrinDlg::RefreshKeyButtons() {
    RefreshKeyTooltips();
    UpdateFlipEnabling();
}

void CKelvrinDlg::ResetAllKeyAssignments() {
    LanguageTextSnapshot texts;
    bool cleared = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        KeyAssignment* layer = CurrentLayerRecords(GetDeviceProfileIndex());
        for (int n = 0; n < kGKeyCount; ++n) {
            GKeyButton(n).SetChecked(FALSE, TRUE);
            KeyAssignment* r = layer ? &layer[GKeyRecordIndex(n)] : nullptr;
            if (r)
                *r = KeyAssignment{};
            SetGKeyTooltip(&GKeyButton(n), n, r);
        }
        for (int i = 0; i < kKeyListCount; ++i) {
            const KeyCode code = g_keyList[i];
            KeyButton(i).SetChecked(FALSE, TRUE);
            KeyAssignment* r = layer ? &layer[KeyCodeToIndex(code)] : nullptr;
            if (r)
                *r = KeyAssignment{};
            SetKeyTooltip(&KeyButton(i), code, r);
        }
        cleared = layer != nullptr;
    }
    // Nothing was cleared while no keyboard profile is known, so nothing is left to apply.
    if (cleared)
        SetDirty(TRUE);
}

void CKelvrinDlg::ResetKeyTooltip(int recordIndex) {
    const KeyAssignment blank{};
    for (int n = 0; n < kGKeyCount; ++n) {
        if (recordIndex != GKeyRecordIndex(n))
            continue;
        CPngButton& button = GKeyButton(n);
        button.SetChecked(FALSE, button.IsWindowEnabled());
        SetGKeyTooltip(&button, n, &blank);
        return;
    }
    for (int i = 0; i < kKeyListCount; ++i) {
        if (recordIndex != KeyCodeToIndex(g_keyList[i]))
            continue;
        CPngButton& button = KeyButton(i);
        button.SetChecked(FALSE, button.IsWindowEnabled());
        SetKeyTooltip(&button, g_keyList[i], &blank);
        return;
    }
}
