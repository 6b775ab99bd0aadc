#pragma once
// Windows implementations of the platform interfaces: Win32 and the standard
// library only (no Qt), so they cross-compile with mingw-w64. Text crosses the
// interfaces as UTF-8 and Win32 as UTF-16.
#include "platform/platform.h"

#include <string>
#include <vector>

namespace platform::win {

std::wstring toWide(const std::string &utf8);
std::string toUtf8(const std::wstring &wide);

// One argument quoted for a command line so that CommandLineToArgvW and the
// C runtime give it back unchanged.
std::wstring quoteArgument(const std::wstring &argument);
std::wstring joinArguments(const std::vector<std::string> &arguments);

// Values under HKEY_CURRENT_USER.
class WinRegistry : public Registry {
public:
    std::optional<std::string> getString(const std::string &key, const std::string &name) override;
    bool setString(const std::string &key, const std::string &name, const std::string &value) override;
    bool remove(const std::string &key, const std::string &name) override;
};

class WinProcesses : public Processes {
public:
    // ShellExecuteW with no owner window; a result above 32 is a start.
    StartResult shellExecute(const std::string &verb, const std::string &file,
                             const std::vector<std::string> &arguments, const std::string &workingDir,
                             int showMode) override;
    std::string executablePath() override;
    std::uint32_t currentProcessId() override;
    bool processRunsExecutable(std::uint32_t pid, const std::string &executableName) override;
    // ProductName from the running executable's version resource.
    std::string productName() override;
};

// The ProductName string of an executable's version resource (the first
// translation it lists); empty when it has no version resource.
std::string productNameOf(const std::string &executablePath);

class WinWindowShell : public WindowShell {
public:
    bool setTopmost(WindowHandle window, bool topmost) override;
    bool setSize(WindowHandle window, int width, int height) override;
    bool setForeground(WindowHandle window) override;
    // WM_CLOSE sent and waited for, at most kCloseTimeoutMs (SMTO_ABORTIFHUNG).
    static constexpr unsigned kCloseTimeoutMs = 2000;
    bool close(WindowHandle window) override;
    bool windowBelongsToExecutable(WindowHandle window, const std::string &executableName) override;
    // Sets or clears WS_EX_TOOLWINDOW (never toggles it) and lets the frame follow.
    bool setToolWindow(WindowHandle window, bool toolWindow) override;
    std::optional<std::int64_t> windowLong(WindowHandle window, int index) override;
    bool setWindowLong(WindowHandle window, int index, std::int64_t value) override;
    bool refreshFrame(WindowHandle window) override;
    bool isWindowVisible(WindowHandle window) override;
    bool showWindow(WindowHandle window, int command) override;
};

// Start at log-on: string values under HKCU\Software\Microsoft\Windows\
// CurrentVersion\Run whose data is the quoted program and its arguments.
class WinAutostart : public Autostart {
public:
    static constexpr const char *runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    bool enable(const AutostartEntry &entry) override;
    AutostartRemoval disable(const AutostartEntry &entry) override;
    std::optional<std::string> storedCommand(const std::string &name) override;
    std::string commandOf(const AutostartEntry &entry) override;
    std::string lastError() override { return m_error; }

private:
    std::string m_error;
};

// Keeps the display and the system awake while on (SetThreadExecutionState
// with ES_CONTINUOUS: the request holds until it is turned off or the process
// ends). False when Windows refused it.
bool keepDisplayAwake(bool on);

// Monitors in physical pixels (the process should be per-monitor DPI aware).
class WinScreens : public Screens {
public:
    std::vector<ScreenInfo> screens() override;
};

}  // namespace platform::win
