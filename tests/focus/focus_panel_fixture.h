#pragma once
// The statistics page in a window, its loaders answered by hand: each load
// is a promise the test fulfils (or leaves pending), and every leaderboard
// request records its period.
#include "focus_fixture.h"

#include "focus/focus_stats_panel.h"
#include "main/role_services.h"

#include <QLayout>
#include <QPromise>
#include <QWidget>

#include <memory>

inline FocusSessionRecord focusRecord(qint64 endMicros, int effective, int round = 1,
                                      FocusTimerMode mode = FocusTimerMode::timed)
{
    return FocusSessionRecord(QStringLiteral("r%1").arg(endMicros), FocusTime{endMicros - qint64(effective) * 1000000, false},
                              FocusTime{endMicros, false}, effective, effective, effective, focusPomodoros(effective),
                              round, false, mode);
}

inline FocusLeaderboardEntry boardEntry(qint64 rank, qint64 userId, const QString &nick = QStringLiteral("name"))
{
    FocusLeaderboardEntry e;
    e.rank = rank;
    e.userId = userId;
    e.nickName = nick;
    e.focusSeconds = 3000;
    e.pomodoroCount = 2;
    e.sessionCount = 2;
    return e;
}

class FocusPanelTest : public FocusTest {
protected:
    using Board = std::optional<FocusLeaderboardResult>;

    void SetUp() override
    {
        FocusTest::SetUp();
        startStore();
        RoleServices::instance().statAction = [this](const QString &action) { stats << action; };
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
    }
    void TearDown() override
    {
        window.reset();
        RoleServices::instance().reset();
        FocusTest::TearDown();
    }

    _FocusStatsPanelState::StateLoaders loaders()
    {
        _FocusStatsPanelState::StateLoaders l;
        l.records = [this] {
            records = std::make_shared<QPromise<QList<FocusSessionRecord>>>();
            records->start();
            return records->future();
        };
        l.leaderboard = [this](_FocusLeaderboardPeriod period) {
            periods << period;
            boards.push_back(std::make_shared<QPromise<Board>>());
            boards.back()->start();
            return boards.back()->future();
        };
        return l;
    }

    // A panel filling the window, shown.
    FocusStatsPanel *open(int width = 720, int height = 640)
    {
        window->resize(width, height);
        panel = new FocusStatsPanel(true, loaders(), window.get());
        panel->setGeometry(0, 0, width, height);
        panel->show();
        window->show();
        return panel;
    }
    void giveRecords(const QList<FocusSessionRecord> &list)
    {
        records->addResult(list);
        records->finish();
        settle();
    }
    void giveBoard(const Board &board, std::size_t index = std::size_t(-1))
    {
        auto &promise = boards.at(index == std::size_t(-1) ? boards.size() - 1 : index);
        promise->addResult(board);
        promise->finish();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Keeps a picture of the widget when TAVLEN_GRAB_DIR names a folder.
    static void grab(QWidget *widget, const QString &name)
    {
        const QByteArray dir = qgetenv("TAVLEN_GRAB_DIR");
        if (!dir.isEmpty() && widget)
            widget->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
    }

    // The leaderboard body in order: "#rank" (+"*" when highlighted) per row,
    // "self" for the own-row label, "hint:<text>", "retry", "login", "spinner";
    // dividers left out.
    QStringList board() const;

    std::unique_ptr<QWidget> window;
    FocusStatsPanel *panel = nullptr;
    std::shared_ptr<QPromise<QList<FocusSessionRecord>>> records;
    std::vector<std::shared_ptr<QPromise<Board>>> boards;
    QList<_FocusLeaderboardPeriod> periods;
    QStringList stats;
};

inline QStringList FocusPanelTest::board() const
{
    QStringList out;
    QWidget *body = panel->leaderboardBody();
    if (!body || !body->layout())
        return out;
    for (int i = 0; i < body->layout()->count(); ++i) {
        QWidget *w = body->layout()->itemAt(i)->widget();
        if (!w)
            continue;
        const QString name = w->objectName();
        if (name == "leaderboard-tile") {
            auto *tile = static_cast<_LeaderboardTile *>(w);
            out << tile->rankText() + (tile->highlighted() ? "*" : "");
        } else if (name == "leaderboard-self-label") {
            out << "self";
        } else if (name == "leaderboard-hint") {
            out << "hint:" + w->property("hintText").toString();
        } else if (name == "leaderboard-retry") {
            out << "retry";
        } else if (name == "leaderboard-login-hint") {
            out << "login";
        } else if (name == "leaderboard-spinner") {
            out << "spinner";
        }
    }
    return out;
}
