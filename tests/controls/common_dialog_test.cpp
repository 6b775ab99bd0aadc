#include "controls_fixture.h"
#include "design/app_icons.h"
#include "design/desktop_dialog_frame.h"
#include "design/elided_label.h"
#include "flip_clock/countdown_text.h"
#include "utils/common_dialog.h"

#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Which callbacks ran, with the content control each got.
struct Calls {
    QList<QString> names;
    QList<QWidget *> contents;
    void install(CommonDialogOptions &o)
    {
        o.onCancelPressed = [this](QWidget *c) { names << "cancel"; contents << c; };
        o.onClosePressed = [this](QWidget *c) { names << "close"; contents << c; };
        o.onBackPressed = [this](QWidget *c) { names << "back"; contents << c; };
    }
};

CommonDialog *topDialog(OverlayHost *host) { return qobject_cast<CommonDialog *>(host->top()); }

}  // namespace

class CommonDialogTest : public ControlsTest {};

TEST_F(CommonDialogTest, RowsAndHeightsFollowTheOptions)
{
    struct Case {
        QString title;
        bool showActions;
        double actionHeight;
        bool showClose, showBack;
        int titleHeight, rowHeight, stripHeight;
        bool closeShown, backShown;
    } cases[] = {
        {"Title", true, 32, true, false, 64, 40, 64, true, false},
        {"Title", true, 44, true, true, 64, 44, 68, true, true},
        {"Title", false, 32, false, true, 64, 0, 56, false, true},  // an empty strip still stands
        {"Title", false, 0, true, false, 64, 0, 0, true, false},
        {"", true, 32, true, true, 0, 40, 64, false, false},  // no title row: no close, no back
    };
    for (const Case &c : cases) {
        CommonDialogOptions o;
        o.title = c.title;
        o.showActions = c.showActions;
        o.actionHeight = c.actionHeight;
        o.showClose = c.showClose;
        o.showBack = c.showBack;
        showCommonDialog(window.get(), new QLabel("x"), o);
        CommonDialog *d = topDialog(host());
        ASSERT_NE(d, nullptr);
        SCOPED_TRACE(c.title.toStdString() + " actions " + std::to_string(c.showActions) + " h " +
                     std::to_string(c.actionHeight));
        EXPECT_EQ(d->titleHeight(), c.titleHeight);
        EXPECT_EQ(d->actionRowHeight(), c.rowHeight);
        EXPECT_EQ(d->actionStripHeight(), c.stripHeight);
        EXPECT_EQ(d->closeButton() != nullptr, c.closeShown);
        EXPECT_EQ(d->backButton() != nullptr, c.backShown);
        EXPECT_EQ(d->okButton() != nullptr, c.showActions);
        EXPECT_EQ(d->askedSize(), QSize(340 + 16, c.titleHeight + 420 + c.stripHeight + 16));
        if (d->okButton())
            EXPECT_EQ(d->okButton()->height(), c.rowHeight);
        d->finish();
        settle();
    }
    EXPECT_EQ(host()->layers().size(), 0);
}

TEST_F(CommonDialogTest, ButtonsShowTheActiveLanguagesTextsUnlessGiven)
{
    CommonDialogOptions o;
    o.title = "T";
    showCommonDialog(window.get(), new QLabel("x"), o);
    EXPECT_EQ(topDialog(host())->okButton()->text(), S::current().ok());
    EXPECT_EQ(topDialog(host())->cancelButton()->text(), S::current().cancel());
    EXPECT_EQ(topDialog(host())->closeButton()->toolTip(), S::current().close());

    S::load(QLocale(QLocale::Chinese, QLocale::China));
    o.okText = "Save";
    showCommonDialog(window.get(), new QLabel("y"), o);
    EXPECT_EQ(topDialog(host())->okButton()->text(), "Save");
    EXPECT_EQ(topDialog(host())->cancelButton()->text(), S::current().cancel());
    EXPECT_NE(topDialog(host())->cancelButton()->text(), "Cancel");
}

