#include "focus/focus_stats_panel.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/app_theme.h"
#include "design/elided_label.h"
#include "design/text_button.h"
#include "focus/focus_bar_chart.h"
#include "focus/focus_share_dialog.h"
#include "focus/leaderboard_avatar.h"
#include "generated/intl/s.h"
#include "shell/app_services.h"
#include "platform/clock.h"
#include "user/user_manager.h"
#include "utils/toast.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace _FocusStatsLabels {
QString title() { return S::current().focusStatsTitle(); }
QString shareButton() { return S::current().focusShareButton(); }
QString today() { return S::current().focusStatsToday(); }
QString minuteUnit() { return S::current().focusStatsMinuteUnit(); }
QString heroHint() { return S::current().focusStatsHeroHint(); }
QString todayPomodoros() { return S::current().focusStatsTodayPomodoros(); }
QString thisWeek() { return S::current().focusStatsThisWeek(); }
QString pomodoros() { return S::current().focusStatsPomodoros(); }
QString streak() { return S::current().focusStatsStreak(); }
QString total() { return S::current().focusStatsTotal(); }
QString trend() { return S::current().focusStatsTrend(); }
QString byDay() { return S::current().focusStatsByDay(); }
QString byWeek() { return S::current().focusStatsByWeek(); }
QString byMonth() { return S::current().focusStatsByMonth(); }
QString leaderboardTitle() { return S::current().focusLeaderboardTitle(); }
QString leaderboardToday() { return S::current().focusLeaderboardToday(); }
QString leaderboardThisWeek() { return S::current().focusLeaderboardThisWeek(); }
QString leaderboardThisMonth() { return S::current().focusLeaderboardThisMonth(); }
QString leaderboardAllTime() { return S::current().focusLeaderboardAllTime(); }
QString leaderboardEmpty() { return S::current().focusLeaderboardEmpty(); }
QString leaderboardSelf() { return S::current().focusLeaderboardSelf(); }
QString leaderboardLoginHint() { return S::current().focusLeaderboardLoginHint(); }
QString recent() { return S::current().focusStatsRecent(); }
QString freeFocus() { return S::current().focusStatsFreeSession(); }
}  // namespace _FocusStatsLabels

namespace FocusStatsLayout {

int sidePadding(int panelWidth) { return panelWidth >= 720 ? 24 : 16; }

int gridColumns(double gridWidth) { return gridWidth >= 820 ? 4 : 2; }

double tileWidth(double gridWidth, int columns) { return (gridWidth - 12.0 * (columns - 1)) / columns; }

double leaderboardTitleMaxWidth(double rowWidth) { return std::min(rowWidth * 0.46, 190.0); }

QString rankText(qint64 rank) { return rank < 1 ? QStringLiteral("--") : QStringLiteral("#") + QString::number(rank); }

QString displayName(const QString &nickName)
{
    const QString name = UserManager::decodeNickname(nickName).trimmed();
    return name.isEmpty() ? S::current().userDefaultName() : name;
}

}  // namespace FocusStatsLayout

namespace {

constexpr quint32 blue = 0xFF2F9BF4;
constexpr quint32 textDark = 0xFF20242C;
constexpr quint32 textGrey = 0xFF8A929D;
constexpr int cardRadius = 16;
constexpr int shadowMargin = 4;

// A white rounded card with a thin border and a soft shadow around its child.
class _StatsCard : public QWidget {
public:
    explicit _StatsCard(QWidget *parent = nullptr, int inner = 16) : QWidget(parent)
    {
        setObjectName(QStringLiteral("stats-card"));
        m_layout = new QVBoxLayout(this);
        const int m = inner + shadowMargin;
        m_layout->setContentsMargins(m, m, m, m);
        m_layout->setSpacing(12);
    }
    QVBoxLayout *body() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin - 1, -shadowMargin, -shadowMargin - 1);
        AppTheme::paintShadow(p, card, cardRadius, 2);
        p.setPen(QPen(AppTheme::color(0xFFE6EBF2), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    }

private:
    QVBoxLayout *m_layout;
};

QLabel *plainLabel(const QString &text, const QFont &font, quint32 color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(color));
    label->setPalette(pal);
    return label;
}

