#include "design/picker_wheel.h"

#include "design/picker_wheel_math.h"
#include "platform/timers.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPerspective = 0.003;
constexpr double kDragStart = 4;  // pixels before a press becomes a drag

// The ease-out cubic curve, cubic Bézier (0.215, 0.61, 0.355, 1.0).
QEasingCurve easeOutCubic()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

// ---- PickerScrollController ---------------------------------------------------

PickerScrollController::PickerScrollController(int initialItem, QObject *parent)
    : QObject(parent), m_initialItem(initialItem)
{
}

int PickerScrollController::selectedItem() const
{
    return m_wheel ? m_wheel->currentItem() : m_initialItem;
}

void PickerScrollController::animateToItem(int item, int durationMs, std::function<void()> onEnd)
{
    if (m_wheel)
        m_wheel->animateTo(item * m_wheel->rowHeight(), durationMs, std::move(onEnd));
}

void PickerScrollController::jumpToItem(int item)
{
    if (m_wheel)
        m_wheel->jumpTo(item * m_wheel->rowHeight());
}

// ---- PickerWheel --------------------------------------------------------------

PickerWheel::PickerWheel(PickerScrollController *controller, int itemCount, double rowHeight, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_count(itemCount), m_rowHeight(rowHeight)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // A click focuses the wheel, which then keeps the mouse wheel from an
    // enclosing scrolling view.
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (m_controller) {
        m_controller->m_wheel = this;
        m_centreRow = PickerWheelMath::clampIndex(m_controller->initialItem(), m_count);
        m_offset = PickerWheelMath::clampPixels(m_centreRow * m_rowHeight, m_count, m_rowHeight);
    }
}

PickerWheel::~PickerWheel()
{
    if (m_animation) {
        m_animation->disconnect(this);
        m_animation->stop();
    }
    m_animationEnd = nullptr;
    if (m_controller && m_controller->m_wheel == this)
        m_controller->m_wheel = nullptr;
}

bool PickerWheel::animating() const { return m_animation && m_animation->state() == QAbstractAnimation::Running; }

int PickerWheel::currentItem() const { return PickerWheelMath::rowAt(m_offset, m_rowHeight, m_count); }

void PickerWheel::setOffset(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
    const int row = currentItem();
    if (row != m_centreRow) {
        m_centreRow = row;
        if (m_onSelected)
            m_onSelected(PickerWheelMath::clampIndex(row, m_count));
    }
}

void PickerWheel::stopAnimation()
{
    std::function<void()> ended = std::move(m_animationEnd);
    m_animationEnd = nullptr;
    if (m_animation && m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    if (ended)
        ended();
}

void PickerWheel::animateTo(double offset, int durationMs, std::function<void()> onEnd)
{
    QPointer<PickerWheel> self(this);
    stopAnimation();
    if (!self)
        return;
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(easeOutCubic());
        // Only a running move moves the wheel (setting new end values on a
        // stopped animation reports a value too).
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_animation->state() == QAbstractAnimation::Running)
                setOffset(value.toDouble());
        });
        connect(m_animation, &QAbstractAnimation::finished, this, [this] {
            std::function<void()> ended = std::move(m_animationEnd);
            m_animationEnd = nullptr;
            if (ended)
                ended();
        });
    }
    m_animationEnd = std::move(onEnd);
    if (durationMs <= 0 || offset == m_offset) {
        setOffset(offset);
        std::function<void()> ended = std::move(m_animationEnd);
        m_animationEnd = nullptr;
        if (ended)
            ended();
        return;
    }
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(offset);
    m_animation->setDuration(durationMs);
    m_animation->start();
}

void PickerWheel::jumpTo(double offset)
{
    stopAnimation();
    setOffset(PickerWheelMath::clampPixels(offset, m_count, m_rowHeight));
}

void PickerWheel::cancelSettle() { m_settleGeneration = 0; }

