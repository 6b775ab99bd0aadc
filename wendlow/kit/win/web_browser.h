#pragma once
// The kit's browser control: hosts the system WebBrowser control (IWebBrowser2)
// in place over the control's rectangle, hands its events and host-UI question
// to a CWebBrowserEventHandler, and lets the message loop give it keys first.
// A browser that cannot be created leaves an empty control; the window lives on.
#include "kit/control_tree.h"
#include "kit/win/web_browser_event_handler.h"

#include <windows.h>
#include <exdisp.h>

namespace duikit {

class BrowserSite;

class CWebBrowserUI : public CControlUI {
public:
    CWebBrowserUI(const ControlSpec &spec, HWND host);
    ~CWebBrowserUI() override;

    // false: create the WebBrowser object at once instead of on first display.
    void SetDelayCreate(bool delay);
    // Creates and activates the WebBrowser object; false when it cannot.
    bool CreateControl();
    void SetWebBrowserEventHandler(CWebBrowserEventHandler *handler) { _handler = handler; }
    CWebBrowserEventHandler *EventHandler() const { return _handler; }
    // Navigates without extra headers; false when there is no browser.
    bool Navigate2(const wchar_t *url);
    IWebBrowser2 *GetWebBrowser2() const { return _browser; }
    // True when frame is this control's top-level browser (COM identity).
    bool IsTopLevel(IDispatch *frame) const;

    void SetPos(const Rect &pos) override;
    // A key for the browser (its accelerators: Tab, copy...); true when used.
    bool TranslateAccelerator(MSG *message);
    HWND Host() const { return _host; }

private:
    void release();

    HWND _host;
    bool _delayCreate = true;
    CWebBrowserEventHandler *_handler = nullptr;
    BrowserSite *_site = nullptr;
    IWebBrowser2 *_browser = nullptr;
    IOleObject *_object = nullptr;
    DWORD _eventCookie = 0;
    IConnectionPoint *_connection = nullptr;
};

}  // namespace duikit
