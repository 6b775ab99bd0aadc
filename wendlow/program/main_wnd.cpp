#include "program/main_wnd.h"

#include "core/decisions.h"
#include "program/result_file.h"
#include "wendlow_settings.h"

#include <mshtml.h>
#include <shellapi.h>

#include <ctime>

using duikit::NotifyMap;
using duikit::NotifyMapEntry;
using duikit::TNotifyUI;
using duikit::WindowImplBase;

namespace {

std::int64_t g_dpiChangeTime = 0;
std::function<std::int64_t()> g_clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
std::function<void(const std::string &)> g_openBrowser = [](const std::string &url) {
    ShellExecuteA(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOW);
};

std::wstring toWide(const std::u16string &text) { return std::wstring(text.begin(), text.end()); }

// The outer markup of the frame's document body, or nothing.
std::optional<std::u16string> bodyMarkup(IDispatch *frame)
{
    std::optional<std::u16string> markup;
    IWebBrowser2 *browser = nullptr;
    if (!frame || FAILED(frame->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void **>(&browser))) || !browser)
        return markup;
    IDispatch *documentDispatch = nullptr;
    if (SUCCEEDED(browser->get_Document(&documentDispatch)) && documentDispatch) {
        IHTMLDocument2 *document = nullptr;
        if (SUCCEEDED(documentDispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void **>(&document))) &&
            document) {
            IHTMLElement *body = nullptr;
            if (SUCCEEDED(document->get_body(&body)) && body) {
                BSTR html = nullptr;
                if (SUCCEEDED(body->get_outerHTML(&html)) && html) {
                    markup = std::u16string(reinterpret_cast<const char16_t *>(html), SysStringLen(html));
                    SysFreeString(html);
                }
                body->Release();
            }
            document->Release();
        }
        documentDispatch->Release();
    }
    browser->Release();
    return markup;
}

}  // namespace

const NotifyMapEntry<WindowImplBase> CMainWnd::s_entries[] = {
    {u"click", u"", static_cast<void (WindowImplBase::*)(TNotifyUI &)>(&CMainWnd::OnClickNotify)},
    {u"itemselect", u"", static_cast<void (WindowImplBase::*)(TNotifyUI &)>(&CMainWnd::OnItemSelectNotify)},
    {u"itemclick", u"", static_cast<void (WindowImplBase::*)(TNotifyUI &)>(&CMainWnd::OnItemClickNotify)},
    {u"selectchanged", u"", static_cast<void (WindowImplBase::*)(TNotifyUI &)>(&CMainWnd::OnSelectChangedNotify)},
    {u"killfocus", u"", static_cast<void (WindowImplBase::*)(TNotifyUI &)>(&CMainWnd::OnKillFocusNotify)},
    {u"return", u"", static_cast<void (WindowImplBase::*)(TNotifyUI &)>(&CMainWnd::OnReturnNotify)},
    {u"", u"", nullptr},
};
const NotifyMap<WindowImplBase> CMainWnd::s_map = {WindowImplBase::MessageMap(), s_entries};

const NotifyMap<WindowImplBase> *CMainWnd::MessageMap() { return &s_map; }

CMainWnd::CMainWnd(std::u16string state, std::u16string version, std::u16string channel, std::u16string platform,
                   std::u16string deviceId)
    : m_arguments{std::move(state), std::move(version), std::move(channel), std::move(platform), std::move(deviceId)}
{
}

CMainWnd::~CMainWnd() = default;

const wchar_t *CMainWnd::WindowClassName() const { return L"WendlowWnd"; }

const wchar_t *CMainWnd::LayoutFileName() const { return L"main.xml"; }

void CMainWnd::OnFinalWindowMessage(HWND window)
{
    WindowImplBase::OnFinalWindowMessage(window);
    delete this;
}

const wendlow::SignInHosts &CMainWnd::Hosts()
{
    static const wendlow::SignInHosts hosts{kAccountServerHost, kRedirectPageHost, kWeChatOpenHost, kWeChatAppId};
    return hosts;
}

void CMainWnd::SetBrowserOpener(std::function<void(const std::string &)> opener) { g_openBrowser = std::move(opener); }

std::int64_t CMainWnd::DpiChangeTime() { return g_dpiChangeTime; }

void CMainWnd::SetClock(std::function<std::int64_t()> clock) { g_clock = std::move(clock); }

std::wstring CMainWnd::BuildQrConnectUrl() const
{
    return toWide(wendlow::Utf8ToWide(wendlow::BuildQrConnectUrl(Hosts(), m_arguments, false)));
}

