#pragma once

// Starting other programs of the keyboard program (the companion, the firmware updater).
// Callable from any thread.

#include <string>
#include <string_view>
#include <vector>

// How a window of the started program is shown. Programs here choose their own windows, so
// it has no effect; it is kept for the callers' sake.
constexpr int kShowHidden = 0;  // SW_HIDE
constexpr int kShowNormal = 5;  // SW_SHOW

// Starts the executable file directly, never through a shell: parameters split into its
// arguments (SplitParameters), in folder (this process's current folder when empty); the
// program is not waited for. verb must be "open" or empty. False, with nothing started, when
// the file is missing, not a regular file or not executable, or cannot be started.
// The file "osk.exe" (any case) is the desktop's on-screen keyboard: the first of
// kOnScreenKeyboards found on PATH, started without arguments; false when none is found.
bool ShellExecute(std::u16string_view verb, std::u16string_view file,
                  std::u16string_view parameters, std::u16string_view folder, int show);

// The on-screen keyboards that stand for "osk.exe", in the order they are looked for.
inline constexpr const char16_t* kOnScreenKeyboards[] = {u"onboard", u"florence", u"xvkbd"};

// The full path of the first on-screen keyboard program on PATH; empty when there is none.
std::u16string FindOnScreenKeyboard();

// The arguments of a parameter string: blanks and tabs separate them; a pair of double
// quotes groups blanks into an argument and is dropped; \" stands for a double quote.
std::vector<std::u16string> SplitParameters(std::u16string_view parameters);