// A thin line between rows.
QFrame *dividerLine()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, AppTheme::color(0xFFEDF0F4));
    line->setPalette(pal);
    return line;
}

// A full-width, lightly filled box with a blue icon and a grey text.
class _LeaderboardHint : public QWidget {
public:
    _LeaderboardHint(AppIcons::Icon icon, const QString &text, QWidget *parent = nullptr)
        : QWidget(parent), m_icon(icon), m_text(text.isEmpty() ? _FocusStatsLabels::leaderboardLoginHint() : text)
    {
        setObjectName(QStringLiteral("leaderboard-hint"));
        setProperty("hintText", m_text);
        setMinimumHeight(52);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(200, 52); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(0xFFF3F6FA));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        AppIcons::paint(p, QRectF(14, 0, 24, height()), m_icon, 22, AppTheme::color(blue));
        p.setFont(AppTheme::font(13));
        p.setPen(AppTheme::color(textGrey));
        const QRectF textBox(48, 0, width() - 60, height());
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
    }

private:
    AppIcons::Icon m_icon;
    QString m_text;
};

// Today's minutes in large digits and the unit after them on one baseline,
// scaled down together to fit the width.
class HeroMinutes : public QWidget {
public:
    HeroMinutes() { setFixedHeight(56); setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    void set(const QString &number, quint32 color)
    {
        m_number = number;
        m_color = color;
        update();
    }
    QString number() const { return m_number; }
    QSize sizeHint() const override { return QSize(160, 56); }
    QSize minimumSizeHint() const override { return QSize(40, 56); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont big = AppTheme::font(44, 800), unit = AppTheme::font(15, 600);
        const QString unitText = _FocusStatsLabels::minuteUnit();
        const QFontMetricsF fb(big), fu(unit);
        const double bigW = fb.horizontalAdvance(m_number);
        const double total = bigW + 6 + fu.horizontalAdvance(unitText);
        const double k = total > width() && total > 0 ? width() / total : 1.0;
        const double baseline = height() - 8;
        p.scale(k, k);
        const double y = baseline / k;
        p.setFont(big);
        p.setPen(AppTheme::color(m_color));
        p.drawText(QPointF(0, y), m_number);
        p.setFont(unit);
        p.setPen(AppTheme::color(textGrey));
        p.drawText(QPointF(bigW + 6, y), unitText);
    }

private:
    QString m_number = QStringLiteral("0");
    quint32 m_color = FocusStatsPanel::todayBlue;
};

class Spinner : public QWidget {
public:
    explicit Spinner(int side, QWidget *parent = nullptr) : QWidget(parent), m_side(side)
    {
        m_turn.setDuration(1000);
        m_turn.setStartValue(0.0);
        m_turn.setEndValue(360.0);
        m_turn.setLoopCount(-1);
        QObject::connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    QSize sizeHint() const override { return QSize(m_side, m_side); }

protected:
    void showEvent(QShowEvent *) override { m_turn.start(); }
    void hideEvent(QHideEvent *) override { m_turn.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(width() / 2.0 - m_side / 2.0 + 2, height() / 2.0 - m_side / 2.0 + 2, m_side - 4, m_side - 4);
        p.setPen(QPen(AppTheme::color(blue), 3, Qt::SolidLine, Qt::RoundCap));
        const double angle = m_turn.currentValue().toDouble();
        p.drawArc(box, int(-angle * 16), 270 * 16);
    }

private:
    int m_side;
    QVariantAnimation m_turn;
};

}  // namespace

// ---- hero ---------------------------------------------------------------------

_FocusHeroIllustration::_FocusHeroIllustration(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focus-hero-illustration"));
    setFixedSize(sizeHint());
}

double _FocusHeroIllustration::progress(qint64 todaySeconds)
{
    return std::clamp(double(todaySeconds) / kFocusPomodoroSeconds, 0.0, 1.0);
}

double _FocusHeroIllustration::ringFill(double p) { return p == 0 ? 0.04 : p; }

quint32 _FocusHeroIllustration::accent(qint64 todayPomodoros)
{
    return todayPomodoros > 0 ? FocusStatsPanel::pomodoroColor : FocusStatsPanel::todayBlue;
}

std::array<double, 3> _FocusHeroIllustration::miniBarHeights(double p)
{
    return {12 + 18 * p, 16 + 22 * p, 20 + 24 * p};
}

void _FocusHeroIllustration::setSummary(qint64 todaySeconds, qint64 todayPomodoros)
{
    m_progress = progress(todaySeconds);
    m_pomodoros = todayPomodoros;
    update();
}

void _FocusHeroIllustration::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = AppTheme::color(accent(m_pomodoros));
    // A small card, tilted slightly.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(-0.025 * 180 / std::numbers::pi);
    p.translate(-width() / 2.0, -height() / 2.0);
    const QRectF card = QRectF(rect()).adjusted(6, 6, -6, -6);
    p.setPen(QPen(AppTheme::color(0xFFE3ECF7), 1));
    p.setBrush(AppTheme::color(0xFFF7FAFE));
    p.drawRoundedRect(card, 14, 14);

