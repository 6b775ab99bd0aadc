#pragma once
// A layout as the kit reads it from its XML: the window's settings, its fonts
// and a tree of controls. Sizes are at 96 DPI; the layout engine scales them.
//
// Elements: Window (size, mininfo, caption, opaque, textrenderinghint), Font
// (id, name, size, bold) and the controls Container, VerticalLayout, Control,
// Button and WebBrowser. Control attributes: name, width, height, inset,
// bkcolor, bordersize, bordercolor, float with floatalign ("left|center|right,
// top|center|bottom"), text, font, align, cursor, textcolor, hottextcolor,
// pushedtextcolor, hotbkcolor, pushedbkcolor. An unknown element or a value
// that does not parse fails the layout; an unknown attribute is ignored.
#include "kit/xml_document.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duikit {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size &) const = default;
};

// left, top, right, bottom (insets, caption areas, rectangles).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect &) const = default;
};

// ARGB; 0 means "none" for the optional colours.
using Colour = std::uint32_t;

enum class ControlKind { container, verticalLayout, control, button, webBrowser };
enum class HAlign { left, center, right };
enum class VAlign { top, center, bottom };

struct FontSpec {
    int id = 0;
    std::u16string face;
    int size = 12;
    bool bold = false;
};

struct ControlSpec {
    ControlKind kind = ControlKind::control;
    std::u16string name;
    int width = 0;   // 0: as wide as the parent gives
    int height = 0;  // 0: the rest of a vertical layout, else the parent's height
    Rect inset;
    Colour background = 0;
    int borderSize = 0;
    Colour borderColour = 0;
    bool floating = false;
    HAlign floatH = HAlign::left;
    VAlign floatV = VAlign::top;
    std::u16string text;
    int font = -1;
    HAlign textAlign = HAlign::center;
    bool handCursor = false;
    Colour textColour = 0xFF000000;
    Colour hotTextColour = 0;
    Colour pushedTextColour = 0;
    Colour hotBackground = 0;
    Colour pushedBackground = 0;
    std::vector<ControlSpec> children;
};

struct WindowSpec {
    Size size;
    Size minSize;
    Rect caption;
    bool opaque = false;
    int textRenderingHint = 0;
    std::vector<FontSpec> fonts;
    ControlSpec root;

    const FontSpec *font(int id) const;
};

// Attribute values. Each gives nothing for text that is not exactly its form.
std::optional<int> ParseInt(std::string_view text);                       // -?[0-9]{1,6}
std::optional<std::vector<int>> ParseInts(std::string_view text, std::size_t count);  // "a,b,..."
std::optional<Colour> ParseColour(std::string_view text);                 // #AARRGGBB or #RRGGBB
std::optional<bool> ParseBool(std::string_view text);                     // true / false

// The layout of a parsed document; false with a message on any fault.
bool BuildWindowSpec(const XmlElement &root, WindowSpec &spec, std::string *error);

// Archive bytes to layout: the entry's XML, parsed and built.
bool LoadWindowSpec(std::string_view xml, WindowSpec &spec, std::string *error);

}  // namespace duikit
