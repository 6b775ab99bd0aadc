// The page openers: the form of each dialog, onClosed once when the dialog
// has closed on every path, missing screens, the sign-in dialog closing
// itself, the focus report, the language list, the bar's hooks, and the
// portrait lock's nesting.
#include "dialogs_fixture.h"

#include "design/elided_label.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_hooks.h"
#include "settings/about_widget.h"
#include "settings/show_pages.h"
#include "stat/stat_manager.h"
#include "utils/language_picker.h"
#include "welcome_widget/welcome_widget.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

class ShowPagesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        PageContents &c = PageContents::instance();
        c.basicSettings = [] { return new StubScreen; };
        c.skinSettings = [] { return new StubScreen; };
        c.momentList = [](QWidget *) { return new StubScreen(QSize(640, 560)); };
        c.userInfoPage = [this](std::function<void()> changed) {
            userChanged = std::move(changed);
            return new StubScreen;
        };
        c.focusStatsPanel = [] { return new StubScreen; };
        openWindow();
    }

    QString title() const
    {
        auto *label = top()->findChild<ElidedLabel *>(QStringLiteral("commonDialogTitle"));
        return label ? label->text() : QString();
    }

    std::function<void()> userChanged;
};

QString text(QAbstractButton *b) { return b ? b->text() : QStringLiteral("(none)"); }

TEST_F(ShowPagesTest, EachOpenerShowsItsDialogForm)
{
    struct Case {
        const char *name;
        std::function<void(QWidget *)> open;
        QSize box;  // the content box
        QString title, ok, cancel;
        bool close, back, dismissible;
        int actionStrip;  // the action row with its margins; 0 none
    } cases[] = {
        {"basic", [](QWidget *w) { showBasicSetingsPage(w, {}); }, {380, 586}, "Screensaver Settings", "Save",
         "Cancel", true, false, false, 64},
        {"skin", [](QWidget *w) { showSkinSetingsPage(w, {}); }, {500, 590}, "", "Save", "Cancel", false, false,
         false, 64},
        {"focus stats", [](QWidget *w) { showFocusStatsPage(w); }, {720, 640}, "Focus Stats", "(none)", "(none)",
         true, false, false, 0},
        // 0.86 of the window's 760.
        {"user", [](QWidget *w) { showUserInfoPage(w); }, {480, 654}, "", "(none)", "(none)", false, false, true, 0},
        {"moments", [](QWidget *w) { showCountdownMomentPage(w); }, {640, 560}, "", "(none)", "(none)", false, false,
         false, 0},
        {"about", [](QWidget *w) { showAboutPage(w); }, {340, 420}, "About", "(none)", "(none)", false, true, false,
         56},
        {"welcome", [](QWidget *w) { showWelcomeDialog(w, {}); }, {340, 240}, "", "(none)", "(none)", false, false,
         false, 0},
        {"language", [](QWidget *w) { showLanguagePage(w, 1, {}, {}); }, {300, 420}, "Select language", "Ok",
         "Cancel", true, false, false, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open(window.get());
        CommonDialog *d = dialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->contentBox()->sizeHint(), c.box);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(text(d->okButton()), c.ok);
        EXPECT_EQ(text(d->cancelButton()), c.cancel);
        EXPECT_EQ(bool(d->closeButton()), c.close);
        EXPECT_EQ(bool(d->backButton()), c.back);
        EXPECT_EQ(d->barrierDismissible(), c.dismissible);
        EXPECT_EQ(d->actionStripHeight(), c.actionStrip);
        d->finish();
        settle();
    }
    // The account page keeps clear of the window's edges by 96 and 48.
    showUserInfoPage(window.get());
    const QRect card = dialog()->card()->geometry();
    EXPECT_GE(card.top(), 48);
    EXPECT_LE(card.bottom(), 760 - 48);
}

// Opens a settings screen the way the clock page's bar does: the tick held
// and white noise paused until the screen's closed callback.
struct BarOpen {
    int closed = 0;
    void open(QWidget *page, ClockPageHooks::OpenScreen opener)
    {
        ClockControlsLayer::openSettingsScreen(page, [this, opener](QWidget *p, std::function<void()> done) {
            opener(p, [this, done] {
                ++closed;
                done();
            });
        });
    }
};

