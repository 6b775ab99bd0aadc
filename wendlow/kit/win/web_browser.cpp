#include "kit/win/web_browser.h"

#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

namespace duikit {

namespace {

// The text of an event argument: a BSTR, directly or by reference.
const wchar_t *textOf(const VARIANT &v)
{
    const VARIANT *value = &v;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    if (value->vt == VT_BSTR && value->bstrVal)
        return value->bstrVal;
    if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal && *value->pbstrVal)
        return *value->pbstrVal;
    return L"";
}

IDispatch *dispatchOf(const VARIANT &v)
{
    if (v.vt == VT_DISPATCH)
        return v.pdispVal;
    if (v.vt == (VT_BYREF | VT_DISPATCH) && v.ppdispVal)
        return *v.ppdispVal;
    return nullptr;
}

VARIANT_BOOL *flagOf(const VARIANT &v) { return v.vt == (VT_BYREF | VT_BOOL) ? v.pboolVal : nullptr; }

}  // namespace

// The in-place site the WebBrowser object lives in: client site, in-place site
// and frame, document host UI handler and the event sink of DWebBrowserEvents2.
class BrowserSite final : public IOleClientSite,
                    public IOleInPlaceSite,
                    public IOleInPlaceFrame,
                    public IDocHostUIHandler,
                    public IDispatch {
public:
    explicit BrowserSite(CWebBrowserUI *owner) : _owner(owner) {}
    void detach() { _owner = nullptr; }
    IOleInPlaceActiveObject *activeObject() const { return _active; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite *>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite *>(this);
        else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame *>(this);
        else if (riid == IID_IDocHostUIHandler)
            *object = static_cast<IDocHostUIHandler *>(this);
        else if (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2)
            *object = static_cast<IDispatch *>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&_references)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG left = InterlockedDecrement(&_references);
        if (left == 0) {
            if (_active)
                _active->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker **moniker) override
    {
        if (moniker)
            *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer **container) override
    {
        if (container)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND *window) override
    {
        if (!window)
            return E_POINTER;
        *window = _owner ? _owner->Host() : nullptr;
        return *window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        if (!frame || !document || !position || !clip || !info)
            return E_POINTER;
        AddRef();
        *frame = this;
        *document = nullptr;
        RECT r{};
        if (_owner) {
            const Rect &p = _owner->GetPos();
            r = RECT{p.left, p.top, p.right, p.bottom};
        }
        *position = r;
        *clip = r;
        info->fMDIApp = FALSE;
        info->hwndFrame = _owner ? _owner->Host() : nullptr;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow / IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject *active, LPCOLESTR) override
    {
        if (active)
            active->AddRef();
        if (_active)
            _active->Release();
        _active = active;
        return S_OK;
    }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler
    STDMETHODIMP ShowContextMenu(DWORD, POINT *, IUnknown *, IDispatch *) override { return S_FALSE; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO *info) override
    {
        CWebBrowserEventHandler *handler = _owner ? _owner->EventHandler() : nullptr;
        return handler ? handler->HostUiFlags(info) : E_NOTIMPL;
    }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject *, IOleCommandTarget *, IOleInPlaceFrame *,
                        IOleInPlaceUIWindow *) override
    {
        return S_FALSE;
    }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow *, BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID *, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR *key, DWORD) override
    {
        if (key)
            *key = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDropTarget(IDropTarget *, IDropTarget **target) override
    {
        if (target)
            *target = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetExternal(IDispatch **external) override
    {
        if (external)
            *external = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR *out) override
    {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FilterDataObject(IDataObject *, IDataObject **out) override
    {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }

    // IDispatch: the events of DWebBrowserEvents2.
    STDMETHODIMP GetTypeInfoCount(UINT *count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo **info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params, VARIANT *, EXCEPINFO *, UINT *) override
    {
        CWebBrowserEventHandler *handler = _owner ? _owner->EventHandler() : nullptr;
        if (!handler || !params)
            return S_OK;
        const UINT n = params->cArgs;
        VARIANT *a = params->rgvarg;  // arguments in reverse order
        switch (id) {
        case DISPID_BEFORENAVIGATE2:
            if (n == 7)
                handler->BeforeNavigate2(dispatchOf(a[6]), textOf(a[5]), flagOf(a[0]));
            break;
        case DISPID_NAVIGATECOMPLETE2:
            if (n == 2)
                handler->NavigateComplete2(dispatchOf(a[1]), textOf(a[0]));
            break;
        case DISPID_DOCUMENTCOMPLETE:
            if (n == 2)
                handler->DocumentComplete(dispatchOf(a[1]), textOf(a[0]));
            break;
        case DISPID_NAVIGATEERROR:
            if (n == 5) {
                const VARIANT *status = a[1].vt == (VT_BYREF | VT_VARIANT) ? a[1].pvarVal : &a[1];
                handler->NavigateError(dispatchOf(a[4]), textOf(a[3]), status ? status->lVal : 0, flagOf(a[0]));
            }
            break;
        case DISPID_TITLECHANGE:
            if (n == 1)
                handler->TitleChange(textOf(a[0]));
            break;
        case DISPID_NEWWINDOW3:
            if (n == 5)
                handler->NewWindow3(flagOf(a[3]), textOf(a[0]));
            break;
        default:
            break;
        }
        return S_OK;
    }

private:
    LONG _references = 1;
    CWebBrowserUI *_owner;
    IOleInPlaceActiveObject *_active = nullptr;
};

CWebBrowserUI::CWebBrowserUI(const ControlSpec &spec, HWND host) : CControlUI(spec), _host(host) {}

CWebBrowserUI::~CWebBrowserUI() { release(); }

void CWebBrowserUI::SetDelayCreate(bool delay) { _delayCreate = delay; }

bool CWebBrowserUI::CreateControl()
{
    if (_browser)
        return true;
    _site = new BrowserSite(this);
    HRESULT hr = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void **>(&_object));
    if (SUCCEEDED(hr))
        hr = _object->SetClientSite(static_cast<IOleClientSite *>(_site));
    if (SUCCEEDED(hr))
        hr = _object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void **>(&_browser));
    if (SUCCEEDED(hr)) {
        const Rect &p = GetPos();
        RECT r{p.left, p.top, p.right, p.bottom};
        hr = _object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite *>(_site), 0, _host, &r);
    }
    if (SUCCEEDED(hr)) {
        IConnectionPointContainer *container = nullptr;
        if (SUCCEEDED(_browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void **>(&container)))) {
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &_connection)))
                _connection->Advise(static_cast<IDispatch *>(_site), &_eventCookie);
            container->Release();
        }
    }
    if (FAILED(hr)) {
        OutputDebugStringA("web browser could not be created\n");
        release();
        return false;
    }
    _browser->put_Silent(VARIANT_TRUE);
    return true;
}

