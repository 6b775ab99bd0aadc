#pragma once
// The sign-in window: the QR-connect page in the embedded browser, a button
// that continues in the default browser instead, and the close button. It
// ends the program on the user's roads (close, Escape, the system close, the
// browser button) with code 0 and no result, and on the account server's
// completed sign-in page after writing its body to the result file.
#include "core/sign_in.h"
#include "kit/win/web_browser.h"
#include "kit/win/web_browser_event_handler.h"
#include "kit/win/window_impl_base.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CMainWnd : public duikit::WindowImplBase, public duikit::CWebBrowserEventHandler {
public:
    CMainWnd(std::u16string state, std::u16string version, std::u16string channel, std::u16string platform,
             std::u16string deviceId);

    const wchar_t *WindowClassName() const override;
    void OnFinalWindowMessage(HWND window) override;
    ~CMainWnd() override;
    void OnWindowReady() override;
    void OnClickNotify(duikit::TNotifyUI &msg) override;
    const wchar_t *LayoutFileName() const override;
    LRESULT OnSystemCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled) override;
    LRESULT OnKeyPressed(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled) override;
    LRESULT OnCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled) override;
    virtual void OnSelectChangedNotify(duikit::TNotifyUI &msg);
    virtual void OnItemSelectNotify(duikit::TNotifyUI &msg);
    virtual void OnItemClickNotify(duikit::TNotifyUI &msg);
    virtual void OnKillFocusNotify(duikit::TNotifyUI &msg);
    virtual void OnReturnNotify(duikit::TNotifyUI &msg);

    void DocumentComplete(IDispatch *frame, const wchar_t *url) override;
    HRESULT HostUiFlags(DOCHOSTUIINFO *info) override;

    const duikit::NotifyMap<WindowImplBase> *GetNotifyMap() const override { return MessageMap(); }
    static const duikit::NotifyMap<WindowImplBase> *MessageMap();

    // The account server's completed sign-in page, by its body's outer
    // markup (none when the document gave none): the body text goes to the
    // result file and the program ends (0, or 3 when the file could not be
    // written); without a body or its tags the window stays.
    void OnSignInPageMarkup(const std::optional<std::u16string> &markup);

    // The QR-connect address for the embedded browser (no redirect_url).
    std::wstring BuildQrConnectUrl() const;

    // The hosts and app id of this build.
    static const wendlow::SignInHosts &Hosts();
    // What opens an address in the default browser (the shell by default);
    // tests record it instead.
    static void SetBrowserOpener(std::function<void(const std::string &)> opener);
    // The time of the last applied DPI change (calendar seconds, 0 at start),
    // and the clock it is read from.
    static std::int64_t DpiChangeTime();
    static void SetClock(std::function<std::int64_t()> clock);

    duikit::CControlUI *OpenBrowserButton() const { return m_openBrowser; }
    duikit::CControlUI *CloseButton() const { return m_closeButton; }

private:
    static const duikit::NotifyMapEntry<WindowImplBase> s_entries[];
    static const duikit::NotifyMap<WindowImplBase> s_map;

    wendlow::SignInArguments m_arguments;
    duikit::CControlUI *m_openBrowser = nullptr;
    duikit::CControlUI *m_closeButton = nullptr;
    duikit::CWebBrowserUI *m_webBrowser = nullptr;
};
