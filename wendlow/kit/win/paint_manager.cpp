#include "kit/win/paint_manager.h"

#include "core/text_convert.h"
#include "kit/win/web_browser.h"
#include "kit/zip_archive.h"

#include <algorithm>
#include <gdiplus.h>

namespace duikit {

namespace {

HINSTANCE g_instance = nullptr;
CPaintManagerUI::ResourceType g_resourceType = CPaintManagerUI::UILIB_FILE;
const std::uint8_t *g_zipData = nullptr;
std::size_t g_zipSize = 0;
bool g_zipPassword = false;
std::vector<CPaintManagerUI *> g_windows;

ULONG_PTR g_gdiplusToken = 0;

void startGdiplus()
{
    if (g_gdiplusToken)
        return;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);
}

const wchar_t *wide(const std::u16string &text) { return reinterpret_cast<const wchar_t *>(text.c_str()); }

Gdiplus::Color colour(Colour argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

// True when the face exists under that name and has a glyph for every
// character of sample.
bool faceCovers(const std::wstring &face, const std::u16string &sample)
{
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t actual[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, actual);
    bool covers = lstrcmpiW(actual, face.c_str()) == 0;
    if (covers && !sample.empty()) {
        std::vector<WORD> glyphs(sample.size());
        covers = GetGlyphIndicesW(dc, wide(sample), static_cast<int>(sample.size()), glyphs.data(),
                                  GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                 std::find(glyphs.begin(), glyphs.end(), WORD(0xFFFF)) == glyphs.end();
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return covers;
}

void collectTexts(const ControlSpec &spec, std::u16string &texts)
{
    texts += spec.text;
    for (const auto &child : spec.children)
        collectTexts(child, texts);
}

// The layout's face when it has the layout's glyphs, else the first of the
// usual CJK faces that has them, else the layout's face as the system maps it.
std::wstring usableFace(const std::u16string &face, const std::u16string &sample)
{
    const std::wstring wanted(wide(face));
    const std::wstring candidates[] = {wanted,
                                       L"Microsoft YaHei",
                                       L"Microsoft YaHei UI",
                                       L"SimSun",
                                       L"Noto Sans CJK SC",
                                       L"Noto Sans SC",
                                       L"WenQuanYi Micro Hei",
                                       L"Droid Sans Fallback",
                                       L"Arial Unicode MS"};
    for (const auto &candidate : candidates)
        if (faceCovers(candidate, sample))
            return candidate;
    return wanted;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI()
{
    g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), this), g_windows.end());
    _pointer.forget();
    _root.reset();
    _fonts.clear();
}

void CPaintManagerUI::SetInstance(HINSTANCE instance)
{
    g_instance = instance;
    startGdiplus();
}

HINSTANCE CPaintManagerUI::GetInstance() { return g_instance; }

void CPaintManagerUI::SetResourceType(ResourceType type) { g_resourceType = type; }

void CPaintManagerUI::SetResourceZip(const void *data, std::size_t size, const wchar_t *password)
{
    g_zipData = data && size ? static_cast<const std::uint8_t *>(data) : nullptr;
    g_zipSize = g_zipData ? size : 0;
    g_zipPassword = password && *password;
}

bool CPaintManagerUI::ReadSkinFile(const wchar_t *name, std::string &text, std::string *error)
{
    if (g_resourceType != UILIB_ZIPRESOURCE) {
        if (error)
            *error = "the skin is not set to a zip archive";
        return false;
    }
    if (!g_zipData) {
        if (error)
            *error = "there is no skin archive";
        return false;
    }
    if (g_zipPassword) {
        if (error)
            *error = "skin archives with a password are not supported";
        return false;
    }
    ZipArchive archive;
    if (!archive.open({g_zipData, g_zipSize}, error))
        return false;
    const std::u16string wideName(reinterpret_cast<const char16_t *>(name));
    return archive.read(wendlow::PortableWideToUtf8(wideName), text, error);
}

void CPaintManagerUI::FailAndExit(const std::string &message, int code)
{
    const auto text = wendlow::PortableUtf8ToWide("The window layout could not be loaded:\n" + message);
    MessageBoxW(nullptr, wide(text), L"Window kit error", MB_OK | MB_ICONERROR);
    ExitProcess(static_cast<UINT>(code));
}

int CPaintManagerUI::MessageLoop()
{
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got == -1)
            return 0;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            CPaintManagerUI *owner = nullptr;
            for (CPaintManagerUI *pm : g_windows)
                if (msg.hwnd != pm->_window && IsChild(pm->_window, msg.hwnd))
                    owner = pm;
            if (owner) {
                if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                    SendMessageW(owner->_window, WM_KEYDOWN, msg.wParam, msg.lParam);
                    continue;
                }
                if (owner->_browser && owner->_browser->TranslateAccelerator(&msg))
                    continue;
            }
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void CPaintManagerUI::Init(HWND window)
{
    _window = window;
    g_windows.push_back(this);
    startGdiplus();
    HDC screen = GetDC(nullptr);
    _dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (_dpi <= 0)
        _dpi = 96;
}

bool CPaintManagerUI::LoadLayout(const wchar_t *fileName, std::string *error)
{
    std::string xml;
    if (!ReadSkinFile(fileName, xml, error))
        return false;
    if (!LoadWindowSpec(xml, _spec, error))
        return false;
    _browser = nullptr;
    _root = BuildControls(_spec.root, [this](const ControlSpec &spec) -> std::unique_ptr<CControlUI> {
        if (spec.kind != ControlKind::webBrowser || _browser)
            return nullptr;
        auto browser = std::make_unique<CWebBrowserUI>(spec, _window);
        _browser = browser.get();
        return browser;
    });
    ResetDPIAssets();
    SetDPI(_dpi);
    return true;
}

CControlUI *CPaintManagerUI::FindControl(const wchar_t *name) const
{
    if (!_root || !name)
        return nullptr;
    return duikit::FindControl(*_root, reinterpret_cast<const char16_t *>(name));
}

void CPaintManagerUI::SetDPI(int dpi)
{
    if (dpi <= 0)
        return;
    _dpi = dpi;
    if (!_root)
        return;
    const Size size = WindowSizeForDpi(_spec, _dpi);
    SetWindowPos(_window, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
}

void CPaintManagerUI::ResetDPIAssets()
{
    _fonts.clear();
    std::u16string texts;
    collectTexts(_spec.root, texts);
    for (const auto &font : _spec.fonts) {
        const std::wstring face = usableFace(font.face, texts);
        Gdiplus::FontFamily family(face.c_str());
        const int style = font.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
        const auto pixels = static_cast<Gdiplus::REAL>(ScaleForDpi(font.size, _dpi));
        auto made = family.GetLastStatus() == Gdiplus::Ok
                        ? std::make_unique<Gdiplus::Font>(&family, pixels, style, Gdiplus::UnitPixel)
                        : std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), pixels, style,
                                                          Gdiplus::UnitPixel);
        _fonts.emplace_back(font.id, std::move(made));
    }
    if (_window)
        InvalidateRect(_window, nullptr, FALSE);
}

