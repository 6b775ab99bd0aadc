#pragma once
// The kit's paint manager: one per window. It holds the program-wide skin
// (an archive in memory), builds a window's control tree from a layout in it,
// lays the tree out at the window's DPI, paints it double-buffered with GDI+
// and turns pointer messages into button states and "click" notifications.
// The kit's message loop lives here too.
#include "kit/control_tree.h"
#include "kit/notify_map.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Font;
}

namespace duikit {

class CWebBrowserUI;

class CPaintManagerUI {
public:
    enum ResourceType { UILIB_FILE = 1, UILIB_ZIPRESOURCE = 3 };

    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI &) = delete;
    CPaintManagerUI &operator=(const CPaintManagerUI &) = delete;

    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    static void SetResourceType(ResourceType type);
    // The skin archive's bytes (held, not copied: a loaded resource lives as
    // long as the program); null or empty gives the kit nothing.
    static void SetResourceZip(const void *data, std::size_t size, const wchar_t *password = nullptr);
    // The layout file's text from the skin; false with a message.
    static bool ReadSkinFile(const wchar_t *name, std::string &text, std::string *error);

    // The kit's own error box (no owner), then the process ends with code.
    [[noreturn]] static void FailAndExit(const std::string &message, int code);

    // Runs until a quit message arrives; its code. Keys meant for a kit
    // window's hosted browser go to the browser first; Escape always reaches
    // the kit window.
    static int MessageLoop();

    void Init(HWND window);
    HWND GetPaintWindow() const { return _window; }
    // Builds the tree from the named layout; false with a message.
    bool LoadLayout(const wchar_t *fileName, std::string *error);
    const WindowSpec &Spec() const { return _spec; }
    CControlUI *GetRoot() const { return _root.get(); }
    CControlUI *FindControl(const wchar_t *name) const;
    CWebBrowserUI *Browser() const { return _browser; }

    int GetDPI() const { return _dpi; }
    // A new DPI: the window takes the layout's size at it and the tree is laid
    // out again.
    void SetDPI(int dpi);
    // Fonts at the current DPI.
    void ResetDPIAssets();

    void SetNotifier(std::function<void(TNotifyUI &)> notifier) { _notifier = std::move(notifier); }

    // Paint, size, pointer and cursor messages; true when handled.
    bool MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
    // WM_NCHITTEST in client coordinates: HTCAPTION where a press drags.
    LRESULT HitTest(POINT client);

private:
    void layOut();
    void paint(HDC target, const RECT &dirty);
    void sendNotify(const wchar_t *type, CControlUI *sender);

    HWND _window = nullptr;
    int _dpi = 96;
    WindowSpec _spec;
    std::unique_ptr<CControlUI> _root;
    CWebBrowserUI *_browser = nullptr;
    PointerTracker _pointer;
    bool _trackingLeave = false;
    std::vector<std::pair<int, std::unique_ptr<Gdiplus::Font>>> _fonts;
    std::function<void(TNotifyUI &)> _notifier;
};

}  // namespace duikit
