#pragma once

// What the profile dialog and the profile switch may ask of the main dialog, their owner.
// Called on the GUI thread only.

struct ProfileDialogPort {
    // The main window's unapplied-changes state, which its Apply button follows.
    virtual void MarkUnapplied(bool unapplied) = 0;
    virtual bool HasUnapplied() const = 0;
    // The profile button's caption and tooltip for the keyboard's profile (-1 while unknown).
    virtual void UpdateProfileButtonCaption(int profile) = 0;
    // The main window's Apply, as a call; false when changes are left unapplied.
    virtual bool ApplyPending() = 0;

protected:
    ~ProfileDialogPort() = default;
};
