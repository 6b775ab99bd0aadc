#include "kit/win/window_impl_base.h"

#include "kit/win/web_browser.h"

#include <algorithm>

namespace duikit {

const NotifyMapEntry<WindowImplBase> WindowImplBase::s_entries[] = {
    {u"click", u"", &WindowImplBase::OnClickNotify},
    {u"", u"", nullptr},
};
const NotifyMap<WindowImplBase> WindowImplBase::s_map = {nullptr, s_entries};

const NotifyMap<WindowImplBase> *WindowImplBase::MessageMap() { return &s_map; }

WindowImplBase::~WindowImplBase() = default;

void WindowImplBase::OnFinalWindowMessage(HWND) { _window = nullptr; }

LRESULT WindowImplBase::OnSystemCommand(UINT, WPARAM, LPARAM, BOOL &handled)
{
    handled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnKeyPressed(UINT, WPARAM, LPARAM, BOOL &handled)
{
    handled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnCustomMessage(UINT, WPARAM, LPARAM, BOOL &handled)
{
    handled = FALSE;
    return 0;
}

HWND WindowImplBase::Create(HWND parent, const wchar_t *title, DWORD style, DWORD exStyle, int x, int y, int width,
                            int height, HMENU menu)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowImplBase::WindowProcedure;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = WindowClassName();
    RegisterClassExW(&wc);  // a second window of the class finds it registered
    return CreateWindowExW(exStyle, WindowClassName(), title, style, x, y, width, height, parent, menu,
                           CPaintManagerUI::GetInstance(), this);
}

void WindowImplBase::CenterWindow()
{
    if (!_window)
        return;
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &info))
        return;
    RECT own{};
    GetWindowRect(_window, &own);
    const RECT &work = info.rcWork;
    const int width = own.right - own.left, height = own.bottom - own.top;
    int x = work.left + (work.right - work.left - width) / 2;
    int y = work.top + (work.bottom - work.top - height) / 2;
    x = std::max<int>(work.left, x);
    y = std::max<int>(work.top, y);
    SetWindowPos(_window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowImplBase::ShowWindow(int command)
{
    if (_window)
        ::ShowWindow(_window, command);
}

void WindowImplBase::Notify(TNotifyUI &msg)
{
    const std::u16string_view name = msg.pSender ? std::u16string_view(msg.pSender->GetName()) : std::u16string_view();
    DispatchNotify(*this, GetNotifyMap(), msg, name);
}

LRESULT CALLBACK WindowImplBase::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowImplBase *self = nullptr;
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        self = static_cast<WindowImplBase *>(create->lpCreateParams);
        self->_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<WindowImplBase *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->OnFinalWindowMessage(window);
        return result;
    }
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE: {
        m_pm.Init(_window);
        m_pm.SetNotifier([this](TNotifyUI &msg) { Notify(msg); });
        std::string error;
        if (!m_pm.LoadLayout(LayoutFileName(), &error))
            CPaintManagerUI::FailAndExit(error, 1);
        OnWindowReady();
        return 0;
    }
    case WM_NCCALCSIZE:
        // The layout draws the whole window, its border included.
        if (wParam)
            return 0;
        break;
    case WM_NCPAINT:
        return 0;
    case WM_NCACTIVATE:
        return IsIconic(_window) ? DefWindowProcW(_window, message, wParam, lParam) : TRUE;
    case WM_NCHITTEST: {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(_window, &p);
        return m_pm.HitTest(p);
    }
    case WM_GETMINMAXINFO: {
        if (m_pm.GetRoot()) {
            auto *info = reinterpret_cast<MINMAXINFO *>(lParam);
            const Size minimum = MinimumSizeForDpi(m_pm.Spec(), m_pm.GetDPI());
            if (minimum.width > 0)
                info->ptMinTrackSize = POINT{minimum.width, minimum.height};
        }
        return 0;
    }
    case WM_KEYDOWN:
        result = OnKeyPressed(message, wParam, lParam, handled);
        if (handled)
            return result;
        break;
    case WM_SYSCOMMAND:
        result = OnSystemCommand(message, wParam, lParam, handled);
        if (handled)
            return result;
        return DefWindowProcW(_window, message, wParam, lParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    if (m_pm.MessageHandler(message, wParam, lParam, result))
        return result;
    if (message != WM_KEYDOWN) {
        result = OnCustomMessage(message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    return DefWindowProcW(_window, message, wParam, lParam);
}

}  // namespace duikit