void PickerWheel::startSettle()
{
    const quint64 generation = ++m_settleCounter;
    m_settleGeneration = generation;
    QPointer<PickerWheel> self(this);
    Timers::singleShot(PickerWheelMath::settleDelayMs, this, [self, generation] {
        if (!self || self->m_settleGeneration != generation)
            return;
        self->m_settleGeneration = 0;
        self->settleToNearestItem();
    });
}

void PickerWheel::handleWheelPixels(QPointF delta, bool *taken)
{
    if (taken)
        *taken = false;
    if (!attached())
        return;
    if (!PickerWheelMath::takesWheelStep(delta)) {
        // Not a step: a mostly sideways event belongs to whatever scrolls
        // sideways; a small vertical one scrolls the wheel by its pixels and
        // settles like a step.
        if (std::abs(delta.x()) > std::abs(delta.y()) || delta.y() == 0)
            return;
        const double target = PickerWheelMath::clampPixels(m_pendingTarget.value_or(m_offset) + delta.y(), m_count,
                                                           m_rowHeight);
        if (target == m_offset && !m_pendingTarget)
            return;  // at its end: the enclosing view may scroll
        if (taken)
            *taken = true;
        m_pendingTarget.reset();
        jumpTo(target);
        startSettle();
        return;
    }
    if (taken)
        *taken = true;
    const double target =
        PickerWheelMath::wheelStepTarget(m_pendingTarget, m_offset, delta.y(), m_count, m_rowHeight);
    m_pendingTarget = target;
    animateTo(target, PickerWheelMath::wheelAnimationMs);
    startSettle();
}

void PickerWheel::settleToNearestItem()
{
    if (!attached())
        return;
    const int row = PickerWheelMath::settleRow(m_pendingTarget, m_offset, m_rowHeight, m_count);
    const double target = row * m_rowHeight;
    m_pendingTarget = target;
    QPointer<PickerWheel> self(this);
    animateTo(target, PickerWheelMath::settleAnimationMs, [self, target] {
        if (self && self->m_pendingTarget == target)
            self->m_pendingTarget.reset();
    });
}

void PickerWheel::handleItemTap(int row)
{
    const int index = PickerWheelMath::clampIndex(row, m_count);
    if (!attached()) {
        if (m_onSelected)
            m_onSelected(index);
        return;
    }
    if (index != currentItem()) {
        cancelSettle();
        const double target = index * m_rowHeight;
        m_pendingTarget = target;
        QPointer<PickerWheel> self(this);
        animateTo(target, PickerWheelMath::tapAnimationMs, [self, target] {
            if (self && self->m_pendingTarget == target)
                self->m_pendingTarget.reset();
        });
        return;
    }
    m_pendingTarget.reset();
    if (m_onSelected)
        m_onSelected(index);
}

// ---- drawing ----------------------------------------------------------------

std::optional<PickerWheel::RowPlace> PickerWheel::place(int row) const
{
    const double radius = height();  // the drum's diameter is twice the viewport height
    if (radius <= 0)
        return std::nullopt;
    const double angle = (row * m_rowHeight - m_offset) / radius;
    if (std::abs(angle) >= std::numbers::pi / 2)
        return std::nullopt;
    const double depth = radius * (1 - std::cos(angle));
    const double perspective = 1.0 / (1.0 + kPerspective * depth);
    return RowPlace{height() / 2.0 + radius * std::sin(angle) * perspective, perspective,
                    std::cos(angle) * perspective};
}

QRectF PickerWheel::rowRect(int row) const
{
    const auto p = place(row);
    if (!p)
        return {};
    const double w = width() * p->scaleX;
    const double h = m_rowHeight * p->scaleY;
    return {(width() - w) / 2.0, p->centreY - h / 2.0, w, h};
}

std::optional<int> PickerWheel::rowAtY(double y) const
{
    std::optional<int> best;
    for (int row = 0; row < m_count; ++row) {
        const QRectF r = rowRect(row);
        if (r.isEmpty())
            continue;
        if (y >= r.top() && y < r.bottom())
            return row;
    }
    return best;
}

