// The touch and TV forms of the shared rules and of the account pages: the
// dialog sizes fitted into the screen, the TV focus scope, the sign-in page
// of the touch layout with its own tip, the pushed account page, the
// credential panels as pages (also on a narrow desktop window) and the TV
// sign-in dialog's size. None of it at the desktop's values.
#include "tv_web_fixture.h"

#include "design/desktop_dialog_frame.h"
#include "design/tv_focus.h"
#include "settings/show_pages.h"
#include "user/account_pages.h"
#include "user/login_page.h"
#include "user/login_widget.h"
#include "user/user_manager.h"
#include "utils/page_route.h"

#include <QGuiApplication>
#include <QLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

class TvLayoutTest : public TvWebTest {};

QSizeF screenSize() { return QSizeF(QGuiApplication::primaryScreen()->size()); }

TEST_F(TvLayoutTest, DialogSizesAreFittedIntoTheScreenOnTvAndTouchOnly)
{
    const QSizeF screen = screenSize();
    const QMarginsF inset(40, 24, 40, 24);
    struct Case {
        const char *name;
        std::function<void()> layout;
        QSizeF asked;
        QSizeF expected;
    } cases[] = {
        {"desktop keeps what it asks", [] { StatManager::overrideLayoutForTests(std::nullopt); }, {5000, 4000}, {5000, 4000}},
        {"tv, small", [] { tv(); }, {300, 200}, {300, 200}},
        {"tv, too large", [] { tv(); }, {5000, 4000}, {screen.width() - 80, screen.height() - 48}},
        {"touch, too large", [] { touch(); }, {5000, 4000}, {screen.width() - 80, screen.height() - 48}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.layout();
        EXPECT_EQ(constrainedDialogSize(window.get(), c.asked.height(), c.asked.width(), inset), c.expected);
        const DialogConstraints limits =
            constrainedDialogConstraints(window.get(), c.asked.height(), c.asked.width(), false, inset);
        EXPECT_EQ(limits.maxWidth, c.expected.width());
        // Only the desktop leaves the height open when asked to.
        if (StatManager::isTv() || StatManager::usesTouchMobileLayout())
            EXPECT_EQ(limits.maxHeight, c.expected.height());
        else
            EXPECT_TRUE(std::isinf(limits.maxHeight));
    }
    // An inset larger than the screen leaves the floor of 160 by 120.
    tv();
    EXPECT_EQ(constrainedDialogSize(window.get(), 900, 900, QMarginsF(5000, 5000, 5000, 5000)), QSizeF(160, 120));
}

TEST_F(TvLayoutTest, OnlyTheTvScrollsAndDrivesTheFocusWithTheRemote)
{
    auto *plain = new QWidget;
    EXPECT_EQ(tvOnlyScrollable(plain), plain);
    delete plain;

    tv();
    auto *content = new QWidget;
    QWidget *scroll = tvOnlyScrollable(content);
    ASSERT_TRUE(qobject_cast<QScrollArea *>(scroll));
    EXPECT_EQ(static_cast<QScrollArea *>(scroll)->widget(), content);
    delete scroll;

    // A scope in a dialog: the first control takes the focus once shown;
    // Enter presses it; the back key pops the dialog without a value.
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    auto *label = new QLabel("no focus");
    auto *first = new QPushButton("first");
    first->setObjectName("first");
    int pressed = 0;
    QObject::connect(first, &QPushButton::clicked, [&pressed] { ++pressed; });
    column->addWidget(label);
    column->addWidget(first);
    QFuture<QVariant> closed = showFramedDialog(window.get(), new TvFocusScope(panel), QSizeF(300, 200));
    settle();
    timers->advance(0);
    settle();
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    QTest::keyClick(first, Qt::Key_Back);
    settle();
    EXPECT_TRUE(closed.isFinished());
    EXPECT_EQ(closed.resultCount(), 0);

    // The desktop's scope: the keys pass on, nothing is focused for it.
    StatManager::overrideLayoutForTests(std::nullopt);
    auto *desktopPanel = new QPushButton("plain");
    desktopPanel->setObjectName("plain");
    auto *scope = new TvFocusScope(desktopPanel);
    EXPECT_FALSE(scope->remoteControlled());
    delete scope;
}

TEST_F(TvLayoutTest, LoginPageShowsItsTipThenClosesWithTheKind)
{
    touch();
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        QFuture<bool> signedIn = showLoginPage(window.get());
        settle();
        auto *page = find<LoginPage>("loginPage");
        ASSERT_TRUE(page);
        CommonDialog *dialog = qobject_cast<CommonDialog *>(top());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->contentBox()->sizeHint(), QSize(620, 520));
        EXPECT_FALSE(dialog->barrierDismissible());
        EXPECT_FALSE(page->form()->showCompletionTip);
        // The form reports its success: the page's own tip first.
        page->form()->onCompleted(kind);
        settle();
        EXPECT_EQ(layerCount(), 2);  // the page's dialog and the tip
        EXPECT_FALSE(signedIn.isFinished());
        timers->advance(1000);
        settle();
        ASSERT_TRUE(signedIn.isFinished());
        EXPECT_TRUE(signedIn.result());
        EXPECT_EQ(layerCount(), 0);
    }
}

