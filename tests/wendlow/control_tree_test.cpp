// The kit's control tree without a window: the sign-in layout's rectangles at
// two DPIs, what a press drags, the buttons' states and the notification map.
#include "kit/control_tree.h"
#include "kit/notify_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace duikit;

namespace {

class SignInLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(WENDLOW_MAIN_XML, std::ios::binary);
        const std::string xml{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        ASSERT_TRUE(LoadWindowSpec(xml, spec, &error)) << error;
        root = BuildControls(spec.root);
    }

    Rect at(const char16_t *name) { return FindControl(*root, name)->GetPos(); }

    WindowSpec spec;
    std::unique_ptr<CControlUI> root;
};

TEST_F(SignInLayout, RectanglesAt96And144Dpi)
{
    struct Case {
        int dpi;
        Size window;
        Rect background, openBrowser, closeButton, blank, browser;
    } cases[] = {
        {96, {450, 480}, {0, 0, 450, 480}, {85, 0, 365, 36}, {420, 0, 450, 30}, {8, 30, 442, 70}, {8, 70, 442, 472}},
        {144, {675, 720}, {0, 0, 675, 720}, {127, 0, 547, 54}, {630, 0, 675, 45}, {12, 45, 663, 105},
         {12, 105, 663, 708}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WindowSizeForDpi(spec, c.dpi), c.window);
        EXPECT_EQ(MinimumSizeForDpi(spec, c.dpi), c.window);
        LayOut(*root, {0, 0, c.window.width, c.window.height}, c.dpi);
        EXPECT_EQ(root->GetPos(), (Rect{0, 0, c.window.width, c.window.height}));
        EXPECT_EQ(at(u"background"), c.background) << c.dpi;
        EXPECT_EQ(at(u"open_browser"), c.openBrowser) << c.dpi;
        EXPECT_EQ(at(u"close_button"), c.closeButton) << c.dpi;
        EXPECT_EQ(root->children[0]->children[2]->GetPos(), c.blank) << c.dpi;
        EXPECT_EQ(at(u"web_browser"), c.browser) << c.dpi;
    }
}

TEST_F(SignInLayout, PressesDragTheWindowWhereNoControlTakesThePointer)
{
    LayOut(*root, {0, 0, 450, 480}, 96);
    EXPECT_EQ(CaptionArea(spec, 96, {450, 480}), (Rect{0, 0, 450, 480}));
    struct Case {
        const char *where;
        int x, y;
        bool drags;
        const char16_t *control;
    } cases[] = {
        {"left border strip", 3, 240, true, nullptr},
        {"bottom strip", 200, 476, true, nullptr},
        {"blank area above the browser", 200, 50, true, nullptr},
        {"top left corner", 0, 0, true, nullptr},
        {"open_browser", 200, 20, false, u"open_browser"},
        {"close_button", 440, 10, false, u"close_button"},
        {"browser", 200, 300, false, u"web_browser"},
        {"outside", 450, 100, false, nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DragsWindow(spec, 96, *root, {450, 480}, c.x, c.y), c.drags) << c.where;
        CControlUI *under = ControlAt(*root, c.x, c.y);
        EXPECT_EQ(under ? under->GetName() : u"", c.control ? c.control : u"") << c.where;
    }
    // A caption that stops short of the bottom, right edge counted in.
    spec.caption = {0, 0, 40, 30};
    EXPECT_EQ(CaptionArea(spec, 144, {675, 720}), (Rect{0, 0, 615, 45}));
}

TEST_F(SignInLayout, ButtonStatesAndClicks)
{
    LayOut(*root, {0, 0, 450, 480}, 96);
    CControlUI *close = FindControl(*root, u"close_button");
    CControlUI *open = FindControl(*root, u"open_browser");
    CControlUI *browser = FindControl(*root, u"web_browser");
    PointerTracker pointer;

    EXPECT_TRUE(pointer.move(close));
    EXPECT_TRUE(close->hot);
    EXPECT_FALSE(pointer.move(close));
    EXPECT_TRUE(pointer.move(open));
    EXPECT_FALSE(close->hot);
    EXPECT_TRUE(open->hot);
    EXPECT_TRUE(pointer.move(browser));  // the browser is no button
    EXPECT_FALSE(open->hot);

    // Press, leave, come back, release: a click.
    EXPECT_TRUE(pointer.press(close));
    EXPECT_TRUE(close->pushed);
    EXPECT_TRUE(pointer.move(open));
    EXPECT_FALSE(close->pushed);
    EXPECT_FALSE(open->hot);
    EXPECT_TRUE(pointer.move(close));
    EXPECT_TRUE(close->pushed);
    EXPECT_EQ(pointer.release(close), close);
    EXPECT_FALSE(close->pushed);
    EXPECT_TRUE(close->hot);

    // Released elsewhere: no click, on neither control.
    pointer.press(close);
    EXPECT_EQ(pointer.release(open), nullptr);
    EXPECT_FALSE(close->pushed);
    EXPECT_TRUE(open->hot);
    EXPECT_FALSE(pointer.press(nullptr));
    EXPECT_EQ(pointer.release(nullptr), nullptr);
    EXPECT_FALSE(open->hot);
}

// A window class and its subclass with the kit's static tables.
class BaseWindow {
public:
    virtual ~BaseWindow() = default;
    virtual void OnClick(TNotifyUI &) { calls += "base-click "; }
    virtual void OnReturn(TNotifyUI &) { calls += "base-return "; }
    void OnNamed(TNotifyUI &) { calls += "named "; }
    std::string calls;
    static const NotifyMapEntry<BaseWindow> entries[];
    static const NotifyMap<BaseWindow> map;
};
const NotifyMapEntry<BaseWindow> BaseWindow::entries[] = {
    {u"click", u"", &BaseWindow::OnClick},
    {u"itemclick", u"list", &BaseWindow::OnNamed},
    {u"", u"", nullptr},
};
const NotifyMap<BaseWindow> BaseWindow::map = {nullptr, entries};

class DerivedWindow : public BaseWindow {
public:
    void OnClick(TNotifyUI &) override { calls += "derived-click "; }
    static const NotifyMapEntry<BaseWindow> entries[];
    static const NotifyMap<BaseWindow> map;
};
const NotifyMapEntry<BaseWindow> DerivedWindow::entries[] = {
    {u"return", u"", &BaseWindow::OnReturn},
    {u"click", u"special", &BaseWindow::OnNamed},
    {u"", u"", nullptr},
};
const NotifyMap<BaseWindow> DerivedWindow::map = {&BaseWindow::map, entries};

TEST(WendlowNotifyMap, OwnTableFirstThenTheBaseThroughTheVirtualHandler)
{
    DerivedWindow window;
    struct Case {
        std::u16string type, control;
        bool handled;
        std::string calls;
    } cases[] = {
        {u"click", u"close_button", true, "derived-click "},
        {u"click", u"special", true, "named "},
        {u"return", u"edit", true, "base-return "},
        {u"itemclick", u"list", true, "named "},
        {u"itemclick", u"other", false, ""},
        {u"killfocus", u"any", false, ""},
        {u"", u"", false, ""},
    };
    for (const auto &c : cases) {
        window.calls.clear();
        TNotifyUI msg{c.type};
        EXPECT_EQ(DispatchNotify<BaseWindow>(window, &DerivedWindow::map, msg, c.control), c.handled);
        EXPECT_EQ(window.calls, c.calls);
    }
}

}  // namespace
