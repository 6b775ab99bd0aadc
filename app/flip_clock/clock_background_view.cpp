#include "flip_clock/clock_background_view.h"

#include "flip_clock/card_painting.h"
#include "flip_clock/clock_page_hooks.h"
#include "platform/assets.h"
#include "settings/background_carousel.h"
#include "settings/settings_manager.h"
#include "utils/web_picture_loader.h"

#include <QCache>
#include <QDebug>
#include <QEasingCurve>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QUrl>
#include <QPainter>
#include <QVariantAnimation>

namespace {

bool &animationsDisabled()
{
    static bool disabled = false;
    return disabled;
}

// Downloaded pictures, by address and the page's physical size, decoded at
// that size, for the life of the process.
QCache<QString, QImage> &webCache()
{
    static QCache<QString, QImage> cache(8);
    return cache;
}

QString skinMemberName(SkinType type)
{
    const QString text = skinTypeText(type);  // "SkinType.builtin"
    return text.mid(text.indexOf(QLatin1Char('.')) + 1);
}

}  // namespace

void ClockBackgroundView::setAnimationsDisabled(bool disabled) { animationsDisabled() = disabled; }

ClockBackgroundView::ClockBackgroundView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clock-background-view"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(crossFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_old = Frame();
        update();
    });
}

BackgroundChoice ClockBackgroundView::choose()
{
    BackgroundChoice c;
    c.color = SettingsManager::_backgroundColor;
    const int theme = SettingsManager::_themeIndex;
    const QString themePicture = SettingsManager::getCurrentThemeBackgroundImage();
    qDebug().noquote() << "FlipClock backgroundImageUrl:" << themePicture;
    if (!themePicture.isEmpty()) {
        c.kind = BackgroundChoice::Kind::themeImage;
        c.location = themePicture;
        c.identity = QStringLiteral("theme-image:%1:%2").arg(theme).arg(themePicture);
        return c;
    }
    if (const auto skin = SettingsManager::getBackgroundImageSkin()) {
        qDebug().noquote() << "imageSkin url:" << skin->url;
        c.identity = QStringLiteral("image-skin:%1:%2").arg(skinMemberName(skin->type), skin->url);
        c.location = skin->url;
        switch (skin->type) {
        case SkinType::builtin: c.kind = BackgroundChoice::Kind::builtin; return c;
        case SkinType::web: c.kind = BackgroundChoice::Kind::web; return c;
        case SkinType::local:
            c.kind = BackgroundChoice::Kind::local;
            if (QFileInfo(skin->url).isFile())
                return c;
            c.missingFile = true;
            break;  // no picture: maybe the atmosphere, else the colour
        }
    }
    const QString atmosphere = SettingsManager::getCurrentThemeAtmosphereId();
    if (!atmosphere.isEmpty()) {
        c.kind = BackgroundChoice::Kind::atmosphere;
        c.atmosphereId = atmosphere;
        c.location.clear();
        c.identity = QStringLiteral("atmosphere:%1:%2").arg(theme).arg(atmosphere);
        return c;
    }
    if (c.identity.isEmpty()) {
        c.kind = BackgroundChoice::Kind::solid;
        c.identity = QStringLiteral("solid:%1:%2").arg(theme).arg(c.color);
    } else {
        c.kind = BackgroundChoice::Kind::solid;  // the missing file's identity stays
        c.location.clear();
    }
    return c;
}

