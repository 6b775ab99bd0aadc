// The share poster without a window: its numbers and day stubs, the balanced
// two-line title, the auto-size search, the display scale, and the exported
// picture (its size, and its QR code read back with zbarimg).
#include "focus_fixture.h"

#include "focus/focus_share_card.h"
#include "focus/focus_share_rules.h"
#include "generated/intl/s.h"
#include "platform/clock.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

FocusSessionRecord endedAt(qint64 micros, int effective, int pomodoros)
{
    return FocusSessionRecord(QStringLiteral("r%1").arg(micros), FocusTime{micros - 60000000, false},
                              FocusTime{micros, false}, effective, effective, effective, pomodoros, 1, false,
                              FocusTimerMode::timed);
}

class SharePosterTest : public FocusTest {};

}  // namespace

TEST_F(SharePosterTest, NumbersAndSevenDaysFollowLocalEndDates)
{
    const qint64 now = localMicros(2026, 12, 17, 9, 30);  // a Thursday
    const QDate today(2026, 12, 17);

    const _FocusShareStat none = _FocusShareStat::from({}, now);
    EXPECT_EQ(std::tie(none.todaySeconds, none.todayPomodoros, none.weekSeconds, none.totalSeconds,
                       none.totalPomodoros, none.streakDays),
              std::make_tuple(0, 0, 0, 0, 0, 0));
    ASSERT_EQ(none.days.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(none.days[i], (_ShareDayPoint{today.addDays(i - 6), 0, i == 6})) << i;

    // Yesterday 23:40 to today 00:05 counts for today; six tomatoes on Monday,
    // three on Tuesday; a record a week before Monday is outside the week.
    const QList<FocusSessionRecord> records = {
        endedAt(localMicros(2026, 12, 17, 0, 5), 1500, 1),
        endedAt(localMicros(2026, 12, 14, 10), 9000, 6),
        endedAt(localMicros(2026, 12, 15, 10), 4500, 3),
        endedAt(localMicros(2026, 12, 7, 10), 1500, 1),
    };
    const _FocusShareStat s = _FocusShareStat::from(records, now);
    EXPECT_EQ(s.todaySeconds, 1500);
    EXPECT_EQ(s.todayPomodoros, 1);
    EXPECT_EQ(s.weekSeconds, 1500 + 9000 + 4500);
    EXPECT_EQ(s.totalSeconds, 1500 + 9000 + 4500 + 1500);
    EXPECT_EQ(s.totalPomodoros, 11);
    EXPECT_EQ(s.streakDays, 1);  // today; Wednesday has none
    QList<qint64> perDay;
    for (const _ShareDayPoint &d : s.days)
        perDay << d.pomodoros;
    EXPECT_EQ(perDay, (QList<qint64>{0, 0, 0, 6, 3, 0, 1}));  // Fri 11 .. Thu 17

    // Sums of many large records stay exact in 64 bits.
    QList<FocusSessionRecord> big;
    for (int i = 0; i < 4; ++i)
        big << endedAt(localMicros(2026, 12, 17, 8, i), std::numeric_limits<int>::max(), 1000000);
    const _FocusShareStat b = _FocusShareStat::from(big, now);
    EXPECT_EQ(b.totalSeconds, 4 * qint64(std::numeric_limits<int>::max()));
    EXPECT_EQ(b.totalPomodoros, 4000000);
}

TEST_F(SharePosterTest, TwoLineTitleBreaksAtTheBalancedSpace)
{
    const std::pair<QString, QString> cases[] = {
        {"Today completed", "Today\ncompleted"},
        {"  Today   completed  ", "Today\ncompleted"},
        {"今日完成", "今日完成"},
        {"  solo  ", "  solo  "},  // no inner space: unchanged
        {"a bb cc", "a bb\ncc"},  // |4-2| beats |1-5|
        {"aa bb cc dd", "aa bb\ncc dd"},
        {"ab c d", "ab\nc d"},  // a tie keeps the first split
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(_HeroFocusSummary::_twoLineTitle(text), expected) << text.toStdString();
}

TEST_F(SharePosterTest, AutoSizeSearchesTenHalvingsAndNeverTriesTheFullSize)
{
    const auto style = [](std::optional<double> size) {
        PosterTextStyle s;
        s.fontSize = size;
        s.weight = 900;
        s.lineHeight = 1.03;
        return s;
    };
    const QSizeF roomy(1000, 1000);
    // Fits everywhere: S − (S − L) / 1024.
    EXPECT_DOUBLE_EQ(PosterAutoSize::fittedSize("Tavlen", style(17), 1, 11, roomy), 17 - 6.0 / 1024);
    // No size: 14; a smallest size above S is clamped to S, so nothing moves.
    EXPECT_DOUBLE_EQ(PosterAutoSize::fittedSize("x", style(std::nullopt), 1, 7, roomy), 14 - 7.0 / 1024);
    EXPECT_DOUBLE_EQ(PosterAutoSize::fittedSize("x", style(10), 1, 30, roomy), 10);
    // Fits nowhere: the smallest size.
    EXPECT_DOUBLE_EQ(PosterAutoSize::fittedSize("Tavlen", style(17), 1, 11, QSizeF(2, 2)), 11);
    // In between: the answer fits and a step above it does not.
    const QString longName = QStringLiteral("Tavlen Flip Clock for every desk");
    const QSizeF box(200, 20);
    const double size = PosterAutoSize::fittedSize(longName, style(17), 1, 11, box);
    EXPECT_GT(size, 11);
    EXPECT_LT(size, 17);
    EXPECT_TRUE(PosterAutoSize::fits(longName, style(17), size, 1, box));
    EXPECT_FALSE(PosterAutoSize::fits(longName, style(17), size + 6.0 / 512, 1, box));
    // A single line never wraps into a second: more text than fits stays on one line and shrinks.
    EXPECT_FALSE(PosterAutoSize::fits(longName + longName, style(17), 11, 1, box));
    // Two lines allowed: the two-line title needs both.
    const QString title = _HeroFocusSummary::_twoLineTitle("Today completed");
    EXPECT_TRUE(PosterAutoSize::fits(title, style(27), 20, 2, QSizeF(158, 48)));
    EXPECT_FALSE(PosterAutoSize::fits(title, style(27), 20, 1, QSizeF(158, 48)));
}

TEST_F(SharePosterTest, DisplayScaleAndDefaultName)
{
    const std::pair<double, double> scales[] = {{300, 0.7}, {245, 0.55}, {200, 0.55}, {246, 246.0 / 360 - 48.0 / 360},
                                                {408, 1.0}, {1080, 1.0}};
    for (const auto &[width, scale] : scales)
        EXPECT_NEAR(FocusShareRules::displayScale(width), std::clamp(scale, 0.55, 1.0), 1e-12) << width;
    EXPECT_EQ(FocusShareRules::defaultFileName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              "tavlen_focus_20260304_050607.png");
    EXPECT_TRUE(FocusShareRules::productSiteUrl().startsWith("https://"));
    EXPECT_FALSE(FocusShareRules::productSiteHost().isEmpty());
}

TEST_F(SharePosterTest, ExportIsTheSamePictureAtEveryScaleAndItsCodeLeadsToTheSite)
{
    startStore();
    const QList<FocusSessionRecord> records = {endedAt(localMicros(2026, 12, 17, 9), 1500, 1)};
    const QImage image = FocusShareCard::render(records, FocusLeaderboardEntry{12}, 3.0, Clock::nowMicros());
    EXPECT_EQ(image.size(), QSize(1080, 1920));

    // The widget at any scale draws the same poster: its grab at 1.0 is the
    // export at ratio 1, pixel for pixel.
    FocusShareCard card(records, FocusLeaderboardEntry{12});
    for (double s : {0.55, 0.7, 1.0}) {
        card.setScale(s);
        EXPECT_EQ(card.size(), QSize(int(std::ceil(360 * s)), int(std::ceil(640 * s)))) << s;
    }
    EXPECT_EQ(card.grab().toImage().convertToFormat(QImage::Format_ARGB32),
              FocusShareCard::render(records, FocusLeaderboardEntry{12}, 1.0, Clock::nowMicros())
                  .convertToFormat(QImage::Format_ARGB32));

    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    ASSERT_FALSE(zbar.isEmpty()) << "zbarimg (zbar-tools) is needed";
    const QByteArray grabs = qgetenv("TAVLEN_GRAB_DIR");
    const QString path = (grabs.isEmpty() ? tempDir() : QString::fromLocal8Bit(grabs)) + QStringLiteral("/poster.png");
    ASSERT_TRUE(image.save(path, "PNG"));
    QProcess read;
    read.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    ASSERT_TRUE(read.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(), FocusShareRules::productSiteUrl());
}

TEST_F(SharePosterTest, ACodeTheEncoderRefusesLeavesAWhiteSquareAndALogLine)
{
    startStore();
    FocusShareRules::setSiteUrlForTests(QString(4000, QLatin1Char('x')));  // beyond any QR version
    const QImage image = FocusShareCard::render({}, std::nullopt, 1.0, Clock::nowMicros());
    FocusShareRules::setSiteUrlForTests({});
    EXPECT_TRUE(logged("share poster: no QR code"));
    // The code's square (66 × 66 at 32 from the left, centred in the 86-high
    // footer at the bottom margin) is all white.
    const QRect square(32, 640 - 22 - 86 + 10, 66, 66);
    for (int y = square.top(); y <= square.bottom(); y += 5)
        for (int x = square.left(); x <= square.right(); x += 5)
            ASSERT_EQ(image.pixelColor(x, y).rgb(), QColor(Qt::white).rgb()) << x << "," << y;
}
