// The portable UTF-8 / UTF-16 conversions, with the system's replacement rules:
// a malformed UTF-8 sequence (its longest valid prefix) becomes one U+FFFD, a
// lone surrogate becomes U+FFFD.
#include "core/text_convert.h"

namespace wendlow {

namespace {

void appendUtf16(WideText &out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

}  // namespace

void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string PortableWideToUtf8(std::u16string_view wide)
{
    std::string out;
    out.reserve(wide.size() * 3);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t unit = wide[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

WideText PortableUtf8ToWide(std::string_view utf8)
{
    WideText out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        // The allowed range of the second byte narrows for E0, ED, F0 and F4
        // (no overlong forms, no surrogates, nothing past U+10FFFF).
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        }
        std::size_t taken = 1;
        bool complete = length > 0;
        for (std::size_t k = 1; complete && k < length; ++k) {
            if (i + k >= utf8.size()) {
                complete = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (next < lo || next > hi) {
                complete = false;
                break;
            }
            cp = cp << 6 | (next & 0x3F);
            ++taken;
        }
        if (!complete) {
            out += char16_t(0xFFFD);
            i += taken;
            continue;
        }
        appendUtf16(out, cp);
        i += length;
    }
    return out;
}

std::string ArgumentToUtf8(std::u16string_view argument, std::string_view fallback)
{
    std::string text = WideToUtf8(argument);
    if (text.empty())
        return std::string(fallback);
    return text;
}

}  // namespace wendlow