void PickerWheel::paintRows(QPainter &p, double opacity)
{
    p.setOpacity(opacity);
    const int first = std::max(0, int(std::floor((m_offset - height()) / m_rowHeight)) - 1);
    const int last = std::min(m_count - 1, int(std::ceil((m_offset + height()) / m_rowHeight)) + 1);
    for (int row = first; row <= last; ++row) {
        const auto pl = place(row);
        if (!pl || pl->scaleY <= 0.01)
            continue;
        PickerRowLook look = m_look ? m_look(row) : PickerRowLook{font(), palette().color(QPalette::WindowText)};
        const QString text = m_text ? m_text(row) : QString::number(row);
        QFont f = look.font;
        const double room = width() - 8;
        if (m_scaleToFit && room > 0) {
            const double natural = QFontMetricsF(f).horizontalAdvance(text);
            if (natural > room && f.pixelSize() > 0)
                f.setPixelSize(std::max(1, int(std::floor(f.pixelSize() * room / natural))));
        }
        p.save();
        p.translate(width() / 2.0, pl->centreY);
        p.scale(pl->scaleX, pl->scaleY);
        p.setFont(f);
        p.setPen(look.color);
        const QRectF box(-width() / 2.0, -m_rowHeight / 2.0, width(), m_rowHeight);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        p.restore();
    }
}

void PickerWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(rect());
    if (m_offCentreOpacity >= 1.0) {
        paintRows(p, 1.0);
        return;
    }
    // Full strength inside the centre band, faded above and below it.
    const QRectF band(0, height() / 2.0 - m_rowHeight / 2.0, width(), m_rowHeight);
    QRegion outside(rect());
    outside -= band.toAlignedRect();
    p.setClipRegion(outside);
    paintRows(p, m_offCentreOpacity);
    p.setClipRect(band);
    paintRows(p, 1.0);
}

QSize PickerWheel::sizeHint() const { return {80, int(m_rowHeight * 5)}; }

QSize PickerWheel::minimumSizeHint() const { return {20, int(m_rowHeight)}; }

// ---- input ------------------------------------------------------------------

// Whether a view around the wheel can scroll vertically: its wheel events
// are then the view's unless the wheel has been focused.
static bool insideScrollingView(const QWidget *wheel)
{
    for (const QWidget *w = wheel->parentWidget(); w; w = w->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w)) {
            if (area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
                return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

void PickerWheel::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus() && insideScrollingView(this)) {
        event->ignore();
        return;
    }
    bool taken = false;
    handleWheelPixels(PickerWheelMath::wheelPixels(event->pixelDelta(), event->angleDelta()), &taken);
    // A taken event is the wheel's alone: no enclosing view scrolls by it.
    event->setAccepted(taken);
}

void PickerWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position();
    m_pressOffset = m_offset;
    event->accept();
}

void PickerWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        updateCursor(event->position().y());
        return;
    }
    const double dy = event->position().y() - m_pressAt.y();
    if (!m_dragging && std::abs(dy) < kDragStart)
        return;
    if (!m_dragging) {
        m_dragging = true;
        cancelSettle();
        m_pendingTarget.reset();
        stopAnimation();
        m_pressOffset = m_offset;
        m_pressAt = event->position();
        return;
    }
    // Dragging up brings later rows to the centre.
    jumpTo(m_pressOffset - dy);
}

void PickerWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        settleToNearestItem();
        return;
    }
    if (const auto row = rowAtY(m_pressAt.y()))
        handleItemTap(*row);
}

void PickerWheel::leaveEvent(QEvent *event)
{
    unsetCursor();
    setCursor(Qt::PointingHandCursor);
    QWidget::leaveEvent(event);
}

void PickerWheel::updateCursor(double y)
{
    const auto row = rowAtY(y);
    const bool disabled = row && m_disabled && m_disabled(*row);
    const Qt::CursorShape shape = disabled ? Qt::ArrowCursor : Qt::PointingHandCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}
