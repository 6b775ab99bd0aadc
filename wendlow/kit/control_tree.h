#pragma once
// The kit's controls without a window: the tree built from a layout, the
// DPI-scaled layout engine, the pointer's hit test (controls and the caption
// area that drags the window) and the buttons' hot and pushed states. The
// Win32 paint manager draws this tree and feeds it the pointer.
#include "kit/layout_model.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace duikit {

class CControlUI {
public:
    explicit CControlUI(const ControlSpec &spec) : _spec(spec) {}
    virtual ~CControlUI() = default;
    CControlUI(const CControlUI &) = delete;
    CControlUI &operator=(const CControlUI &) = delete;

    const ControlSpec &spec() const { return _spec; }
    const std::u16string &GetName() const { return _spec.name; }
    const Rect &GetPos() const { return _pos; }
    // Places the control (client pixels); a hosted window follows it.
    virtual void SetPos(const Rect &pos) { _pos = pos; }

    // Buttons and the browser take the pointer; the rest lets it through to
    // the window (and, inside the caption area, to dragging).
    bool TakesMouse() const;

    bool hot = false;
    bool pushed = false;

    CControlUI *parent = nullptr;
    std::vector<std::unique_ptr<CControlUI>> children;

private:
    const ControlSpec &_spec;
    Rect _pos;
};

// Makes the control for one spec (the Win32 kit makes its browser control);
// an empty factory or a null result gives a plain CControlUI.
using ControlFactory = std::function<std::unique_ptr<CControlUI>(const ControlSpec &)>;
std::unique_ptr<CControlUI> BuildControls(const ControlSpec &spec, const ControlFactory &factory = {});

// A 96-DPI length at dpi, rounded to the nearest pixel.
int ScaleForDpi(int value, int dpi);
Size WindowSizeForDpi(const WindowSpec &spec, int dpi);
Size MinimumSizeForDpi(const WindowSpec &spec, int dpi);

// Places the tree in rect: a container gives each child its inner rectangle,
// a vertical layout stacks its children (fixed heights first, the rest shared
// by those without one); floating children sit in their parent's rectangle at
// their floatalign, above the others.
void LayOut(CControlUI &root, const Rect &rect, int dpi);

CControlUI *FindControl(CControlUI &root, std::u16string_view name);

// Paint order: a parent, its children in order, floating children last.
void ForEachInPaintOrder(CControlUI &root, const std::function<void(CControlUI &)> &visit);

// The topmost control under the point that takes the pointer, or nullptr.
CControlUI *ControlAt(CControlUI &root, int x, int y);

// The caption area in client pixels: left, top, right and bottom at 96 DPI
// scaled, right counted in from the right edge, a negative bottom counted up
// from the bottom edge (-1: the whole height).
Rect CaptionArea(const WindowSpec &spec, int dpi, Size client);
// True where a press drags the window: in the caption area, on no control
// that takes the pointer.
bool DragsWindow(const WindowSpec &spec, int dpi, CControlUI &root, Size client, int x, int y);

struct ButtonLook {
    Colour text = 0;
    Colour background = 0;  // 0: none
};
ButtonLook LookOf(const ControlSpec &spec, bool hot, bool pushed);

// Hot and pushed states from the pointer. A press on a button captures it; it
// shows pushed while the pointer stays over it, and a release over it clicks.
class PointerTracker {
public:
    // Each returns true when a control's look changed (repaint).
    bool move(CControlUI *under);
    bool press(CControlUI *under);
    // The control clicked, or nullptr.
    CControlUI *release(CControlUI *under, bool *changed = nullptr);
    bool leave();
    // Before the tree goes away.
    void forget();
    CControlUI *captured() const { return _captured; }

private:
    CControlUI *_hot = nullptr;
    CControlUI *_captured = nullptr;
};

}  // namespace duikit
