#include "flip_clock/desktop_compact_timer.h"

#include "design/app_theme.h"
#include "design/elided_label.h"
#include "desktop/plugin_flip_clock_display.h"
#include "flip_clock/card_painting.h"
#include "generated/intl/s.h"
#include "platform/timers.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimeZone>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

using namespace std::chrono;

namespace {

constexpr int kSideMargin = 8, kTopMargin = 5, kBottomMargin = 9;
constexpr int kOverlayHeight = 42, kOverlaySide = 8, kOverlayBottom = 11;
constexpr quint32 kOverlayColor = 0xE6191D24u;
constexpr quint32 kTrackColor = 0x552B3039u;
constexpr quint32 kMutedColor = 0xFF8A93A2u;
constexpr quint32 kDefaultActionColor = 0xFFDDE3EC;
constexpr quint32 kEndColor = 0xFFF2A1A7u;
constexpr int kSlideMs = 180, kFadeMs = 160;
constexpr double kSlideFraction = 0.24;

// Icons of the Material icon font.
constexpr AppIcons::Icon kPause = 0xe034;
constexpr AppIcons::Icon kPlayArrow = 0xe037;
constexpr AppIcons::Icon kStop = 0xe047;
constexpr AppIcons::Icon kOpenInFull = 0xf1ce;
constexpr AppIcons::Icon kMusicNote = 0xe405;
constexpr AppIcons::Icon kVolumeOff = 0xe04f;
constexpr AppIcons::Icon kPushPin = 0xf10d;

double widthShare(bool showSeconds) { return showSeconds ? 0.8 : 0.6; }
double designWidth(bool showSeconds) { return showSeconds ? 312 : 206; }

// A 27 x 27 rounded square with the icon in the button's colour.
class CompactActionButton : public QAbstractButton {
public:
    explicit CompactActionButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(27, 27);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    void setAction(const DesktopCompactAction &a)
    {
        setObjectName(a.key);
        setToolTip(a.tooltip);
        setAccessibleName(a.tooltip);
        if (m_icon != a.icon || m_color != a.color) {
            m_icon = a.icon;
            m_color = a.color;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isDown() ? 46 : underMouse() ? 34 : 20));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        AppIcons::paint(p, QRectF(rect()), m_icon, 16, argb(m_color));
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    AppIcons::Icon m_icon = AppIcons::none;
    quint32 m_color = kDefaultActionColor;
};

// The status dot in the accent colour.
class AccentDot : public QWidget {
public:
    explicit AccentDot(QWidget *parent) : QWidget(parent) { setFixedSize(8, 8); }
    void setColor(quint32 c)
    {
        if (c != m_color) {
            m_color = c;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(m_color));
        p.drawEllipse(QRectF(rect()));
    }

private:
    quint32 m_color = 0;
};

// The dark rounded bar behind the overlay's row.
class OverlayBar : public QWidget {
public:
    explicit OverlayBar(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(kOverlayColor));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

}  // namespace

QDateTime desktopCompactTimerDisplayTime(milliseconds duration)
{
    const qint64 s = std::max<qint64>(0, duration_cast<seconds>(duration).count());
    const int hours = int(std::min<qint64>(99, s / 3600));
    return QDateTime(QDate(2000, 1, 1), QTime(0, int((s % 3600) / 60), int(s % 60), hours), Qt::UTC);
}

// ---------------------------------------------------------------------------
// Digits
// ---------------------------------------------------------------------------

DesktopCompactFlipClock::DesktopCompactFlipClock(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("compact-flip-clock"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_displayTime = desktopCompactTimerDisplayTime(milliseconds(0));
}

double DesktopCompactFlipClock::scaleFor(double width, bool showSeconds, double digitScale)
{
    return width * widthShare(showSeconds) / designWidth(showSeconds) * digitScale;
}

void DesktopCompactFlipClock::setValues(milliseconds duration, bool showSeconds, quint32 digitColor,
                                        quint32 backgroundColor, double digitScale)
{
    const QDateTime t = desktopCompactTimerDisplayTime(duration);
    const bool remake = !m_display || showSeconds != m_showSeconds || digitColor != m_digitColor ||
                        backgroundColor != m_backgroundColor || digitScale != m_digitScale;
    m_showSeconds = showSeconds;
    m_digitColor = digitColor;
    m_backgroundColor = backgroundColor;
    m_digitScale = digitScale;
    if (remake) {
        m_displayTime = t;
        rebuildDisplay();
        return;
    }
    if (t == m_displayTime)
        return;
    m_displayTime = t;
    // After the current frame, and only when no newer time came meanwhile.
    QPointer<DesktopCompactFlipClock> self(this);
    Timers::singleShot(0, this, [self, t] {
        if (self && self->m_display && self->m_displayTime == t)
            self->pushChanged(t);
    });
}

void DesktopCompactFlipClock::pushChanged(const QDateTime &t)
{
    // Only the pairs whose number changed; a card that already shows its
    // number never turns.
    const PluginFlipClockDisplay &d = *m_display;
    if (PluginFlipClockDisplay::hourOf(t) != PluginFlipClockDisplay::hourOf(m_shownTime))
        d.hours().push(PluginFlipClockDisplay::hourOf(t));
    if (t.time().minute() != m_shownTime.time().minute())
        d.minutes().push(t.time().minute());
    if (d.seconds().widget && t.time().second() != m_shownTime.time().second())
        d.seconds().push(t.time().second());
    m_shownTime = t;
}

void DesktopCompactFlipClock::rebuildDisplay()
{
    delete m_display.data();
    m_display = nullptr;
    if (width() <= 0)
        return;
    PluginFlipClockDisplayConfig c;
    c.initialTime = m_displayTime;
    c.showSeconds = m_showSeconds;
    c.paddingZero = true;
    c.digitColor = m_digitColor;
    c.panelColor = m_backgroundColor;
    c.hingeColor = withAlpha(m_backgroundColor, int(std::lround(alphaOf(m_backgroundColor) * 0.9)));
    c.flipDurationMs = 500;
    m_builtScale = scaleFor(width(), m_showSeconds, m_digitScale);
    c.scale = m_builtScale;
    m_display = new PluginFlipClockDisplay(c, this);
    m_shownTime = m_displayTime;
    m_display->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeDisplay();
    m_display->show();
}

void DesktopCompactFlipClock::placeDisplay()
{
    if (!m_display)
        return;
    const QSize s = m_display->size();
    m_display->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void DesktopCompactFlipClock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_display || scaleFor(width(), m_showSeconds, m_digitScale) != m_builtScale)
        rebuildDisplay();
    else
        placeDisplay();
}

// ---------------------------------------------------------------------------
// The whole view
// ---------------------------------------------------------------------------

DesktopCompactTimer::DesktopCompactTimer(DesktopCompactTimerValues values, DesktopCompactTimerActions actions,
                                         QWidget *parent)
    : QWidget(parent), m_values(std::move(values)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("desktop-compact-timer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_values.statusLabel);

    m_clock = new DesktopCompactFlipClock(this);

    auto *bar = new OverlayBar(this);
    m_overlay = bar;
    m_overlay->setObjectName(QStringLiteral("compact-control-overlay"));
    auto *row = new QHBoxLayout(m_overlay);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(8);
    auto *dot = new AccentDot(m_overlay);
    m_dot = dot;
    row->addWidget(dot);
    QFont font = AppTheme::font(12, QFont::Bold);
    auto *label = new ElidedLabel(QString(), font, QColor(0xF2, 0xF4, 0xF7), Qt::AlignLeft | Qt::AlignVCenter,
                                  m_overlay);
    label->setObjectName(QStringLiteral("compact-status-label"));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label = label;
    row->addWidget(label, 1);
    m_buttonRow = new QWidget(m_overlay);
    m_buttonRow->setObjectName(QStringLiteral("compact-controls"));
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    row->addWidget(m_buttonRow);

    m_fade = new QGraphicsOpacityEffect(m_overlay);
    m_fade->setOpacity(0);
    m_overlay->setGraphicsEffect(m_fade);
    m_overlay->hide();

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { placeOverlay(v.toDouble()); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_controlsVisible) {
            m_overlay->hide();
        } else {
            m_overlay->setGraphicsEffect(nullptr);  // no effect while it rests (deletes it)
            m_fade = nullptr;
        }
    });

