#include "controls_fixture.h"
#include "design/app_segmented_control.h"
#include "design/settings_tiles.h"
#include "design/tv_focus.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

class SegmentedControlTest : public ControlsTest {
protected:
    // A control whose owner keeps one selected index, as the screens do.
    AppSegmentedControl *make(AppSelectionRole role, int selected, QList<int> *presses)
    {
        auto *control = new AppSegmentedControl(
            {.segments = {"Day", "Week", "Month", "Year"},
             .selected = flags(selected),
             .onPressed = [this, presses](int i) {
                 presses->append(i);
                 owned->setSelected(flags(i));
             },
             .role = role},
            window.get());
        owned = control;
        control->move(20, 20);
        control->resize(control->sizeHint());
        control->show();
        return control;
    }
    static QList<bool> flags(int selected)
    {
        QList<bool> f(4, false);
        f[selected] = true;
        return f;
    }
    AppSegmentedControl *owned = nullptr;
};

TEST_F(SegmentedControlTest, PressingAnUnselectedSegmentReportsItAndTheSelectedOneNothing)
{
    for (AppSelectionRole role : {AppSelectionRole::setting, AppSelectionRole::navigation, AppSelectionRole::category}) {
        QList<int> presses;
        AppSegmentedControl *control = make(role, 1, &presses);
        settle();
        QTest::mouseClick(control->segment(1), Qt::LeftButton);
        EXPECT_TRUE(presses.isEmpty());
        QTest::mouseClick(control->segment(3), Qt::LeftButton);
        EXPECT_EQ(presses, QList<int>{3});
        EXPECT_TRUE(control->segment(3)->isChecked());
        EXPECT_FALSE(control->segment(1)->isChecked());
        QTest::mouseClick(control->segment(3), Qt::LeftButton);
        EXPECT_EQ(presses, QList<int>{3});
        for (int i = 0; i < control->count(); ++i) {
            EXPECT_GE(control->segment(i)->width(), 44);
            EXPECT_EQ(control->segment(i)->height(), 40);
        }
        delete control;
    }
}

TEST_F(SegmentedControlTest, JoinedSegmentsTouchAndCategoryPillsKeepAGap)
{
    QList<int> presses;
    AppSegmentedControl *joined = make(AppSelectionRole::setting, 0, &presses);
    settle();
    EXPECT_EQ(joined->segment(0)->geometry().right() + 1, joined->segment(1)->geometry().left());
    delete joined;
    AppSegmentedControl *pills = make(AppSelectionRole::category, 0, &presses);
    settle();
    EXPECT_EQ(pills->segment(0)->geometry().right() + 1 + 8, pills->segment(1)->geometry().left());
    // A short text still gets the minimum width; the padding counts around a long one.
    AppSegmentedControl wide({.segments = {"A", "A much longer label"}, .selected = {true, false},
                              .onPressed = [](int) {}, .minSegmentWidth = 112, .segmentPadding = 12});
    wide.resize(wide.sizeHint());
    EXPECT_EQ(wide.segment(0)->sizeHint().width(), 112);
    EXPECT_GT(wide.segment(1)->sizeHint().width(), 112);
}