TEST_F(ShowPagesTest, SettingsDialogsHandTheSoundsBackOnceWhenTheyHaveClosed)
{
    // The basic dialog's save stores one value for real.
    PageContents::instance().saveBasicSettings = [](QWidget *) { return SettingsManager::setShowSeconds(false); };
    PageContents::instance().skinSaveModel = [](QWidget *) { return std::optional<SkinSaveModel>(); };
    const ClockPageHooks::OpenScreen basic = [](QWidget *p, auto closed) { showBasicSetingsPage(p, closed); };
    const ClockPageHooks::OpenScreen skin = [](QWidget *p, auto closed) { showSkinSetingsPage(p, closed); };
    struct Case {
        const char *name;
        ClockPageHooks::OpenScreen opener;
        std::function<void(CommonDialog *)> leave;
    } cases[] = {
        {"basic cancel", basic, [](CommonDialog *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }},
        {"basic close", basic, [](CommonDialog *d) { QTest::mouseClick(d->closeButton(), Qt::LeftButton); }},
        {"basic save", basic, [](CommonDialog *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); }},
        {"skin cancel", skin, [](CommonDialog *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }},
        {"skin save, not a skin page", skin,
         [](CommonDialog *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BarOpen bar;
        bar.open(window.get(), c.opener);
        CommonDialog *d = dialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(bar.closed, 0);
        EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
        c.leave(d);
        ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
        settle();
        EXPECT_EQ(bar.closed, 1);
        EXPECT_FALSE(TickSilence::isHeld());
    }
    EXPECT_FALSE(SettingsManager::_showSeconds) << "the basic save ran";
}

TEST_F(ShowPagesTest, AFailedSaveKeepsTheDialogOpenAndTheSoundsHeld)
{
    PageContents::instance().saveBasicSettings = [](QWidget *) { return SettingsManager::setShowSeconds(false); };
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    BarOpen bar;
    bar.open(window.get(), [](QWidget *p, auto closed) { showBasicSetingsPage(p, closed); });
    CommonDialog *d = dialog();
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !d->okPending(); }));
    settle();
    EXPECT_EQ(openLayers(), 1);
    EXPECT_EQ(bar.closed, 0) << "the sounds stay held while the dialog is open";
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
    // Leaving it afterwards hands them back, once.
    JsonFileStore::setWriteFault({});
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(bar.closed, 1);
    EXPECT_FALSE(TickSilence::isHeld());
}

TEST_F(ShowPagesTest, MissingScreensOpenNothingAndTheirButtonsStayDisabled)
{
    PageContents::instance().reset();
    PageContents::instance().basicSettings = nullptr;
    PageContents::instance().skinSettings = nullptr;  // the skin page has landed: take it out
    PageContents::instance().momentList = nullptr;    // and the moment list
    PageContents::instance().focusStatsPanel = nullptr;  // and the focus statistics
    PageContents::instance().showLoginDialog = nullptr;  // and the sign-in dialog
    PageContents::instance().userInfoPage = nullptr;     // and the account page
    int closed = 0;
    showBasicSetingsPage(window.get(), [&] { ++closed; });
    EXPECT_TRUE(showSkinSetingsPage(window.get(), [&] { ++closed; }).isFinished());
    EXPECT_EQ(closed, 2) << "the openers hand the sounds back at once";
    EXPECT_TRUE(showCountdownMomentPage(window.get()).isFinished());
    EXPECT_TRUE(showUserInfoPage(window.get()).isFinished());
    EXPECT_TRUE(showFocusStatsPage(window.get()).isFinished());
    QFuture<bool> login = showLoginPage(window.get());
    ASSERT_TRUE(login.isFinished());
    EXPECT_FALSE(login.result());
    EXPECT_EQ(openLayers(), 0);

    installPageOpeners();
    const ClockPageHooks &hooks = ClockPageHooks::instance();
    EXPECT_FALSE(hooks.openMoments);
    EXPECT_FALSE(hooks.openSkinSettings);
    EXPECT_FALSE(hooks.openBasicSettings);
}

TEST_F(ShowPagesTest, TheBarOpensTheScreensThatExist)
{
    PageContents::instance().skinSettings = nullptr;
    installPageOpeners();
    auto *layer = new ClockControlsLayer(window.get(), [] {}, window.get());
    layer->setGeometry(window->rect());
    layer->show();
    ClockPageFacts facts;
    facts.controlsVisible = true;
    layer->apply(facts, 1.0, false);
    EXPECT_TRUE(layer->button("action-moments")->isEnabled());
    EXPECT_TRUE(layer->button("action-basic-settings")->isEnabled());
    EXPECT_FALSE(layer->button("action-skin")->isEnabled()) << "no skin page in this build";
    if (QWidget *bar = layer->mainActionBar())
        grab(bar, "bar-enabled-openers.png");

    // The moments list: the tick held until it closes.
    QTest::mouseClick(layer->button("action-moments"), Qt::LeftButton);
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
    dialog()->finish();
    settle();
    EXPECT_FALSE(TickSilence::isHeld());
}