void CWebBrowserUI::release()
{
    if (_connection) {
        if (_eventCookie)
            _connection->Unadvise(_eventCookie);
        _connection->Release();
        _connection = nullptr;
        _eventCookie = 0;
    }
    if (_browser) {
        _browser->Release();
        _browser = nullptr;
    }
    if (_object) {
        _object->Close(OLECLOSE_NOSAVE);
        _object->SetClientSite(nullptr);
        _object->Release();
        _object = nullptr;
    }
    if (_site) {
        _site->detach();
        _site->Release();
        _site = nullptr;
    }
}

bool CWebBrowserUI::Navigate2(const wchar_t *url)
{
    if (!_browser && !_delayCreate)
        CreateControl();
    if (!_browser || !url)
        return false;
    VARIANT target{};
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(url);
    VARIANT empty{};
    VariantInit(&empty);
    const HRESULT hr = _browser->Navigate2(&target, &empty, &empty, &empty, &empty);
    VariantClear(&target);
    return SUCCEEDED(hr);
}

bool CWebBrowserUI::IsTopLevel(IDispatch *frame) const
{
    if (!_browser || !frame)
        return false;
    IUnknown *mine = nullptr, *theirs = nullptr;
    _browser->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&mine));
    frame->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&theirs));
    const bool same = mine && mine == theirs;
    if (mine)
        mine->Release();
    if (theirs)
        theirs->Release();
    return same;
}

void CWebBrowserUI::SetPos(const Rect &pos)
{
    CControlUI::SetPos(pos);
    if (!_object)
        return;
    IOleInPlaceObject *inPlace = nullptr;
    if (SUCCEEDED(_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void **>(&inPlace)))) {
        RECT r{pos.left, pos.top, pos.right, pos.bottom};
        inPlace->SetObjectRects(&r, &r);
        inPlace->Release();
    }
}

bool CWebBrowserUI::TranslateAccelerator(MSG *message)
{
    IOleInPlaceActiveObject *active = _site ? _site->activeObject() : nullptr;
    return active && active->TranslateAccelerator(message) == S_OK;
}

}  // namespace duikit
