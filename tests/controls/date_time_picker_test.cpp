// The date-time picker on a shown window: columns from the pattern, taps
// that clamp and drive the other wheels, bound rows, start-over and the
// failures that show nothing; then the custom time dialog around it.
#include "controls_fixture.h"
#include "local_zone.h"

#include "fakes/fake_clock.h"
#include "fakes/manual_animation_driver.h"
#include "flip_clock/custom_time_picker_dialog.h"
#include "generated/intl/message_lookup.h"
#include "settings/settings_manager.h"
#include "utils/date_time_picker.h"
#include "utils/date_time_widget.h"
#include "utils/time_picker.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using T = _DesktopDateTimeType;

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

class DateTimePickerTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        zone = std::make_unique<LocalZone>("UTC");
        animations = std::make_unique<ManualAnimationDriver>();
    }
    void TearDown() override
    {
        animations.reset();
        ControlsTest::TearDown();
        zone.reset();
    }

    AdaptiveScrollDateTimePicker *make(const QString &pattern, QDateTime initial,
                                       QDateTime minimum = at(1980, 1, 1),
                                       QDateTime maximum = at(2099, 12, 31, 23, 59, 59))
    {
        DateTimePickerOption option{{pattern, "en_US"}, minimum, maximum, initial};
        auto *picker = new AdaptiveScrollDateTimePicker(
            40, 5, option, std::nullopt, [this](const QDateTime &d) { reports.push_back(d); }, window.get());
        picker->setGeometry(0, 0, 600, 200);
        picker->show();
        timers->runDue();  // the first drive, after the first frame
        settleAll();
        return picker;
    }
    void settleAll()
    {
        animations->advanceMs(400);
        timers->advance(200);
        animations->advanceMs(400);
    }
    static _DesktopDateTimeColumn *column(AdaptiveScrollDateTimePicker *p, int i) { return p->picker()->columns()[i]; }
    // A click on a row of a column, as a user makes it.
    void tapRow(_DesktopDateTimeColumn *c, int row)
    {
        const QRectF r = c->rowRect(row);
        ASSERT_FALSE(r.isEmpty()) << "row " << row << " is off the drum";
        QTest::mouseClick(c, Qt::LeftButton, {}, r.center().toPoint());
        settleAll();
    }

    std::unique_ptr<LocalZone> zone;
    std::unique_ptr<ManualAnimationDriver> animations;
    std::vector<QDateTime> reports;
};

TEST_F(DateTimePickerTest, ColumnsFollowThePattern)
{
    auto *p = make("yMMMdHHmmss", at(2026, 12, 16, 14, 5, 9));
    EXPECT_EQ(p->picker()->types(), (QList<T>{T::year, T::month, T::day, T::hour24, T::minute, T::second}));
    ASSERT_EQ(p->picker()->columns().size(), 6);
    EXPECT_EQ(p->height(), 200);
    EXPECT_EQ(column(p, 0)->itemCount(), 120);
    EXPECT_EQ(column(p, 0)->textOf(0), "1980");
    EXPECT_EQ(column(p, 1)->textOf(11), "Dec");
    const int expected[] = {2026 - 1980, 11, 15, 14, 5, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(column(p, i)->currentItem(), expected[i]) << "column " << i;
    EXPECT_TRUE(reports.empty());  // showing reports nothing
    EXPECT_FALSE(p->picker()->isDriving());
}

TEST_F(DateTimePickerTest, AMonthChangeClampsTheDayAndRunsItsWheel)
{
    auto *p = make("yMMMd", at(2023, 1, 31, 10, 0));
    tapRow(column(p, 1), 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), at(2023, 2, 28, 10, 0));
    EXPECT_EQ(column(p, 2)->currentItem(), 27);  // ran back to 28 by itself
    EXPECT_TRUE(column(p, 2)->rowDisabled(28));
    EXPECT_TRUE(column(p, 2)->rowDisabled(30));
    EXPECT_FALSE(column(p, 2)->rowDisabled(27));

    // A tap on a disabled day moves there, reports the month's last day and runs back.
    reports.clear();
    column(p, 2)->handleItemTap(29);
    settleAll();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), at(2023, 2, 28, 10, 0));
    EXPECT_EQ(column(p, 2)->currentItem(), 27);
    EXPECT_EQ(p->picker()->activeDate(), at(2023, 2, 28, 10, 0));
}