TEST_F(SegmentedControlTest, JoinedSegmentsRoundTheRowsOuterEndsInEitherDirection)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window->setLayoutDirection(direction);
        QList<int> presses;
        AppSegmentedControl *control = make(AppSelectionRole::setting, 1, &presses);
        settle();
        const QImage row = control->grab().toImage();
        // Drawn on: the pixel is not the background the row lies on.
        const QColor background = control->palette().color(control->backgroundRole());
        const auto inked = [&](QAbstractButton *segment, QPoint corner) {
            const QPoint at = segment->mapTo(control, corner);
            const QColor c = row.pixelColor(at * row.devicePixelRatio());
            return qAlpha(c.rgba()) > 0 && std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                                                   std::abs(c.blue() - background.blue()) >
                                               12;
        };
        for (int i = 0; i < control->count(); ++i) {
            QAbstractButton *segment = control->segment(i);
            const int w = segment->width(), h = segment->height();
            const bool leftEnd = segment->mapTo(control, QPoint()).x() == 0;
            const bool rightEnd = segment->mapTo(control, QPoint(w, 0)).x() == control->width();
            EXPECT_EQ(inked(segment, QPoint(0, 0)), !leftEnd) << i << " top left";
            EXPECT_EQ(inked(segment, QPoint(0, h - 1)), !leftEnd) << i << " bottom left";
            EXPECT_EQ(inked(segment, QPoint(w - 1, 0)), !rightEnd) << i << " top right";
        }
        delete control;
    }
    window->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(SegmentedControlTest, WithoutAPressOperationEverySegmentIsDisabled)
{
    for (AppSelectionRole role : {AppSelectionRole::setting, AppSelectionRole::navigation, AppSelectionRole::category}) {
        AppSegmentedControl control({.segments = {"On", "Off"}, .selected = {true, false}, .role = role}, window.get());
        control.show();
        for (int i = 0; i < control.count(); ++i)
            EXPECT_FALSE(control.segment(i)->isEnabled());
        QSignalSpy spy(&control, &AppSegmentedControl::segmentPressed);
        QTest::mouseClick(control.segment(1), Qt::LeftButton);
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(SegmentedControlTest, KeyboardMovesBetweenSegmentsAndPressesOne)
{
    QList<int> presses;
    AppSegmentedControl *control = make(AppSelectionRole::setting, 0, &presses);
    auto *before = new QLabel("before", window.get());
    before->setFocusPolicy(Qt::StrongFocus);
    before->show();
    before->setFocus();
    settle();
    // Tab reaches the segments in order.
    QWidget::setTabOrder(before, control->segment(0));
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control->segment(0));
    QTest::keyClick(control->segment(0), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), control->segment(1));
    QTest::keyClick(control->segment(1), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), control->segment(2));
    QTest::keyClick(control->segment(2), Qt::Key_Space);
    EXPECT_EQ(presses, QList<int>{2});
    QTest::keyClick(control->segment(2), Qt::Key_Left);
    QTest::keyClick(control->segment(1), Qt::Key_Return);
    settle();
    EXPECT_EQ(presses, (QList<int>{2, 1}));
    QTest::keyClick(control->segment(1), Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), control->segment(3));
    QTest::keyClick(control->segment(3), Qt::Key_Right);  // the last stays
    EXPECT_EQ(QApplication::focusWidget(), control->segment(3));
    QTest::keyClick(control->segment(3), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), control->segment(0));
    // Space on the selected segment reports nothing.
    QTest::keyClick(control->segment(1), Qt::Key_Space);
    EXPECT_EQ(presses, (QList<int>{2, 1}));
}

TEST_F(SegmentedControlTest, ScaleTileShowsPercentAndStepsByFive)
{
    struct Case {
        double scale;
        const char *text;
    } cases[] = {{1.0, "100%"}, {1.25, "125%"}, {0.1, "10%"}, {2.0, "200%"}, {0.145, "15%"}, {0.35, "35%"}};
    for (const Case &c : cases)
        EXPECT_EQ(ScaleSettingTile::percentText(c.scale), c.text) << c.scale;

    QList<double> reported;
    ScaleSettingTile *tile = nullptr;
    tile = new ScaleSettingTile("Digit size", 1.0, [&](double v) {
        reported << v;
        tile->setScale(v);
    }, window.get());
    tile->resize(400, 80);
    tile->show();
    settle();
    EXPECT_EQ(tile->valueText(), "100%");
    tile->slider()->setFocus();
    QTest::keyClick(tile->slider(), Qt::Key_Right);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_NEAR(reported[0], 1.05, 1e-9);
    EXPECT_EQ(tile->valueText(), "105%");
    QTest::keyClick(tile->slider(), Qt::Key_Left);
    QTest::keyClick(tile->slider(), Qt::Key_Left);
    EXPECT_EQ(tile->valueText(), "95%");
    // A click anywhere lands on a 5% step, within 10%..200%.
    for (int x : {0, 37, 201, 399}) {
        QTest::mouseClick(tile->slider(), Qt::LeftButton, {}, QPoint(x, tile->slider()->height() - 20));
        const double v = reported.last();
        EXPECT_GE(v, 0.1 - 1e-9);
        EXPECT_LE(v, 2.0 + 1e-9);
        EXPECT_NEAR(std::round(v * 20) / 20, v, 1e-9) << x;
    }
    EXPECT_NEAR(reported.last(), 2.0, 1e-9);
}

