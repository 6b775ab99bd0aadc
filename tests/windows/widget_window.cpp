// Test helper: a widget window of its own process. argv[1] is the window's
// title. WM_CLOSE destroys the window and the process ends with 0. The window
// stays unmapped: on a display without a window manager wine waits about 2 s
// for an unmap to be acknowledged, longer than the close may take.
#include <windows.h>

namespace {
LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, w, l);
}
}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TavlenTestWidget";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, argv[1], WS_POPUP, 10, 10, 400, 160,
                                nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return 3;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}