TEST_F(DateTimePickerTest, ATapSeveralRowsAwayEndsOnTheTappedRow)
{
    // The month wheel passes February on its way to April; the day wheel is
    // driven meanwhile, and the rows passed then are not lost.
    auto *p = make("yMMMd", at(2023, 1, 31, 10, 0));
    column(p, 1)->handleItemTap(3);
    settleAll();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().date().month(), 4);
    EXPECT_EQ(p->picker()->activeDate().date().month(), 4);
    EXPECT_EQ(column(p, 1)->currentItem(), 3);
    EXPECT_EQ(column(p, 2)->currentItem(), p->picker()->activeDate().date().day() - 1);
    EXPECT_FALSE(p->picker()->isDriving());
}

TEST_F(DateTimePickerTest, WeekdayAndTheCentreRow)
{
    auto *p = make("EEE HH:mm", at(2026, 12, 16, 14, 5));
    EXPECT_EQ(column(p, 0)->textOf(2), "Wed");
    column(p, 0)->handleItemTap(6);
    settleAll();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), at(2026, 12, 20, 14, 5));
    // A tap on the centre row reports the same date once more.
    const std::size_t before = reports.size();
    tapRow(column(p, 1), 14);
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back(), at(2026, 12, 20, 14, 5));
}

TEST_F(DateTimePickerTest, TheBoundsRowAndAnInitialDateBeforeTheMinimum)
{
    const QDateTime minimum = at(2025, 12, 16, 16, 50);
    auto *p = make("yMMMdHHmm", at(2026, 3, 10, 9, 0), minimum);
    EXPECT_FALSE(column(p, 0)->rowDisabled(0));  // 2025, the minimum's year
    column(p, 0)->handleItemTap(0);
    settleAll();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), minimum);
    const int atMinimum[] = {0, 11, 15, 16, 50};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(column(p, i)->currentItem(), atMinimum[i]) << "column " << i;
    // That day, the hours before 16 are disabled, 16 itself is not.
    EXPECT_TRUE(column(p, 3)->rowDisabled(15));
    EXPECT_FALSE(column(p, 3)->rowDisabled(16));
    delete p;

    reports.clear();
    auto *early = make("yMMMdHHmm", at(2020, 1, 1), minimum);
    EXPECT_EQ(early->picker()->activeDate(), minimum);
    EXPECT_EQ(column(early, 3)->currentItem(), 16);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DateTimePickerTest, TwelveHourClock)
{
    auto *p = make("h:mm a", at(2026, 1, 1, 0, 30));
    EXPECT_EQ(column(p, 0)->currentItem(), 11);
    EXPECT_EQ(column(p, 2)->currentItem(), 0);
    EXPECT_EQ(column(p, 2)->textOf(1), "PM");
    column(p, 2)->handleItemTap(1);
    settleAll();
    EXPECT_EQ(reports.back(), at(2026, 1, 1, 12, 30));
    column(p, 0)->handleItemTap(0);
    settleAll();
    EXPECT_EQ(reports.back(), at(2026, 1, 1, 13, 30));
}

TEST_F(DateTimePickerTest, BadInputShowsNothingAndSaysWhy)
{
    struct Case {
        const char *pattern;
        QDateTime minimum;
        QDateTime maximum;
        const char *error;
    };
    const Case cases[] = {
        {"HH 'at' mm", at(1980, 1, 1), at(2099, 1, 1), "DateFormat is not valid: t"},
        {"", at(1980, 1, 1), at(2099, 1, 1), "DateFormat is not valid: DateFormat(\"\", en_US)"},
        {"yMMMd", at(2030, 1, 1), at(2020, 1, 1), "DateTimePicker bounds are not valid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        DateTimePickerOption option{{c.pattern, "en_US"}, c.minimum, c.maximum, std::nullopt};
        auto *p = new AdaptiveScrollDateTimePicker(40, 5, option, std::nullopt, {}, window.get());
        QSignalSpy failed(p, &AdaptiveScrollDateTimePicker::failed);
        p->show();
        timers->runDue();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed[0][0].toString().startsWith(QString::fromUtf8(c.error))) << failed[0][0].toString().toStdString();
        EXPECT_EQ(p->error(), failed[0][0].toString());
        EXPECT_TRUE(p->picker()->columns().isEmpty());
        delete p;
    }
}