TEST_F(CommonDialogTest, LargeWindowGivesTheAskedSizeCentredAndSmallWindowBoundsIt)
{
    CommonDialogOptions o;
    o.title = "Sized";
    o.width = 300;
    o.height = 420;
    showCommonDialog(window.get(), new QLabel("x"), o);
    CommonDialog *d = topDialog(host());
    settle();
    const QRect card = d->card()->geometry();
    EXPECT_EQ(card.size(), d->askedSize());
    EXPECT_EQ(card.center(), window->rect().center());
    EXPECT_EQ(d->contentBox()->size(), QSize(300, 420));

    // A window smaller than the dialog plus its insets: the card keeps 40
    // left and right and 24 above and below, and the content box gives way.
    window->resize(320, 400);
    settle();
    const QRect small = d->card()->geometry();
    EXPECT_EQ(d->geometry(), window->rect());
    EXPECT_EQ(small, QRect(40, 24, 240, 352));
    EXPECT_LT(d->contentBox()->height(), 420);
    EXPECT_LE(d->contentBox()->width(), 240);

    // Insets of the caller's own.
    o.insetPadding = QMarginsF(10, 10, 10, 10);
    showCommonDialog(window.get(), new QLabel("y"), o);
    settle();
    EXPECT_EQ(topDialog(host())->card()->geometry(), QRect(10, 10, 300, 380));

    // The size helpers hand the asked size back on the desktop.
    EXPECT_EQ(constrainedDialogSize(window.get(), 420, 300), QSizeF(300, 420));
    const DialogConstraints both = constrainedDialogConstraints(window.get(), 420, 300);
    EXPECT_EQ(both.maxWidth, 300);
    EXPECT_EQ(both.maxHeight, 420);
    EXPECT_EQ(both.minWidth, 0);
    EXPECT_EQ(both.minHeight, 0);
    const DialogConstraints widthOnly = constrainedDialogConstraints(window.get(), 420, 300, false);
    EXPECT_EQ(widthOnly.maxWidth, 300);
    EXPECT_TRUE(std::isinf(widthOnly.maxHeight));
    QLabel plain("z");
    EXPECT_EQ(tvOnlyScrollable(&plain), &plain);
}

