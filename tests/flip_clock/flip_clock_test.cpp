#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/flip_clock.h"
#include "widget_render.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 3, 14);
QDateTime at(int h, int m, int s) { return QDateTime(kDay, QTime(h, m, s)); }

TEST(FlipClockValues, DisplayHour)
{
    struct Case {
        int hour;
        int h12, h24;
    } cases[] = {{0, 0, 0}, {9, 9, 9}, {12, 12, 12}, {13, 1, 13}, {15, 3, 15}, {23, 11, 23}};
    for (const Case &c : cases) {
        EXPECT_EQ(displayHour(c.hour, false), c.h12) << c.hour;
        EXPECT_EQ(displayHour(c.hour, true), c.h24) << c.hour;
    }
    EXPECT_EQ(timeModeEvent(at(13, 30, 5), false).time().msec(), 1);
    EXPECT_EQ(timeModeEvent(at(13, 30, 5), true).time().msec(), 13);
}

TEST(FlipClockValues, PartsForEachMode)
{
    const QDateTime start = at(8, 0, 0);
    struct Case {
        FlipClockMode mode;
        QDateTime event;
        FlipClockParts parts;
    } cases[] = {
        // Time mode: the hour from the millisecond field, not the clock hour.
        {FlipClockMode::time, timeModeEvent(at(15, 4, 5), false), {3, 4, 5}},
        {FlipClockMode::time, timeModeEvent(at(15, 4, 5), true), {15, 4, 5}},
        // Count-up: event - start.
        {FlipClockMode::countup, start.addSecs(3600 + 2 * 60 + 3), {1, 2, 3}},
        {FlipClockMode::countup, start.addMSecs(59'999), {0, 0, 59}},  // toward zero
        {FlipClockMode::countup, start.addSecs(100 * 3600 + 61), {99, 1, 1}},  // hours stop at 99
        {FlipClockMode::countup, start.addSecs(99 * 3600 + 59 * 60 + 59), {99, 59, 59}},
        // Countdown: initial (the target) - event.
        {FlipClockMode::countdown, start.addSecs(-(26 * 3600 + 5 * 60 + 7)), {26, 5, 7}},
        {FlipClockMode::countdown, start, {0, 0, 0}},
        {FlipClockMode::countdown, start.addSecs(65), {0, -1, -5}},  // past the target: as computed
    };
    for (const Case &c : cases) {
        const FlipClockParts p = partsForEvent(c.mode, start, c.event);
        EXPECT_EQ(p, c.parts) << int(c.mode) << " " << c.event.toString(Qt::ISODateWithMs).toStdString() << " -> "
                              << p.hours << ":" << p.minutes << ":" << p.seconds;
    }
}

TEST(FlipClockValues, FirstDigitsGoThroughTheStreamsMapping)
{
    // A 12-hour clock opened at 15:30 starts on 3, not on 15.
    EXPECT_EQ(initialParts(FlipClockMode::time, at(15, 30, 0), std::nullopt, false), (FlipClockParts{3, 30, 0}));
    EXPECT_EQ(initialParts(FlipClockMode::time, at(15, 30, 0), std::nullopt, true), (FlipClockParts{15, 30, 0}));
    EXPECT_EQ(initialParts(FlipClockMode::time, at(0, 5, 0), std::nullopt, false), (FlipClockParts{0, 5, 0}));
    // A count-up starts on its span, not on the clock time of its start.
    const QDateTime start = at(14, 23, 5);
    EXPECT_EQ(initialParts(FlipClockMode::countup, start, std::nullopt, true), (FlipClockParts{0, 0, 0}));
    EXPECT_EQ(initialParts(FlipClockMode::countup, start, start.addSecs(3723), true), (FlipClockParts{1, 2, 3}));
    // A countdown opened 90 s before its target.
    EXPECT_EQ(initialParts(FlipClockMode::countdown, start, start.addSecs(-90), true), (FlipClockParts{0, 1, 30}));
}

FlipClockConfig baseConfig(FlipClockMode mode, const QDateTime &initial)
{
    FlipClockConfig c;
    c.mode = mode;
    c.initialTime = initial;
    c.scale = 0.5;
    return c;
}

void settle(FlipClock &clock)
{
    for (const PartDisplay *d : {&clock.hours(), &clock.minutes(), &clock.seconds()}) {
        if (d->flipWidget)
            d->flipWidget->setFlipTime(800);
        if (d->tens)
            d->tens->setFlipTime(700);
        if (d->units)
            d->units->setFlipTime(700);
    }
}

std::string flipping(const FlipClock &clock)
{
    std::string s;
    for (const PartDisplay *d : {&clock.hours(), &clock.minutes(), &clock.seconds()})
        s += d->flipWidget && d->flipWidget->isFlipping() ? 'F' : '.';
    return s;
}

TEST(FlipClock, CardsThatChangeBetweenTwoTimes)
{
    const QDateTime start = at(10, 0, 0);
    struct Case {
        FlipClockMode mode;
        QDateTime first, second;
        const char *flips;
    } cases[] = {
        {FlipClockMode::time, at(10, 59, 58), at(10, 59, 59), "..F"},
        {FlipClockMode::time, at(10, 59, 59), at(11, 0, 0), "FFF"},
        {FlipClockMode::time, at(10, 58, 59), at(10, 59, 0), ".FF"},
        {FlipClockMode::countup, start.addSecs(58), start.addSecs(59), "..F"},
        {FlipClockMode::countup, start.addSecs(3599), start.addSecs(3600), "FFF"},
        {FlipClockMode::countdown, start.addSecs(-61), start.addSecs(-60), "..F"},
        {FlipClockMode::countdown, start.addSecs(-60), start.addSecs(-59), ".FF"},
        {FlipClockMode::countdown, start.addSecs(-3601), start.addSecs(-3600), "..F"},
        {FlipClockMode::countdown, start.addSecs(-3600), start.addSecs(-3599), "FFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.second.toString().toStdString());
        FlipClock clock(baseConfig(c.mode, c.mode == FlipClockMode::time ? c.first : start));
        auto event = [&](const QDateTime &t) { return c.mode == FlipClockMode::time ? timeModeEvent(t, true) : t; };
        clock.showTime(event(c.first));
        EXPECT_EQ(flipping(clock), "FFF");  // a single card's first value always flips
        settle(clock);
        clock.showTime(event(c.first));
        EXPECT_EQ(flipping(clock), "...");
        clock.showTime(event(c.second));
        EXPECT_EQ(flipping(clock), c.flips);
    }
}

TEST(FlipClock, TwelveHourClockDoesNotFlipFromTheWrongHour)
{
    FlipClockConfig c = baseConfig(FlipClockMode::time, at(15, 30, 0));
    c.use24Hour = false;
    FlipClock clock(c);
    EXPECT_EQ(clock.hours().flipWidget->currentValue(), 3);
    clock.showTime(timeModeEvent(at(15, 30, 1), false));
    EXPECT_EQ(clock.hours().flipWidget->previousValue(), 3);
    EXPECT_EQ(clock.hours().flipWidget->currentValue(), 3);

    c.use24Hour = true;
    FlipClock clock24(c);
    EXPECT_EQ(clock24.hours().flipWidget->currentValue(), 15);
}

TEST(FlipClock, CountUpOpensOnItsSpan)
{
    const QDateTime start = at(14, 23, 5);
    FlipClock clock(baseConfig(FlipClockMode::countup, start));
    EXPECT_EQ(clock.hours().flipWidget->currentValue(), 0);
    EXPECT_EQ(clock.minutes().flipWidget->currentValue(), 0);
    EXPECT_EQ(clock.seconds().flipWidget->currentValue(), 0);
    clock.showTime(start.addSecs(1));
    EXPECT_EQ(clock.minutes().flipWidget->previousValue(), 0);
    EXPECT_EQ(clock.seconds().flipWidget->currentValue(), 1);
}

TEST(FlipClock, HourCardsPaddedAndNot)
{
    for (bool independent : {false, true}) {
        SCOPED_TRACE(independent);
        FlipClockConfig c = baseConfig(FlipClockMode::time, at(7, 5, 0));
        c.singleDigitFlip = independent;
        FlipClock plain(c);
        c.paddingZero = true;
        FlipClock padded(c);
        if (independent) {
            EXPECT_EQ(plain.hours().tens->newValue(), -1);  // a blank tens cell
            EXPECT_EQ(padded.hours().tens->newValue(), 0);
            EXPECT_EQ(plain.minutes().tens->newValue(), 0);  // minutes always padded
            EXPECT_EQ(plain.hours().units->newValue(), 7);
            // An equal digit does not flip, even as the first value.
            plain.showTime(timeModeEvent(at(7, 5, 0), true));
            EXPECT_FALSE(plain.hours().units->isFlipping());
            plain.showTime(timeModeEvent(at(7, 5, 1), true));
            EXPECT_FALSE(plain.seconds().tens->isFlipping());
            EXPECT_TRUE(plain.seconds().units->isFlipping());
        } else {
            EXPECT_EQ(plain.hours().flipWidget->currentValue(), 7);
            EXPECT_EQ(plain.hours().flipWidget->config().faceSize, QSizeF(200, 180));
        }
    }
}

TEST(FlipClock, LayoutWithAndWithoutSecondsAndInPortrait)
{
    const double sep = clockSeparatorSpacing;
    FlipClockConfig c = baseConfig(FlipClockMode::time, at(9, 0, 0));
    c.scale = 1;
    FlipClock three(c);
    EXPECT_EQ(three.contentRect().size(), QSize(600 + 2 * int(sep), 182));
    c.showSeconds = false;
    FlipClock two(c);
    EXPECT_EQ(two.seconds().widget, nullptr);
    EXPECT_EQ(two.contentRect().size(), QSize(400 + int(sep), 182));
    // Cards sit where the layout puts them.
    const QPoint minuteCard = two.minutes().widget->pos() + two.minutes().cardOrigin;
    EXPECT_EQ(minuteCard, two.contentRect().topLeft() + QPoint(200 + int(sep), 0));

    c.showSeconds = true;
    c.orientation = FlipClock::orientationFor(QSize(800, 1200));
    ASSERT_EQ(c.orientation, Qt::Vertical);
    FlipClock portrait(c);
    EXPECT_EQ(portrait.contentRect().size(), QSize(200, 182 * 3 + 2 * int(sep)));
    const QPoint secondCard = portrait.seconds().widget->pos() + portrait.seconds().cardOrigin;
    EXPECT_EQ(secondCard, portrait.contentRect().topLeft() + QPoint(0, 2 * (182 + int(sep))));
    EXPECT_EQ(FlipClock::orientationFor(QSize(1920, 1080)), Qt::Horizontal);
}

QRectF labelInk(FlipClock &clock)
{
    QWidget *label = clock.label();
    QImage img(label->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    label->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    int t = img.height(), b = -1, l = img.width();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 100)
                t = std::min(t, y), b = std::max(b, y), l = std::min(l, x);
    return b < 0 ? QRectF() : QRectF(l, t, 1, b - t + 1);
}

TEST(FlipClock, LabelCorner)
{
    FlipClockConfig c = baseConfig(FlipClockMode::time, at(15, 0, 0));
    c.scale = 1;
    c.labelText = "PM";
    FlipClock pm(c);
    const QRectF pmInk = labelInk(pm);
    EXPECT_GT(pmInk.top(), 182 / 2);  // bottom-left
    EXPECT_LT(pmInk.left(), 30);
    c.labelText = "AM";
    FlipClock am(c);
    EXPECT_LT(labelInk(am).bottom(), 182 / 2);  // top-left
    c.labelText = "Timer";
    FlipClock tip(c);
    EXPECT_LT(labelInk(tip).bottom(), 182 / 2);
    c.labelText.clear();
    FlipClock none(c);
    EXPECT_TRUE(labelInk(none).isNull());
}

TEST(FlipClock, RightToLeftDrawsTheSamePixels)
{
    // In an Arabic window the cards keep their order, tens before units, and
    // the label stays on the hour card.
    const struct {
        const char *name;
        bool use24Hour, singleDigitFlip;
        const char *label;
    } cases[] = {{"24-hour", true, false, ""}, {"12-hour with label", false, false, "PM"},
                 {"single digits", true, true, ""}};
    for (const auto &k : cases) {
        FlipClockConfig c = baseConfig(FlipClockMode::time, at(13, 47, 58));
        c.use24Hour = k.use24Hour;
        c.singleDigitFlip = k.singleDigitFlip;
        c.labelText = QString::fromLatin1(k.label);
        QWidget ltr, rtl;
        rtl.setLayoutDirection(Qt::RightToLeft);
        auto *left = new FlipClock(c, &ltr), *right = new FlipClock(c, &rtl);
        EXPECT_EQ(right->layoutDirection(), Qt::LeftToRight) << k.name;
        const QImage a = render(left), b = render(right);
        ASSERT_FALSE(a.isNull()) << k.name;
        EXPECT_TRUE(a == b) << k.name;
    }
}

TEST(FlipClock, AppearanceChangeRebuildsTheCards)
{
    FlipClockConfig c = baseConfig(FlipClockMode::time, at(9, 0, 0));
    FlipClock clock(c);
    clock.showTime(timeModeEvent(at(9, 0, 1), true));
    QWidget *seconds = clock.seconds().widget;
    clock.setConfig(c);  // the same appearance: the cards stay as they are
    EXPECT_EQ(clock.seconds().widget, seconds);
    EXPECT_EQ(clock.seconds().flipWidget->currentValue(), 1);
    c.panelColor = 0xFF336699u;
    clock.setConfig(c);  // a new one: built again from the initial values
    EXPECT_NE(clock.seconds().flipWidget, nullptr);
    EXPECT_EQ(clock.seconds().flipWidget->currentValue(), 0);
    EXPECT_FALSE(clock.seconds().flipWidget->isFlipping());
}

// Counts paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    QHash<QObject *, int> counts;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++counts[o];
        return false;
    }
};

TEST(FlipClock, OnlyTheFlippingCardsRepaint)
{
    QWidget window;
    window.resize(1920, 1080);
    FlipClockConfig c = baseConfig(FlipClockMode::time, at(9, 0, 0));
    c.scale = 2.541;
    FlipClock *clock = new FlipClock(c, &window);
    clock->move((1920 - clock->width()) / 2, (1080 - clock->height()) / 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clock->showTime(timeModeEvent(at(9, 0, 0), true));
    settle(*clock);
    QApplication::processEvents();

    PaintCounter counter;
    for (QWidget *w : {clock->hours().widget, clock->minutes().widget, clock->seconds().widget, static_cast<QWidget *>(clock)})
        w->installEventFilter(&counter);
    clock->showTime(timeModeEvent(at(9, 0, 1), true));
    clock->seconds().flipWidget->setFlipTime(300);
    QApplication::processEvents();
    EXPECT_GT(counter.counts.value(clock->seconds().widget), 0);
    EXPECT_EQ(counter.counts.value(clock->minutes().widget), 0);
    EXPECT_EQ(counter.counts.value(clock->hours().widget), 0);
    settle(*clock);
}

}  // namespace
