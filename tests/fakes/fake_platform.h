#pragma once
// In-memory fakes of the platform layer. install() makes a fresh fake the
// process-wide instance; IsolatedTest puts the real ones back (platform::reset).
#include "platform/platform.h"

#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FakeRegistry : public platform::Registry {
public:
    static std::shared_ptr<FakeRegistry> install();

    std::optional<std::string> getString(const std::string &key, const std::string &name) override;
    bool setString(const std::string &key, const std::string &name, const std::string &value) override;
    bool remove(const std::string &key, const std::string &name) override;

    std::map<std::pair<std::string, std::string>, std::string> values;
    bool failWrites = false;
};

class FakeProcesses : public platform::Processes {
public:
    struct Start {
        std::string verb, file;
        std::vector<std::string> arguments;
        std::string workingDir;
        int showMode = 0;
    };
    static std::shared_ptr<FakeProcesses> install();

    platform::StartResult shellExecute(const std::string &verb, const std::string &file,
                                       const std::vector<std::string> &arguments, const std::string &workingDir,
                                       int showMode) override;
    std::string executablePath() override { return exePath; }
    std::uint32_t currentProcessId() override { return pid; }
    bool processRunsExecutable(std::uint32_t pid, const std::string &executableName) override;
    std::string productName() override { return product; }

    std::vector<Start> starts;                   // every start, in order
    platform::StartResult nextResult{true, 0, {}};  // what every start answers
    std::string exePath = "/opt/tavlen/Tavlen";
    std::string product;  // the version information's product name; empty: none
    std::uint32_t pid = 4242;
    std::map<std::uint32_t, std::string> running;  // pid -> executable file name
};

class FakeWindowShell : public platform::WindowShell {
public:
    struct Call {
        std::string op;  // "topmost", "size", "foreground", "close"
        platform::WindowHandle window = 0;
        int a = 0, b = 0;
    };
    static std::shared_ptr<FakeWindowShell> install();

    bool setTopmost(platform::WindowHandle window, bool topmost) override;
    bool setSize(platform::WindowHandle window, int width, int height) override;
    bool setForeground(platform::WindowHandle window) override;
    bool close(platform::WindowHandle window) override;
    bool windowBelongsToExecutable(platform::WindowHandle window, const std::string &executableName) override;
    bool setToolWindow(platform::WindowHandle window, bool toolWindow) override;
    // Window longs live in `longs` (by window and index); "setLong" records the index and the value's
    // low 32 bits as a and b, "refreshFrame", "visible", "show" (a = the command).
    std::optional<std::int64_t> windowLong(platform::WindowHandle window, int index) override;
    bool setWindowLong(platform::WindowHandle window, int index, std::int64_t value) override;
    bool refreshFrame(platform::WindowHandle window) override;
    bool isWindowVisible(platform::WindowHandle window) override;
    bool showWindow(platform::WindowHandle window, int command) override;
    std::map<std::pair<platform::WindowHandle, int>, std::int64_t> longs;
    bool visible = true;

    std::vector<Call> calls;
    std::map<platform::WindowHandle, std::string> owners;  // window -> executable file name
    bool answer = true;                                    // result of every operation on a non-zero handle
};

// Canned wmic output by the query's first argument ("baseboard", "csproduct",
// "cpu", "diskdrive", "os"), as the pieces in which it arrives. A query without
// an answer could not run. Every query is recorded (it runs on a worker thread).
class FakeHardwareQueries : public platform::HardwareQueries {
public:
    static std::shared_ptr<FakeHardwareQueries> install();
    std::optional<std::vector<std::string>> wmic(const std::vector<std::string> &arguments) override;

    std::map<std::string, std::vector<std::string>> answers;
    std::vector<std::vector<std::string>> queries() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::vector<std::string>> m_queries;
};

class FakeScreens : public platform::Screens {
public:
    static std::shared_ptr<FakeScreens> install();
    std::vector<platform::ScreenInfo> screens() override { return list; }

    // A screen of width x height at (left, top), scale 1; its visible frame
    // is the frame less a taskbar of taskbarHeight at the bottom.
    void add(double left, double top, double width, double height, bool primary = false, double taskbarHeight = 0);
    std::vector<platform::ScreenInfo> list;
};

// Start-at-log-on entries in memory: name -> stored command (the program
// quoted, then the arguments, as the Windows Run value holds them).
class FakeAutostart : public platform::Autostart {
public:
    static std::shared_ptr<FakeAutostart> install();

    bool enable(const platform::AutostartEntry &entry) override;
    platform::AutostartRemoval disable(const platform::AutostartEntry &entry) override;
    std::optional<std::string> storedCommand(const std::string &name) override;
    std::string commandOf(const platform::AutostartEntry &entry) override;

    std::string lastError() override { return fail ? kFailure : std::string(); }

    static constexpr const char *kFailure = "the log-on list is locked";
    std::map<std::string, std::string> entries;
    bool fail = false;  // every enable and disable fails (lastError: kFailure)
};