TEST_F(SegmentedControlTest, SliderWithoutChangeOperationIsDisabledAndDragEndsOnce)
{
    TvSlider still({.value = 0.5}, window.get());
    still.resize(200, 40);
    still.show();
    EXPECT_FALSE(still.isInteractive());
    EXPECT_EQ(still.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(still.testAttribute(Qt::WA_TransparentForMouseEvents));

    QList<double> changes, ends;
    TvSlider slider({.value = 0, .min = 0, .max = 10, .divisions = 10,
                     .onChanged = [&](double v) { changes << v; },
                     .onChangeEnd = [&](double v) { ends << v; }},
                    window.get());
    slider.resize(224, 40);  // a track of 200 from 12 to 212
    slider.show();
    settle();
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(12 + 41, 20));
    QTest::mouseMove(&slider, QPoint(12 + 99, 20));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(12 + 99, 20));
    EXPECT_EQ(changes, (QList<double>{2, 5}));
    EXPECT_EQ(ends, QList<double>{5});
    // The slider shows only what its owner passes back.
    EXPECT_EQ(slider.value(), 0);
}

TEST_F(SegmentedControlTest, FocusableTapsOnItsWholeRectAndFromTheKeyboard)
{
    int taps = 0;
    auto *content = new QLabel("tile");
    content->setAttribute(Qt::WA_TranslucentBackground);
    TvFocusable focusable(content, [&] { ++taps; }, 12, false, false, window.get());
    focusable.resize(200, 80);
    focusable.show();
    settle();
    QTest::mouseClick(&focusable, Qt::LeftButton, {}, QPoint(195, 75));  // outside the text
    QTest::mouseClick(content, Qt::LeftButton);
    focusable.setFocus();
    QTest::keyClick(&focusable, Qt::Key_Space);
    QTest::keyClick(&focusable, Qt::Key_Return);
    EXPECT_EQ(taps, 4);
    TvFocusScope scope(new QLabel("inside"));
    EXPECT_NE(scope.content(), nullptr);
}

TEST_F(SegmentedControlTest, SettingsColumnStaysAtMost840WideAndCentred)
{
    auto *column = new QLabel("column");
    column->setMinimumHeight(300);
    SettingsContent content(column, QMargins(16, 16, 16, 16), window.get());
    struct Case {
        int width;
        int columnWidth;
    } cases[] = {{1200, 840}, {700, 668}};
    for (const Case &c : cases) {
        content.resize(c.width, 500);
        content.show();
        settle();
        EXPECT_EQ(column->width(), c.columnWidth) << c.width;
        const int vw = content.viewport()->width();
        EXPECT_NEAR(column->geometry().center().x(), vw / 2.0, 1.0) << c.width;
        EXPECT_EQ(column->y(), 16);
    }
}

// A category row wider than its place: the wheel and a drag scroll it, the
// chosen pill comes into view, and a drag never presses a pill.
TEST_F(SegmentedControlTest, AnOverlongCategoryRowScrollsByWheelAndDragAndShowsTheChoice)
{
    QStringList labels;
    for (int i = 0; i < 8; ++i)
        labels << QStringLiteral("Category number %1").arg(i);
    QList<int> presses;
    QList<bool> selected(8, false);
    selected[0] = true;
    AppSegmentedControl control({.segments = labels, .selected = selected,
                                 .onPressed = [&presses](int i) { presses << i; },
                                 .role = AppSelectionRole::category},
                                window.get());
    control.setGeometry(0, 0, 300, 40);
    control.show();
    settle();
    auto *scroll = control.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    struct Case {
        const char *name;
        QPoint angle;
        bool forward;
    };
    const Case cases[] = {
        {"a vertical notch down", {0, -120}, true},
        {"a sideways notch", {-120, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bar->setValue(0);
        QWidget *target = control.segment(0);
        const QPointF at(10, 10);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), c.angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        EXPECT_GT(bar->value(), 0);
    }

    // Dragging leftwards brings later pills in and presses none.
    bar->setValue(0);
    QWidget *pill = control.segment(1);
    const QPoint start = pill->rect().center();
    QTest::mousePress(pill, Qt::LeftButton, {}, start);
    QTest::mouseMove(pill, start - QPoint(40, 0));
    QTest::mouseMove(pill, start - QPoint(120, 0));
    QTest::mouseRelease(pill, Qt::LeftButton, {}, start - QPoint(120, 0));
    EXPECT_GE(bar->value(), 100);
    EXPECT_TRUE(presses.isEmpty());

    // The chosen pill is scrolled into view.
    bar->setValue(0);
    selected.fill(false);
    selected[7] = true;
    control.setSelected(selected);
    settle();
    const QRect shown = control.segment(7)->geometry().translated(-bar->value(), 0);
    EXPECT_GE(shown.left(), 0);
    EXPECT_LE(shown.right(), scroll->viewport()->width());
}