    // The ring around the badge.
    const QRectF ring(card.left() + 14, card.top() + 14, 56, 56);
    p.setPen(QPen(AppTheme::color(0xFFE3ECF7), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    p.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, 90 * 16, -int(std::round(ringFill(m_progress) * 360 * 16)));
    const QRectF badge = ring.adjusted(9, 9, -9, -9);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(accent(m_pomodoros), 0.12));
    p.drawEllipse(badge);
    AppIcons::paint(p, badge, m_pomodoros > 0 ? AppIcons::eco : AppIcons::timeline, 20, color);

    // Today's pomodoros beside it.
    const QRectF textBox(ring.right() + 12, ring.top() + 4, card.right() - ring.right() - 20, 22);
    p.setFont(AppTheme::font(12));
    p.setPen(AppTheme::color(textGrey));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(_FocusStatsLabels::todayPomodoros(), Qt::ElideRight,
                                                 int(textBox.width())));
    p.setFont(AppTheme::font(22, 800));
    p.setPen(color);
    p.drawText(textBox.translated(0, 22), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_pomodoros));

    // Three rising bars under them.
    const auto heights = miniBarHeights(m_progress);
    const double base = card.bottom() - 12;
    for (int i = 0; i < 3; ++i) {
        const QRectF bar(card.left() + 18 + i * 22, base - heights[i], 14, heights[i]);
        p.setBrush(i == 2 ? color : AppTheme::color(0xFFBFDDFB));
        p.drawRoundedRect(bar, 4, 4);
    }
}

class _FocusHeroCard : public _StatsCard {
public:
    explicit _FocusHeroCard(QWidget *parent = nullptr) : _StatsCard(parent, 20)
    {
        setObjectName(QStringLiteral("focus-hero-card"));
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *left = new QVBoxLayout;
        left->setSpacing(4);
        left->addWidget(plainLabel(_FocusStatsLabels::today(), AppTheme::font(14, 600), textGrey));
        m_minutes = new HeroMinutes;
        m_minutes->setObjectName(QStringLiteral("hero-minutes"));
        left->addWidget(m_minutes);
        auto *hint = plainLabel(_FocusStatsLabels::heroHint(), AppTheme::font(13), textGrey);
        hint->setWordWrap(true);
        hint->setMaximumHeight(QFontMetrics(hint->font()).lineSpacing() * 2 + 2);
        left->addWidget(hint);
        left->addStretch(1);
        row->addLayout(left, 1);
        m_illustration = new _FocusHeroIllustration;
        row->addWidget(m_illustration, 0, Qt::AlignVCenter);
        body()->addLayout(row);
    }
    void setSummary(const _FocusStatsSummary &summary)
    {
        const double minutes = std::round(double(summary.todaySeconds) / 60);
        m_minutes->set(QString::number(qint64(minutes)), _FocusHeroIllustration::accent(summary.todayPomodoros));
        m_illustration->setSummary(summary.todaySeconds, summary.todayPomodoros);
    }
    _FocusHeroIllustration *illustration() const { return m_illustration; }

private:
    HeroMinutes *m_minutes;
    _FocusHeroIllustration *m_illustration;
};

// ---- overview -----------------------------------------------------------------

