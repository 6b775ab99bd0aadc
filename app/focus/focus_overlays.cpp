#include "focus/focus_overlays.h"

#include "design/app_icons.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

// ---------------------------------------------------------------------------
// FocusClockViewport
// ---------------------------------------------------------------------------

FocusClockViewport FocusClockViewport::forPageScale(double pageScale)
{
    const double s = std::isfinite(pageScale) ? std::clamp(pageScale, 1.0, 2.0) : 1.0;
    return FocusClockViewport{40, 84 * s};
}

QRectF FocusClockViewport::innerRect(const QSizeF &page, const QMarginsF &safe) const
{
    const double left = 16 + safe.left();
    const double right = 16 + safe.right();
    const double top = safe.top() + topInset + 64;
    const double bottom = safe.bottom() + bottomInset;
    return QRectF(left, top, std::max(0.0, page.width() - left - right), std::max(0.0, page.height() - top - bottom));
}

double FocusClockViewport::fitScale(const QSizeF &child, const QSizeF &page, const QMarginsF &safe) const
{
    const QRectF inner = innerRect(page, safe);
    if (child.width() <= 0 || child.height() <= 0)
        return 1;
    return std::min({1.0, inner.width() / child.width(), inner.height() / child.height()});
}

QRectF FocusClockViewport::place(const QSizeF &child, const QSizeF &page, const QMarginsF &safe) const
{
    const QRectF inner = innerRect(page, safe);
    const double f = fitScale(child, page, safe);
    const QSizeF size(child.width() * f, child.height() * f);
    return QRectF(inner.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// ---------------------------------------------------------------------------
// _FocusStatusBorderPainter
// ---------------------------------------------------------------------------

QPainterPath _FocusStatusBorderPainter::_buildProgressPath(const QRectF &rect, double radius)
{
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const double rho = std::clamp(radius, 0.0, std::max(0.0, (b - t) / 2));
    const double cx = (l + r) / 2;
    // Qt's arcs run counter-clockwise for positive sweeps with angles upwards;
    // a clockwise quarter on screen is a sweep of -90 degrees.
    QPainterPath path;
    path.moveTo(cx, t);
    path.lineTo(r - rho, t);
    path.arcTo(QRectF(r - 2 * rho, t, 2 * rho, 2 * rho), 90, -90);
    path.lineTo(r, b - rho);
    path.arcTo(QRectF(r - 2 * rho, b - 2 * rho, 2 * rho, 2 * rho), 0, -90);
    path.lineTo(l + rho, b);
    path.arcTo(QRectF(l, b - 2 * rho, 2 * rho, 2 * rho), 270, -90);
    path.lineTo(l, t + rho);
    path.arcTo(QRectF(l, t, 2 * rho, 2 * rho), 180, -90);
    path.lineTo(cx, t);
    return path;
}

void _FocusStatusBorderPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const double inset = strokeWidth / 2;
    const QRectF rect = QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
    const QPainterPath path = _buildProgressPath(rect, (size.height() - strokeWidth) / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(trackColor, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (p > 0) {
        pen.setColor(progressColor);
        painter.setPen(pen);
        if (p >= 1) {
            painter.drawPath(path);
        } else {
            // The first share of the outline's length, element by element.
            const double total = path.length();
            const double wanted = total * p;
            QPainterPath piece;
            const int steps = std::max(2, int(std::ceil(wanted / 1.5)));
            for (int i = 0; i <= steps; ++i) {
                const double at = std::min(wanted, wanted * i / steps);
                const QPointF point = path.pointAtPercent(path.percentAtLength(at));
                if (i == 0)
                    piece.moveTo(point);
                else
                    piece.lineTo(point);
            }
            painter.drawPath(piece);
        }
    }
    painter.restore();
}

bool _FocusStatusBorderPainter::shouldRepaint(const _FocusStatusBorderPainter &old) const
{
    if (std::isnan(progress) || std::isnan(old.progress) || progress != old.progress)
        return true;
    return progressColor.rgba() != old.progressColor.rgba() || trackColor.rgba() != old.trackColor.rgba();
}

// ---------------------------------------------------------------------------
// FreeFocusStatusBadge
// ---------------------------------------------------------------------------

namespace {
constexpr double kRadius = 24;
constexpr double kPadLeft = 7, kPadTop = 6, kPadRight = 16, kPadBottom = 6;
constexpr double kDisc = 30;
constexpr double kGap = 10;

QColor withAlpha(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QColor mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
}  // namespace

FreeFocusStatusBadge::FreeFocusStatusBadge(const QString &label, bool isPaused, QWidget *parent)
    : QWidget(parent), m_label(label), m_paused(isPaused), m_pausedShare(isPaused ? 1 : 0), m_iconShare(isPaused ? 1 : 0)
{
    setObjectName(QStringLiteral("focus-status-badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(label);
}

void FreeFocusStatusBadge::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void FreeFocusStatusBadge::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    animateTo(paused);
}

bool FreeFocusStatusBadge::animating() const { return m_decoration || m_icon; }

void FreeFocusStatusBadge::animateTo(bool paused)
{
    const double target = paused ? 1 : 0;
    auto start = [this, target](QPointer<QVariantAnimation> &slot, double from, int ms, QEasingCurve curve,
                                double FreeFocusStatusBadge::*field) {
        if (slot)
            slot->stop();
        auto *a = new QVariantAnimation(this);
        a->setStartValue(from);
        a->setEndValue(target);
        a->setDuration(ms);
        a->setEasingCurve(curve);
        connect(a, &QVariantAnimation::valueChanged, this, [this, field](const QVariant &v) {
            this->*field = v.toDouble();
            update();
        });
        slot = a;
        a->start(QAbstractAnimation::DeleteWhenStopped);
    };
    start(m_icon, m_iconShare, iconFadeMs, QEasingCurve::Linear, &FreeFocusStatusBadge::m_iconShare);
    start(m_decoration, m_pausedShare, decorationMs, QEasingCurve::OutCubic, &FreeFocusStatusBadge::m_pausedShare);
}

QFont FreeFocusStatusBadge::labelFont() const
{
    QFont f = font();
    f.setPixelSize(17);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.25);
    return f;
}

void FreeFocusStatusBadge::setContentScale(double scale)
{
    const double s = std::isfinite(scale) ? std::clamp(scale, 0.05, 1.0) : 1.0;
    if (s == m_contentScale)
        return;
    m_contentScale = s;
    updateGeometry();
    update();
}

QSizeF FreeFocusStatusBadge::naturalSize() const
{
    const QFontMetricsF metrics(labelFont());
    const double text = metrics.horizontalAdvance(m_label);
    return QSizeF(kPadLeft + kDisc + kGap + text + kPadRight, kPadTop + std::max(kDisc, metrics.height()) + kPadBottom);
}

QSize FreeFocusStatusBadge::sizeHint() const
{
    const QSizeF n = naturalSize() * m_contentScale;
    return QSize(int(std::ceil(n.width())), int(std::ceil(n.height())));
}

void FreeFocusStatusBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_contentScale, m_contentScale);
    const double width = this->width() / m_contentScale;
    const double height = this->height() / m_contentScale;
    const QColor accent = mix(QColor::fromRgba(runningAccent), QColor::fromRgba(pausedAccent), m_pausedShare);
    const QRectF pill = QRectF(0, 0, width, height).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(kRadius, pill.height() / 2);

    QLinearGradient fill(pill.topLeft(), pill.topRight());
    fill.setColorAt(0, withAlpha(Qt::black, 0.54));
    fill.setColorAt(1, withAlpha(accent, 0.20));
    p.setPen(QPen(withAlpha(accent, 0.36), 1));
    p.setBrush(fill);
    p.drawRoundedRect(pill, radius, radius);

    // The icon disc.
    const double discTop = (height - kDisc) / 2;
    const QRectF disc(kPadLeft, discTop, kDisc, kDisc);
    p.setPen(QPen(withAlpha(Qt::white, 0.14), 1));
    p.setBrush(withAlpha(accent, 0.22));
    p.drawEllipse(disc);
    if (m_iconShare < 1)
        AppIcons::paint(p, disc, AppIcons::selfImprovement, 19, withAlpha(Qt::white, 1 - m_iconShare));
    if (m_iconShare > 0)
        AppIcons::paint(p, disc, AppIcons::pause, 19, withAlpha(Qt::white, m_iconShare));

    // The label.
    p.setFont(labelFont());
    p.setPen(Qt::white);
    const QRectF text(disc.right() + kGap, 0, width - disc.right() - kGap - kPadRight + 4, height);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_label);
}
