#include "design/tv_focus.h"

#include "design/app_theme.h"
#include "design/device_layout.h"
#include "design/overlay_host.h"
#include "platform/timers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// --- TvFocusScope ------------------------------------------------------------

TvFocusScope::TvFocusScope(QWidget *content, bool, QWidget *parent)
    : QWidget(parent), m_content(content), m_tv(DeviceLayout::tv())
{
    setObjectName(QStringLiteral("tvFocusScope"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

void TvFocusScope::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_tv || m_focused)
        return;
    m_focused = true;
    // After the first frame: the content has its final layout by then.
    QPointer<TvFocusScope> self(this);
    Timers::singleShot(0, this, [self] {
        if (self)
            self->focusFirst();
    });
}

void TvFocusScope::focusFirst()
{
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TvFocusScope::keyPressEvent(QKeyEvent *event)
{
    if (!m_tv)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            button && isAncestorOf(button) && button->isEnabled()) {
            button->click();
            return event->accept();
        }
        break;
    case Qt::Key_Back:
    case Qt::Key_Escape:
        if (OverlayLayer *layer = OverlayLayer::enclosing(this)) {
            layer->finish();
            return event->accept();
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// --- TvFocusable -------------------------------------------------------------

TvFocusable::TvFocusable(QWidget *content, std::function<void()> onTap, double borderRadius, bool, bool inkFeedback,
                         QWidget *parent)
    : QWidget(parent), m_content(content), m_onTap(std::move(onTap)), m_radius(borderRadius), m_ink(inkFeedback)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

bool TvFocusable::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (m_ink)
            update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TvFocusable::paintEvent(QPaintEvent *)
{
    if (!m_ink)
        return;
    double opacity = 0;
    if (m_pressed)
        opacity = 0.10;
    else if (hasFocus())
        opacity = 0.12;
    else if (underMouse())
        opacity = 0.04;
    if (opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(shape, AppTheme::color(0xFF000000, opacity));
}

void TvFocusable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
    event->accept();
}

void TvFocusable::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    event->accept();
    if (rect().contains(event->position().toPoint()))
        tap();
}

void TvFocusable::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (!event->isAutoRepeat())
            tap();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TvFocusable::tap()
{
    if (m_onTap)
        m_onTap();
    Q_EMIT tapped();
}

// --- TvSlider ----------------------------------------------------------------

namespace {
constexpr double sideMargin = 12;  // room for the thumb and its halo at the ends
}

TvSlider::TvSlider(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyInteractive();
}

void TvSlider::applyInteractive()
{
    const bool on = isInteractive();
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TvSlider::setValue(double value)
{
    m_options.value = value;
    update();
}

void TvSlider::setLabel(const QString &label)
{
    m_options.label = label;
    updateGeometry();
    update();
}

void TvSlider::setOnChanged(std::function<void(double)> onChanged)
{
    m_options.onChanged = std::move(onChanged);
    applyInteractive();
}

QSize TvSlider::sizeHint() const { return {200, m_options.label.isEmpty() ? 40 : 64}; }
QSize TvSlider::minimumSizeHint() const { return {int(2 * sideMargin + 20), sizeHint().height()}; }

double TvSlider::trackY() const { return height() - 20.0; }

double TvSlider::snap(double value) const
{
    const double lo = std::min(m_options.min, m_options.max), hi = std::max(m_options.min, m_options.max);
    double v = std::clamp(value, lo, hi);
    if (m_options.divisions && *m_options.divisions > 0 && hi > lo) {
        const double step = (hi - lo) / *m_options.divisions;
        v = lo + std::round((v - lo) / step) * step;
        v = std::clamp(v, lo, hi);
    }
    return v;
}

double TvSlider::thumbX(double value) const
{
    const double span = m_options.max - m_options.min;
    const double t = span != 0 ? std::clamp((value - m_options.min) / span, 0.0, 1.0) : 0.0;
    const double left = sideMargin, right = width() - sideMargin;
    return layoutDirection() == Qt::RightToLeft ? right - t * (right - left) : left + t * (right - left);
}

double TvSlider::valueAt(double x) const
{
    const double left = sideMargin, right = width() - sideMargin;
    double t = right > left ? std::clamp((x - left) / (right - left), 0.0, 1.0) : 0.0;
    if (layoutDirection() == Qt::RightToLeft)
        t = 1.0 - t;
    return snap(m_options.min + t * (m_options.max - m_options.min));
}

void TvSlider::report(double value)
{
    m_lastReported = value;
    if (m_options.onChanged)
        m_options.onChanged(value);
}

void TvSlider::mousePressEvent(QMouseEvent *event)
{
    if (!isInteractive() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    report(valueAt(event->position().x()));
    update();
}

void TvSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const double v = valueAt(event->position().x());
    if (v != m_lastReported)
        report(v);
}

void TvSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    update();
    if (m_options.onChangeEnd)
        m_options.onChangeEnd(m_lastReported);
}

void TvSlider::keyPressEvent(QKeyEvent *event)
{
    if (!isInteractive())
        return QWidget::keyPressEvent(event);
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        direction = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        direction = -1;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    if (layoutDirection() == Qt::RightToLeft && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        direction = -direction;
    const double span = m_options.max - m_options.min;
    const double step = (m_options.divisions && *m_options.divisions > 0) ? span / *m_options.divisions : span * 0.1;
    const double next = snap(m_options.value + direction * step);
    event->accept();
    if (next == m_options.value)
        return;
    report(next);
    if (m_options.onChangeEnd)
        m_options.onChangeEnd(next);
}

void TvSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isInteractive();
    const double y = trackY();
    const double x = thumbX(m_options.value);
    const double h = AppTheme::sliderTrackHeight;
    const QRectF track(sideMargin, y - h / 2, width() - 2 * sideMargin, h);
    const QColor active = on ? AppTheme::color(AppTheme::sliderActive) : AppTheme::color(0xFF000000, 0.32);
    const QColor inactive = on ? AppTheme::color(AppTheme::sliderInactive) : AppTheme::color(0xFF000000, 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(inactive);
    p.drawRoundedRect(track, h / 2, h / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF filled = rtl ? QRectF(x, track.top(), track.right() - x, h) : QRectF(track.left(), track.top(), x - track.left(), h);
    p.setBrush(active);
    p.drawRoundedRect(filled, h / 2, h / 2);
    if (on && (m_dragging || hasFocus() || underMouse())) {
        p.setBrush(AppTheme::color(AppTheme::sliderOverlay));
        p.drawEllipse(QPointF(x, y), 20.0, 20.0);
    }
    const double r = AppTheme::sliderThumbRadius;
    p.setBrush(AppTheme::color(0x33000000));
    p.drawEllipse(QPointF(x, y + 1), r, r);
    p.setBrush(on ? AppTheme::color(AppTheme::accent) : AppTheme::color(0xFF9E9E9E));
    p.drawEllipse(QPointF(x, y), r, r);
    if (m_dragging && !m_options.label.isEmpty()) {
        p.setFont(AppTheme::font(12, 600));
        const double w = p.fontMetrics().horizontalAdvance(m_options.label) + 16;
        const QRectF bubble(x - w / 2, y - r - 30, w, 24);
        p.setBrush(AppTheme::color(AppTheme::accent));
        p.drawRoundedRect(bubble, 12, 12);
        p.setPen(Qt::white);
        p.drawText(bubble, Qt::AlignCenter, m_options.label);
    }
}