_MetricTile::_MetricTile(quint32 icon, quint32 accent, QWidget *parent) : QWidget(parent), m_icon(icon), m_accent(accent)
{
    setObjectName(QStringLiteral("metric-tile"));
}

void _MetricTile::setTexts(const QString &label, const QString &value)
{
    m_label = label;
    m_value = value;
    update();
}

void _MetricTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppTheme::color(0xFFE6EBF2), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 14, 14);
    const QRectF square(14, (height() - 40) / 2.0, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(m_accent, 0.12));
    p.drawRoundedRect(square, 10, 10);
    AppIcons::paint(p, square, AppIcons::Icon(m_icon), 22, AppTheme::color(m_accent));
    // Label over value, each one line, scaled down to fit.
    const double left = square.right() + 12;
    const double avail = std::max(10.0, width() - left - 12);
    auto line = [&](const QString &text, const QFont &font, quint32 color, double centreY) {
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        const double k = natural > avail ? avail / natural : 1.0;
        p.save();
        p.translate(left, centreY);
        p.scale(k, k);
        p.setFont(font);
        p.setPen(AppTheme::color(color));
        p.drawText(QRectF(0, -15, avail / k + 1, 30), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p.restore();
    };
    line(m_label, AppTheme::font(12), textGrey, height() / 2.0 - 11);
    line(m_value, AppTheme::font(18, 800), textDark, height() / 2.0 + 11);
}

class _OverviewGrid : public QWidget {
public:
    explicit _OverviewGrid(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("overview-grid"));
        const quint32 icons[] = {AppIcons::calendarWeek, AppIcons::eco, AppIcons::flame, AppIcons::doneAll};
        const quint32 accents[] = {0xFF6A4FB5, 0xFFE16B4E, 0xFFF4A62F, 0xFF2C9F7A};
        for (int i = 0; i < 4; ++i)
            m_tiles.append(new _MetricTile(icons[i], accents[i], this));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        place();
    }
    void setSummary(const _FocusStatsSummary &s)
    {
        m_tiles[0]->setTexts(_FocusStatsLabels::thisWeek(), _FocusStatsLabels::formatDuration(s.weekSeconds));
        m_tiles[1]->setTexts(_FocusStatsLabels::pomodoros(), QString::number(s.totalPomodoros));
        m_tiles[2]->setTexts(_FocusStatsLabels::streak(), _FocusStatsLabels::formatDays(s.streakDays));
        m_tiles[3]->setTexts(_FocusStatsLabels::total(), _FocusStatsLabels::formatDuration(s.totalSeconds));
    }
    const QList<_MetricTile *> &tiles() const { return m_tiles; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const int rows = 4 / FocusStatsLayout::gridColumns(w);
        return rows * _MetricTile::tileHeight + (rows - 1) * 12;
    }
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        const int columns = FocusStatsLayout::gridColumns(width());
        const double w = FocusStatsLayout::tileWidth(width(), columns);
        for (int i = 0; i < m_tiles.size(); ++i) {
            const int r = i / columns, c = i % columns;
            const int x = int(std::round(c * (w + 12)));
            const int x2 = int(std::round(c * (w + 12) + w));
            const QRect box(x, r * (_MetricTile::tileHeight + 12), x2 - x, _MetricTile::tileHeight);
            m_tiles[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
        }
        const int h = heightForWidth(width());
        if (minimumHeight() != h)
            setFixedHeight(h);
    }
    QList<_MetricTile *> m_tiles;
};

// ---- leaderboard tiles ----------------------------------------------------------

_LeaderboardTile::_LeaderboardTile(const FocusLeaderboardEntry &entry, bool highlighted,
                                   QNetworkAccessManager *network, QWidget *parent)
    : QWidget(parent),
      m_highlighted(highlighted),
      m_rank(FocusStatsLayout::rankText(entry.rank)),
      m_name(FocusStatsLayout::displayName(entry.nickName)),
      m_sessions(_FocusStatsLabels::formatSessions(entry.sessionCount)),
      m_pomodoros(_FocusStatsLabels::formatPomodoros(entry.pomodoroCount)),
      m_duration(_FocusStatsLabels::formatDuration(entry.focusSeconds))
{
    setObjectName(QStringLiteral("leaderboard-tile"));
    setFixedHeight(56);
    auto *avatar = new _LeaderboardAvatar(entry.headUrl, network, this);
    avatar->move(8 + 42, (56 - _LeaderboardAvatar::size) / 2);
}