void CMainWnd::OnWindowReady()
{
    m_openBrowser = m_pm.FindControl(L"open_browser");
    m_closeButton = m_pm.FindControl(L"close_button");
    m_webBrowser = dynamic_cast<duikit::CWebBrowserUI *>(m_pm.FindControl(L"web_browser"));
    if (m_webBrowser) {
        m_webBrowser->SetDelayCreate(false);
        if (m_webBrowser->CreateControl()) {
            m_webBrowser->SetWebBrowserEventHandler(this);
            m_webBrowser->Navigate2(L"about:blank");
            m_webBrowser->Navigate2(BuildQrConnectUrl().c_str());
        }
    }
    // Come to the front even when another program has the foreground.
    const DWORD own = GetCurrentThreadId();
    const HWND foreground = GetForegroundWindow();
    const DWORD other = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const bool attach = other && other != own && AttachThreadInput(own, other, TRUE);
    ::ShowWindow(_window, SW_SHOWNORMAL);
    SetForegroundWindow(_window);
    if (attach)
        AttachThreadInput(own, other, FALSE);
}

void CMainWnd::OnClickNotify(TNotifyUI &msg)
{
    const wendlow::ClickedControl sender = !msg.pSender                   ? wendlow::ClickedControl::other
                                           : msg.pSender == m_closeButton ? wendlow::ClickedControl::closeButton
                                           : msg.pSender == m_openBrowser ? wendlow::ClickedControl::openBrowser
                                                                          : wendlow::ClickedControl::other;
    switch (wendlow::DecideClick(sender)) {
    case wendlow::ClickAction::quit:
        PostQuitMessage(wendlow::kExitOk);
        break;
    case wendlow::ClickAction::openBrowserThenQuit:
        g_openBrowser(wendlow::BuildQrConnectUrl(Hosts(), m_arguments, true));
        PostQuitMessage(wendlow::kExitOk);
        break;
    case wendlow::ClickAction::none:
        break;
    }
}

LRESULT CMainWnd::OnKeyPressed(UINT message, WPARAM wParam, LPARAM, BOOL &handled)
{
    handled = FALSE;
    if (message == WM_KEYDOWN && wendlow::KeyQuits(static_cast<std::uint32_t>(wParam))) {
        PostQuitMessage(wendlow::kExitOk);
        handled = TRUE;
    }
    return 0;
}

LRESULT CMainWnd::OnSystemCommand(UINT, WPARAM wParam, LPARAM, BOOL &handled)
{
    handled = FALSE;
    if (wendlow::SystemCommandQuits(wParam)) {
        PostQuitMessage(wendlow::kExitOk);
        handled = TRUE;
    }
    return 0;
}

LRESULT CMainWnd::OnCustomMessage(UINT message, WPARAM wParam, LPARAM, BOOL &handled)
{
    handled = FALSE;
    if (message != wendlow::kMessageDpiChanged)
        return 0;
    const std::int64_t now = g_clock();
    if (!wendlow::DpiChangeApplies(now, g_dpiChangeTime))
        return 0;
    g_dpiChangeTime = now;
    m_pm.SetDPI(LOWORD(wParam));
    m_pm.ResetDPIAssets();
    InvalidateRect(_window, nullptr, TRUE);
    handled = TRUE;
    return 0;
}

void CMainWnd::OnSelectChangedNotify(TNotifyUI &) {}
void CMainWnd::OnItemSelectNotify(TNotifyUI &) {}
void CMainWnd::OnItemClickNotify(TNotifyUI &) {}
void CMainWnd::OnKillFocusNotify(TNotifyUI &) {}
void CMainWnd::OnReturnNotify(TNotifyUI &) {}

HRESULT CMainWnd::HostUiFlags(DOCHOSTUIINFO *info)
{
    if (info)
        info->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_THEME;
    return S_OK;
}

void CMainWnd::DocumentComplete(IDispatch *frame, const wchar_t *url)
{
    // Neither the address nor the page reaches debug output: both carry the
    // sign-in's secrets.
    OutputDebugStringA("DocumentComplete\n");
    // Only the top-level page at the account server's own sign-in address; a
    // frame or a look-alike address cannot plant an answer.
    if (!m_webBrowser || !m_webBrowser->IsTopLevel(frame) || !url)
        return;
    if (!wendlow::IsSignInAddress(reinterpret_cast<const char16_t *>(url), Hosts().accountServer))
        return;
    OnSignInPageMarkup(bodyMarkup(frame));
}

void CMainWnd::OnSignInPageMarkup(const std::optional<std::u16string> &markup)
{
    // No body, or no tags around it: nothing is written and the window stays.
    if (!markup)
        return;
    const auto body = wendlow::CutBody(*markup);
    if (!body)
        return;
    const bool written = wendlow::WriteResultFile(wendlow::ResultFileBytes(*body));
    PostQuitMessage(written ? wendlow::kExitOk : wendlow::kExitResultNotWritten);
}
