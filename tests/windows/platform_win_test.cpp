// The Windows platform layer against the real Win32 functions (run under wine).
#include "platform/windows/windows_platform.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::win;

namespace {
const char *kTestKey = "Software\\cn.kenmora.tavlen.test";

std::wstring tempFile(const wchar_t *name)
{
    wchar_t dir[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, dir);
    return std::wstring(dir) + name + std::to_wstring(GetCurrentProcessId());
}

std::string readFile(const std::wstring &path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        out.append(buf, n);
    CloseHandle(h);
    return out;
}

bool waitForFile(const std::wstring &path, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(20);
    }
    return false;
}

std::string ownFolder()
{
    const std::string exe = WinProcesses().executablePath();
    return exe.substr(0, exe.find_last_of("\\/"));
}
}  // namespace

class WinRegistryTest : public ::testing::Test {
protected:
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, toWide(kTestKey).c_str()); }
};

TEST_F(WinRegistryTest, RoundTrip)
{
    WinRegistry reg;
    const std::string sub = std::string(kTestKey) + "\\Desktop";
    EXPECT_FALSE(reg.getString(sub, "SCRNSAVE.EXE"));
    const std::string value = "C:\\Windows\\System32\\Tavlen.scr \xE4\xB8\xAD\xE6\x96\x87";  // with CJK text
    ASSERT_TRUE(reg.setString(sub, "SCRNSAVE.EXE", value));
    EXPECT_EQ(reg.getString(sub, "SCRNSAVE.EXE"), value);
    ASSERT_TRUE(reg.setString(sub, "SCRNSAVE.EXE", std::string(5000, 'x')));  // longer than a first buffer guess
    EXPECT_EQ(reg.getString(sub, "SCRNSAVE.EXE"), std::string(5000, 'x'));
    ASSERT_TRUE(reg.setString(sub, "", "default value"));
    EXPECT_EQ(reg.getString(sub, ""), "default value");
    ASSERT_TRUE(reg.setString(sub, "Empty", ""));
    EXPECT_EQ(reg.getString(sub, "Empty"), "");

    EXPECT_TRUE(reg.remove(sub, "SCRNSAVE.EXE"));
    EXPECT_FALSE(reg.getString(sub, "SCRNSAVE.EXE"));
    EXPECT_TRUE(reg.remove(sub, "SCRNSAVE.EXE"));  // already gone
    EXPECT_TRUE(reg.remove(std::string(kTestKey) + "\\Missing", "x"));
    EXPECT_EQ(reg.getString(sub, ""), "default value");

    // A value of another type is not text.
    DWORD number = 7;
    RegSetKeyValueW(HKEY_CURRENT_USER, toWide(sub).c_str(), L"Number", REG_DWORD, &number, sizeof number);
    EXPECT_FALSE(reg.getString(sub, "Number"));
}

