#pragma once
// The window's reactions as plain decisions, so that they are tested without
// a window: which click, key, system command or DPI change ends the program or
// is applied. The window carries them out.
#include <cstdint>

namespace wendlow {

// Exit codes of the helper. The user's own roads (close, Escape, the system
// close, the browser button, a written result) end with ok.
enum ExitCode : int {
    kExitOk = 0,
    kExitLayoutFailed = 1,    // the window kit could not build the layout
    kExitComFailed = 2,       // COM could not be initialised
    kExitResultNotWritten = 3,
};

enum class ClickedControl { closeButton, openBrowser, other };
enum class ClickAction { none, quit, openBrowserThenQuit };
ClickAction DecideClick(ClickedControl sender);

// A key-down: Escape quits (handled); every other key is left to the kit.
inline constexpr std::uint32_t kVirtualKeyEscape = 0x1B;
bool KeyQuits(std::uint32_t virtualKey);

// A system command: SC_CLOSE quits (handled); the rest goes to the default.
inline constexpr std::uint32_t kSystemCommandClose = 0xF060;
// The low four bits of a system command are the system's own.
bool SystemCommandQuits(std::uintptr_t command);

// A DPI change is applied when at least two seconds have passed since the
// last applied one (calendar seconds; the first, with 0 stored, always is). A
// clock set back makes changes wait until it is two seconds past again.
inline constexpr std::uint32_t kMessageDpiChanged = 0x02E0;
bool DpiChangeApplies(std::int64_t nowSeconds, std::int64_t lastAppliedSeconds);

}  // namespace wendlow
