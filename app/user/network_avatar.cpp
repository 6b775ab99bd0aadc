#include "user/network_avatar.h"

#include "design/app_theme.h"
#include "utils/web_picture_loader.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

NetworkAvatar::NetworkAvatar(const QString &url, int size, QWidget *parent)
    : QWidget(parent), m_url(url), m_size(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<NetworkAvatar> self(this);
    WebPictureLoader::instance().fetch(
        url, this,
        [self](qint64 received, qint64 total) {
            if (!self)
                return;
            self->m_fraction = total > 0 ? std::clamp(double(received) / double(total), 0.0, 1.0) : -1;
            self->updateSpin();
            self->update();
        },
        [self, size](const WebPictureLoader::Result &result) {
            if (!self)
                return;
            if (!result.ok()) {
                self->setState(State::failed);
                return;
            }
            QImage image;
            const qreal dpr = self->devicePixelRatioF();
            WebPictureLoader::decodeWith(result, [&](QImageReader &reader) {
                const QSize full = reader.size();
                const int side = int(std::ceil(size * dpr));
                if (full.isValid() && full.width() > 0 && full.height() > 0)
                    reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
                image = reader.read();
            });
            if (image.isNull()) {
                self->setState(State::failed);
                return;
            }
            image.setDevicePixelRatio(dpr);
            self->m_image = image;
            self->setState(State::loaded);
        });
}

void NetworkAvatar::setFallback(Painter fallback)
{
    m_fallback = std::move(fallback);
    update();
}

void NetworkAvatar::setLoadingRing(bool ring, quint32 boxColor, quint32 ringColor)
{
    m_ring = ring;
    m_boxColor = boxColor;
    m_ringColor = ringColor;
    updateSpin();
    update();
}

bool NetworkAvatar::spinning() const { return m_spin && m_spin->state() == QAbstractAnimation::Running; }

void NetworkAvatar::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    updateSpin();
    update();
    Q_EMIT stateChanged(state);
}

// The ring turns only while it is shown and has no fraction to show.
void NetworkAvatar::updateSpin()
{
    const bool turn = m_ring && m_state == State::loading && m_fraction < 0 && isVisible();
    if (turn && !m_spin) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1000);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toDouble();
            update();
        });
    }
    if (!m_spin)
        return;
    if (turn && m_spin->state() != QAbstractAnimation::Running)
        m_spin->start();
    else if (!turn)
        m_spin->stop();
}

void NetworkAvatar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateSpin();
}

void NetworkAvatar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateSpin();
}

void NetworkAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    QPainterPath circle;
    circle.addEllipse(r);
    p.setClipPath(circle);
    if (m_state == State::loaded) {
        // Centred, cut to a square.
        const QSizeF shown = QSizeF(m_image.size()) / m_image.devicePixelRatio();
        QRectF target(QPointF(0, 0), shown.scaled(r.size(), Qt::KeepAspectRatioByExpanding));
        target.moveCenter(r.center());
        p.drawImage(target, m_image);
        return;
    }
    if (m_state == State::loading && m_ring) {
        p.fillRect(r, AppTheme::color(m_boxColor));
        QRectF ring(0, 0, 20, 20);
        ring.moveCenter(r.center());
        ring.adjust(1, 1, -1, -1);
        QPen pen(AppTheme::color(m_ringColor), 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (m_fraction >= 0)
            p.drawArc(ring, 90 * 16, -int(std::round(m_fraction * 360 * 16)));
        else
            p.drawArc(ring, int(-m_angle * 16), 270 * 16);
        return;
    }
    if (m_fallback)
        m_fallback(p, r);
}