void ClockBackgroundView::refresh()
{
    BackgroundChoice next = choose();
    if (next.missingFile) {
        // The identity stays as it was. A screensaver process keeps the reset
        // in memory, as it does the carousel's themes: it writes no settings.
        if (SettingsManager::_runMode == RunMode::screenSaver)
            SettingsManager::_backgroundImageIndex = -1;
        else
            SettingsManager::setBackgroundImageIndex(-1);
    }
    const bool changed = next.identity != m_current.identity;
    const bool contentChanged = changed || next.kind != m_current.kind || next.location != m_current.location ||
                                next.atmosphereId != m_current.atmosphereId;
    if (!contentChanged && next.color == m_current.color)
        return;
    const bool fade = changed && !m_current.identity.isEmpty() && SettingsManager::_backgroundImagePlay &&
                      !animationsDisabled();
    Frame previous = m_frame;
    m_current = next;
    if (contentChanged)
        load(next);
    m_frame.color = next.color;
    if (fade) {
        m_old = previous;
        m_fade->stop();
        m_fade->setCurrentTime(0);
        m_fade->start();
    } else {
        m_fade->stop();
        m_old = Frame();
    }
    update();
}

void ClockBackgroundView::load(const BackgroundChoice &choice)
{
    m_picture = QImage();
    m_frame.pixmap = QPixmap();
    delete m_webRequest;  // a picture still coming for the last choice is not wanted
    if (m_backdrop) {
        m_backdrop->deleteLater();
        m_backdrop = nullptr;
    }
    switch (choice.kind) {
    case BackgroundChoice::Kind::themeImage:
    case BackgroundChoice::Kind::builtin: m_picture = decodeCover(Assets::path(choice.location)); break;
    case BackgroundChoice::Kind::local: m_picture = decodeCover(choice.location); break;
    case BackgroundChoice::Kind::web: fetchWeb(choice.location); break;
    case BackgroundChoice::Kind::atmosphere:
        if (const auto &make = ClockPageHooks::instance().atmosphereBackdrop) {
            const bool animated = SettingsManager::_runMode == RunMode::screenSaver;
            m_backdrop = make(this, choice.atmosphereId, animated);
            if (m_backdrop) {
                m_backdrop->setGeometry(rect());
                m_backdrop->show();
            }
        }
        break;
    case BackgroundChoice::Kind::solid: break;
    }
    if (!m_picture.isNull())
        m_frame.pixmap = cover(m_picture);
}

QSize ClockBackgroundView::physicalSize() const
{
    return (QSizeF(size().expandedTo(QSize(1, 1))) * devicePixelRatioF()).toSize();
}

QImage ClockBackgroundView::decodeToCover(QImageReader &reader, const QSize &target)
{
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    if (source.isValid() && source.width() > target.width() && source.height() > target.height())
        reader.setScaledSize(source.scaled(target, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

// Decodes a picture at the page's physical size (never at its own, which may
// be far larger), large enough to cover the page.
QImage ClockBackgroundView::decodeCover(const QString &file) const
{
    QImageReader reader(file);
    QImage image = decodeToCover(reader, physicalSize());
    if (image.isNull())
        qDebug().noquote() << "Background picture could not be read:" << file;
    return image;
}

QPixmap ClockBackgroundView::cover(const QImage &image) const
{
    if (image.isNull() || width() <= 0 || height() <= 0)
        return QPixmap();
    const qreal dpr = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * dpr).toSize();
    const QImage scaled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2, target.width(),
                     target.height());
    QPixmap pixmap = QPixmap::fromImage(scaled.copy(crop));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

void ClockBackgroundView::fetchWeb(const QString &url)
{
    if (!WebPictureLoader::isFetchable(QUrl(url)))
        return;  // not a web address: the colour shows
    const QSize target = physicalSize();
    const QString key = url + QLatin1Char('@') + QString::number(target.width()) + QLatin1Char('x') +
                        QString::number(target.height());
    if (QImage *cached = webCache().object(key)) {
        m_picture = *cached;
        return;
    }
    const QString identity = m_current.identity;
    if (m_webRequest)
        delete m_webRequest;  // an earlier picture that has not come is no longer wanted
    m_webRequest = new QObject(this);
    WebPictureLoader::instance().fetch(url, m_webRequest, {}, [this, key, identity, target](const auto &result) {
        m_webRequest->deleteLater();
        m_webRequest = nullptr;
        if (!result.ok())
            return;  // the colour behind it stays
        // Decoded at the page's physical size: the cache holds that, never the whole picture.
        QImage image;
        WebPictureLoader::decodeWith(result, [&](QImageReader &reader) { image = decodeToCover(reader, target); });
        if (image.isNull())
            return;
        webCache().insert(key, new QImage(image));
        if (identity != m_current.identity)
            return;
        m_picture = image;
        m_frame.pixmap = cover(m_picture);
        update();
    });
}

bool ClockBackgroundView::fading() const { return m_fade->state() == QAbstractAnimation::Running; }

double ClockBackgroundView::incomingOpacity() const
{
    if (!fading())
        return 1;
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_fade->currentValue().toDouble());
}

double ClockBackgroundView::outgoingOpacity() const
{
    if (!fading())
        return 0;
    // The old box runs its fade backwards: ease-in cubic of the remaining time.
    return QEasingCurve(QEasingCurve::InCubic).valueForProgress(1 - m_fade->currentValue().toDouble());
}

void ClockBackgroundView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_backdrop)
        m_backdrop->setGeometry(rect());
    if (m_current.kind == BackgroundChoice::Kind::themeImage || m_current.kind == BackgroundChoice::Kind::builtin ||
        m_current.kind == BackgroundChoice::Kind::local) {
        // Decode again at the new size (a larger window needs more pixels).
        load(m_current);
    } else if (!m_picture.isNull()) {
        m_frame.pixmap = cover(m_picture);
    }
    m_old = Frame();
}

