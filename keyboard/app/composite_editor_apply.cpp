// The key editor's Apply: the macro list committed to the live profile, the records that play
// a macro it no longer holds repaired, and the key's record built from the page.
#include "keyboard/app/composite_editor.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/profile_store.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

bool Kelvrin_DlgComposite::CommitMacros() {
    const int n = m_macroList.GetCount();
    std::vector<MacroRecord> macros;
    try {
        macros.reserve(static_cast<size_t>(std::max(n, 0)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    StoreMacroEvents(m_currentMacro);
    bool repaired = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        if (g_profile.image) {
            const int profile = GetDeviceProfileIndex();
            const int layerBase = (profile + m_layer) * kLayerRecordCount;
            const MacroRecord* first = MacroAt(0);
            for (int r = 0; r < kAssignmentCount; ++r) {
                KeyAssignment& record = g_profile.image->records[static_cast<size_t>(r)];
                if (record.kind != ASSIGN_MACRO)
                    continue;
                if (record.value == 0 && first)
                    record.value = first->id;
                const MacroRecord* played = nullptr;
                for (int i = 0; i < n && !played; ++i) {
                    const MacroRecord* macro = MacroAt(i);
                    if (macro && macro->id == record.value)
                        played = macro;
                }
                if (played && played->changed == 0)
                    continue;
                record.kind = ASSIGN_DEFAULT;
                // Only the current layer's keys are drawn.
                if (profile >= 0 && r >= layerBase && r < layerBase + kLayerRecordCount)
                    m_owner.ShowKeyUnassigned(r - layerBase);
                repaired = true;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (MacroRecord* macro = MacroAt(i)) {
            // Committed now: a later Apply of this opening keeps the keys that play it.
            macro->changed = 0;
            macros.push_back(*macro);
        }
    }
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        g_profile.macros = std::move(macros);
    }
    if (repaired)
        m_owner.MarkMainDirty();
    return true;
}

void Kelvrin_DlgComposite::OnApply() {
    m_events.EndCellEdit(TRUE);
    StopRecording();
    CommitMacros();
    const int macroCount = m_macroList.GetCount();

    KeyAssignment built{};
    built.kind = static_cast<uint16_t>(m_page);
    built.extraKeyId =
        m_keyIndex >= kExtraKeyFirstRecord && m_keyIndex < kExtraKeyFirstRecord + kExtraKeyCount
            ? g_extraKeyIds[m_keyIndex - kExtraKeyFirstRecord]
            : 0;
    switch (m_page) {
        case ASSIGN_KEY:
            if (m_mouChoice.GetCheck() == static_cast<int>(BST_CHECKED)) {
                const int entry = std::max(m_mouseList.GetCurSel(), 0);
                built.value = kMouseListCodes[std::min(entry, 4)];
            } else {
                built.value = m_capturedKey;
                if (m_capturedKey == 0 || KeyCodeToIndex(m_capturedKey) == m_keyIndex)
                    built.kind = ASSIGN_DEFAULT;
            }
            break;
        case ASSIGN_MACRO:
            if (macroCount > 0) {
                // No macro chosen yet plays the first, as the repair above makes id 0 do.
                const MacroRecord* played = MacroAt(m_currentMacro);
                if (!played)
                    played = MacroAt(0);
                built.value = played ? played->id : 0;
                built.extraKeyId = static_cast<uint16_t>(ReadLoopCount());
            } else {
                built.kind = ASSIGN_DEFAULT;
            }
            break;
        case ASSIGN_MEDIA:
            built.value = static_cast<uint32_t>(std::max(m_mediaList.GetCurSel(), 0));
            break;
        case ASSIGN_FUNCTION:
            built.value = static_cast<uint32_t>(std::max(m_functionList.GetCurSel(), 0));
            break;
        default:
            built.kind = ASSIGN_DEFAULT;
            break;
    }
    if (built.kind == ASSIGN_MACRO && built.value == 0)
        built.kind = ASSIGN_DEFAULT;

    bool assigned = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        const int record = RecordNumber();
        if (record >= 0) {
            KeyAssignment& r = g_profile.image->records[static_cast<size_t>(record)];
            if (!m_bKeepRecord) {
                KeyText& text = g_profile.keyTexts[static_cast<size_t>(record)];
                if (text.size != 0 || !text.text.empty()) {
                    g_profile.textTotal -= std::min(g_profile.textTotal, text.size);
                    text = KeyText{};
                }
                // The switch flag and the reserved word stay as they are.
                r.kind = built.kind;
                r.extraKeyId = built.extraKeyId;
                r.value = built.value;
            }
            assigned = r.kind != ASSIGN_DEFAULT;
        }
    }
    m_owner.SetKeyChecked(m_controlId, assigned);
    m_owner.RefreshKeyMarks();
    SetDirty(FALSE);
    m_owner.MarkMainDirty();
}