TEST_F(DateTimePickerTest, NewInputsStartOverOnlyWhenTheyMust)
{
    DateTimePickerOption option{{"yMMMd", "en_US"}, at(1980, 1, 1), at(2099, 12, 31), at(2026, 5, 5)};
    auto *p = make("yMMMd", at(2026, 5, 5));
    _DesktopDateTimeColumn *firstYear = column(p, 0);

    // A new minimum in the same year keeps the columns and the date.
    option.minimum = at(1980, 6, 1);
    p->setInputs(option);
    EXPECT_EQ(column(p, 0), firstYear);
    EXPECT_EQ(p->picker()->activeDate(), at(2026, 5, 5));

    // A new initial date starts over there.
    option.initialDate = at(2030, 8, 9);
    p->setInputs(option);
    timers->runDue();
    settleAll();
    EXPECT_NE(column(p, 0), firstYear);
    EXPECT_EQ(p->picker()->activeDate(), at(2030, 8, 9));
    EXPECT_EQ(column(p, 0)->currentItem(), 2030 - 1980);
    EXPECT_EQ(column(p, 2)->currentItem(), 8);
    EXPECT_TRUE(reports.empty());
}

// ---- the custom time dialog ----------------------------------------------------

class CustomTimeDialogTest : public DateTimePickerTest {
protected:
    _CustomTimePickerDialog *open(const QDateTime &initial)
    {
        showCustomTimePicker(window.get(), initial, [this](std::optional<QDateTime> d) {
            answers.push_back(d);
        });
        timers->runDue();
        settle();
        settleAll();
        return window->findChild<_CustomTimePickerDialog *>();
    }
    std::vector<std::optional<QDateTime>> answers;
};

TEST_F(CustomTimeDialogTest, ConfirmReturnsTheOpeningTimeUntouched)
{
    const QDateTime opened = at(2026, 12, 31, 23, 59, 41).addMSecs(250);
    _CustomTimePickerDialog *dialog = open(opened);
    ASSERT_TRUE(dialog);
    EXPECT_LE(dialog->width(), 400);
    EXPECT_LE(dialog->height(), 500);
    ASSERT_EQ(dialog->picker()->picker()->columns().size(), 6);
    EXPECT_EQ(dialog->picker()->height(), 54 * 3);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], opened);
}

TEST_F(CustomTimeDialogTest, ADayBeyondFebruaryGivesItsLastDay)
{
    _CustomTimePickerDialog *dialog = open(at(2027, 2, 10, 8, 0));
    ASSERT_TRUE(dialog);
    dialog->picker()->picker()->columns()[2]->handleItemTap(30);
    settleAll();
    EXPECT_EQ(dialog->selectedTime(), at(2027, 2, 28, 8, 0));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], at(2027, 2, 28, 8, 0));
}

TEST_F(CustomTimeDialogTest, DismissingReturnsNothing)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        answers.clear();
        _CustomTimePickerDialog *dialog = open(at(2026, 6, 1, 12, 0));
        ASSERT_TRUE(dialog);
        dialog->picker()->picker()->columns()[3]->handleItemTap(13);  // the wheels moved
        settleAll();
        if (way == 0) {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        } else if (way == 1) {
            QTest::mouseClick(OverlayLayer::enclosing(dialog), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QTest::keyClick(OverlayLayer::enclosing(dialog), Qt::Key_Escape);
        }
        settle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0]);
        EXPECT_FALSE(window->findChild<_CustomTimePickerDialog *>());
    }
}

}  // namespace

// ---- the live date-time line ----------------------------------------------------

namespace {

class DateTimeLineTest : public ControlsTest {
protected:
    void TearDown() override
    {
        SettingsManager::_languageIndex = 1;
        intl::setDefaultLocaleName(QStringLiteral("en_US"));
        ControlsTest::TearDown();
    }
};

TEST_F(DateTimeLineTest, ShowsTheWallClockAndTicksFromItsShowing)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9)));
    SettingsManager::_languageIndex = 1;
    auto *line = new DateTimeWidget(20, 0xFF336699, window.get());
    clock.advanceMs(700);  // shown a little after it was made
    line->show();
    EXPECT_EQ(line->text(), "Wed, December 16, 14:05:09");
    timers->advance(999);
    clock.advanceMs(999);
    EXPECT_EQ(line->text(), "Wed, December 16, 14:05:09");  // the time of its making, until the first tick
    timers->advance(1);
    clock.advanceMs(1);
    EXPECT_EQ(line->text(), "Wed, December 16, 14:05:10");
    EXPECT_EQ(timers->requestedDelays.back(), 1000);

    // Digits sit in equal cells: the line keeps its width from second to second.
    const int width = line->sizeHint().width();
    clock.advanceMs(1000);
    timers->advance(1000);
    EXPECT_EQ(line->text(), "Wed, December 16, 14:05:11");
    EXPECT_EQ(line->sizeHint().width(), width);
    // Gone with the line: nothing is left to fire, and nothing asks for more.
    const std::size_t asked = timers->requestedDelays.size();
    delete line;
    timers->advance(5000);
    EXPECT_EQ(timers->requestedDelays.size(), asked);
}