void _LeaderboardTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(0xFFEAF3FE));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    p.setFont(AppTheme::font(14, 800));
    p.setPen(AppTheme::color(m_highlighted ? blue : textGrey));
    p.drawText(QRectF(8, 0, 42, height()), Qt::AlignLeft | Qt::AlignVCenter, m_rank);
    // Right end: pomodoros over the duration.
    const QFont strong = AppTheme::font(13, 700), small = AppTheme::font(11);
    const double rightW = std::max(QFontMetricsF(strong).horizontalAdvance(m_pomodoros),
                                   QFontMetricsF(small).horizontalAdvance(m_duration)) + 2;
    const QRectF right(width() - 12 - rightW, 0, rightW, height());
    p.setFont(strong);
    p.setPen(AppTheme::color(FocusStatsPanel::pomodoroColor));
    p.drawText(right.adjusted(0, 9, 0, -height() / 2.0), Qt::AlignRight | Qt::AlignVCenter, m_pomodoros);
    p.setFont(small);
    p.setPen(AppTheme::color(textGrey));
    p.drawText(right.adjusted(0, height() / 2.0, 0, -9), Qt::AlignRight | Qt::AlignVCenter, m_duration);
    // The name (plain text, one line) over the sessions.
    const double left = 8 + 42 + _LeaderboardAvatar::size + 12;
    const double nameW = std::max(10.0, right.left() - 12 - left);
    const QFont nameFont = AppTheme::font(14, 600);
    p.setFont(nameFont);
    p.setPen(AppTheme::color(textDark));
    p.drawText(QRectF(left, 9, nameW, height() / 2.0 - 9), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(nameFont).elidedText(m_name, Qt::ElideRight, nameW));
    p.setFont(small);
    p.setPen(AppTheme::color(textGrey));
    p.drawText(QRectF(left, height() / 2.0, nameW, height() / 2.0 - 9), Qt::AlignLeft | Qt::AlignVCenter, m_sessions);
}

// ---- the panel --------------------------------------------------------------------

FocusStatsPanel::FocusStatsPanel(bool embedded_, _FocusStatsPanelState::StateLoaders loaders, QWidget *parent)
    : QWidget(parent),
      embedded(embedded_),
      m_state(new _FocusStatsPanelState::State(this, std::move(loaders))),
      m_network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("focus-stats-panel"));
    m_stack = new QStackedLayout(this);
    m_spinner = new Spinner(36);
    m_spinner->setObjectName(QStringLiteral("focus-stats-spinner"));
    m_stack->addWidget(m_spinner);
    connect(m_state, &_FocusStatsPanelState::State::changed, this, &FocusStatsPanel::refresh);
}

FocusStatsPanel::~FocusStatsPanel() = default;

bool FocusStatsPanel::showsSpinner() const { return m_stack->currentWidget() == m_spinner; }

_FocusHeroIllustration *FocusStatsPanel::heroIllustration() const { return m_hero ? m_hero->illustration() : nullptr; }

QList<_MetricTile *> FocusStatsPanel::metricTiles() const { return m_grid ? m_grid->tiles() : QList<_MetricTile *>(); }

int FocusStatsPanel::columnSidePadding() const { return FocusStatsLayout::sidePadding(width()); }

void FocusStatsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state->start();
}

void FocusStatsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_column) {
        const int pad = FocusStatsLayout::sidePadding(width());
        m_column->parentWidget()->layout()->setContentsMargins(pad, 12, pad, 24);
    }
    if (m_boardTitle)
        m_boardTitle->setMaximumWidth(int(FocusStatsLayout::leaderboardTitleMaxWidth(m_boardCard->width() - 40)));
}