TEST(WinText, QuotingRoundTripsThroughTheCommandLineParser)
{
    const std::vector<std::string> args = {
        "plain", "with space", "", "quote\"inside", "trailing\\", "C:\\Program Files\\Tavlen\\",
        "back\\\\\"slash", "/select,", "eyJuYW1lIjoicGx1Z2luIn0=", "\xE4\xB8\xAD\xE6\x96\x87 text"};
    const std::wstring line = L"prog.exe " + joinArguments(args);
    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(line.c_str(), &argc);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(argc, static_cast<int>(args.size()) + 1);
    for (size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(toUtf8(argv[i + 1]), args[i]) << i;
    LocalFree(argv);
    EXPECT_EQ(toUtf8(toWide("\xF0\x9F\x98\x80 emoji")), "\xF0\x9F\x98\x80 emoji");
}

TEST(WinProcessesTest, StartsAProgramWithItsArguments)
{
    WinProcesses p;
    const std::wstring out = tempFile(L"tavlen_args_");
    DeleteFileW(out.c_str());
    const std::string helper = ownFolder() + "\\tavlen_win_args_echo.exe";
    const std::vector<std::string> args = {toUtf8(out), "eyJuYW1lIjoicGx1Z2luIn0=", "--desktop-widget",
                                           "C:\\Some Folder\\", "\xE4\xB8\xAD"};
    const StartResult r = p.shellExecute("open", helper, args, "", 5);
    ASSERT_TRUE(r.ok) << r.error << " " << r.code;
    EXPECT_GT(r.code, 32);
    ASSERT_TRUE(waitForFile(out, 20000));
    EXPECT_EQ(readFile(out), "eyJuYW1lIjoicGx1Z2luIn0=\n--desktop-widget\nC:\\Some Folder\\\n\xE4\xB8\xAD\nend\n");
    DeleteFileW(out.c_str());
}

TEST(WinProcessesTest, ReportsAFailedStart)
{
    WinProcesses p;
    const StartResult r = p.shellExecute("", ownFolder() + "\\no-such-program.exe", {}, "", 5);
    EXPECT_FALSE(r.ok);
    EXPECT_LE(r.code, 32);
    EXPECT_FALSE(r.error.empty());
}

TEST(WinProcessesTest, KnowsItsOwnExecutable)
{
    WinProcesses p;
    const std::string exe = p.executablePath();
    ASSERT_GT(exe.size(), 3u);
    EXPECT_EQ(exe[1], ':');
    const std::string name = exe.substr(exe.find_last_of("\\/") + 1);
    EXPECT_EQ(name, "test_platform_win.exe");
    EXPECT_TRUE(p.processRunsExecutable(p.currentProcessId(), "TEST_PLATFORM_WIN.EXE"));  // any case
    EXPECT_TRUE(p.processRunsExecutable(p.currentProcessId(), "C:\\elsewhere\\test_platform_win.exe"));
    EXPECT_FALSE(p.processRunsExecutable(p.currentProcessId(), "Tavlen.exe"));
    EXPECT_FALSE(p.processRunsExecutable(0, name));
}

TEST(WinWindowShellTest, RefusesHandlesThatAreNoWindows)
{
    WinWindowShell shell;
    for (WindowHandle h : {WindowHandle(0), WindowHandle(0x7ff01230)}) {
        EXPECT_FALSE(shell.setTopmost(h, true));
        EXPECT_FALSE(shell.setSize(h, 100, 100));
        EXPECT_FALSE(shell.setForeground(h));
        EXPECT_FALSE(shell.close(h));
        EXPECT_FALSE(shell.windowBelongsToExecutable(h, "test_platform_win.exe"));
    }
}

TEST(WinWindowShellTest, WorksOnAWindowOfThisProcess)
{
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"tavlen test", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        GTEST_SKIP() << "no window station (wine without a display)";
    const auto h = reinterpret_cast<WindowHandle>(hwnd);
    WinWindowShell shell;
    EXPECT_TRUE(shell.windowBelongsToExecutable(h, "test_platform_win.exe"));
    EXPECT_FALSE(shell.windowBelongsToExecutable(h, "Tavlen.exe"));
    EXPECT_TRUE(shell.setSize(h, 320, 240));
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240);
    EXPECT_EQ(r.left, 10);  // not moved
    EXPECT_TRUE(shell.setTopmost(h, true));
    EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(shell.setTopmost(h, false));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    shell.setForeground(h);  // the window manager may refuse focus; it must not fail badly
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // The close is sent, not posted: the window has handled it (and, as a
    // plain window does, destroyed itself) when the call returns.
    EXPECT_TRUE(shell.close(h));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WinScreensTest, ListsMonitorsWithOnePrimary)
{
    const auto list = WinScreens().screens();
    if (list.empty())
        GTEST_SKIP() << "no monitors (wine without a display)";
    int primaries = 0;
    for (const auto &s : list) {
        EXPECT_LT(s.frame.left, s.frame.right);
        EXPECT_LT(s.frame.top, s.frame.bottom);
        EXPECT_GT(s.scaleFactor, 0.0);
        if (s.primary) {
            ++primaries;
            EXPECT_EQ(s.frame.left, 0);
            EXPECT_EQ(s.frame.top, 0);
        }
    }
    EXPECT_EQ(primaries, 1);
}

// On asks for the display and the system until it is turned off again; off
// leaves only the continuous flag, so nothing is held after it.
TEST(WinKeepAwakeTest, OnHoldsTheDisplayUntilOff)
{
    ASSERT_TRUE(keepDisplayAwake(true));
    EXECUTION_STATE held = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    EXPECT_TRUE(held & ES_DISPLAY_REQUIRED);
    EXPECT_TRUE(held & ES_SYSTEM_REQUIRED);

    ASSERT_TRUE(keepDisplayAwake(false));
    held = SetThreadExecutionState(ES_CONTINUOUS);
    EXPECT_FALSE(held & ES_DISPLAY_REQUIRED);
    EXPECT_FALSE(held & ES_SYSTEM_REQUIRED);
}
