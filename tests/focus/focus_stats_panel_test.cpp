// The statistics page: every state of the leaderboard, the tabs (no reload
// for a range, a new request for a period, a stale reply dropped), the
// width rules, the hero's colours and the share entry (empty tip, the wait
// for the own entry), with the loaders answered by hand; and once with the
// real loaders against the loopback server.
#include "focus_panel_fixture.h"

#include "design/app_segmented_control.h"
#include "focus/focus_bar_chart.h"
#include "focus/focus_share_card.h"
#include "focus/focus_share_dialog.h"
#include "generated/intl/s.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

FocusLeaderboardResult result(QList<FocusLeaderboardEntry> items, std::optional<FocusLeaderboardEntry> self = {})
{
    return FocusLeaderboardResult{std::move(items), std::move(self)};
}

QList<FocusLeaderboardEntry> ranks(int from, int to, qint64 firstUser = 100)
{
    QList<FocusLeaderboardEntry> out;
    for (int r = from; r <= to; ++r)
        out << boardEntry(r, firstUser + r);
    return out;
}

}  // namespace

TEST_F(FocusPanelTest, LeaderboardShowsEveryState)
{
    const QString error = "hint:" + S::current().networkErrorPleaseRetry();
    const QString empty = "hint:" + S::current().focusLeaderboardEmpty();
    struct Case {
        const char *name;
        qint64 user;  // 0: signed out
        std::optional<Board> reply;  // none: still pending
        QStringList shown;
    };
    QList<FocusLeaderboardEntry> withMe = ranks(1, 3);
    withMe[1].userId = 7;
    const Case cases[] = {
        {"pending, signed out", 0, std::nullopt, {"spinner", "login"}},
        {"pending, signed in", 7, std::nullopt, {"spinner"}},
        {"failed", 7, Board(), {error, "retry"}},
        {"failed, signed out: retry above the login hint", 0, Board(), {error, "retry", "login"}},
        {"no rows, no own entry", 7, result({}), {empty}},
        {"no rows, own entry only", 7, result({}, boardEntry(40, 7)), {"self", "#40*"}},
        {"own row among the rows", 7, result(withMe, boardEntry(2, 7)), {"#1", "#2*", "#3"}},
        {"own row outside the first ten", 7, result(ranks(1, 12), boardEntry(15, 7)),
         {"#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "#10", "self", "#15*"}},
        {"signed out: no own row even when sent", 0, result(ranks(1, 2), boardEntry(5, 7)), {"#1", "#2", "login"}},
        {"rank 0 shows dashes", 7, result({boardEntry(0, 9)}), {"--"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::_userInfo.id = c.user;
        delete panel;
        boards.clear();
        open();
        giveRecords({});
        if (c.reply)
            giveBoard(*c.reply);
        EXPECT_EQ(board(), c.shown);
    }
}

TEST_F(FocusPanelTest, RetryAndPeriodTabsAskAgainAndAStaleReplyIsDropped)
{
    UserManager::_userInfo.id = 7;
    open();
    giveRecords({});
    ASSERT_EQ(periods, (QList<_FocusLeaderboardPeriod>{_FocusLeaderboardPeriod::day}));
    giveBoard(Board());
    QTest::mouseClick(panel->leaderboardBody()->findChild<QAbstractButton *>("leaderboard-retry"), Qt::LeftButton);
    settle();
    EXPECT_EQ(board(), QStringList{"spinner"});
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[1], _FocusLeaderboardPeriod::day);

    // The chosen segment changes nothing; week then month: the week's late
    // reply is dropped, the month's shows.
    panel->periodTabs()->segment(0)->click();
    EXPECT_EQ(periods.size(), 2);
    panel->periodTabs()->segment(1)->click();
    panel->periodTabs()->segment(2)->click();
    settle();
    ASSERT_EQ(periods.size(), 4);
    EXPECT_EQ(periods.mid(2), (QList<_FocusLeaderboardPeriod>{_FocusLeaderboardPeriod::week, _FocusLeaderboardPeriod::month}));
    giveBoard(result(ranks(1, 1)), 3);
    giveBoard(result(ranks(1, 2)), 2);
    EXPECT_EQ(board(), (QStringList{"#1"}));
    EXPECT_EQ(panel->state()->_leaderboardPeriod, _FocusLeaderboardPeriod::month);

    // A range tab only redraws the chart: the leaderboard's rows stay as they are.
    QWidget *boardBody = panel->leaderboardBody();
    panel->rangeTabs()->segment(1)->click();
    settle();
    EXPECT_EQ(panel->leaderboardBody(), boardBody);
    EXPECT_EQ(panel->chart()->range(), _FocusStatsRange::week);
    EXPECT_EQ(panel->chart()->points().size(), 8);
    EXPECT_EQ(periods.size(), 4);
}

TEST_F(FocusPanelTest, NamesArePlainTextAndBlankNamesAreTheDefault)
{
    const std::pair<QString, QString> cases[] = {
        {"5byg", QString::fromUtf8("张")},                     // Base64 of UTF-8
        {QString("ICAg"), S::current().userDefaultName()},      // decodes to spaces
        {QString(), S::current().userDefaultName()},
        {"<img src=x>", "<img src=x>"},                         // not Base64: as is
        {"//79", "//79"},                                       // Base64 of bytes that are no UTF-8
    };
    for (const auto &[nick, shown] : cases)
        EXPECT_EQ(FocusStatsLayout::displayName(nick), shown) << nick.toStdString();
    const std::pair<qint64, QString> rankCases[] = {{1, "#1"}, {12, "#12"}, {0, "--"}, {-3, "--"}};
    for (const auto &[rank, text] : rankCases)
        EXPECT_EQ(FocusStatsLayout::rankText(rank), text);
}

TEST_F(FocusPanelTest, WidthsDecideSideSpaceAndGridColumns)
{
    EXPECT_EQ(FocusStatsLayout::sidePadding(719), 16);
    EXPECT_EQ(FocusStatsLayout::sidePadding(720), 24);
    EXPECT_EQ(FocusStatsLayout::gridColumns(819), 2);
    EXPECT_EQ(FocusStatsLayout::gridColumns(820), 4);
    EXPECT_DOUBLE_EQ(FocusStatsLayout::leaderboardTitleMaxWidth(300), 138);
    EXPECT_DOUBLE_EQ(FocusStatsLayout::leaderboardTitleMaxWidth(600), 190);

    // The panel's side space, then the grid's columns at its own width.
    for (const auto &[panelWidth, pad] : {std::pair{719, 16}, std::pair{720, 24}}) {
        delete panel;
        open(panelWidth, 640);
        giveRecords({});
        EXPECT_EQ(panel->column()->x(), pad) << panelWidth;
    }
    QWidget *grid = panel->metricTiles()[0]->parentWidget();
    for (const auto &[gridWidth, columns] : {std::pair{819, 2}, std::pair{820, 4}, std::pair{400, 2}}) {
        SCOPED_TRACE(gridWidth);
        grid->resize(gridWidth, grid->height());
        const QList<_MetricTile *> tiles = panel->metricTiles();
        const int firstRow =
            int(std::count_if(tiles.begin(), tiles.end(), [&](_MetricTile *t) { return t->y() == tiles[0]->y(); }));
        EXPECT_EQ(firstRow, columns);
        EXPECT_NEAR(tiles[1]->x() - tiles[0]->x() - tiles[0]->width(), 12, 1);
        EXPECT_NEAR(tiles[0]->width(), FocusStatsLayout::tileWidth(gridWidth, columns), 1.0);
        EXPECT_EQ(grid->height(), columns == 4 ? _MetricTile::tileHeight : 2 * _MetricTile::tileHeight + 12);
    }
}

TEST_F(FocusPanelTest, HeroColoursFollowTodaysPomodoros)
{
    const qint64 now = localMicros(2026, 12, 17, 9, 30);
    struct Case {
        const char *name;
        QList<FocusSessionRecord> records;
        double progress, ring;
        quint32 accent;
    } cases[] = {
        {"nothing today", {focusRecord(localMicros(2026, 12, 16, 10), 1500)}, 0, 0.04, FocusStatsPanel::todayBlue},
        {"one round of 25 minutes", {focusRecord(now - 60000000, 1500)}, 1, 1, FocusStatsPanel::pomodoroColor},
        {"two rounds of 12.5 minutes", {focusRecord(now - 60000000, 750, 1), focusRecord(now - 120000000, 750, 2)}, 1, 1,
         FocusStatsPanel::todayBlue},
        {"a third of a pomodoro", {focusRecord(now - 60000000, 500)}, 1.0 / 3, 1.0 / 3, FocusStatsPanel::todayBlue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete panel;
        open();
        giveRecords(c.records);
        _FocusHeroIllustration *hero = panel->heroIllustration();
        ASSERT_TRUE(hero);
        EXPECT_DOUBLE_EQ(hero->shownProgress(), c.progress);
        EXPECT_DOUBLE_EQ(_FocusHeroIllustration::ringFill(hero->shownProgress()), c.ring);
        EXPECT_EQ(hero->shownAccent(), c.accent);
    }
    const auto base = _FocusHeroIllustration::miniBarHeights(0);
    EXPECT_EQ((std::array<double, 3>{12, 16, 20}), base);
    const auto full = _FocusHeroIllustration::miniBarHeights(1);
    EXPECT_EQ((std::array<double, 3>{30, 38, 44}), full);
}

TEST_F(FocusPanelTest, PageShowsFiguresOnceTheRecordsHaveLoaded)
{
    open();
    EXPECT_TRUE(panel->showsSpinner());
    const qint64 now = localMicros(2026, 12, 17, 9, 30);
    QList<FocusSessionRecord> list;
    for (int i = 0; i < 10; ++i)
        list << focusRecord(now - qint64(i) * 3600 * 1000000, 1500, i + 1, i == 0 ? FocusTimerMode::free : FocusTimerMode::timed);
    giveRecords(list);
    EXPECT_FALSE(panel->showsSpinner());
    QStringList figures;
    for (_MetricTile *t : panel->metricTiles())
        figures << t->label() + "=" + t->value();
    const S &t = S::current();
    EXPECT_EQ(figures, (QStringList{t.focusStatsThisWeek() + "=4.2 h", t.focusStatsPomodoros() + "=10",
                                    t.focusStatsStreak() + "=1 d", t.focusStatsTotal() + "=4.2 h"}));
    ASSERT_TRUE(panel->recentCard());
    EXPECT_EQ(panel->recentCard()->findChildren<QWidget *>("recent-record").size(), 8);
    // The current bucket is the pomodoro colour, the others blue.
    EXPECT_EQ(panel->chart()->barColor(6), _FocusBarChart::pomodoroColor);
    EXPECT_EQ(panel->chart()->barColor(5), _FocusBarChart::barBlue);

    // No records: zero figures and no recent card.
    delete panel;
    open();
    giveRecords({});
    EXPECT_FALSE(panel->recentCard());
    EXPECT_EQ(panel->metricTiles()[1]->value(), "0");
}

TEST_F(FocusPanelTest, SharingWaitsForRecordsAndAtMostTwoSecondsForTheOwnEntry)
{
    UserManager::_userInfo.id = 7;
    open(1080, 760);
    // No records: the tip, no dialog, no report.
    panel->shareCurrentRecords();
    giveRecords({});
    EXPECT_EQ(AppToast::currentText(), S::current().focusShareEmptyTip());
    EXPECT_FALSE(window->findChild<_FocusShareDialog *>());
    EXPECT_TRUE(stats.isEmpty());

    // Records while the board is pending: the dialog opens after 2 s, without a rank.
    delete panel;
    boards.clear();
    open(1080, 760);
    panel->shareCurrentRecords();
    giveRecords({focusRecord(localMicros(2026, 12, 17, 9), 1500)});
    EXPECT_EQ(stats, QStringList{"focusShare"});
    EXPECT_FALSE(window->findChild<_FocusShareDialog *>());
    timers->advance(1999);
    settle();
    EXPECT_FALSE(window->findChild<_FocusShareDialog *>());
    timers->advance(1);
    settle();
    auto *dialog = window->findChild<_FocusShareDialog *>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->card()->selfEntry().has_value());
    EXPECT_EQ(dialog->card()->records().size(), 1);
    closeCommonDialog(dialog);
    settle();

    // The board answers in time: its own entry goes on the poster.
    panel->shareCurrentRecords();
    giveBoard(result({}, boardEntry(12, 7)));
    dialog = nullptr;
    for (auto *d : window->findChildren<_FocusShareDialog *>())
        if (d->isVisible())
            dialog = d;
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->card()->selfEntry().has_value());
    EXPECT_EQ(dialog->card()->selfEntry()->rank, 12);
}

TEST_F(FocusPanelTest, RealLoadersSyncThenShowTheServersRecordsAndBoard)
{
    signIn(7);
    server->script("POST", "/v1/tavlen/focus/sync",
                   {FakeApiServer::Reply::json(
                       R"({"errcode":0,"server_time":"2026-12-17T09:30:00","records":[{"id":"focus_1","started_at":"2026-12-17T08:00:00",)"
                       R"("ended_at":"2026-12-17T08:25:00","duration_seconds":1500,"planned_seconds":1500,)"
                       R"("effective_seconds":1500,"pomodoro_count":1,"round":1,"loop_enabled":false,"timer_mode":"timed"}]})")});
    server->script("GET", "/v1/tavlen/focus/leaderboard",
                   {FakeApiServer::Reply::json(
                       R"({"errcode":0,"items":[{"rank":1,"user_id":3,"nick_name":"5byg","focus_seconds":3000,"pomodoro_count":2,"session_count":2},)"
                       R"({"rank":2,"user_id":7,"nick_name":"bWU=","focus_seconds":1500,"pomodoro_count":1,"session_count":1}],)"
                       R"("self":{"rank":2,"user_id":7}})")});
    window->resize(720, 640);
    panel = new FocusStatsPanel(true, {}, window.get());
    panel->setGeometry(0, 0, 720, 640);
    window->show();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !panel->showsSpinner() && board() != QStringList{"spinner"}; }));
    EXPECT_EQ(board(), (QStringList{"#1", "#2*"})) << lines().join("\n").toStdString();
    EXPECT_EQ(panel->metricTiles()[1]->value(), "1");
    settle();
    grab(window.get(), "focus-stats-panel.png");
    panel->scrollArea()->verticalScrollBar()->setValue(panel->scrollArea()->verticalScrollBar()->maximum());
    grab(window.get(), "focus-stats-panel-bottom.png");
    const auto boardRequests = server->requestsTo("/v1/tavlen/focus/leaderboard");
    ASSERT_EQ(boardRequests.size(), 1u);
    EXPECT_EQ(boardRequests[0].queryValue("period"), "day");
    EXPECT_EQ(boardRequests[0].queryValue("date"), "2026-12-17");
}

