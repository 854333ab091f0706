#pragma once

// What the combined key editor may ask of the main dialog, its owner: the drawn keys' faces,
// marks and tooltips, and the main window's unapplied-changes state. GUI thread only.

#include "keyboard/platform/window/window_types.h"

struct CompositeEditorPort {
    // The main window's changes are left unapplied (its Apply button is enabled).
    virtual void MarkMainDirty() = 0;
    // The screen rectangle of the drawn key with that control id; false for no such key.
    virtual bool KeyScreenRect(UINT controlId, Rect* rect) = 0;
    // The drawn key gets its normal faces back.
    virtual void RestoreKeyFacesOf(UINT controlId) = 0;
    // The drawn key is shown checked (assigned) or not.
    virtual void SetKeyChecked(UINT controlId, bool checked) = 0;
    // The drawn key of a record index of the current layer (0 to 511) shows as unassigned.
    virtual void ShowKeyUnassigned(int layerRecord) = 0;
    // Every drawn key's tooltip and checked state from the live profile.
    virtual void RefreshKeyMarks() = 0;

protected:
    ~CompositeEditorPort() = default;
};