TEST_F(TvLayoutTest, LoginPageThatHasGonePopsNothing)
{
    touch();
    std::vector<int> completed;
    auto *page = new LoginPage([&completed](int kind) { completed.push_back(kind); }, true);
    QFuture<QVariant> route = pushPageRoute(window.get(), page);
    auto *below = new QPushButton("below");
    QFuture<QVariant> other = showFramedDialog(window.get(), below, QSizeF(200, 100));
    settle();
    page->_complete(1);
    settle();
    // The page goes while its tip shows: the route is not popped for it, the callback never runs.
    OverlayLayer::enclosing(page)->finish();
    settle();
    timers->advance(1000);
    settle();
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(other.isFinished());
    EXPECT_EQ(route.resultCount(), 0);

    // Without its tip, the page closes at once with the kind and then calls back.
    auto *quick = new LoginPage([&completed](int kind) { completed.push_back(kind); }, false);
    QFuture<QVariant> quickRoute = pushPageRoute(window.get(), quick);
    settle();
    quick->_complete(2);
    settle();
    ASSERT_TRUE(quickRoute.isFinished());
    EXPECT_EQ(quickRoute.result().toInt(), 2);
    EXPECT_EQ(completed, std::vector<int>{2});
}

TEST_F(TvLayoutTest, AccountPageIsPushedOutsideTheDialogLayout)
{
    touch();
    int changed = 0;
    PageContents::instance().userInfoPageInRoute = [](std::function<void()> onChanged) {
        auto *stub = new QPushButton("account");
        stub->setObjectName("accountStub");
        QObject::connect(stub, &QPushButton::clicked, [onChanged] { onChanged(); });
        return stub;
    };
    QFuture<void> closed = showUserInfoPage(window.get(), [&changed] { ++changed; });
    settle();
    ASSERT_TRUE(find("accountStub"));
    // A full page over the window, led by its back button (no close button).
    EXPECT_EQ(top()->card()->geometry(), window->rect());
    EXPECT_EQ(top()->findChild<DesktopDialogCloseButton *>(), nullptr);
    press("accountStub");
    EXPECT_EQ(changed, 1);
    press("pageBack");
    EXPECT_TRUE(closed.isFinished());
}

TEST_F(TvLayoutTest, NarrowWindowOpensBothCredentialPanelsAsPages)
{
    // The desktop below 640 logical pixels, and the touch layout at any width.
    struct Case {
        const char *name;
        std::function<void()> layout;
        int width;
    } cases[] = {
        {"narrow desktop", [] { StatManager::overrideLayoutForTests(std::nullopt); }, 600},
        {"touch", [] { touch(); }, 1080},
    };
    UserManager::_userInfo.id = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.layout();
        window->resize(c.width, 700);
        settle();
        QFuture<QVariant> security = showAccountSecurityPanel(window.get(), AccountSecurityMode::phone);
        settle();
        auto *securityPage = find<_AccountSecurityPage>("accountSecurityPage");
        ASSERT_TRUE(securityPage);
        EXPECT_EQ(securityPage->frame()->title(), S::current().accountSecurity());
        EXPECT_FALSE(securityPage->panel()->inDialog);
        EXPECT_EQ(top()->card()->geometry(), window->rect());
        press("pageBack");
        ASSERT_TRUE(security.isFinished());
        EXPECT_EQ(security.resultCount(), 0);

        QFuture<QVariant> password = showForgotPassword(window.get());
        settle();
        auto *passwordPage = find<_PasswordResetPage>("passwordResetPage");
        ASSERT_TRUE(passwordPage);
        // The title in the bar and again above the form.
        EXPECT_EQ(passwordPage->frame()->title(), S::current().forgetPassword());
        bool headingShown = false;
        for (QLabel *label : passwordPage->panel()->findChildren<QLabel *>())
            headingShown |= label->text() == S::current().forgetPassword() && label->isVisibleTo(passwordPage);
        EXPECT_TRUE(headingShown);
        grab(window.get(), QStringLiteral("password-page-%1.png").arg(c.width));
        press("pageBack");
        EXPECT_TRUE(password.isFinished());
        settle();
    }
    // A wide desktop window keeps the dialogs.
    StatManager::overrideLayoutForTests(std::nullopt);
    window->resize(1080, 760);
    settle();
    showAccountSecurityPanel(window.get(), AccountSecurityMode::email);
    settle();
    EXPECT_EQ(find("accountSecurityPage"), nullptr);
    EXPECT_NE(top()->card()->geometry(), window->rect());
}

TEST_F(TvLayoutTest, TvSignInDialogIsLargerWithFixedGaps)
{
    struct Case {
        const char *name;
        bool onTv;
        QSize box;
    } cases[] = {{"desktop", false, {380, 390}}, {"tv", true, {460, 440}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onTv)
            tv();
        else
            StatManager::overrideLayoutForTests(std::nullopt);
        showLoginDialog(window.get(), {}, true);
        settle();
        auto *dialog = qobject_cast<CommonDialog *>(top());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->contentBox()->sizeHint(), c.box);
        // The gap above the submit button: fixed on the TV, flexible on the desktop.
        auto *submit = find<QWidget>("loginSubmit");
        ASSERT_TRUE(submit);
        QLayout *column = submit->parentWidget()->layout();
        const int at = column->indexOf(submit);
        ASSERT_GT(at, 0);
        QSpacerItem *gap = column->itemAt(at - 1)->spacerItem();
        ASSERT_TRUE(gap);
        if (c.onTv) {
            EXPECT_EQ(gap->sizeHint().height(), 10);
            EXPECT_EQ(gap->expandingDirections() & Qt::Vertical, 0);
        } else {
            EXPECT_NE(gap->expandingDirections() & Qt::Vertical, 0);
        }
        dialog->finish();
        settle();
    }
}

}  // namespace
