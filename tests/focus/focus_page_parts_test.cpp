// The statistics page's own drawings: the bar chart's scale, tooltip and
// 150 ms move to new data; and the leaderboard avatar against the loopback
// server (a picture, a 404, bytes that are no picture, a reply over the size
// limit, a picture too large to decode, addresses that are not http).
#include "focus_panel_fixture.h"

#include "fakes/manual_animation_driver.h"
#include "focus/focus_bar_chart.h"
#include "focus/leaderboard_avatar.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

_FocusChartPoint point(QDate date, double minutes, qint64 sessions, qint64 pomodoros)
{
    return _FocusChartPoint{date, minutes, sessions, pomodoros};
}

}  // namespace

TEST_F(FocusPanelTest, ChartScaleTooltipAndMove)
{
    const QDate d(2026, 12, 17);
    // The scale reaches at least 1.25 x the largest bar and 30, rounded up so
    // that its four grid steps are round numbers (0/8/16/24/32, not 0/8/15/23/30).
    EXPECT_EQ(_FocusBarChart::axisTop({}), 32);
    EXPECT_EQ(_FocusBarChart::axisTop({point(d, 20, 1, 0)}), 32);
    EXPECT_EQ(_FocusBarChart::axisTop({point(d, 40, 1, 0), point(d, 100, 4, 4)}), 160);
    for (double largest : {0.0, 24.0, 25.0, 33.0, 61.0, 65.0, 99.5, 240.0, 1000.0, 1439.0}) {
        const double top = _FocusBarChart::axisTop({point(d, largest, 1, 0)});
        EXPECT_GE(top, std::max(30.0, 1.25 * largest)) << largest;
        EXPECT_LE(top, 1.34 * std::max(30.0, 1.25 * largest)) << largest;
        EXPECT_EQ(std::fmod(top / 4, 1.0), 0.0) << largest << ": a step of " << top / 4;
    }
    EXPECT_EQ(_FocusBarChart::tooltipText(point(d, 25, 1, 1), _FocusStatsRange::day), "12/17\n25 min · 1 sessions · 1 tomatoes");
    EXPECT_EQ(_FocusBarChart::tooltipText(point(d, 12.5, 2, 0), _FocusStatsRange::day), "12/17\n13 min · 2 sessions");
    EXPECT_EQ(_FocusBarChart::tooltipText(point(QDate(2026, 12, 14), 90, 3, 3), _FocusStatsRange::week),
              "12/14 - 12/20\n1.5 h · 3 sessions · 3 tomatoes");

    ManualAnimationDriver driver;
    _FocusBarChart chart;
    chart.resize(600, _FocusBarChart::height);
    chart.show();
    QList<_FocusChartPoint> points;
    for (int i = 6; i >= 0; --i)
        points << point(d.addDays(-i), i == 0 ? 60 : 0, i == 0 ? 2 : 0, i == 0 ? 2 : 0);
    chart.setData(points, _FocusStatsRange::day, localMicros(2026, 12, 17, 9, 30));
    EXPECT_TRUE(chart.animating());
    driver.advanceMs(75);
    EXPECT_NEAR(chart.shownMinutes(6), 30, 3);
    EXPECT_NEAR(chart.shownTop(), 32 + 48.0 / 2, 3);
    driver.advanceMs(80);
    EXPECT_FALSE(chart.animating());
    EXPECT_DOUBLE_EQ(chart.shownMinutes(6), 60);
    EXPECT_DOUBLE_EQ(chart.shownTop(), 80);  // 1.25 x 60 = 75, rounded to steps of 20
    // The same data again moves nothing: no animation runs.
    chart.setData(points, _FocusStatsRange::day, localMicros(2026, 12, 17, 9, 30));
    EXPECT_FALSE(chart.animating());

    // Pointing at the last bar shows its tooltip; leaving hides it.
    const QPoint over = chart.slotRect(6).center().toPoint();
    QTest::mouseMove(&chart, over);
    EXPECT_EQ(chart.hoveredBar(), 6);
    QTest::mouseMove(&chart, QPoint(5, 5));
    EXPECT_EQ(chart.hoveredBar(), -1);
}

TEST_F(FocusPanelTest, AvatarShowsOnlyWhatIsAPictureOfBoundedSize)
{
    server->script("GET", "/a.png", {FakeApiServer::Reply(200, pngBytes(QSize(64, 48), Qt::red))});
    server->script("GET", "/missing.png", {FakeApiServer::Reply(404, "no")});
    server->script("GET", "/junk.png", {FakeApiServer::Reply(200, "these bytes are no picture")});
    server->script("GET", "/huge.png", {FakeApiServer::Reply(200, std::string(3 << 20, 'x'))});
    server->script("GET", "/tall.png", {FakeApiServer::Reply(200, pngBytes(QSize(1, 9000), Qt::blue))});
    server->script("GET", "/announced.png", {FakeApiServer::Reply::announcing(std::size_t(1) << 30)});
    server->script("GET", "/endless.png", {FakeApiServer::Reply::endlessBody()});
    QNetworkAccessManager network;
    const QString base = server->baseUrl();
    const std::pair<QString, bool> cases[] = {
        {base + "/a.png", true},        {"  " + base + "/a.png  ", true}, {base + "/missing.png", false},
        {base + "/junk.png", false},    {base + "/huge.png", false},      {base + "/tall.png", false},
        {base + "/announced.png", false}, {base + "/endless.png", false},
    };
    for (const auto &[url, shown] : cases) {
        SCOPED_TRACE(url.toStdString());
        _LeaderboardAvatar avatar(url, &network);
        QSignalSpy ended(&avatar, &_LeaderboardAvatar::loadEnded);
        ASSERT_TRUE(TestSupport::waitFor([&] { return !ended.isEmpty(); }));
        EXPECT_EQ(avatar.showsPicture(), shown);
    }
    // A picture once loaded is kept by address: a new row with it asks nothing.
    server->clearRequests();
    for (int i = 0; i < 2; ++i) {
        _LeaderboardAvatar again(base + "/a.png", &network);
        QSignalSpy ended(&again, &_LeaderboardAvatar::loadEnded);
        ASSERT_TRUE(TestSupport::waitFor([&] { return !ended.isEmpty(); }));
        EXPECT_TRUE(again.showsPicture());
    }
    EXPECT_TRUE(server->requests().empty());

    // Addresses that are not http or https ask nothing.
    server->clearRequests();
    for (const QString &url : {QString(), QString("   "), QString("ftp://127.0.0.1/a.png"), QString("javascript:alert(1)"),
                               QString("/a.png"), QString("http://")}) {
        _LeaderboardAvatar avatar(url, &network);
        EXPECT_FALSE(avatar.loading()) << url.toStdString();
        EXPECT_FALSE(avatar.showsPicture());
    }
    EXPECT_TRUE(server->requests().empty());

    // A load in flight ends with its avatar.
    server->script("GET", "/slow.png", {FakeApiServer::Reply::hang()});
    {
        _LeaderboardAvatar avatar(base + "/slow.png", &network);
        EXPECT_TRUE(avatar.loading());
        ASSERT_TRUE(server->waitForRequests(1));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