void FocusStatsPanel::build()
{
    m_built = true;
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    const int pad = FocusStatsLayout::sidePadding(width());
    centre->setContentsMargins(pad, 12, pad, 24);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("focus-stats-column"));
    m_column->setMaximumWidth(FocusStatsLayout::maxColumnWidth);
    centre->addStretch(0);
    centre->addWidget(m_column, 1);
    centre->addStretch(0);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(12);

    if (embedded) {
        auto *header = new QHBoxLayout;
        header->setSpacing(12);
        auto *head = new QWidget;
        head->setObjectName(QStringLiteral("embedded-header"));
        auto *headRow = new QHBoxLayout(head);
        headRow->setContentsMargins(4, 0, 0, 0);
        headRow->setSpacing(8);
        auto *icon = new QLabel;
        icon->setFont(AppIcons::font(22));
        AppIcons::ensureRegistered();
        icon->setText(QString(QChar(AppIcons::insights)));
        QPalette pal = icon->palette();
        pal.setColor(QPalette::WindowText, AppTheme::color(blue));
        icon->setPalette(pal);
        headRow->addWidget(icon);
        headRow->addWidget(plainLabel(_FocusStatsLabels::title(), AppTheme::font(18, 700), textDark), 1);
        header->addWidget(head, 1);
        auto *share = new TextButton(_FocusStatsLabels::shareButton(), TextButton::outlined, 14);
        share->setObjectName(QStringLiteral("focus-share-button"));
        connect(share, &QAbstractButton::clicked, this, &FocusStatsPanel::shareCurrentRecords);
        header->addWidget(share);
        m_columnLayout->addLayout(header);
    }

    m_hero = new _FocusHeroCard;
    m_columnLayout->addWidget(m_hero);
    m_grid = new _OverviewGrid;
    m_columnLayout->addWidget(m_grid);

    auto *chartCard = new _StatsCard;
    chartCard->setObjectName(QStringLiteral("focus-chart-card"));
    auto *chartHead = new QHBoxLayout;
    chartHead->addWidget(plainLabel(_FocusStatsLabels::trend(), AppTheme::font(16, 700), textDark), 1);
    AppSegmentedControl::Options rangeOptions;
    rangeOptions.segments = {_FocusStatsLabels::byDay(), _FocusStatsLabels::byWeek(), _FocusStatsLabels::byMonth()};
    rangeOptions.selected = {true, false, false};
    rangeOptions.minSegmentWidth = 44;
    rangeOptions.segmentPadding = 12;
    rangeOptions.role = AppSelectionRole::category;
    rangeOptions.onPressed = [this](int index) { m_state->selectRange(_FocusStatsRange(index)); };
    m_rangeTabs = new AppSegmentedControl(rangeOptions);
    m_rangeTabs->setObjectName(QStringLiteral("focus-range-tabs"));
    chartHead->addWidget(m_rangeTabs);
    chartCard->body()->addLayout(chartHead);
    m_chart = new _FocusBarChart;
    chartCard->body()->addWidget(m_chart);
    m_columnLayout->addWidget(chartCard);

    auto *boardCard = new _StatsCard;
    m_boardCard = boardCard;
    boardCard->setObjectName(QStringLiteral("focus-leaderboard-card"));
    auto *boardHead = new QHBoxLayout;
    boardHead->setSpacing(12);
    auto *title = new ElidedLabel(_FocusStatsLabels::leaderboardTitle(), AppTheme::font(16, 700), AppTheme::color(textDark),
                                  Qt::AlignLeft | Qt::AlignVCenter);
    m_boardTitle = title;
    boardHead->addWidget(title);
    boardHead->addStretch(1);
    AppSegmentedControl::Options periodOptions;
    periodOptions.segments = {_FocusStatsLabels::leaderboardToday(), _FocusStatsLabels::leaderboardThisWeek(), _FocusStatsLabels::leaderboardThisMonth(),
                              _FocusStatsLabels::leaderboardAllTime()};
    periodOptions.selected = {true, false, false, false};
    periodOptions.minSegmentWidth = 44;
    periodOptions.segmentPadding = 12;
    periodOptions.role = AppSelectionRole::category;
    periodOptions.onPressed = [this](int index) { m_state->selectPeriod(_FocusLeaderboardPeriod(index)); };
    m_periodTabs = new AppSegmentedControl(periodOptions);
    m_periodTabs->setObjectName(QStringLiteral("focus-period-tabs"));
    boardHead->addWidget(m_periodTabs);
    boardCard->body()->addLayout(boardHead);
    m_boardLayout = boardCard->body();
    m_columnLayout->addWidget(boardCard);

    m_columnLayout->addStretch(1);
    m_scroll = AppTheme::verticalScrollArea(content);
    m_scroll->setObjectName(QStringLiteral("focus-stats-scroll"));
    m_stack->addWidget(m_scroll);
    rebuildRecent();
}

