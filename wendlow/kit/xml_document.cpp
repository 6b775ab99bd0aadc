#include "kit/xml_document.h"

#include "core/text_convert.h"

#include <cstdint>

namespace duikit {

const std::string *XmlElement::attribute(std::string_view key) const
{
    for (const auto &[name, value] : attributes)
        if (name == key)
            return &value;
    return nullptr;
}

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : _text(text) {}

    bool document(XmlElement &root, std::string *error)
    {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF")
            _at = 3;
        skipMisc();
        if (peek("<?xml")) {
            const std::size_t end = _text.find("?>", _at);
            if (end == std::string_view::npos)
                return fail(error, "unterminated XML declaration");
            advanceTo(end + 2);
        }
        if (!skipMisc())
            return fail(error, _message);
        if (!peek("<"))
            return fail(error, "no root element");
        if (!element(root, 1))
            return fail(error, _message);
        if (!skipMisc())
            return fail(error, _message);
        if (_at != _text.size())
            return fail(error, "content after the root element");
        return true;
    }

private:
    bool fail(std::string *error, const std::string &message)
    {
        if (error)
            *error = "XML line " + std::to_string(_line) + ": " + message;
        return false;
    }
    bool stop(const std::string &message)
    {
        _message = message;
        return false;
    }

    bool peek(std::string_view s) const { return _text.substr(_at, s.size()) == s; }

    void advanceTo(std::size_t to)
    {
        for (; _at < to && _at < _text.size(); ++_at)
            if (_text[_at] == '\n')
                ++_line;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameStart(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }
    static bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    void skipSpace()
    {
        while (_at < _text.size() && isSpace(_text[_at]))
            advanceTo(_at + 1);
    }

    // White space and comments.
    bool skipMisc()
    {
        for (;;) {
            skipSpace();
            if (!peek("<!--"))
                return true;
            const std::size_t end = _text.find("-->", _at + 4);
            if (end == std::string_view::npos)
                return stop("unterminated comment");
            advanceTo(end + 3);
        }
    }

    bool name(std::string &out)
    {
        if (_at >= _text.size() || !isNameStart(_text[_at]))
            return stop("expected a name");
        const std::size_t begin = _at;
        while (_at < _text.size() && isNameChar(_text[_at]))
            ++_at;
        out.assign(_text.substr(begin, _at - begin));
        return true;
    }

    bool reference(std::string_view ref, std::string &out)
    {
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8)
                return stop("bad character reference");
            std::uint32_t cp = 0;
            for (const char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0)
                    return stop("bad character reference");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return stop("bad character reference");
            wendlow::AppendUtf8(out, cp);
        } else {
            return stop("unknown entity &" + std::string(ref) + ";");
        }
        return true;
    }

    bool attributeValue(std::string &out)
    {
        if (_at >= _text.size() || (_text[_at] != '"' && _text[_at] != '\''))
            return stop("attribute value without quotes");
        const char quote = _text[_at++];
        for (;;) {
            if (_at >= _text.size())
                return stop("unterminated attribute value");
            const char c = _text[_at];
            if (c == quote) {
                ++_at;
                return true;
            }
            if (c == '<')
                return stop("'<' in an attribute value");
            if (c == '&') {
                const std::size_t end = _text.find(';', _at);
                if (end == std::string_view::npos || end - _at > 12)
                    return stop("unterminated entity");
                if (!reference(_text.substr(_at + 1, end - _at - 1), out))
                    return false;
                _at = end + 1;
                continue;
            }
            out += c;
            advanceTo(_at + 1);
        }
    }

    bool element(XmlElement &node, int depth)
    {
        if (depth > kMaxXmlDepth)
            return stop("elements nested too deep");
        node.line = _line;
        ++_at;  // '<'
        if (!name(node.name))
            return false;
        for (;;) {
            const std::size_t before = _at;
            skipSpace();
            if (peek("/>")) {
                _at += 2;
                return true;
            }
            if (peek(">")) {
                ++_at;
                break;
            }
            if (_at == before)
                return stop("expected an attribute, '>' or '/>' in <" + node.name + ">");
            std::string key;
            if (!name(key))
                return false;
            skipSpace();
            if (!peek("="))
                return stop("attribute " + key + " without a value");
            ++_at;
            skipSpace();
            std::string value;
            if (!attributeValue(value))
                return false;
            if (node.attribute(key))
                return stop("attribute " + key + " given twice");
            node.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content: child elements, comments and white space, then the end tag.
        for (;;) {
            if (!skipMisc())
                return false;
            if (_at >= _text.size())
                return stop("<" + node.name + "> is not closed");
            if (peek("</")) {
                _at += 2;
                std::string closing;
                if (!name(closing))
                    return false;
                if (closing != node.name)
                    return stop("</" + closing + "> closes <" + node.name + ">");
                skipSpace();
                if (!peek(">"))
                    return stop("expected '>' after </" + closing);
                ++_at;
                return true;
            }
            if (peek("<!") || peek("<?"))
                return stop("unsupported markup");
            if (peek("<")) {
                node.children.emplace_back();
                if (!element(node.children.back(), depth + 1))
                    return false;
                continue;
            }
            return stop("text inside <" + node.name + ">");
        }
    }

    std::string_view _text;
    std::size_t _at = 0;
    int _line = 1;
    std::string _message;
};

}  // namespace

bool ParseXml(std::string_view text, XmlElement &root, std::string *error)
{
    root = XmlElement{};
    Parser parser(text);
    return parser.document(root, error);
}

}  // namespace duikit
