// The kit's XML reader and layout model: the shipped layout's settings, the
// attribute forms, and documents that must fail with a message.
#include "kit/control_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace duikit;

namespace {

std::string mainXml()
{
    std::ifstream in(WENDLOW_MAIN_XML, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WendlowLayout, TheSignInWindow)
{
    WindowSpec spec;
    std::string error;
    ASSERT_TRUE(LoadWindowSpec(mainXml(), spec, &error)) << error;
    EXPECT_EQ(spec.size, (Size{450, 480}));
    EXPECT_EQ(spec.minSize, (Size{450, 480}));
    EXPECT_EQ(spec.caption, (Rect{0, 0, 0, -1}));
    EXPECT_TRUE(spec.opaque);
    EXPECT_EQ(spec.textRenderingHint, 5);
    ASSERT_EQ(spec.fonts.size(), 3u);
    const int sizes[] = {24, 16, 14};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spec.fonts[i].id, i + 1);
        EXPECT_EQ(spec.fonts[i].face, u"微软雅黑");
        EXPECT_EQ(spec.fonts[i].size, sizes[i]);
    }

    const ControlSpec &container = spec.root;
    EXPECT_EQ(container.kind, ControlKind::container);
    EXPECT_EQ(container.background, 0xFFFFFFFFu);
    EXPECT_EQ(container.borderSize, 1);
    EXPECT_EQ(container.borderColour, 0xFFCCCCCCu);
    ASSERT_EQ(container.children.size(), 1u);
    const ControlSpec &background = container.children[0];
    EXPECT_EQ(background.name, u"background");
    EXPECT_EQ(background.kind, ControlKind::verticalLayout);
    EXPECT_EQ(background.inset, (Rect{8, 30, 8, 8}));
    ASSERT_EQ(background.children.size(), 4u);

    const ControlSpec &open = background.children[0];
    EXPECT_EQ(open.name, u"open_browser");
    EXPECT_EQ(open.text, u"如果微信扫描没反应，点击此处浏览器扫码");
    EXPECT_EQ(open.font, 3);
    EXPECT_TRUE(open.floating && open.handCursor);
    EXPECT_EQ(open.floatH, HAlign::center);
    EXPECT_EQ(open.floatV, VAlign::top);
    EXPECT_EQ(LookOf(open, false, false).text, 0xFF429CE3u);
    EXPECT_EQ(LookOf(open, true, false).text, 0xFFA9A9A9u);
    EXPECT_EQ(LookOf(open, true, true).text, 0xFF7E7E7Eu);
    EXPECT_EQ(LookOf(open, true, true).background, 0u);

    const ControlSpec &close = background.children[1];
    EXPECT_EQ(close.name, u"close_button");
    EXPECT_EQ(close.text, u"\u00D7");
    EXPECT_EQ(close.font, 1);
    EXPECT_EQ(close.floatH, HAlign::right);
    const struct {
        bool hot, pushed;
        Colour text, background;
    } looks[] = {{false, false, 0xFF494949u, 0u}, {true, false, 0xFFFFFFFFu, 0xFFE74450u}, {true, true, 0xFFFFFFFFu, 0xFFF25561u}};
    for (const auto &l : looks) {
        EXPECT_EQ(LookOf(close, l.hot, l.pushed).text, l.text);
        EXPECT_EQ(LookOf(close, l.hot, l.pushed).background, l.background);
    }

    EXPECT_EQ(background.children[2].kind, ControlKind::control);
    EXPECT_EQ(background.children[2].height, 40);
    EXPECT_EQ(background.children[3].kind, ControlKind::webBrowser);
    EXPECT_EQ(background.children[3].name, u"web_browser");
}

TEST(WendlowLayout, AttributeForms)
{
    EXPECT_EQ(ParseInt("0"), 0);
    EXPECT_EQ(ParseInt("-1"), -1);
    EXPECT_EQ(ParseInt("450"), 450);
    for (const char *bad : {"", "-", "1.5", " 1", "1x", "0x10", "1234567", "+1"})
        EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;

    EXPECT_EQ(ParseInts("8,30, 8 ,8", 4), (std::vector<int>{8, 30, 8, 8}));
    for (const char *bad : {"8,30,8", "8,30,8,8,8", "8,,8,8", "", "a,b"})
        EXPECT_EQ(ParseInts(bad, 4), std::nullopt) << bad;

    EXPECT_EQ(ParseColour("#FF429CE3"), 0xFF429CE3u);
    EXPECT_EQ(ParseColour("#00ff00"), 0xFF00FF00u);
    for (const char *bad : {"", "#", "FF429CE3", "#FF429CE", "#GG429CE3", "#FF429CE3FF", "red"})
        EXPECT_EQ(ParseColour(bad), std::nullopt) << bad;

    EXPECT_EQ(ParseBool("true"), true);
    EXPECT_EQ(ParseBool("false"), false);
    EXPECT_EQ(ParseBool("TRUE"), std::nullopt);
}