TEST_F(CommonDialogTest, EachButtonRunsItsOwnCallbackWithTheContentAndCloses)
{
    struct Case {
        const char *button;
        QString expected;
    } cases[] = {{"commonDialogCancel", "cancel"},
                 {"desktop-dialog-close-button", "close"},
                 {"commonDialogBack", "back"},
                 {"commonDialogOk", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        Calls calls;
        CommonDialogOptions o;
        o.title = "T";
        o.showBack = true;
        calls.install(o);
        auto *content = new QLabel("content");
        QFuture<QVariant> future = showCommonDialog(window.get(), content, o);
        auto *button = host()->top()->findChild<QAbstractButton *>(c.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(future.isFinished());
        EXPECT_EQ(future.resultCount(), 0);
        EXPECT_EQ(host()->layers().size(), 0);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(calls.names.isEmpty());
        } else {
            EXPECT_EQ(calls.names, QList<QString>{c.expected});
            EXPECT_EQ(calls.contents, QList<QWidget *>{content});
        }
    }
}

TEST_F(CommonDialogTest, BarrierClosesOnlyADismissibleDialogAndCallsNothing)
{
    for (bool dismissible : {false, true}) {
        SCOPED_TRACE(dismissible);
        Calls calls;
        CommonDialogOptions o;
        o.title = "T";
        o.barrierDismissible = dismissible;
        calls.install(o);
        QFuture<QVariant> future = showCommonDialog(window.get(), new QLabel("x"), o);
        OverlayLayer *layer = host()->top();
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        // A click inside the card never closes.
        QTest::mouseClick(layer, Qt::LeftButton, {}, layer->card()->geometry().center());
        settle();
        EXPECT_EQ(future.isFinished(), dismissible);
        EXPECT_TRUE(calls.names.isEmpty());
        if (!dismissible)
            layer->finish();
        settle();
    }
}

TEST_F(CommonDialogTest, DialogsStackAndTheTopOneTakesInputUntilItCloses)
{
    int underneathClicks = 0;
    auto *pageButton = new QPushButton("page", window.get());
    pageButton->setGeometry(0, 0, 1080, 760);
    pageButton->show();
    QObject::connect(pageButton, &QPushButton::clicked, [&] { ++underneathClicks; });

    Calls first, second;
    CommonDialogOptions a;
    a.title = "First";
    first.install(a);
    QFuture<QVariant> fa = showCommonDialog(window.get(), new QLabel("a"), a);
    CommonDialogOptions b;
    b.title = "Second";
    b.width = 200;
    b.height = 200;
    second.install(b);
    QFuture<QVariant> fb = showCommonDialog(window.get(), new QLabel("b"), b);
    settle();

    ASSERT_EQ(host()->layers().size(), 2);
    auto *dialogA = qobject_cast<CommonDialog *>(host()->layers()[0]);
    auto *dialogB = qobject_cast<CommonDialog *>(host()->layers()[1]);
    EXPECT_TRUE(dialogB->hasFocus() || dialogB->isAncestorOf(QApplication::focusWidget()));
    // What lies at a point of A's card outside B's belongs to B's barrier.
    const QPoint onA = dialogA->card()->geometry().topLeft() + QPoint(20, 100);
    EXPECT_EQ(window->childAt(onA), dialogB);
    QTest::mouseClick(window->childAt(QPoint(2, 2)), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(underneathClicks, 0);

    // Tab stays inside the top dialog.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(dialogB->isAncestorOf(QApplication::focusWidget())) << i;
    }
    // Escape closes the top dialog only (as its close button would); the one
    // below stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(fb.isFinished());
    EXPECT_FALSE(fa.isFinished());
    EXPECT_EQ(second.names, QList<QString>{"close"});
    EXPECT_TRUE(first.names.isEmpty());
    ASSERT_EQ(host()->layers().size(), 1);
    EXPECT_EQ(host()->top(), dialogA);
    EXPECT_TRUE(dialogA->hasFocus() || dialogA->isAncestorOf(QApplication::focusWidget()));

    QTest::mouseClick(dialogA->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(fa.isFinished());
    EXPECT_EQ(first.names, QList<QString>{"close"});
    QTest::mouseClick(pageButton, Qt::LeftButton);
    EXPECT_EQ(underneathClicks, 1);
}

TEST_F(CommonDialogTest, APageAddedLaterStaysUnderTheOpenDialog)
{
    showCommonDialog(window.get(), new QLabel("x"), {});
    auto *page = new QWidget;
    page->setParent(window.get());
    page->setGeometry(window->rect());
    page->show();
    settle();
    EXPECT_EQ(window->childAt(QPoint(3, 3)), host()->top());
}

TEST_F(CommonDialogTest, OkWaitsForItsCallbackAndAFailureKeepsTheDialogOpen)
{
    auto promise = std::make_shared<QPromise<void>>();
    int okCalls = 0;
    QWidget *seen = nullptr;
    CommonDialogOptions o;
    o.onOkPressed = [&](QWidget *c) {
        ++okCalls;
        seen = c;
        return promise->future();
    };
    auto *content = new QLabel("x");
    QFuture<QVariant> future = showCommonDialog(window.get(), content, o);
    auto *d = topDialog(host());
    promise->start();
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    QTest::mouseClick(d->okButton(), Qt::LeftButton);  // pressed again while saving: one call
    settle();
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(seen, content);
    EXPECT_FALSE(future.isFinished());
    EXPECT_EQ(host()->top(), d);

    promise->setException(std::make_exception_ptr(std::runtime_error("write failed")));
    promise->finish();
    settle();
    EXPECT_FALSE(future.isFinished());
    EXPECT_EQ(host()->top(), d);
    EXPECT_FALSE(d->okPending());

    // A second try that succeeds closes it.
    promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    EXPECT_EQ(okCalls, 2);
    promise->finish();
    settle();
    EXPECT_TRUE(future.isFinished());
    EXPECT_EQ(host()->layers().size(), 0);
}

TEST_F(CommonDialogTest, AnOkThatFailsAtOnceOrIsCancelledLaterKeepsTheDialogOpen)
{
    // What the OK callback answers: failed before it returned, cancelled
    // later, or nothing to wait for (an empty future).
    enum class Answer { failsAtOnce, cancelledLater, empty };
    const std::pair<Answer, bool> cases[] = {
        {Answer::failsAtOnce, false}, {Answer::cancelledLater, false}, {Answer::empty, true}};
    for (const auto &[answer, closes] : cases) {
        SCOPED_TRACE(int(answer));
        auto promise = std::make_shared<QPromise<void>>();
        int okCalls = 0;
        CommonDialogOptions o;
        o.onOkPressed = [&, answer = answer](QWidget *) {
            ++okCalls;
            if (answer == Answer::empty)
                return QFuture<void>();
            promise->start();
            if (answer == Answer::failsAtOnce) {
                promise->setException(std::make_exception_ptr(std::runtime_error("write failed")));
                promise->finish();
            }
            return promise->future();
        };
        QFuture<QVariant> future = showCommonDialog(window.get(), new QLabel("x"), o);
        auto *d = topDialog(host());
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        if (answer == Answer::cancelledLater) {
            settle();
            promise->future().cancel();
            promise->finish();
        }
        settle();
        EXPECT_EQ(future.isFinished(), closes);
        if (closes)
            continue;
        EXPECT_EQ(host()->top(), d);
        EXPECT_FALSE(d->okPending()) << "OK works again";
        promise = std::make_shared<QPromise<void>>();
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        EXPECT_EQ(okCalls, 2);
        d->pressCancel();
        settle();
    }
}

TEST_F(CommonDialogTest, DurationClosesLikeTheCloseButtonUnlessClosedFirst)
{
    struct Case {
        bool showActions;
        bool cancelFirst;
        QList<QString> expected;
        bool countdownShown;
    } cases[] = {
        {true, false, {"close"}, true},
        {true, true, {"cancel"}, true},
        {false, false, {"close"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.showActions) + std::to_string(c.cancelFirst));
        Calls calls;
        CommonDialogOptions o;
        o.title = "Done";
        o.showActions = c.showActions;
        o.duration = 5500ms;
        calls.install(o);
        QFuture<QVariant> future = showCommonDialog(window.get(), new QLabel("x"), o);
        auto *d = topDialog(host());
        EXPECT_EQ(d->countdown() != nullptr, c.countdownShown);
        if (d->countdown())
            EXPECT_EQ(d->countdown()->remainingSeconds(), 5);  // fractions dropped
        if (c.cancelFirst) {
            timers->advance(2000);
            d->pressCancel();
        }
        timers->advance(5499 - (c.cancelFirst ? 2000 : 0));
        if (!c.cancelFirst)
            EXPECT_FALSE(future.isFinished());
        timers->advance(1);
        settle();
        timers->advance(10000);
        EXPECT_TRUE(future.isFinished());
        EXPECT_EQ(calls.names, c.expected);
    }
}

TEST_F(CommonDialogTest, ContentClosesItsDialogWithAValue)
{
    auto *content = new QPushButton("pick");
    QObject::connect(content, &QPushButton::clicked, [content] { closeCommonDialog(content, 7); });
    QFuture<QVariant> future = showCommonDialog(window.get(), content, {});
    QTest::mouseClick(content, Qt::LeftButton);
    settle();
    ASSERT_TRUE(future.isFinished());
    ASSERT_EQ(future.resultCount(), 1);
    EXPECT_EQ(future.result().toInt(), 7);
    QLabel loose("not in a dialog");
    EXPECT_FALSE(closeCommonDialog(&loose, 1));
}

TEST_F(CommonDialogTest, DialogFrameHeaderAndClosePath)
{
    struct Case {
        QString subtitle;
        AppIcons::Icon icon;
        int header;
    } cases[] = {{"", AppIcons::none, 64}, {"More", AppIcons::none, 72}, {"", AppIcons::timer, 72}};
    for (const Case &c : cases) {
        DesktopDialogFrame::Options o;
        o.title = "Frame";
        o.subtitle = c.subtitle;
        o.icon = c.icon;
        DesktopDialogFrame frame(new QLabel("body"), o);
        EXPECT_EQ(frame.headerHeight(), c.header);
    }

    // A centred title without subtitle and icon is balanced by an empty square.
    DesktopDialogFrame::Options centred;
    centred.title = "Centred";
    centred.centerTitle = true;
    auto *frame = new DesktopDialogFrame(new QLabel("body"), centred);
    frame->resize(500, 300);
    frame->show();
    settle();
    auto *balance = frame->findChild<DesktopDialogCloseButton *>("desktop-dialog-close-balance");
    ASSERT_NE(balance, nullptr);
    EXPECT_FALSE(balance->isMarkVisible());
    EXPECT_EQ(balance->size(), QSize(48, 48));
    EXPECT_NEAR(frame->titleLabel()->geometry().center().x(), frame->width() / 2.0, 1.0);
    delete frame;

    // In a dialog of its own size: the close button asks the dialog to close;
    // a guard may refuse.
    auto *inDialog = new DesktopDialogFrame(new QLabel("body"), {.title = "In a dialog", .expandContent = true});
    QFuture<QVariant> future = showFramedDialog(window.get(), inDialog, QSizeF(520, 480));
    settle();
    EXPECT_EQ(host()->top()->card()->size(), QSize(520, 480));
    EXPECT_EQ(inDialog->size(), QSize(520, 480));
    bool allow = false;
    host()->top()->setCloseGuard([&] { return allow; });
    QTest::mouseClick(inDialog->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(future.isFinished());
    allow = true;
    QTest::mouseClick(inDialog->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(future.isFinished());

    // With a close callback the button never closes the dialog itself.
    int closeCalls = 0;
    DesktopDialogFrame::Options own;
    own.title = "Own close";
    own.onClose = [&] {
        ++closeCalls;
        return QFuture<void>();
    };
    auto *withCallback = new DesktopDialogFrame(new QLabel("body"), own);
    QFuture<QVariant> second = showCommonDialog(window.get(), withCallback, {});
    QTest::mouseClick(withCallback->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(closeCalls, 1);
    EXPECT_FALSE(second.isFinished());
}

TEST(AppIcons, ArrowsAlongTheReadingDirectionTurnRoundRightToLeft)
{
    using namespace AppIcons;
    const struct {
        Icon icon, leftToRight, rightToLeft;
    } cases[] = {{arrowBack, arrowBack, arrowForward},
                 {arrowForward, arrowForward, arrowBack},
                 {chevronRight, chevronRight, chevronLeft},
                 {chevronLeft, chevronLeft, chevronRight},
                 {AppIcons::close, AppIcons::close, AppIcons::close},
                 {flightTakeoff, flightTakeoff, flightTakeoff}};  // the travel icon mirrors on its own
    for (const auto &c : cases) {
        EXPECT_EQ(forDirection(c.icon, Qt::LeftToRight), c.leftToRight) << int(c.icon);
        EXPECT_EQ(forDirection(c.icon, Qt::RightToLeft), c.rightToLeft) << int(c.icon);
    }
}
