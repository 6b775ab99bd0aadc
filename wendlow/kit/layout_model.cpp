#include "kit/layout_model.h"

#include "core/text_convert.h"

namespace duikit {

const FontSpec *WindowSpec::font(int id) const
{
    for (const auto &f : fonts)
        if (f.id == id)
            return &f;
    return nullptr;
}

std::optional<int> ParseInt(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-')
        negative = true, i = 1;
    if (i == text.size() || text.size() - i > 6)
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::optional<std::vector<int>> ParseInts(std::string_view text, std::size_t count)
{
    std::vector<int> out;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        auto part = text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        const auto value = ParseInt(part);
        if (!value)
            return std::nullopt;
        out.push_back(*value);
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    if (out.size() != count)
        return std::nullopt;
    return out;
}

std::optional<Colour> ParseColour(std::string_view text)
{
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text[0] != '#')
        return std::nullopt;
    Colour value = 0;
    for (const char c : text.substr(1)) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value << 4 | static_cast<Colour>(d);
    }
    if (text.size() == 7)
        value |= 0xFF000000u;
    return value;
}

std::optional<bool> ParseBool(std::string_view text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

namespace {

std::u16string wide(const std::string &utf8) { return wendlow::PortableUtf8ToWide(utf8); }

class Builder {
public:
    explicit Builder(std::string *error) : _error(error) {}

    bool window(const XmlElement &element, WindowSpec &spec)
    {
        if (element.name != "Window")
            return fail(element, "the root element must be <Window>");
        for (const auto &[key, value] : element.attributes) {
            if (key == "size" || key == "mininfo") {
                const auto v = ParseInts(value, 2);
                if (!v || (*v)[0] <= 0 || (*v)[1] <= 0)
                    return badValue(element, key);
                (key == "size" ? spec.size : spec.minSize) = Size{(*v)[0], (*v)[1]};
            } else if (key == "caption") {
                const auto v = ParseInts(value, 4);
                if (!v)
                    return badValue(element, key);
                spec.caption = Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
            } else if (key == "opaque") {
                const auto v = ParseBool(value);
                if (!v)
                    return badValue(element, key);
                spec.opaque = *v;
            } else if (key == "textrenderinghint") {
                const auto v = ParseInt(value);
                if (!v || *v < 0 || *v > 5)
                    return badValue(element, key);
                spec.textRenderingHint = *v;
            }
        }
        if (spec.size.width <= 0)
            return fail(element, "<Window> needs a size");
        bool haveRoot = false;
        for (const auto &child : element.children) {
            if (child.name == "Font") {
                FontSpec font;
                if (!fontSpec(child, font))
                    return false;
                spec.fonts.push_back(std::move(font));
            } else {
                if (haveRoot)
                    return fail(child, "<Window> holds one root control");
                if (!control(child, spec.root))
                    return false;
                haveRoot = true;
            }
        }
        if (!haveRoot)
            return fail(element, "<Window> holds no control");
        return fontsKnown(spec, spec.root);
    }

private:
    bool fail(const XmlElement &element, const std::string &message)
    {
        if (_error)
            *_error = "layout line " + std::to_string(element.line) + ": " + message;
        return false;
    }
    bool badValue(const XmlElement &element, const std::string &key)
    {
        return fail(element, "bad value for " + key + " in <" + element.name + ">");
    }

    bool fontSpec(const XmlElement &element, FontSpec &font)
    {
        bool haveId = false;
        for (const auto &[key, value] : element.attributes) {
            if (key == "id" || key == "size") {
                const auto v = ParseInt(value);
                if (!v || *v <= 0 || (key == "size" && *v > 400))
                    return badValue(element, key);
                (key == "id" ? font.id : font.size) = *v;
                haveId = haveId || key == "id";
            } else if (key == "name") {
                font.face = wide(value);
            } else if (key == "bold") {
                const auto v = ParseBool(value);
                if (!v)
                    return badValue(element, key);
                font.bold = *v;
            }
        }
        if (!haveId || font.face.empty())
            return fail(element, "<Font> needs an id and a name");
        if (!element.children.empty())
            return fail(element, "<Font> holds nothing");
        return true;
    }

    bool control(const XmlElement &element, ControlSpec &spec)
    {
        if (element.name == "Container")
            spec.kind = ControlKind::container;
        else if (element.name == "VerticalLayout")
            spec.kind = ControlKind::verticalLayout;
        else if (element.name == "Control")
            spec.kind = ControlKind::control;
        else if (element.name == "Button")
            spec.kind = ControlKind::button;
        else if (element.name == "WebBrowser")
            spec.kind = ControlKind::webBrowser;
        else
            return fail(element, "unknown element <" + element.name + ">");
        for (const auto &[key, value] : element.attributes)
            if (!attribute(element, key, value, spec))
                return false;
        const bool holds = spec.kind == ControlKind::container || spec.kind == ControlKind::verticalLayout;
        if (!holds && !element.children.empty())
            return fail(element, "<" + element.name + "> holds no controls");
        for (const auto &child : element.children) {
            spec.children.emplace_back();
            if (!control(child, spec.children.back()))
                return false;
        }
        return true;
    }

    bool attribute(const XmlElement &element, const std::string &key, const std::string &value, ControlSpec &spec)
    {
        if (key == "name" || key == "text") {
            (key == "name" ? spec.name : spec.text) = wide(value);
        } else if (key == "width" || key == "height" || key == "bordersize" || key == "font") {
            const auto v = ParseInt(value);
            if (!v || *v < 0 || *v > 10000)
                return badValue(element, key);
            if (key == "width")
                spec.width = *v;
            else if (key == "height")
                spec.height = *v;
            else if (key == "bordersize")
                spec.borderSize = *v;
            else
                spec.font = *v;
        } else if (key == "inset") {
            const auto v = ParseInts(value, 4);
            if (!v || (*v)[0] < 0 || (*v)[1] < 0 || (*v)[2] < 0 || (*v)[3] < 0)
                return badValue(element, key);
            spec.inset = Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
        } else if (key == "bkcolor" || key == "bordercolor" || key == "textcolor" || key == "hottextcolor" ||
                   key == "pushedtextcolor" || key == "hotbkcolor" || key == "pushedbkcolor") {
            const auto v = ParseColour(value);
            if (!v)
                return badValue(element, key);
            Colour *target = key == "bkcolor"           ? &spec.background
                             : key == "bordercolor"     ? &spec.borderColour
                             : key == "textcolor"       ? &spec.textColour
                             : key == "hottextcolor"    ? &spec.hotTextColour
                             : key == "pushedtextcolor" ? &spec.pushedTextColour
                             : key == "hotbkcolor"      ? &spec.hotBackground
                                                        : &spec.pushedBackground;
            *target = *v;
        } else if (key == "float") {
            const auto v = ParseBool(value);
            if (!v)
                return badValue(element, key);
            spec.floating = *v;
        } else if (key == "floatalign") {
            const std::size_t comma = value.find(',');
            if (comma == std::string::npos)
                return badValue(element, key);
            const std::string h = value.substr(0, comma), v = value.substr(comma + 1);
            if (h == "left")
                spec.floatH = HAlign::left;
            else if (h == "center")
                spec.floatH = HAlign::center;
            else if (h == "right")
                spec.floatH = HAlign::right;
            else
                return badValue(element, key);
            if (v == "top")
                spec.floatV = VAlign::top;
            else if (v == "center")
                spec.floatV = VAlign::center;
            else if (v == "bottom")
                spec.floatV = VAlign::bottom;
            else
                return badValue(element, key);
        } else if (key == "align") {
            if (value == "left")
                spec.textAlign = HAlign::left;
            else if (value == "center")
                spec.textAlign = HAlign::center;
            else if (value == "right")
                spec.textAlign = HAlign::right;
            else
                return badValue(element, key);
        } else if (key == "cursor") {
            if (value != "hand" && value != "arrow")
                return badValue(element, key);
            spec.handCursor = value == "hand";
        }
        return true;
    }

    bool fontsKnown(const WindowSpec &window, const ControlSpec &spec)
    {
        if (spec.font >= 0 && !window.font(spec.font)) {
            if (_error)
                *_error = "layout: control uses font " + std::to_string(spec.font) + ", which is not defined";
            return false;
        }
        for (const auto &child : spec.children)
            if (!fontsKnown(window, child))
                return false;
        return true;
    }

    std::string *_error;
};

}  // namespace

bool BuildWindowSpec(const XmlElement &root, WindowSpec &spec, std::string *error)
{
    spec = WindowSpec{};
    return Builder(error).window(root, spec);
}

bool LoadWindowSpec(std::string_view xml, WindowSpec &spec, std::string *error)
{
    XmlElement root;
    if (!ParseXml(xml, root, error))
        return false;
    return BuildWindowSpec(root, spec, error);
}

}  // namespace duikit