    refreshOverlay();
    m_clock->setValues(m_values.duration, m_values.showSeconds, m_values.digitColor, m_values.backgroundColor,
                       m_values.digitScale);
}

DesktopCompactTimer::~DesktopCompactTimer() { ++m_hideGeneration; }

void DesktopCompactTimer::setValues(const DesktopCompactTimerValues &values)
{
    if (values == m_values)
        return;
    const bool progressChanged = values.progress != m_values.progress || values.showProgress != m_values.showProgress ||
                                 values.accentColor != m_values.accentColor ||
                                 values.digitScale != m_values.digitScale ||
                                 values.showSeconds != m_values.showSeconds;
    const QRect oldBar = progressRect().toAlignedRect();
    m_values = values;
    setAccessibleName(m_values.statusLabel);
    m_clock->setValues(m_values.duration, m_values.showSeconds, m_values.digitColor, m_values.backgroundColor,
                       m_values.digitScale);
    refreshOverlay();
    if (progressChanged)
        update((oldBar | progressRect().toAlignedRect()).adjusted(-2, -2, 2, 2));
}

QString DesktopCompactTimer::_overlayStatusLabel(const DesktopCompactTimerValues &v)
{
    if (v.completed && v.loopSecondsLeft)
        return v.statusLabel + QStringLiteral(" · ") + QString::number(*v.loopSecondsLeft) + QStringLiteral("s");
    return v.statusLabel;
}

