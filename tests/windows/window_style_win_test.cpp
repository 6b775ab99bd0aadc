// The style steps of the compact timer on a real Win32 window: reading and
// writing the window longs, the frame-changed refresh, and hiding and showing
// without taking the activation.
#include "platform/windows/windows_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace platform;
using namespace platform::win;

namespace {

LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

HWND makeWindow(const wchar_t *title)
{
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = plainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TavlenTestStyleWindow";
        return RegisterClassW(&wc);
    }();
    (void)cls;
    return CreateWindowExW(WS_EX_APPWINDOW, L"TavlenTestStyleWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                           300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEST(WindowStyleTest, PopupAndToolWindowBitsOnARealWindow)
{
    HWND hwnd = makeWindow(L"tavlen compact style");
    if (!hwnd)
        GTEST_SKIP() << "no window station (wine without a display)";
    const auto h = reinterpret_cast<WindowHandle>(hwnd);
    WinWindowShell shell;

    // The borderless popup style: caption bits off, popup bits on.
    const std::optional<std::int64_t> style = shell.windowLong(h, GWL_STYLE);
    ASSERT_TRUE(style);
    EXPECT_EQ(*style & 0x00CF0000, 0x00CF0000) << "an overlapped window has the caption bits";
    const std::int64_t popup = (*style & ~std::int64_t(0x00CF0000)) | std::int64_t(0x86000000);
    EXPECT_TRUE(shell.setWindowLong(h, GWL_STYLE, popup));
    EXPECT_TRUE(shell.refreshFrame(h));
    EXPECT_EQ(std::uint32_t(GetWindowLongPtrW(hwnd, GWL_STYLE)) & 0x86CF0000u, 0x86000000u);

    // The taskbar button: tool window on, app window off, and back.
    const std::optional<std::int64_t> ex = shell.windowLong(h, GWL_EXSTYLE);
    ASSERT_TRUE(ex);
    EXPECT_TRUE(*ex & WS_EX_APPWINDOW);
    const std::int64_t tool = (*ex | WS_EX_TOOLWINDOW) & ~std::int64_t(WS_EX_APPWINDOW);
    EXPECT_TRUE(shell.setWindowLong(h, GWL_EXSTYLE, tool));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), WS_EX_TOOLWINDOW);
    EXPECT_TRUE(shell.setWindowLong(h, GWL_EXSTYLE, *ex));
    EXPECT_EQ(shell.windowLong(h, GWL_EXSTYLE), ex);

    // Hide, then show without activation: another window keeps the activation.
    HWND other = makeWindow(L"tavlen other");
    ASSERT_TRUE(other);
    SetActiveWindow(other);
    const HWND activeBefore = GetActiveWindow();
    EXPECT_TRUE(shell.isWindowVisible(h));
    EXPECT_TRUE(shell.showWindow(h, SW_HIDE));
    EXPECT_FALSE(shell.isWindowVisible(h));
    EXPECT_TRUE(shell.showWindow(h, SW_SHOWNOACTIVATE));
    EXPECT_TRUE(shell.isWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), activeBefore);
    EXPECT_FALSE(shell.showWindow(h, SW_MAXIMIZE)) << "only hide, show and show without activation";

    DestroyWindow(other);
    DestroyWindow(hwnd);
    EXPECT_FALSE(shell.windowLong(h, GWL_STYLE)) << "a stale handle";
    EXPECT_FALSE(shell.setWindowLong(h, GWL_STYLE, popup));
    EXPECT_FALSE(shell.isWindowVisible(0));
}
