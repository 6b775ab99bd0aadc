#include "flip_clock/moment_layers.h"

#include "moment/moment_video.h"

#include <QPaintEvent>
#include <QPainter>

MomentVideoView::MomentVideoView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moment-video"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void MomentVideoView::setController(MomentVideoController *controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller)
        connect(controller, &MomentVideoController::frameChanged, this, [this] { update(); });
    update();
}

QImage MomentVideoView::frame() const { return m_controller ? m_controller->currentFrame() : QImage(); }

QRectF MomentVideoView::coverRect(const QSizeF &frame, const QRectF &area)
{
    if (frame.isEmpty() || area.isEmpty())
        return area;
    const double scale = std::max(area.width() / frame.width(), area.height() / frame.height());
    const QSizeF size = frame * scale;
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void MomentVideoView::paintFrame(QPainter &painter, const QRect &region) const
{
    const QImage image = frame();
    if (image.isNull())
        return;
    painter.save();
    painter.setClipRect(region, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(coverRect(QSizeF(image.size()), QRectF(rect())), image);
    painter.restore();
}

void MomentVideoView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintFrame(p, event->rect());
}

ClockDimmer::ClockDimmer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clock-dimmer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void ClockDimmer::setDimming(double clockOpacity, Underlay underlay)
{
    m_opacity = qBound(0.0, clockOpacity, 1.0);
    m_underlay = std::move(underlay);
    setVisible(m_opacity < 1.0 && m_underlay);
    update();
}

void ClockDimmer::paintEvent(QPaintEvent *event)
{
    if (!m_underlay || m_opacity >= 1.0)
        return;
    QPainter p(this);
    p.setOpacity(1.0 - m_opacity);
    const QPoint offset = pos();  // the clock layer fills the page
    const QRect region = event->rect();
    // The underlay speaks page coordinates: shift the painter to them.
    p.translate(-offset);
    m_underlay(p, region.translated(offset));
}
