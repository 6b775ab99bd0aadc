// Closing a widget window of another process by its handle, as the widget's
// settings window falls back to when the widget's channel does not answer:
// only a window of the expected executable counts as ours, and the close is
// sent and waited for (bounded), so the window is gone when it returns.
#include "platform/windows/windows_platform.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

using namespace platform;
using namespace platform::win;

namespace {

std::wstring helperPath()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tavlen_win_widget_window.exe";
}

}  // namespace

TEST(WidgetWindowCloseTest, ClosesOnlyAWindowOfTheExpectedProgramAndWaitsForIt)
{
    const std::wstring title = L"tavlen widget " + std::to_wstring(GetCurrentProcessId());
    std::wstring command = L"\"" + helperPath() + L"\" \"" + title + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    HWND hwnd = nullptr;
    for (int i = 0; i < 200 && !hwnd; ++i) {  // until the helper's window exists
        hwnd = FindWindowW(L"TavlenTestWidget", title.c_str());
        if (!hwnd)
            Sleep(50);
    }
    if (!hwnd) {
        TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        GTEST_SKIP() << "no window station (wine without a display)";
    }
    const auto h = reinterpret_cast<WindowHandle>(hwnd);
    WinWindowShell shell;
    EXPECT_FALSE(shell.windowBelongsToExecutable(h, "Tavlen.exe")) << "another program's window is not ours";
    EXPECT_FALSE(shell.windowBelongsToExecutable(h, "test_platform_win.exe"));
    EXPECT_TRUE(shell.windowBelongsToExecutable(h, "tavlen_win_widget_window.exe"));

    EXPECT_TRUE(shell.close(h));
    EXPECT_FALSE(IsWindow(hwnd)) << "the window has closed when the close returns";
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(shell.close(h)) << "a stale handle";
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}