void FocusStatsPanel::refresh()
{
    if (!m_state->recordsLoaded())
        return;
    if (!m_built)
        build();
    m_stack->setCurrentWidget(m_scroll);
    const qint64 now = Clock::nowMicros();
    const QList<FocusSessionRecord> &records = m_state->records();
    const _FocusStatsSummary summary = _FocusStatsSummary::from(records, now);
    m_hero->setSummary(summary);
    m_grid->setSummary(summary);
    const _FocusStatsRange range = m_state->_range;
    m_rangeTabs->setSelected({range == _FocusStatsRange::day, range == _FocusStatsRange::week,
                              range == _FocusStatsRange::month});
    m_chart->setData(_FocusStatsPanelState::_buildChartPoints(records, range, now), range, now);
    const _FocusLeaderboardPeriod period = m_state->_leaderboardPeriod;
    m_periodTabs->setSelected({period == _FocusLeaderboardPeriod::day, period == _FocusLeaderboardPeriod::week,
                               period == _FocusLeaderboardPeriod::month, period == _FocusLeaderboardPeriod::all});
    // A range change redraws the chart only: the rows and their pictures stay.
    const std::pair<quint64, qint64> boardKey{m_state->leaderboardRevision(),
                                              UserManager::isLogin() ? UserManager::_userInfo.id : qint64(0)};
    if (m_builtBoard != boardKey) {
        m_builtBoard = boardKey;
        rebuildLeaderboard();
    }
}

