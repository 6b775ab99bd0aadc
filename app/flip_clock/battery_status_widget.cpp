#include "flip_clock/battery_status_widget.h"

#include "design/settings_page_theme.h"
#include "platform/periodic_timer.h"
#include "settings/settings_manager.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>
#include <algorithm>

namespace BatteryGauge {

bool isError(int level) { return level < 0 || level > 100; }

quint32 fillColor(int level, bool charging, quint32 outline)
{
    if (isError(level))
        return errorColor;
    if (charging)
        return chargingColor;
    if (level <= 20)
        return lowColor;
    return outline;
}

double fillFraction(int level) { return isError(level) ? 1.0 : level / 100.0; }

}  // namespace BatteryGauge

namespace {
// The standard ease: cubic Bézier through (0.25, 0.1) and (0.25, 1).
QEasingCurve standardEase()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}
constexpr double kTextPixelSize = 12;
constexpr double kTextGap = 4;
// Without state notifications the charging state is looked at this often.
constexpr int kStatePollMs = 5000;

// The process's one watch on the charging state, shared by every badge (a
// replaced page's badge may go after the new page's badge came).
class BatteryFacility : public QObject {
    Q_OBJECT
public:
    static BatteryFacility &instance()
    {
        static BatteryFacility facility;
        return facility;
    }
    // Whether state changes will be told. Watches the current platform
    // battery again each time (the one listener stays this fan-out).
    bool watching()
    {
        return platform::battery().watch([this] { Q_EMIT stateMayHaveChanged(); });
    }
Q_SIGNALS:
    void stateMayHaveChanged();

};
}  // namespace

BatteryStatusWidget::BatteryStatusWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("batteryStatus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fillAnimation = new QVariantAnimation(this);
    m_fillAnimation->setDuration(fillAnimationMs);
    m_fillAnimation->setEasingCurve(standardEase());
    connect(m_fillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_fraction = v.toDouble();
        update();
    });
    m_boltAnimation = new QVariantAnimation(this);
    m_boltAnimation->setDuration(boltFadeMs);
    connect(m_boltAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_boltOpacity = v.toDouble();
        update();
    });
    _getBatteryLevel();
    _listenBatteryState();
    _startBatteryLevelTimer();
}

BatteryStatusWidget::~BatteryStatusWidget() { *m_alive = false; }

void BatteryStatusWidget::setScale(double scale)
{
    m_scale = scale > 0 ? scale : 1;
    updateGeometry();
    update();
}

void BatteryStatusWidget::_getBatteryLevel()
{
    std::weak_ptr<bool> alive = m_alive;
    platform::battery().read([this, alive](std::optional<platform::BatteryStatus> status) {
        // A failed read, or a badge that is gone: the level stays as it was.
        if (alive.expired() || !status)
            return;
        apply(*status);
    });
}

void BatteryStatusWidget::_listenBatteryState()
{
    BatteryFacility &facility = BatteryFacility::instance();
    if (facility.watching()) {
        connect(&facility, &BatteryFacility::stateMayHaveChanged, this, [this] { _getBatteryLevel(); });
    } else {
        m_statePoll = new PeriodicTimer(this);
        m_statePoll->start(kStatePollMs, [this] { _getBatteryLevel(); });
    }
}

void BatteryStatusWidget::_startBatteryLevelTimer()
{
    m_levelTimer = new PeriodicTimer(this);
    m_levelTimer->start(levelPollMs, [this] { _getBatteryLevel(); });
}

void BatteryStatusWidget::apply(const platform::BatteryStatus &status)
{
    const bool wasPresent = m_present;
    m_present = status.present;
    if (!m_present) {
        if (wasPresent)
            updateGeometry();
        update();
        return;
    }
    const bool wasCharging = charging();
    m_level = status.level;
    m_state = status.state;
    if (!wasPresent)
        updateGeometry();
    animateFill(BatteryGauge::fillFraction(m_level));
    if (charging() != wasCharging || !wasPresent)
        animateBolt(charging());
    update();
}