TEST_F(FocusPanelTest, SignedOutNoSyncAndAMalformedBoardOffersARetry)
{
    server->script("GET", "/v1/tavlen/focus/leaderboard", {FakeApiServer::Reply::json("{\"errcode\":0,\"items\":[")});
    panel = new FocusStatsPanel(true, {}, window.get());
    panel->setGeometry(0, 0, 720, 640);
    panel->show();
    window->show();
    const QStringList failed{"hint:" + S::current().networkErrorPleaseRetry(), "retry", "login"};
    ASSERT_TRUE(TestSupport::waitFor([&] { return !panel->showsSpinner() && board() == failed; }));
    EXPECT_TRUE(server->requestsTo("/v1/tavlen/focus/sync").empty());
    EXPECT_EQ(server->requestsTo("/v1/tavlen/focus/leaderboard").size(), 1u);
}

TEST_F(FocusPanelTest, AShareDoubleClickOpensOneDialog)
{
    UserManager::_userInfo.id = 7;
    open(1080, 760);
    giveRecords({focusRecord(localMicros(2026, 12, 17, 9), 1500)});
    settle();
    auto *share = panel->findChild<QAbstractButton *>("focus-share-button");
    ASSERT_TRUE(share);
    share->click();
    share->click();  // while the own entry is awaited (at most 2 s)
    timers->advance(2000);
    settle();
    EXPECT_EQ(window->findChildren<_FocusShareDialog *>().size(), 1);
    EXPECT_EQ(stats, QStringList{"focusShare"});

    // Once that dialog is closed, Share works again.
    closeCommonDialog(window->findChild<_FocusShareDialog *>());
    settle();
    share->click();
    timers->advance(2000);
    settle();
    int open = 0;
    for (auto *d : window->findChildren<_FocusShareDialog *>())
        open += d->isVisible();
    EXPECT_EQ(open, 1);
}
