#pragma once
// Small interfaces to the operating system. Implementations: linux/ (Qt and
// POSIX allowed inside) and windows/ (Win32 and the standard library only).
// The interfaces use standard types only, so the Windows side cross-compiles
// without Qt. Tests install the in-memory fakes from tests/fakes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Registry values of the current user (Windows: HKCU; Linux: an INI file in
// the user's config folder with the same keys and value names). Text is UTF-8.
class Registry {
public:
    virtual ~Registry() = default;
    virtual std::optional<std::string> getString(const std::string &key, const std::string &name) = 0;
    virtual bool setString(const std::string &key, const std::string &name, const std::string &value) = 0;
    virtual bool remove(const std::string &key, const std::string &name) = 0;
};

// The result of starting a process: whether it started and, when not, why.
struct StartResult {
    bool ok = false;
    long code = 0;        // the shell's result code (Windows) or errno (Linux)
    std::string error;    // a readable reason for the log
};

// Starting processes through the shell, and facts about this process.
class Processes {
public:
    virtual ~Processes() = default;
    // verb "" = the default verb; showMode as ShowWindow's (1 normal, 5 show).
    virtual StartResult shellExecute(const std::string &verb, const std::string &file,
                                     const std::vector<std::string> &arguments, const std::string &workingDir,
                                     int showMode) = 0;
    virtual std::string executablePath() = 0;  // resolved, absolute
    virtual std::uint32_t currentProcessId() = 0;
    // Whether a process with this id runs the given executable (by file name).
    virtual bool processRunsExecutable(std::uint32_t pid, const std::string &executableName) = 0;
    // The product name in the running executable's version information
    // (Windows: its version resource); empty when it has none.
    virtual std::string productName() { return {}; }
};

// Native window operations; a handle of 0 is never touched.
using WindowHandle = std::uintptr_t;
class WindowShell {
public:
    virtual ~WindowShell() = default;
    virtual bool setTopmost(WindowHandle window, bool topmost) = 0;
    virtual bool setSize(WindowHandle window, int width, int height) = 0;
    virtual bool setForeground(WindowHandle window) = 0;
    // WM_CLOSE, sent and waited for within a bound (about 2 s; a hung window
    // does not hold the caller longer).
    virtual bool close(WindowHandle window) = 0;
    // Whether the window belongs to a process running the given executable.
    virtual bool windowBelongsToExecutable(WindowHandle window, const std::string &executableName) = 0;
    // A tool window has no taskbar button (Windows: the WS_EX_TOOLWINDOW bit
    // set or cleared, never toggled; X11: skip-taskbar).
    virtual bool setToolWindow(WindowHandle window, bool toolWindow) = 0;

    // The style steps of the main window's compact presentation.
    // Window longs as GetWindowLongPtr/SetWindowLongPtr have them: index -16
    // (GWL_STYLE) or -20 (GWL_EXSTYLE); nullopt when the window is unknown.
    // X11 answers in the same bits: a frameless window has the popup style
    // (0x86000000) and a caption-less one the caption bits (0x00CF0000); a
    // skip-taskbar window the tool-window bit (0x80), else the app-window bit
    // (0x40000); setting them sets those states.
    virtual std::optional<std::int64_t> windowLong(WindowHandle window, int index) = 0;
    virtual bool setWindowLong(WindowHandle window, int index, std::int64_t value) = 0;
    // Lets a changed style take effect: SetWindowPos(no insert-after, 0, 0,
    // 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED).
    virtual bool refreshFrame(WindowHandle window) = 0;
    virtual bool isWindowVisible(WindowHandle window) = 0;
    // ShowWindow with 0 (hide), 4 (show without activating) or 5 (show).
    virtual bool showWindow(WindowHandle window, int command) = 0;
};

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
};
struct ScreenInfo {
    Rect frame;          // physical pixels, screen coordinates
    Rect visibleFrame;   // the frame without the taskbar and panels (Windows: rcWork)
    double scaleFactor = 1.0;
    bool primary = false;
};
class Screens {
public:
    virtual ~Screens() = default;
    virtual std::vector<ScreenInfo> screens() = 0;
};