TEST_F(DateTimeLineTest, ChineseInterfaceUsesTheChinesePattern)
{
    struct Case {
        int languageIndex;
        const char *locale;
        const char *text;
    };
    const Case cases[] = {
        {0, "zh_CN", "12月16日 周三 14:05:09"},
        {2, "zh_TW", "12月16日 週三 14:05:09"},
        {1, "en_US", "Wed, December 16, 14:05:09"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        SettingsManager::_languageIndex = c.languageIndex;
        intl::setDefaultLocaleName(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateTimeWidget::format(QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9))), QString::fromUtf8(c.text));
    }
}

}  // namespace

namespace {

// Under Arabic the interface reads right to left, but a time keeps its hours
// left of its minutes left of its seconds, in the time picker's wheels and in
// the date-time picker's time columns (the date columns follow the language).
TEST_F(DateTimePickerTest, TimesReadLeftToRightUnderArabic)
{
    window->setLayoutDirection(Qt::RightToLeft);
    auto *picker = new TimePickerWidget(std::make_shared<TimeInfo>(TimeInfo{14, 5, 9}), {}, false, window.get());
    picker->setGeometry(0, 0, 600, 200);
    picker->show();
    settle();
    EXPECT_LT(picker->hourWheel()->x(), picker->minuteWheel()->x());
    EXPECT_LT(picker->minuteWheel()->x(), picker->secondWheel()->x());

    auto *dates = make("yMMMdHHmm", at(2026, 12, 16, 14, 5));
    ASSERT_EQ(dates->picker()->types(), (QList<T>{T::year, T::month, T::day, T::hour24, T::minute}));
    settle();
    EXPECT_GT(column(dates, 0)->x(), column(dates, 1)->x()) << "the date columns read right to left";
    EXPECT_GT(column(dates, 1)->x(), column(dates, 2)->x());
    EXPECT_LT(column(dates, 3)->x(), column(dates, 4)->x()) << "hours stay left of minutes";
}

TEST_F(DateTimeLineTest, AnArabicLineReadsRightToLeftWithItsTimeLeftToRight)
{
    // "Wednesday, Rajab 7, 14:05:09" in Arabic, as the line formats it.
    const QString line = QString::fromUtf8("الأربعاء, رجب ٧, ١٤:٠٥:٠٩");
    const QList<QString> pieces = DateTimeWidget::visualRuns(line, true);
    ASSERT_FALSE(pieces.isEmpty());
    // The weekday is read first: it stands at the right end; the time at the
    // left, its digits in reading order, one cell each.
    EXPECT_TRUE(pieces.back().contains(QString::fromUtf8("الأربعاء"))) << pieces.join('|').toStdString();
    const QString time = QString::fromUtf8("١٤:٠٥:٠٩");
    QStringList left;
    for (const QString &p : pieces.mid(0, 8))
        left << p;
    EXPECT_EQ(left.join(QString()), time) << pieces.join('|').toStdString();
    if (const QString path = grabPath("date-time-line-ar.png"); !path.isEmpty()) {
        FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9)));
        SettingsManager::_languageIndex = 3;
        intl::setDefaultLocaleName(QStringLiteral("ar_SA"));
        window->setLayoutDirection(Qt::RightToLeft);
        auto *shown = new DateTimeWidget(24, 0xFF336699, window.get());
        shown->setGeometry(0, 0, 600, 60);
        shown->show();
        shown->grab().save(path);
    }
    // A left-to-right line is one run, as it was.
    const QString english = QStringLiteral("Wed, December 16, 14:05:09");
    EXPECT_EQ(DateTimeWidget::visualRuns(english, false).join(QString()), english);
}

}  // namespace
