#include "kit/control_tree.h"

#include <algorithm>

namespace duikit {

bool CControlUI::TakesMouse() const
{
    return _spec.kind == ControlKind::button || _spec.kind == ControlKind::webBrowser;
}

std::unique_ptr<CControlUI> BuildControls(const ControlSpec &spec, const ControlFactory &factory)
{
    std::unique_ptr<CControlUI> control = factory ? factory(spec) : nullptr;
    if (!control)
        control = std::make_unique<CControlUI>(spec);
    for (const auto &childSpec : spec.children) {
        auto child = BuildControls(childSpec, factory);
        child->parent = control.get();
        control->children.push_back(std::move(child));
    }
    return control;
}

int ScaleForDpi(int value, int dpi)
{
    const long long scaled = static_cast<long long>(value) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

Size WindowSizeForDpi(const WindowSpec &spec, int dpi)
{
    return {ScaleForDpi(spec.size.width, dpi), ScaleForDpi(spec.size.height, dpi)};
}

Size MinimumSizeForDpi(const WindowSpec &spec, int dpi)
{
    return {ScaleForDpi(spec.minSize.width, dpi), ScaleForDpi(spec.minSize.height, dpi)};
}

namespace {

Rect floatRect(const ControlSpec &spec, const Rect &area, int dpi)
{
    const int w = spec.width ? ScaleForDpi(spec.width, dpi) : area.width();
    const int h = spec.height ? ScaleForDpi(spec.height, dpi) : area.height();
    int x = area.left, y = area.top;
    if (spec.floatH == HAlign::center)
        x = area.left + (area.width() - w) / 2;
    else if (spec.floatH == HAlign::right)
        x = area.right - w;
    if (spec.floatV == VAlign::center)
        y = area.top + (area.height() - h) / 2;
    else if (spec.floatV == VAlign::bottom)
        y = area.bottom - h;
    return {x, y, x + w, y + h};
}

}  // namespace

void LayOut(CControlUI &control, const Rect &rect, int dpi)
{
    control.SetPos(rect);
    const ControlSpec &spec = control.spec();
    const Rect inner{rect.left + ScaleForDpi(spec.inset.left, dpi), rect.top + ScaleForDpi(spec.inset.top, dpi),
                     rect.right - ScaleForDpi(spec.inset.right, dpi),
                     rect.bottom - ScaleForDpi(spec.inset.bottom, dpi)};
    auto widthIn = [&](const ControlSpec &child) {
        return child.width ? std::min(ScaleForDpi(child.width, dpi), inner.width()) : inner.width();
    };
    if (spec.kind == ControlKind::verticalLayout) {
        int fixed = 0, shared = 0;
        for (const auto &child : control.children) {
            if (child->spec().floating)
                continue;
            if (child->spec().height)
                fixed += ScaleForDpi(child->spec().height, dpi);
            else
                ++shared;
        }
        const int rest = std::max(0, inner.height() - fixed);
        int y = inner.top, sharedSeen = 0;
        for (const auto &child : control.children) {
            const ControlSpec &c = child->spec();
            if (c.floating)
                continue;
            int h = 0;
            if (c.height) {
                h = ScaleForDpi(c.height, dpi);
            } else {
                ++sharedSeen;
                // The last shared child takes what the division leaves.
                h = sharedSeen == shared ? rest - (rest / shared) * (shared - 1) : rest / shared;
            }
            LayOut(*child, Rect{inner.left, y, inner.left + widthIn(c), y + h}, dpi);
            y += h;
        }
    } else {
        for (const auto &child : control.children) {
            const ControlSpec &c = child->spec();
            if (c.floating)
                continue;
            const int h = c.height ? std::min(ScaleForDpi(c.height, dpi), inner.height()) : inner.height();
            LayOut(*child, Rect{inner.left, inner.top, inner.left + widthIn(c), inner.top + h}, dpi);
        }
    }
    for (const auto &child : control.children)
        if (child->spec().floating)
            LayOut(*child, floatRect(child->spec(), rect, dpi), dpi);
}

CControlUI *FindControl(CControlUI &root, std::u16string_view name)
{
    if (!name.empty() && root.GetName() == name)
        return &root;
    for (const auto &child : root.children)
        if (CControlUI *found = FindControl(*child, name))
            return found;
    return nullptr;
}

void ForEachInPaintOrder(CControlUI &root, const std::function<void(CControlUI &)> &visit)
{
    visit(root);
    for (const bool floating : {false, true})
        for (const auto &child : root.children)
            if (child->spec().floating == floating)
                ForEachInPaintOrder(*child, visit);
}

CControlUI *ControlAt(CControlUI &root, int x, int y)
{
    CControlUI *top = nullptr;
    ForEachInPaintOrder(root, [&](CControlUI &control) {
        if (control.TakesMouse() && control.GetPos().contains(x, y))
            top = &control;
    });
    return top;
}

Rect CaptionArea(const WindowSpec &spec, int dpi, Size client)
{
    const Rect &c = spec.caption;
    const int bottom = c.bottom >= 0 ? ScaleForDpi(c.bottom, dpi) : client.height + 1 + ScaleForDpi(c.bottom, dpi);
    return {ScaleForDpi(c.left, dpi), ScaleForDpi(c.top, dpi), client.width - ScaleForDpi(c.right, dpi), bottom};
}

bool DragsWindow(const WindowSpec &spec, int dpi, CControlUI &root, Size client, int x, int y)
{
    return CaptionArea(spec, dpi, client).contains(x, y) && !ControlAt(root, x, y);
}

ButtonLook LookOf(const ControlSpec &spec, bool hot, bool pushed)
{
    ButtonLook look{spec.textColour, spec.background};
    if (pushed) {
        if (spec.pushedTextColour)
            look.text = spec.pushedTextColour;
        if (spec.pushedBackground)
            look.background = spec.pushedBackground;
    } else if (hot) {
        if (spec.hotTextColour)
            look.text = spec.hotTextColour;
        if (spec.hotBackground)
            look.background = spec.hotBackground;
    }
    return look;
}

namespace {

CControlUI *buttonOrNull(CControlUI *control)
{
    return control && control->spec().kind == ControlKind::button ? control : nullptr;
}

}  // namespace

bool PointerTracker::move(CControlUI *under)
{
    under = buttonOrNull(under);
    bool changed = false;
    if (_captured) {
        // While captured only the pressed button changes, shown pushed while
        // the pointer is over it.
        const bool over = under == _captured;
        changed = _captured->pushed != over || _captured->hot != over;
        _captured->pushed = over;
        _captured->hot = over;
        return changed;
    }
    if (under != _hot) {
        if (_hot)
            _hot->hot = false;
        if (under)
            under->hot = true;
        _hot = under;
        changed = true;
    }
    return changed;
}

bool PointerTracker::press(CControlUI *under)
{
    under = buttonOrNull(under);
    if (!under)
        return false;
    _captured = under;
    _hot = under;
    under->hot = true;
    under->pushed = true;
    return true;
}

CControlUI *PointerTracker::release(CControlUI *under, bool *changed)
{
    under = buttonOrNull(under);
    CControlUI *clicked = nullptr;
    bool didChange = false;
    if (_captured) {
        clicked = under == _captured ? _captured : nullptr;
        didChange = _captured->pushed;
        _captured->pushed = false;
        _captured = nullptr;
    }
    didChange = move(under) || didChange;
    if (changed)
        *changed = didChange;
    return clicked;
}

bool PointerTracker::leave() { return move(nullptr); }

void PointerTracker::forget()
{
    _hot = nullptr;
    _captured = nullptr;
}

}  // namespace duikit
