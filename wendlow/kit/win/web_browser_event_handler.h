#pragma once
// What a window learns from its hosted WebBrowser control. Every operation has
// an empty default; a window overrides what it needs. Called on the window
// thread from within the message loop.
#include <windows.h>
#include <mshtmhst.h>
#include <oaidl.h>

namespace duikit {

class CWebBrowserEventHandler {
public:
    virtual ~CWebBrowserEventHandler() = default;
    // Set *cancel to VARIANT_TRUE to stop the navigation.
    virtual void BeforeNavigate2(IDispatch * /*frame*/, const wchar_t * /*url*/, VARIANT_BOOL * /*cancel*/) {}
    virtual void NavigateError(IDispatch * /*frame*/, const wchar_t * /*url*/, long /*status*/,
                               VARIANT_BOOL * /*cancel*/)
    {
    }
    virtual void NavigateComplete2(IDispatch * /*frame*/, const wchar_t * /*url*/) {}
    virtual void TitleChange(const wchar_t * /*title*/) {}
    virtual void NewWindow3(VARIANT_BOOL * /*cancel*/, const wchar_t * /*url*/) {}
    // A document has completed in frame (the top-level browser or a frame in it).
    virtual void DocumentComplete(IDispatch * /*frame*/, const wchar_t * /*url*/) {}
    // The host UI flags the browser asks for (IDocHostUIHandler::GetHostInfo);
    // info may be null.
    virtual HRESULT HostUiFlags(DOCHOSTUIINFO * /*info*/) { return E_NOTIMPL; }
};

}  // namespace duikit
