#include "flip_clock/clock_shadowed_text.h"

#include "flip_clock/card_painting.h"
#include "flip_clock/page_alignment.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
// Room around the text for the shadows' offsets and blur.
constexpr int kPad = 8;
}  // namespace

ClockShadowedText::ClockShadowedText(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent)
        parent->installEventFilter(this);
}

void ClockShadowedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_cache = QImage();
    place();
    update();
}

void ClockShadowedText::setStyle(quint32 color, double pixelSize, const QList<ClockShadow> &shadows)
{
    if (color == m_color && qFuzzyCompare(pixelSize, m_pixelSize) && shadows == m_shadows)
        return;
    m_color = color;
    m_pixelSize = pixelSize > 0 ? pixelSize : 1;
    m_shadows = shadows;
    m_cache = QImage();
    place();
    update();
}

void ClockShadowedText::setAlignmentInParent(double x, double y)
{
    m_ax = x;
    m_ay = y;
    place();
}

QFont ClockShadowedText::textFont() const
{
    QFont f = font();
    f.setPixelSize(qMax(1, qRound(m_pixelSize)));
    return f;
}

QSize ClockShadowedText::sizeHint() const
{
    const QFontMetricsF fm(textFont());
    return QSize(qCeil(fm.horizontalAdvance(m_text)) + 2 * kPad, qCeil(fm.height()) + 2 * kPad);
}

void ClockShadowedText::place()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QSize size = sizeHint();
    QRect rect = alignedRect(size, parent->rect(), m_ax, m_ay);
    if (m_topOffset >= 0)
        rect.moveTop(m_topOffset - kPad);
    setGeometry(rect);
}

bool ClockShadowedText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ClockShadowedText::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * dpr).toSize();
    if (m_cache.isNull() || m_cache.size() != target) {
        m_cache = QImage(target, QImage::Format_ARGB32_Premultiplied);
        m_cache.fill(Qt::transparent);
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        const QFont f = textFont();
        const QFontMetricsF fm(f);
        QPainterPath path;
        path.addText(QPointF(kPad, kPad + fm.ascent()), f, m_text);
        for (const ClockShadow &s : m_shadows) {
            QPointF origin;
            const QImage shadow = blurredShape(path, s.color, s.blur, dpr, &origin);
            p.drawImage(QRectF(origin + QPointF(s.dx, s.dy), QSizeF(shadow.size()) / dpr), shadow);
        }
        p.fillPath(path, QColor::fromRgba(m_color));
    }
    QPainter p(this);
    p.drawImage(QRectF(rect()), m_cache);
}
