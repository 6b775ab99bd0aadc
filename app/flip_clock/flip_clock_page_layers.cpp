#include "flip_clock/flip_clock_page_layers.h"

#include "platform/assets.h"
#include "settings/settings_manager.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace {
QColor argb(quint32 v) { return QColor::fromRgba(v); }
}  // namespace

ClockBackgroundLayer::ClockBackgroundLayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clock-background"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClockBackgroundLayer::refresh()
{
    const int theme = SettingsManager::_themeIndex;
    const QString picture = SettingsManager::getCurrentThemeBackgroundImage();
    const quint32 color = SettingsManager::_backgroundColor;
    const QString identity = picture.isEmpty()
                                 ? QStringLiteral("solid:%1:%2").arg(theme).arg(color)
                                 : QStringLiteral("theme-image:%1:%2").arg(theme).arg(picture);
    if (identity == m_identity)
        return;
    m_identity = identity;
    m_color = color;
    if (picture != m_picturePath) {
        m_picturePath = picture;
        m_picture = picture.isEmpty() ? QImage() : QImage(Assets::path(picture));
        m_scaled = QPixmap();
    }
    update();
}

void ClockBackgroundLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
}

void ClockBackgroundLayer::paintEvent(QPaintEvent *event)
{
    ++m_paints;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(rect(), argb(m_color));
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * dpr).toSize();
    if (m_scaled.isNull() || m_scaled.size() != target) {
        // Cover: scale to fill, centre, cut the overflow.
        const QImage scaled = m_picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRect crop((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2, target.width(),
                         target.height());
        m_scaled = QPixmap::fromImage(scaled.copy(crop));
        m_scaled.setDevicePixelRatio(dpr);
    }
    p.drawPixmap(0, 0, m_scaled);
}

ClockTextLine::ClockTextLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent)
        parent->installEventFilter(this);
}

void ClockTextLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    place();
    update();
}

void ClockTextLine::setStyle(quint32 color, double pixelSize)
{
    QFont f = font();
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    if (color == m_color && f == m_font)
        return;
    m_color = color;
    m_font = f;
    place();
    update();
}

void ClockTextLine::setAlignmentInParent(double x, double y)
{
    m_ax = x;
    m_ay = y;
    place();
}

bool ClockTextLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return false;
}

void ClockTextLine::place()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    const QFontMetricsF fm(m_font);
    const QSize own(int(std::ceil(fm.horizontalAdvance(m_text))) + 2, int(std::ceil(fm.height())) + 2);
    const double x = (host->width() - own.width()) * (m_ax + 1) / 2;
    const double y = (host->height() - own.height()) * (m_ay + 1) / 2;
    setGeometry(QRect(QPoint(qRound(x), qRound(y)), own));
}

void ClockTextLine::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_font);
    p.setPen(argb(m_color));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}