TEST(WendlowLayout, XmlForms)
{
    XmlElement root;
    std::string error;
    ASSERT_TRUE(ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<a x='1' y=\"&lt;&amp;&#x5FAE;&#65;\">"
                         "\n  <b/><!-- in -->\n  <c z=\"&quot;&apos;&gt;\"></c>\n</a>\n<!-- after -->\n",
                         root, &error))
        << error;
    EXPECT_EQ(root.name, "a");
    EXPECT_EQ(*root.attribute("x"), "1");
    EXPECT_EQ(*root.attribute("y"), "<&\xE5\xBE\xAE" "A");
    EXPECT_EQ(root.attribute("none"), nullptr);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[1].name, "c");
    EXPECT_EQ(*root.children[1].attribute("z"), "\"'>");
    EXPECT_EQ(root.children[1].line, 5);
}

TEST(WendlowLayout, MalformedXmlFailsWithItsLine)
{
    std::string deep;
    for (int i = 0; i < kMaxXmlDepth + 1; ++i)
        deep += "<a>";
    for (int i = 0; i < kMaxXmlDepth + 1; ++i)
        deep += "</a>";
    struct Case {
        std::string xml, messagePart;
    } cases[] = {
        {"", "no root element"},
        {"text", "no root element"},
        {"<a>", "not closed"},
        {"<a></b>", "</b> closes <a>"},
        {"<a x=1/>", "without quotes"},
        {"<a x=\"1/>", "unterminated attribute"},
        {"<a x=\"1\" x=\"2\"/>", "given twice"},
        {"<a x=\"&nbsp;\"/>", "unknown entity"},
        {"<a x=\"&#0;\"/>", "bad character reference"},
        {"<a x=\"&#xD800;\"/>", "bad character reference"},
        {"<a x=\"&#x110000;\"/>", "bad character reference"},
        {"<a x=\"<\"/>", "'<' in an attribute"},
        {"<a>text</a>", "text inside <a>"},
        {"<a><![CDATA[x]]></a>", "unsupported markup"},
        {"<!DOCTYPE a><a/>", "expected a name"},
        {"<a/><b/>", "content after the root"},
        {"<a><!-- open</a>", "unterminated comment"},
        {"<a\n\n b/>", "line 3"},
        {deep, "nested too deep"},
    };
    for (const auto &c : cases) {
        XmlElement root;
        std::string error;
        EXPECT_FALSE(ParseXml(c.xml, root, &error)) << c.xml.substr(0, 40);
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.xml.substr(0, 40) << ": " << error;
    }
    std::string fine;
    for (int i = 0; i < kMaxXmlDepth; ++i)
        fine += "<a>";
    for (int i = 0; i < kMaxXmlDepth; ++i)
        fine += "</a>";
    XmlElement root;
    EXPECT_TRUE(ParseXml(fine, root, nullptr));
}

TEST(WendlowLayout, BadLayoutsFailWithAMessage)
{
    struct Case {
        std::string xml, messagePart;
    } cases[] = {
        {"<Dialog size=\"1,1\"><Control/></Dialog>", "root element must be <Window>"},
        {"<Window><Control/></Window>", "needs a size"},
        {"<Window size=\"1,1\"/>", "holds no control"},
        {"<Window size=\"0,10\"><Control/></Window>", "bad value for size"},
        {"<Window size=\"1,1\" caption=\"0,0,0\"><Control/></Window>", "bad value for caption"},
        {"<Window size=\"1,1\" textrenderinghint=\"9\"><Control/></Window>", "textrenderinghint"},
        {"<Window size=\"1,1\"><Slider/></Window>", "unknown element <Slider>"},
        {"<Window size=\"1,1\"><Control bkcolor=\"#12\"/></Window>", "bad value for bkcolor"},
        {"<Window size=\"1,1\"><Control height=\"tall\"/></Window>", "bad value for height"},
        {"<Window size=\"1,1\"><Control width=\"-5\"/></Window>", "bad value for width"},
        {"<Window size=\"1,1\"><Control float=\"yes\"/></Window>", "bad value for float"},
        {"<Window size=\"1,1\"><Control floatalign=\"middle,top\"/></Window>", "floatalign"},
        {"<Window size=\"1,1\"><Button font=\"4\"/></Window>", "font 4"},
        {"<Window size=\"1,1\"><Font id=\"1\"/><Control/></Window>", "<Font> needs"},
        {"<Window size=\"1,1\"><Button><Control/></Button></Window>", "holds no controls"},
        {"<Window size=\"1,1\"><Control/><Control/></Window>", "one root control"},
    };
    for (const auto &c : cases) {
        WindowSpec spec;
        std::string error;
        EXPECT_FALSE(LoadWindowSpec(c.xml, spec, &error)) << c.xml;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.xml << ": " << error;
    }
    // Unknown attributes are passed over.
    WindowSpec spec;
    EXPECT_TRUE(LoadWindowSpec("<Window size=\"1,1\" shadow=\"x\"><Control tooltip=\"y\"/></Window>", spec, nullptr));
}

}  // namespace
