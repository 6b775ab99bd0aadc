#pragma once
// Tavlen.scr without <windows.h>: what the launcher decides and the whole run
// over a small system interface, so that it can be driven off Windows too.
#include <cstddef>
#include <string>
#include <string_view>

namespace scr {

// The registry value's buffer: 260 UTF-16 units.
inline constexpr std::size_t kPathBufferUnits = 260;

// What a command line asks for. "/c" wins over "/p"; both match in lower case only.
enum class LaunchRoad { settings, preview, screenSaver };
LaunchRoad chooseRoad(std::wstring_view commandLine);

// {"name":"screen_saver","screen_index":N}, written with a bounded format.
std::string monitorJson(int monitor);

// Standard padded Base64 (RFC 4648).
std::string Base64Encode(std::string_view bytes);

// UTF-8 to UTF-16 (on a 32-bit wchar_t: to code points). The Windows program
// links its own, through MultiByteToWideChar; this one is the portable form.
// Malformed bytes become U+FFFD, as the system conversion does.
std::wstring Utf8ToWide(std::string_view utf8);

// The text of a queried value: the units up to the first null inside the
// buffer. A buffer without a null counts as missing (empty).
std::wstring textWithinBuffer(const wchar_t *buffer, std::size_t units);

class LauncherSystem {
public:
    virtual ~LauncherSystem() = default;
    // The value Path, or empty when it is missing or unusable.
    virtual std::wstring readProgramPath() = 0;
    virtual std::size_t monitorCount() = 0;
    // Starts file through the shell ("open", SW_SHOW); empty parameters mean none.
    virtual void shellStart(const std::wstring &file, const std::wstring &parameters) = 0;
    virtual void sleepMilliseconds(unsigned milliseconds) = 0;
    virtual void debugWide(const std::wstring &text) = 0;
    virtual void debugNarrow(const char *text) = 0;
    // A box with no owner, an OK button and no icon; returns when dismissed.
    virtual void messageBox(const std::wstring &text, const std::wstring &caption) = 0;
};

// The whole program; the result is the exit code (always 0).
int runLauncher(LauncherSystem &system, std::wstring_view commandLine);

}  // namespace scr