// The machine's battery. A reading says whether a battery is there at all:
// a desktop without one is "not present", which is not a failure.
enum class BatteryState { unknown, full, charging, discharging, connectedNotCharging };
struct BatteryStatus {
    bool present = false;
    int level = 0;  // percent, 0..100 when present
    BatteryState state = BatteryState::unknown;
};
class Battery {
public:
    using Done = std::function<void(std::optional<BatteryStatus> status)>;  // nullopt: the read failed
    virtual ~Battery() = default;
    // Reads the battery and hands the result to done, on the calling (UI)
    // thread; done may run before read returns.
    virtual void read(Done done) = 0;
    // Asks to be told (on the UI thread) when the charging state may have
    // changed. Returns false when the platform has no such notification; the
    // caller then looks at the state itself now and then. One listener.
    virtual bool watch(std::function<void()> changed) = 0;
};

// The operating system's per-user data protection: what protect returns only
// the same user account can turn back into the plain bytes (Windows: DPAPI;
// Linux: AES-256-GCM under a key file only the user can read). nullopt when
// the protection is not available or the bytes are not this user's/damaged.
class DataProtection {
public:
    virtual ~DataProtection() = default;
    virtual std::optional<std::string> protect(const std::string &plain) = 0;
    virtual std::optional<std::string> unprotect(const std::string &protectedBytes) = 0;
};

// Programs the user's session starts at log-on, one entry per name
// (Windows: a string value under HKCU\...\CurrentVersion\Run holding the
// command line; Linux: an XDG autostart file "<name>.desktop").
struct AutostartEntry {
    std::string name;                    // the value or file name (without ".desktop")
    std::string program;                 // absolute path of the executable
    std::vector<std::string> arguments;
};
enum class AutostartRemoval {
    absent,          // there was no entry of that name
    removed,         // it held this entry's command and is gone
    removedForeign,  // it held another command (an older path) and is gone
    failed,          // it could not be read or removed
};
class Autostart {
public:
    virtual ~Autostart() = default;
    // Writes the entry, replacing any entry of that name.
    virtual bool enable(const AutostartEntry &entry) = 0;
    // Removes the entry of that name whatever command it holds: the name is ours.
    virtual AutostartRemoval disable(const AutostartEntry &entry) = 0;
    // The command an entry of that name holds, as stored; nothing when absent.
    virtual std::optional<std::string> storedCommand(const std::string &name) = 0;
    // The command this entry stores (Windows: the quoted program and the arguments).
    virtual std::string commandOf(const AutostartEntry &entry) = 0;
    // Why the last enable or disable failed, readable for the user and the
    // log; empty when there is nothing to say.
    virtual std::string lastError() { return {}; }
};

// The hardware queries of the device identifier: runs the system's WMI
// command-line program ("wmic", by its absolute path) with these arguments and
// gives its standard output as the pieces in which it arrived. nullopt when it
// could not be started or ran past its bound. Blocking: call it off the UI
// thread. Linux has no such source and always answers nullopt.
class HardwareQueries {
public:
    virtual ~HardwareQueries() = default;
    virtual std::optional<std::vector<std::string>> wmic(const std::vector<std::string> &arguments) = 0;
};

// The process-wide instances. Defaults are the real implementations of the
// platform; tests install fakes and call reset() afterwards.
Registry &registry();
Processes &processes();
WindowShell &windowShell();
Screens &screens();
Battery &battery();
DataProtection &dataProtection();
Autostart &autostart();
std::shared_ptr<HardwareQueries> hardwareQueries();  // shared: used from a worker thread
void setRegistry(std::shared_ptr<Registry> r);
void setProcesses(std::shared_ptr<Processes> p);
void setWindowShell(std::shared_ptr<WindowShell> w);
void setScreens(std::shared_ptr<Screens> s);
void setBattery(std::shared_ptr<Battery> b);
void setDataProtection(std::shared_ptr<DataProtection> d);
void setAutostart(std::shared_ptr<Autostart> a);
void setHardwareQueries(std::shared_ptr<HardwareQueries> q);
void reset();

}  // namespace platform