void ClockBackgroundView::paintFrame(QPainter &p, const Frame &frame, double opacity)
{
    p.setOpacity(opacity);
    p.fillRect(rect(), QColor::fromRgba(frame.color));
    if (!frame.pixmap.isNull())
        p.drawPixmap(0, 0, frame.pixmap);
}

QImage ClockBackgroundView::restingPicture()
{
    // A picture over an opaque colour makes an opaque result, drawn as a
    // copy, each pixel the one painting both leaves there. An opaque
    // picture (a photo) is that result already: the colour under it never
    // shows, so nothing is kept beside it.
    if (m_frame.pixmap.isNull() || qAlpha(m_frame.color) != 255)
        return QImage();
    if (!m_frame.pixmap.hasAlphaChannel()) {
        m_resting = QImage();
        return QImage();
    }
    const qreal dpr = devicePixelRatioF();
    const auto key = std::tuple(m_frame.pixmap.cacheKey(), m_frame.color, size(), dpr);
    if (m_resting.isNull() || key != m_restingFor) {
        m_restingFor = key;
        m_resting = QImage(physicalSize(), QImage::Format_RGB32);
        m_resting.setDevicePixelRatio(dpr);
        QPainter p(&m_resting);
        paintFrame(p, m_frame, 1);
    }
    return m_resting;
}

void ClockBackgroundView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (!fading()) {
        const QImage resting = restingPicture();
        if (!resting.isNull()) {
            paintRectByRect(p, event->region(), [&] { p.drawImage(QPointF(0, 0), resting); });
            return;
        }
        if (!m_frame.pixmap.isNull() && !m_frame.pixmap.hasAlphaChannel() &&
            QRect(QPoint(), m_frame.pixmap.deviceIndependentSize().toSize()).contains(rect())) {
            paintRectByRect(p, event->region(), [&] { p.drawPixmap(0, 0, m_frame.pixmap); });
            return;
        }
    }
    paintRectByRect(p, event->region(), [&] {
        if (fading()) {
            // The page's colour under both, the old box fading out, the new one in.
            p.fillRect(rect(), QColor::fromRgba(m_frame.color));
            paintFrame(p, m_old, outgoingOpacity());
            paintFrame(p, m_frame, incomingOpacity());
            return;
        }
        paintFrame(p, m_frame, 1);
    });
}
