#include "controls_fixture.h"
#include "utils/common_dialog.h"
#include "utils/loading_overlay.h"
#include "utils/toast.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

class ToastTest : public ControlsTest {
protected:
    // A button over the whole window that counts its clicks.
    QPushButton *coveringButton(int *clicks)
    {
        auto *button = new QPushButton("under", window.get());
        button->setGeometry(window->rect());
        button->show();
        QObject::connect(button, &QPushButton::clicked, [clicks] { ++*clicks; });
        return button;
    }
};

TEST_F(ToastTest, ShowsForItsFullTimeAndANewerToastReplacesItAtOnce)
{
    AppToast::show(window.get(), "  Saved  ");
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_EQ(AppToast::currentText(), "Saved");
    timers->advance(1000);
    QPointer<QWidget> first = AppToast::current();

    AppToast::show(window.get(), "Copied");
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(AppToast::currentText(), "Copied");
    // The first toast's time (1800 from its start) passes: the second stays.
    timers->advance(800);
    EXPECT_EQ(AppToast::currentText(), "Copied");
    timers->advance(999);
    EXPECT_EQ(AppToast::currentText(), "Copied");
    timers->advance(1);
    EXPECT_EQ(AppToast::current(), nullptr);
    EXPECT_EQ(window->findChildren<ToastView *>().size(), 0);
}

TEST_F(ToastTest, BlankTextShowsNothingAndLeavesTheShownToast)
{
    AppToast::show(window.get(), " \t\n ");
    EXPECT_EQ(AppToast::current(), nullptr);
    AppToast::show(window.get(), "Kept");
    timers->advance(500);
    AppToast::show(window.get(), "   ");
    EXPECT_EQ(AppToast::currentText(), "Kept");
    timers->advance(1299);
    EXPECT_EQ(AppToast::currentText(), "Kept");
    timers->advance(1);
    EXPECT_EQ(AppToast::current(), nullptr);
    AppToast::show(nullptr, "no window");
    EXPECT_EQ(AppToast::current(), nullptr);
}

TEST_F(ToastTest, LongTextWrapsInsideTheBoxLimit)
{
    const QString longText = QString("A rather long message that will not fit on one line of the toast box. ").repeated(4);
    struct Case {
        QSize window;
        double maxWidth;
    } cases[] = {{{1080, 760}, 360}, {{300, 600}, 300 * 0.78}};
    for (const Case &c : cases) {
        window->resize(c.window);
        AppToast::show(window.get(), longText);
        settle();
        auto *view = static_cast<ToastView *>(AppToast::current());
        const QRectF box = view->boxRect();
        EXPECT_LE(box.width(), c.maxWidth + 0.01);
        EXPECT_GT(box.width(), c.maxWidth * 0.8);
        EXPECT_GT(box.height(), 3 * 14 * 1.35);  // several lines, none cut
        EXPECT_LT(box.height(), c.window.height());
        EXPECT_EQ(box.center(), QRectF(window->rect()).center());
    }
}

TEST_F(ToastTest, ToastLetsClicksThroughAndStaysAboveADialogOpenedLater)
{
    int clicks = 0;
    auto *button = coveringButton(&clicks);
    AppToast::show(window.get(), "Over the button");
    settle();
    const QPoint centre = window->rect().center();
    EXPECT_EQ(window->childAt(centre), button);
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(clicks, 1);

    showCommonDialog(window.get(), new QLabel("x"), {});
    settle();
    QWidget *top = nullptr;
    for (QObject *child : window->children())
        if (child->isWidgetType())
            top = static_cast<QWidget *>(child);
    EXPECT_EQ(top, AppToast::current());
}

TEST_F(ToastTest, IconTipKeepsItsMinimumSizeBlocksInputAndEndsAfterItsTime)
{
    int clicks = 0;
    coveringButton(&clicks);

    QFuture<void> done = showIconTips(window.get(), "OK", 1000, AppIcons::checkCircle, 0xFF2374D9);
    settle();
    auto *tip = qobject_cast<IconTip *>(host()->top());
    ASSERT_NE(tip, nullptr);
    // The box inside the card's shadow margin: at least 120 x 60.
    const QRect card = tip->card()->geometry();
    EXPECT_GE(card.width() - 32, 120);
    EXPECT_EQ(card.height() - 32, 60);
    EXPECT_EQ(card.center(), window->rect().center());
    QTest::mouseClick(window->childAt(QPoint(5, 5)), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);

    bool continued = false;
    done.then([&] { continued = true; });
    timers->advance(999);
    EXPECT_FALSE(done.isFinished());
    timers->advance(1);
    settle();
    EXPECT_TRUE(done.isFinished());
    EXPECT_TRUE(continued);
    EXPECT_EQ(host()->layers().size(), 0);

    showIconTips(window.get(), "Wide", 2000, AppIcons::infoOutline, std::nullopt, 260);
    settle();
    EXPECT_GE(host()->top()->card()->width() - 32, 260);
}

TEST_F(ToastTest, LoadingOverlayHoldsTheWindowUntilDismissed)
{
    LoadingOverlay *loading = LoadingOverlay::start(window.get(), "Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(host()->top(), loading);
    QTest::mouseClick(loading, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(loading, Qt::Key_Escape);
    EXPECT_EQ(host()->top(), loading);
    loading->dismiss();
    settle();
    EXPECT_EQ(host()->layers().size(), 0);
}