void BatteryStatusWidget::animateFill(double target)
{
    m_fillAnimation->stop();
    if (qFuzzyCompare(1.0 + m_fraction, 1.0 + target))
        return;
    m_fillAnimation->setStartValue(m_fraction);
    m_fillAnimation->setEndValue(target);
    m_fillAnimation->start();
}

void BatteryStatusWidget::animateBolt(bool on)
{
    const double target = on ? 1.0 : 0.0;
    m_boltAnimation->stop();
    if (qFuzzyCompare(1.0 + m_boltOpacity, 1.0 + target))
        return;
    m_boltAnimation->setStartValue(m_boltOpacity);
    m_boltAnimation->setEndValue(target);
    m_boltAnimation->start();
}

void BatteryStatusWidget::finishAnimations()
{
    for (QVariantAnimation *a : {m_fillAnimation, m_boltAnimation})
        if (a->state() == QAbstractAnimation::Running)
            a->setCurrentTime(a->duration());
}

QString BatteryStatusWidget::text() const { return QString::number(m_level) + QLatin1Char('%'); }

quint32 BatteryStatusWidget::fillColor() const
{
    return BatteryGauge::fillColor(m_level, charging(), SettingsPageTheme::outline);
}

QSize BatteryStatusWidget::sizeHint() const
{
    if (!m_present)
        return QSize(0, 0);
    QFont f = font();
    f.setPixelSize(qRound(kTextPixelSize));
    const QFontMetricsF fm(f);
    const double w = gaugeWidth + kTextGap + fm.horizontalAdvance(QStringLiteral("100%"));
    const double h = std::max<double>(gaugeHeight, fm.height());
    return QSize(qCeil(w * m_scale), qCeil(h * m_scale));
}

void BatteryStatusWidget::paintEvent(QPaintEvent *)
{
    if (!m_present)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_scale, m_scale);
    const QSizeF box(width() / m_scale, height() / m_scale);
    QFont f = font();
    f.setPixelSize(qRound(kTextPixelSize));
    const QFontMetricsF fm(f);
    const QString label = text();
    const double rowWidth = gaugeWidth + kTextGap + fm.horizontalAdvance(label);
    const double left = std::max(0.0, (box.width() - rowWidth) / 2);
    const QRectF body(left + 0.5, (box.height() - gaugeHeight) / 2 + 0.5, gaugeWidth - 3, gaugeHeight - 1);

    const QColor outline = QColor::fromRgba(SettingsPageTheme::outline);
    // Body, knob, and the fill inside.
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawRoundedRect(QRectF(body.right() + 0.5, body.center().y() - 2, 2, 4), 1, 1);
    const QRectF inner = body.adjusted(1.5, 1.5, -1.5, -1.5);
    const double fraction = std::clamp(m_fraction, 0.0, 1.0);
    if (fraction > 0) {
        p.setBrush(QColor::fromRgba(fillColor()));
        p.drawRoundedRect(QRectF(inner.left(), inner.top(), inner.width() * fraction, inner.height()), 1, 1);
    }
    if (m_boltOpacity > 0) {
        // The lightning bolt, as high as the inside, with a thin dark and light glow.
        const double h = inner.height();
        const double cx = inner.center().x();
        QPainterPath bolt;
        bolt.moveTo(cx + 0.25 * h, inner.top());
        bolt.lineTo(cx - 0.35 * h, inner.top() + 0.58 * h);
        bolt.lineTo(cx - 0.02 * h, inner.top() + 0.58 * h);
        bolt.lineTo(cx - 0.25 * h, inner.bottom());
        bolt.lineTo(cx + 0.35 * h, inner.top() + 0.42 * h);
        bolt.lineTo(cx + 0.02 * h, inner.top() + 0.42 * h);
        bolt.closeSubpath();
        p.setOpacity(m_boltOpacity);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 110), 1.2));
        p.drawPath(bolt);
        p.setPen(QPen(QColor(255, 255, 255, 140), 0.6));
        p.drawPath(bolt);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(bolt);
        p.setOpacity(1);
    }
    p.setFont(f);
    p.setPen(QColor::fromRgba(SettingsManager::_batteryColor));
    p.drawText(QRectF(left + gaugeWidth + kTextGap, 0, box.width(), box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               label);
}

#include "battery_status_widget.moc"