void CPaintManagerUI::layOut()
{
    if (!_root || !_window)
        return;
    RECT client{};
    GetClientRect(_window, &client);
    LayOut(*_root, Rect{0, 0, client.right, client.bottom}, _dpi);
    InvalidateRect(_window, nullptr, FALSE);
}

void CPaintManagerUI::paint(HDC target, const RECT &dirty)
{
    RECT client{};
    GetClientRect(_window, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    {
        Gdiplus::Graphics g(memory);
        g.Clear(Gdiplus::Color(255, 255, 255, 255));
        g.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(_spec.textRenderingHint));
        if (_root) {
            ForEachInPaintOrder(*_root, [&](CControlUI &control) {
                const ControlSpec &spec = control.spec();
                const Rect &r = control.GetPos();
                if (r.width() <= 0 || r.height() <= 0)
                    return;
                const ButtonLook look = spec.kind == ControlKind::button ? LookOf(spec, control.hot, control.pushed)
                                                                         : ButtonLook{spec.textColour, spec.background};
                if (look.background) {
                    Gdiplus::SolidBrush brush(colour(look.background));
                    g.FillRectangle(&brush, r.left, r.top, r.width(), r.height());
                }
                if (spec.borderSize > 0 && spec.borderColour) {
                    const int b = std::max(1, ScaleForDpi(spec.borderSize, _dpi));
                    Gdiplus::SolidBrush brush(colour(spec.borderColour));
                    g.FillRectangle(&brush, r.left, r.top, r.width(), b);
                    g.FillRectangle(&brush, r.left, r.bottom - b, r.width(), b);
                    g.FillRectangle(&brush, r.left, r.top, b, r.height());
                    g.FillRectangle(&brush, r.right - b, r.top, b, r.height());
                }
                if (!spec.text.empty()) {
                    Gdiplus::Font *font = nullptr;
                    for (const auto &[id, f] : _fonts)
                        if (id == spec.font)
                            font = f.get();
                    std::unique_ptr<Gdiplus::Font> fallback;
                    if (!font) {
                        fallback = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(),
                                                                   static_cast<Gdiplus::REAL>(ScaleForDpi(12, _dpi)),
                                                                   Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
                        font = fallback.get();
                    }
                    Gdiplus::StringFormat format;
                    format.SetAlignment(spec.textAlign == HAlign::left     ? Gdiplus::StringAlignmentNear
                                        : spec.textAlign == HAlign::right ? Gdiplus::StringAlignmentFar
                                                                          : Gdiplus::StringAlignmentCenter);
                    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
                    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip);
                    Gdiplus::SolidBrush brush(colour(look.text));
                    // Text larger than its control (a large glyph in a small
                    // button) is laid out in a box grown away from the aligned
                    // edge, so that it keeps its place rather than being left out.
                    const Gdiplus::REAL line = font->GetHeight(&g);
                    const Gdiplus::REAL grow = std::max<Gdiplus::REAL>(0, (line - r.height()) / 2 + 1);
                    const Gdiplus::REAL growLeft = spec.textAlign == HAlign::left ? 0 : line;
                    const Gdiplus::REAL growRight = spec.textAlign == HAlign::right ? 0 : line;
                    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(r.left) - growLeft,
                                             static_cast<Gdiplus::REAL>(r.top) - grow,
                                             static_cast<Gdiplus::REAL>(r.width()) + growLeft + growRight,
                                             static_cast<Gdiplus::REAL>(r.height()) + 2 * grow);
                    g.DrawString(wide(spec.text), -1, font, box, &format, &brush);
                }
            });
        }
    }
    BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory, dirty.left,
           dirty.top, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void CPaintManagerUI::sendNotify(const wchar_t *type, CControlUI *sender)
{
    if (!_notifier)
        return;
    TNotifyUI msg;
    msg.sType = reinterpret_cast<const char16_t *>(type);
    msg.pSender = sender;
    _notifier(msg);
}