QList<DesktopCompactAction> DesktopCompactTimer::actionsFor(const DesktopCompactTimerValues &v)
{
    const S &s = S::current();
    const QString off = QStringLiteral(" · ") + s.disabled();
    QList<DesktopCompactAction> out;
    if (!v.completed)
        out << DesktopCompactAction{QStringLiteral("compact-action-pause"), v.paused ? s.resume() : s.pause(),
                                    v.paused ? kPlayArrow : kPause, kDefaultActionColor};
    out << DesktopCompactAction{QStringLiteral("compact-action-end"), s.end(), kStop, kEndColor};
    if (!v.completed)
        out << DesktopCompactAction{QStringLiteral("compact-action-expand"), s.desktopWindowRun(), kOpenInFull,
                                    kDefaultActionColor};
    if (v.audioAvailable)
        out << DesktopCompactAction{QStringLiteral("compact-action-audio"), v.audioMuted ? s.whiteNoiseOff() : s.voice(),
                                    v.audioMuted ? kVolumeOff : kMusicNote, v.audioMuted ? kMutedColor : v.accentColor};
    if (!v.completed && v.tickEnabled)
        out << DesktopCompactAction{QStringLiteral("compact-action-tick"),
                                    v.tickMuted ? s.bimSound() + off : s.bimSound(),
                                    v.tickMuted ? kVolumeOff : AppIcons::equalizer,
                                    v.tickMuted ? kMutedColor : v.accentColor};
    out << DesktopCompactAction{QStringLiteral("compact-action-topmost"), v.topmost ? s.topmost() : s.topmost() + off,
                                kPushPin, v.topmost ? v.accentColor : kMutedColor};
    return out;
}

void DesktopCompactTimer::refreshOverlay()
{
    static_cast<AccentDot *>(m_dot)->setColor(m_values.accentColor);
    m_label->setText(_overlayStatusLabel(m_values));
    const QList<DesktopCompactAction> wanted = actionsFor(m_values);
    auto *layout = static_cast<QHBoxLayout *>(m_buttonRow->layout());
    const QList<CompactActionButton *> existing =
        m_buttonRow->findChildren<CompactActionButton *>(Qt::FindDirectChildrenOnly);
    if (wanted.size() != existing.size()) {
        for (CompactActionButton *b : existing)
            delete b;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            auto *b = new CompactActionButton(m_buttonRow);
            layout->addWidget(b);
            connect(b, &QAbstractButton::clicked, this, [this, b] {
                const QString key = b->objectName();
                const DesktopCompactTimerActions &a = m_actions;
                if (key == QLatin1String("compact-action-pause"))
                    _runControl(a.onTogglePause);
                else if (key == QLatin1String("compact-action-end"))
                    _runControl(a.onStop);
                else if (key == QLatin1String("compact-action-expand"))
                    _runControl(a.onExpand);
                else if (key == QLatin1String("compact-action-audio"))
                    _runControl(a.onToggleAudio);
                else if (key == QLatin1String("compact-action-tick"))
                    _runControl(a.onToggleTick);
                else if (key == QLatin1String("compact-action-topmost"))
                    _runControl(a.onToggleTopmost);
            });
        }
    }
    const QList<CompactActionButton *> buttons =
        m_buttonRow->findChildren<CompactActionButton *>(Qt::FindDirectChildrenOnly);
    // findChildren keeps creation order, which is the layout's order.
    for (qsizetype i = 0; i < wanted.size() && i < buttons.size(); ++i)
        buttons[i]->setAction(wanted[i]);
    m_shownActions = wanted;
}

