#pragma once
// The focus statistics page: today's minutes and pomodoros, four overview
// figures, the trend chart by day, week or month, the leaderboard with the
// user's own rank, and the latest sessions; and the way into the share
// dialog. The state (records, leaderboard requests, chosen tabs) lives in
// _FocusStatsPanelState::State; the page shows it again whenever it changes,
// working out the figures with the current time.
#include "focus/focus_stats_panel_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QNetworkAccessManager;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class AppSegmentedControl;
class _FocusBarChart;
class _FocusHeroCard;
class _FocusHeroIllustration;
class _MetricTile;
class _OverviewGrid;

// The page's texts (the formatters are in focus_stats_rules.h).
namespace _FocusStatsLabels {
QString title();
QString shareButton();
QString today();
QString minuteUnit();
QString heroHint();
QString todayPomodoros();
QString thisWeek();
QString pomodoros();
QString streak();
QString total();
QString trend();
QString byDay();
QString byWeek();
QString byMonth();
QString leaderboardTitle();
QString leaderboardToday();
QString leaderboardThisWeek();
QString leaderboardThisMonth();
QString leaderboardAllTime();
QString leaderboardEmpty();
QString leaderboardSelf();
QString leaderboardLoginHint();
QString recent();
QString freeFocus();
}  // namespace _FocusStatsLabels

namespace FocusStatsLayout {
inline constexpr int maxColumnWidth = 900;
// 24 of space at the sides from a panel width of 720 on, else 16.
int sidePadding(int panelWidth);
// Four columns from a grid width of 820 on, else two.
int gridColumns(double gridWidth);
double tileWidth(double gridWidth, int columns);
// The leaderboard title's width limit in a header row of that width.
double leaderboardTitleMaxWidth(double rowWidth);
// "#12", or "--" for a rank below 1.
QString rankText(qint64 rank);
// The decoded, trimmed nickname; the default name when that is empty.
QString displayName(const QString &nickName);
}  // namespace FocusStatsLayout

class FocusStatsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr quint32 pomodoroColor = 0xFFE16B4E;
    static constexpr quint32 todayBlue = 0xFF2F86F6;
    static constexpr int shareEntryWaitMs = 2000;

    explicit FocusStatsPanel(bool embedded = true, _FocusStatsPanelState::StateLoaders loaders = _FocusStatsPanelState::StateLoaders(),
                             QWidget *parent = nullptr);
    ~FocusStatsPanel() override;

    const bool embedded;
    _FocusStatsPanelState::State *state() const { return m_state; }

    // Waits for the records; with none shows the empty-share tip, otherwise
    // opens the share dialog (after at most 2 s for the own entry).
    void shareCurrentRecords();

    // The parts, for tests.
    bool showsSpinner() const;
    QWidget *column() const { return m_column; }
    _FocusHeroIllustration *heroIllustration() const;
    QList<_MetricTile *> metricTiles() const;
    _FocusBarChart *chart() const { return m_chart; }
    AppSegmentedControl *rangeTabs() const { return m_rangeTabs; }
    AppSegmentedControl *periodTabs() const { return m_periodTabs; }
    QWidget *leaderboardBody() const { return m_boardBody; }
    QWidget *recentCard() const { return m_recentCard; }
    QScrollArea *scrollArea() const { return m_scroll; }
    int columnSidePadding() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void refresh();
    void rebuildLeaderboard();
    void rebuildRecent();
    void _openShareDialog(const QList<FocusSessionRecord> &records);
    void _showShareEmptyTip();

    _FocusStatsPanelState::State *m_state;
    QNetworkAccessManager *m_network;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    _FocusHeroCard *m_hero = nullptr;
    _OverviewGrid *m_grid = nullptr;
    _FocusBarChart *m_chart = nullptr;
    AppSegmentedControl *m_rangeTabs = nullptr;
    AppSegmentedControl *m_periodTabs = nullptr;
    QWidget *m_boardCard = nullptr;
    QWidget *m_boardTitle = nullptr;
    QWidget *m_boardBody = nullptr;
    QVBoxLayout *m_boardLayout = nullptr;
    QWidget *m_recentCard = nullptr;
    bool m_built = false;
    // What the leaderboard rows were last built from: the board's revision and the signed-in user.
    std::optional<std::pair<quint64, qint64>> m_builtBoard;
    // Share was pressed and its dialog has not closed yet: further presses wait.
    bool m_sharing = false;
};

// Today's progress drawing of the hero card.
class _FocusHeroIllustration : public QWidget {
    Q_OBJECT
public:
    explicit _FocusHeroIllustration(QWidget *parent = nullptr);
    void setSummary(qint64 todaySeconds, qint64 todayPomodoros);

    // p = today's seconds / 1500, within 0..1.
    static double progress(qint64 todaySeconds);
    // The ring's fill: p, or a sliver of 0.04 when p is 0.
    static double ringFill(double progress);
    // Pomodoro colour once a pomodoro is done today, else blue.
    static quint32 accent(qint64 todayPomodoros);
    // The three mini bars' heights for a progress.
    static std::array<double, 3> miniBarHeights(double progress);

    double shownProgress() const { return m_progress; }
    quint32 shownAccent() const { return accent(m_pomodoros); }
    QSize sizeHint() const override { return QSize(200, 132); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
    qint64 m_pomodoros = 0;
};

// One overview figure: icon square, label over value.
class _MetricTile : public QWidget {
    Q_OBJECT
public:
    _MetricTile(quint32 icon, quint32 accent, QWidget *parent = nullptr);
    void setTexts(const QString &label, const QString &value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    static constexpr int tileHeight = 76;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_icon, m_accent;
    QString m_label, m_value;
};

// A leaderboard row.
class _LeaderboardTile : public QWidget {
    Q_OBJECT
public:
    _LeaderboardTile(const FocusLeaderboardEntry &entry, bool highlighted, QNetworkAccessManager *network,
                     QWidget *parent = nullptr);
    bool highlighted() const { return m_highlighted; }
    QString rankText() const { return m_rank; }
    QString nameText() const { return m_name; }
    static constexpr int highlightMs = 160;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted;
    QString m_rank, m_name, m_sessions, m_pomodoros, m_duration;
};