LRESULT CPaintManagerUI::HitTest(POINT client)
{
    if (!_root)
        return HTCLIENT;
    RECT rc{};
    GetClientRect(_window, &rc);
    return DragsWindow(_spec, _dpi, *_root, Size{rc.right, rc.bottom}, client.x, client.y) ? HTCAPTION : HTCLIENT;
}

bool CPaintManagerUI::MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    auto pointAt = [&]() { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; };
    auto under = [&](POINT p) { return _root ? ControlAt(*_root, p.x, p.y) : nullptr; };
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(_window, &ps);
        paint(dc, ps.rcPaint);
        EndPaint(_window, &ps);
        result = 0;
        return true;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            layOut();
        return false;
    case WM_MOUSEMOVE: {
        if (_pointer.move(under(pointAt())))
            InvalidateRect(_window, nullptr, FALSE);
        if (!_trackingLeave) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, _window, 0};
            _trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        result = 0;
        return true;
    }
    case WM_MOUSELEAVE:
        _trackingLeave = false;
        if (!_pointer.captured() && _pointer.leave())
            InvalidateRect(_window, nullptr, FALSE);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (_pointer.press(under(pointAt()))) {
            SetCapture(_window);
            InvalidateRect(_window, nullptr, FALSE);
        }
        result = 0;
        return true;
    case WM_LBUTTONUP: {
        if (!_pointer.captured()) {
            result = 0;
            return true;
        }
        bool changed = false;
        CControlUI *clicked = _pointer.release(under(pointAt()), &changed);
        if (GetCapture() == _window)
            ReleaseCapture();
        InvalidateRect(_window, nullptr, FALSE);
        if (clicked)
            sendNotify(L"click", clicked);
        result = 0;
        return true;
    }
    case WM_CAPTURECHANGED:
        if (_pointer.captured() && reinterpret_cast<HWND>(lParam) != _window) {
            _pointer.release(nullptr);
            InvalidateRect(_window, nullptr, FALSE);
        }
        return false;
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT)
            return false;
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(_window, &p);
        CControlUI *control = under(p);
        if (control && control->spec().kind == ControlKind::button && control->spec().handCursor) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace duikit