TEST_F(ShowPagesTest, SignInClosesItsOwnDialogAndTellsWhetherTheUserGotIn)
{
    std::function<void(int)> complete;
    PageContents::instance().showLoginDialog = [&](QWidget *context, std::function<void(int)> completed, bool tip) {
        EXPECT_TRUE(tip);
        complete = std::move(completed);
        return showCommonDialog(context, new StubScreen);
    };
    struct Case {
        const char *name;
        int completion;  // 0: the dialog is closed without one
        bool expected;
    } cases[] = {{"sign-in", 1, true}, {"sign-up", 2, true}, {"closed", 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFuture<bool> result = showLoginPage(window.get());
        OverlayLayer *signIn = top();
        // Something opens above the sign-in dialog (a tip of its own).
        showCommonDialog(window.get(), new StubScreen);
        OverlayLayer *above = top();
        ASSERT_NE(above, signIn);
        EXPECT_FALSE(result.isFinished());
        if (c.completion)
            complete(c.completion);
        else
            signIn->finish();
        EXPECT_TRUE(signIn->isFinished());
        EXPECT_FALSE(above->isFinished()) << "only the sign-in dialog closes";
        ASSERT_TRUE(result.isFinished());
        EXPECT_EQ(result.result(), c.expected);
        above->finish();
        settle();
    }
}

TEST_F(ShowPagesTest, FocusStatsReportsEachVisitBeforeItsDialogShows)
{
    RoleServices::instance().statAction = [this](const QString &action) {
        calls << QStringLiteral("stat %1 with %2 open").arg(action).arg(openLayers());
    };
    for (int i = 0; i < 2; ++i) {
        QFuture<void> closed = showFocusStatsPage(window.get());
        EXPECT_FALSE(closed.isFinished());
        QTest::mouseClick(dialog()->closeButton(), Qt::LeftButton);
        EXPECT_TRUE(closed.isFinished());
        settle();
    }
    EXPECT_EQ(calls, QStringList({"stat showFocusStats with 0 open", "stat showFocusStats with 0 open"}));
}

TEST_F(ShowPagesTest, AccountPageHandsItsChangeCallbackOnAndClosesOnAClickOutside)
{
    int changed = 0;
    QFuture<void> closed = showUserInfoPage(window.get(), [&] { ++changed; });
    ASSERT_TRUE(userChanged);
    userChanged();
    EXPECT_EQ(changed, 1);
    QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(closed.isFinished());
}

TEST_F(ShowPagesTest, LanguagePageReportsThePickedIndexAndNeverItsPageExit)
{
    QList<int> picked;
    int exits = 0;
    showLanguagePage(window.get(), 1, [&] { ++exits; }, [&](int index) { picked << index; });
    auto *list = dialog()->findChild<LanguageListWidget *>();
    ASSERT_TRUE(list);
    list->tapRow(2);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picked, QList<int>{2});
    // Cancel picks nothing.
    showLanguagePage(window.get(), 2, [&] { ++exits; }, [&](int index) { picked << index; });
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picked, QList<int>{2});
    EXPECT_EQ(exits, 0);
}

// --- the portrait lock ------------------------------------------------------

using Orientations = ForcePortraitWrapper::Orientations;
const Orientations kPortrait{DeviceOrientation::portraitUp, DeviceOrientation::portraitDown};
const Orientations kLandscape{DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight};

TEST_F(ShowPagesTest, NestedPortraitLocksRestoreWhatTheFirstOneRemembered)
{
    QList<Orientations> requests;
    ForcePortraitWrapper::setOrientationRequest([&](const Orientations &o) { requests << o; });
    // Without a list of its own the first wrapper remembers the screen's shape.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    struct Case {
        const char *name;
        std::optional<Orientations> outerRestore;
        Orientations restored;
    } cases[] = {
        {"remembered from the screen", std::nullopt, screen.width() > screen.height() ? kLandscape : kPortrait},
        {"given to the first wrapper", Orientations{DeviceOrientation::portraitDown}, {DeviceOrientation::portraitDown}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        auto outer = std::make_unique<ForcePortraitWrapper>(new StubScreen, c.outerRestore);
        // An inner wrapper's own list is not used: the outer one locked first.
        auto inner = std::make_unique<ForcePortraitWrapper>(new StubScreen, Orientations{DeviceOrientation::landscapeLeft});
        EXPECT_EQ(ForcePortraitWrapper::activeCount(), 2);
        EXPECT_EQ(requests, (QList<Orientations>{kPortrait, kPortrait}));
        inner.reset();
        EXPECT_EQ(requests.size(), 3);
        EXPECT_EQ(requests.last(), kPortrait) << "portrait again while the outer one holds";
        outer.reset();
        EXPECT_EQ(ForcePortraitWrapper::activeCount(), 0);
        ASSERT_EQ(requests.size(), 4);
        EXPECT_EQ(requests.last(), c.restored);
    }
}

TEST_F(ShowPagesTest, TelevisionAndTouchLayoutsKeepTheirOrientation)
{
    QList<Orientations> requests;
    ForcePortraitWrapper::setOrientationRequest([&](const Orientations &o) { requests << o; });
    for (const StatManager::Layout layout : {StatManager::Layout{true, false, true}, StatManager::Layout{false, true, false}}) {
        StatManager::overrideLayoutForTests(layout);
        {
            ForcePortraitWrapper wrapper(new StubScreen);
            EXPECT_FALSE(wrapper.locked());
            EXPECT_EQ(ForcePortraitWrapper::activeCount(), 0);
        }
        EXPECT_TRUE(requests.isEmpty());
    }
    StatManager::overrideLayoutForTests(std::nullopt);
}

}  // namespace
