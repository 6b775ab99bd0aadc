// The portable UTF-8 / UTF-16 conversions (the Windows program's system
// conversions are held against these under wine).
#include "core/text_convert.h"

#include <gtest/gtest.h>

using namespace wendlow;

namespace {

const std::u16string kReplacement(1, char16_t(0xFFFD));

TEST(WendlowText, Utf8ToWide)
{
    struct Case {
        const char *what;
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"empty", "", u""},
        {"ASCII", "abc", u"abc"},
        {"two, three and four bytes", "\xC3\xA9\xE5\xBE\xAE\xF0\x9F\x98\x80", u"\u00E9\u5FAE\U0001F600"},
        {"stray continuation byte", "a\x80z", u"a" + kReplacement + u"z"},
        {"lead byte at the end", "a\xE5", u"a" + kReplacement},
        {"truncated three-byte sequence, then ASCII", "\xE5\xBEz", kReplacement + u"z"},
        {"overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"invalid lead", "\xFF", kReplacement},
        {"embedded null", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortableUtf8ToWide(c.utf8), c.wide) << c.what;
}

TEST(WendlowText, WideToUtf8)
{
    struct Case {
        const char *what;
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"BMP", u"a\u00E9\u5FAE", "a\xC3\xA9\xE5\xBE\xAE"},
        {"beyond the BMP", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::u16string(1, char16_t(0xD83D)) + u"a", "\xEF\xBF\xBD" "a"},
        {"lone low surrogate", std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {"swapped pair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortableWideToUtf8(c.wide), c.utf8) << c.what;
}

TEST(WendlowText, ArgumentTakesTheDefaultOnlyWhenEmpty)
{
    EXPECT_EQ(ArgumentToUtf8(u"", "desktop"), "desktop");
    EXPECT_EQ(ArgumentToUtf8(u"1.0", "desktop"), "1.0");
    EXPECT_EQ(ArgumentToUtf8(u""), "");
    EXPECT_EQ(ArgumentToUtf8(u" ", "desktop"), " ");
}

}  // namespace
