#pragma once
// Linux implementations of the platform interfaces (Qt and POSIX inside).
#include "platform/platform.h"

#include <QString>

namespace platform {

// Registry values kept in an INI file: "<config>/cn.kenmora.tavlen/registry.ini".
// A registry key becomes an INI group (backslashes as '/'), a value name a key.
class LinuxRegistry : public Registry {
public:
    LinuxRegistry();  // the user's config folder
    explicit LinuxRegistry(const QString &iniPath);
    std::optional<std::string> getString(const std::string &key, const std::string &name) override;
    bool setString(const std::string &key, const std::string &name, const std::string &value) override;
    bool remove(const std::string &key, const std::string &name) override;
    QString path() const { return m_path; }

    static QString defaultPath();

private:
    QString m_path;
};

// Starts programs detached. "explorer.exe /select,<path>" opens the folder of
// <path>; Windows control-panel commands have no equivalent and fail.
class LinuxProcesses : public Processes {
public:
    StartResult shellExecute(const std::string &verb, const std::string &file,
                             const std::vector<std::string> &arguments, const std::string &workingDir,
                             int showMode) override;
    std::string executablePath() override;
    std::uint32_t currentProcessId() override;
    bool processRunsExecutable(std::uint32_t pid, const std::string &executableName) override;
};

// Works on this process's own top-level widgets, found by their native handle.
class LinuxWindowShell : public WindowShell {
public:
    bool setTopmost(WindowHandle window, bool topmost) override;
    bool setSize(WindowHandle window, int width, int height) override;
    bool setForeground(WindowHandle window) override;
    bool close(WindowHandle window) override;
    bool windowBelongsToExecutable(WindowHandle window, const std::string &executableName) override;
    // X11: _NET_WM_STATE_SKIP_TASKBAR (and _SKIP_PAGER); elsewhere Qt::Tool.
    bool setToolWindow(WindowHandle window, bool toolWindow) override;
    std::optional<std::int64_t> windowLong(WindowHandle window, int index) override;
    bool setWindowLong(WindowHandle window, int index, std::int64_t value) override;
    bool refreshFrame(WindowHandle window) override;
    bool isWindowVisible(WindowHandle window) override;
    bool showWindow(WindowHandle window, int command) override;
};

// QGuiApplication's screens, in physical pixels.
class LinuxScreens : public Screens {
public:
    std::vector<ScreenInfo> screens() override;
};

// Linux has no hardware query program: the device identifier is a random UUID.
class LinuxHardwareQueries : public HardwareQueries {
public:
    std::optional<std::vector<std::string>> wmic(const std::vector<std::string> &) override { return std::nullopt; }
};

}  // namespace platform