void DesktopCompactTimer::_runControl(const std::function<void()> &action)
{
    QPointer<DesktopCompactTimer> self(this);
    if (action)
        action();
    if (self)
        self->_showControls();
}

void DesktopCompactTimer::_showControls()
{
    ++m_hideGeneration;  // cancels the pending hide
    if (!m_controlsVisible) {
        m_controlsVisible = true;
        animateOverlay(true);
    }
    const quint64 generation = ++m_hideGeneration;
    m_hideTimerPending = true;
    QPointer<DesktopCompactTimer> self(this);
    Timers::singleShot(kHideAfterMs, this, [self, generation] {
        if (self && self->m_hideGeneration == generation)
            self->_hideControls();
    });
}

void DesktopCompactTimer::_hideControls()
{
    ++m_hideGeneration;
    m_hideTimerPending = false;
    if (!m_controlsVisible)
        return;
    m_controlsVisible = false;
    animateOverlay(false);
}

void DesktopCompactTimer::_toggleControls()
{
    if (m_controlsVisible)
        _hideControls();
    else
        _showControls();
}

void DesktopCompactTimer::animateOverlay(bool show)
{
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_overlay);
        m_fade->setOpacity(m_overlayT);
        m_overlay->setGraphicsEffect(m_fade);
    }
    m_overlay->show();
    m_overlay->raise();
    m_slide->stop();
    m_slide->setStartValue(m_overlayT);
    m_slide->setEndValue(show ? 1.0 : 0.0);
    m_slide->setDuration(int(kSlideMs * std::abs((show ? 1.0 : 0.0) - m_overlayT)) + 1);
    m_slide->start();
}

void DesktopCompactTimer::placeOverlay(double t)
{
    m_overlayT = t;
    const QRect area = overlayArea();
    const int dy = int(std::lround((1 - t) * kSlideFraction * area.height()));
    m_overlay->setGeometry(area.translated(0, dy));
    if (m_fade) {
        // The fade is a little shorter than the slide.
        const double f = std::clamp(t * kSlideMs / double(kFadeMs), 0.0, 1.0);
        m_fade->setOpacity(f);
    }
}

QRect DesktopCompactTimer::clockArea() const
{
    return rect().adjusted(kSideMargin, kTopMargin, -kSideMargin, -kBottomMargin);
}

QRect DesktopCompactTimer::overlayArea() const
{
    return QRect(kOverlaySide, height() - kOverlayBottom - kOverlayHeight, std::max(0, width() - 2 * kOverlaySide),
                 kOverlayHeight);
}

QRectF DesktopCompactTimer::progressRect() const
{
    if (!m_values.showProgress)
        return {};
    const QRect area = clockArea();
    const double w = area.width();
    const double b = w * widthShare(m_values.showSeconds) * m_values.digitScale;
    const double width = std::min(w, b);
    const double down = b / designWidth(m_values.showSeconds) * 90 / 2 + 8;
    const QPointF c = QRectF(area).center();
    return QRectF(c.x() - width / 2, c.y() + down, width, 3);
}

void DesktopCompactTimer::layoutChildren()
{
    m_clock->setGeometry(clockArea());
    placeOverlay(m_overlayT);
}

void DesktopCompactTimer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void DesktopCompactTimer::paintEvent(QPaintEvent *)
{
    const QRectF bar = progressRect();
    if (bar.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(kTrackColor));
    p.drawRoundedRect(bar, 1.5, 1.5);
    const double v = std::isfinite(m_values.progress) ? std::clamp(m_values.progress, 0.0, 1.0) : 0.0;
    if (v > 0) {
        QRectF done = bar;
        done.setWidth(bar.width() * v);
        p.setBrush(argb(m_values.accentColor));
        p.drawRoundedRect(done, 1.5, 1.5);
    }
}

// The whole view is one tap target; a press that turns into a drag moves the
// window (the event goes on to the window's drag area) and is no tap.
void DesktopCompactTimer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressGlobal = event->globalPosition().toPoint();
    }
    event->ignore();
}

void DesktopCompactTimer::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton &&
        (event->globalPosition().toPoint() - m_pressGlobal).manhattanLength() < 8)
        _toggleControls();
    m_pressed = false;
    event->ignore();
}