void FocusStatsPanel::rebuildLeaderboard()
{
    if (m_boardBody) {
        m_boardLayout->removeWidget(m_boardBody);
        m_boardBody->deleteLater();
        m_boardBody->hide();
    }
    m_boardBody = new QWidget;
    m_boardBody->setObjectName(QStringLiteral("leaderboard-body"));
    auto *body = new QVBoxLayout(m_boardBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    const S &s = S::current();
    const _FocusStatsPanelState::Leaderboard &board = m_state->leaderboard();
    using Status = _FocusStatsPanelState::Leaderboard::Status;
    if (board.status == Status::pending) {
        auto *spinner = new Spinner(22);
        spinner->setObjectName(QStringLiteral("leaderboard-spinner"));
        spinner->setFixedHeight(86);
        body->addWidget(spinner);
    } else if (board.status == Status::failed) {
        body->addWidget(new _LeaderboardHint(AppIcons::trophy, s.networkErrorPleaseRetry()));
        auto *retry = new QPushButton(s.retryNow());
        retry->setObjectName(QStringLiteral("leaderboard-retry"));
        retry->setFlat(true);
        retry->setCursor(Qt::PointingHandCursor);
        retry->setFont(AppTheme::font(14, 600));
        QPalette pal = retry->palette();
        pal.setColor(QPalette::ButtonText, AppTheme::color(blue));
        retry->setPalette(pal);
        connect(retry, &QPushButton::clicked, m_state, &_FocusStatsPanelState::State::retryLeaderboard);
        body->addWidget(retry, 0, Qt::AlignHCenter);
    } else {
        const bool signedIn = UserManager::isLogin();
        const qint64 me = UserManager::_userInfo.id;
        const QList<FocusLeaderboardEntry> rows = board.result.items.mid(0, 10);
        const std::optional<FocusLeaderboardEntry> own = signedIn ? board.result.self : std::nullopt;
        if (rows.isEmpty() && !own) {
            body->addWidget(new _LeaderboardHint(AppIcons::trophy, _FocusStatsLabels::leaderboardEmpty()));
        } else {
            bool ownListed = false;
            for (int i = 0; i < rows.size(); ++i) {
                if (i > 0)
                    body->addWidget(dividerLine());
                const bool mine = signedIn && rows[i].userId == me;
                body->addWidget(new _LeaderboardTile(rows[i], mine, m_network));
                ownListed = ownListed || (own && rows[i].userId == own->userId);
            }
            if (own && !ownListed) {
                body->addWidget(dividerLine());
                auto *label = plainLabel(_FocusStatsLabels::leaderboardSelf(), AppTheme::font(12, 600), textGrey);
                label->setObjectName(QStringLiteral("leaderboard-self-label"));
                body->addWidget(label);
                body->addWidget(new _LeaderboardTile(*own, true, m_network));
            }
        }
    }
    if (!UserManager::isLogin()) {
        auto *login = new _LeaderboardHint(AppIcons::trophy, QString());
        login->setObjectName(QStringLiteral("leaderboard-login-hint"));
        body->addWidget(login);
    }
    m_boardLayout->addWidget(m_boardBody);
}

void FocusStatsPanel::rebuildRecent()
{
    const QList<FocusSessionRecord> &records = m_state->records();
    if (records.isEmpty())
        return;
    auto *card = new _StatsCard;
    card->setObjectName(QStringLiteral("focus-recent-card"));
    card->body()->setSpacing(8);
    card->body()->addWidget(plainLabel(_FocusStatsLabels::recent(), AppTheme::font(16, 700), textDark));
    const int shown = int(std::min<qsizetype>(8, records.size()));
    for (int i = 0; i < shown; ++i) {
        const FocusSessionRecord &r = records[i];
        if (i > 0)
            card->body()->addWidget(dividerLine());
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("recent-record"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        h->setSpacing(12);
        auto *check = new QLabel;
        check->setFixedSize(30, 30);
        check->setAlignment(Qt::AlignCenter);
        AppIcons::ensureRegistered();
        check->setFont(AppIcons::font(18));
        check->setText(QString(QChar(AppIcons::check)));
        check->setStyleSheet(QStringLiteral("background:#E3F4EC;color:#2C9F7A;border-radius:8px;"));
        h->addWidget(check);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString title = r.timerMode == FocusTimerMode::free ? _FocusStatsLabels::freeFocus()
                                                                   : _FocusStatsLabels::focusRound(r.round);
        texts->addWidget(plainLabel(title, AppTheme::font(14, 600), textDark));
        texts->addWidget(plainLabel(_FocusStatsLabels::formatRecordTime(r.endedAt), AppTheme::font(12), textGrey));
        h->addLayout(texts, 1);
        QString value = _FocusStatsLabels::formatDuration(r.effectiveSeconds);
        if (r.pomodoroCount >= 1)
            value += QStringLiteral(" · ") + _FocusStatsLabels::formatPomodoros(r.pomodoroCount);
        auto *valueLabel = plainLabel(value, AppTheme::font(14, 700), blue);
        valueLabel->setObjectName(QStringLiteral("recent-record-value"));
        h->addWidget(valueLabel);
        card->body()->addWidget(row);
    }
    m_recentCard = card;
    m_columnLayout->insertWidget(m_columnLayout->count() - 1, card);
}

void FocusStatsPanel::shareCurrentRecords()
{
    if (m_sharing)
        return;
    m_sharing = true;
    QPointer<FocusStatsPanel> self(this);
    m_state->start();
    m_state->whenRecordsLoaded([self](const QList<FocusSessionRecord> &records) {
        if (!self)
            return;
        if (!self->isVisible()) {
            self->m_sharing = false;
            return;
        }
        if (records.isEmpty()) {
            self->m_sharing = false;
            self->_showShareEmptyTip();
        } else {
            self->_openShareDialog(records);
        }
    });
}

void FocusStatsPanel::_showShareEmptyTip() { AppToast::show(this, S::current().focusShareEmptyTip()); }

void FocusStatsPanel::_openShareDialog(const QList<FocusSessionRecord> &records)
{
    AppServices::reportAction(QStringLiteral("focusShare"));
    QPointer<FocusStatsPanel> self(this);
    m_state->ownEntry(shareEntryWaitMs, [self, records](std::optional<FocusLeaderboardEntry> entry) {
        if (!self)
            return;
        if (!self->isVisible()) {
            self->m_sharing = false;
            return;
        }
        showFocusShareDialog(self, entry, records).then(QCoreApplication::instance(), [self](QFuture<void>) {
            if (self)
                self->m_sharing = false;
        });
    });
}
