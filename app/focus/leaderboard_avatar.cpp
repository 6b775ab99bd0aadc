#include "focus/leaderboard_avatar.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "user/api_client.h"
#include "utils/capped_reply.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QSslConfiguration>
#include <QUrl>

#include <cmath>

namespace {
constexpr AppIcons::Icon personIcon = AppIcons::person;

// Pictures already loaded, by address and side: a leaderboard built again
// (another period, a sign-in) shows them without asking the network. Each is
// at most a few kilobytes at the circle's size.
QCache<QString, QImage> &loadedPictures()
{
    static QCache<QString, QImage> cache(200);
    return cache;
}

QString pictureKey(const QString &headUrl, int sidePixels)
{
    return QString::number(sidePixels) + QLatin1Char(' ') + headUrl.trimmed();
}
}  // namespace

bool _LeaderboardAvatar::loadable(const QString &headUrl)
{
    const QString t = headUrl.trimmed();
    if (!t.startsWith(QLatin1String("http://")) && !t.startsWith(QLatin1String("https://")))
        return false;
    const QUrl url(t, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

QImage _LeaderboardAvatar::decode(const QByteArray &bytes, int sidePixels)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize full = reader.size();
    if (!full.isValid() || full.width() > maxSide || full.height() > maxSide)
        return {};
    // Fill the circle: the shorter side becomes the circle's side.
    const double k = double(sidePixels) / std::min(full.width(), full.height());
    if (k < 1)
        reader.setScaledSize(QSize(std::max(1, int(std::ceil(full.width() * k))),
                                   std::max(1, int(std::ceil(full.height() * k)))));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

_LeaderboardAvatar::_LeaderboardAvatar(const QString &headUrl, QNetworkAccessManager *network, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leaderboard-avatar"));
    setFixedSize(size, size);
    if (!network || !loadable(headUrl))
        return;
    m_key = pictureKey(headUrl, sidePixels());
    if (const QImage *known = loadedPictures().object(m_key)) {
        m_picture = *known;
        // Told from the event loop, as a load would be.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT loadEnded(true); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request{QUrl(headUrl.trimmed())};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(10000);
    if (request.url().scheme() == QLatin1String("https")) {
        const QList<QSslCertificate> extra = ApiConfig::extraCaCertificates();
        if (!extra.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(extra);
            request.setSslConfiguration(ssl);
        }
    }
    QNetworkReply *reply = network->get(request);
    // The reply belongs to this widget: it is aborted when the widget goes.
    reply->setParent(this);
    m_reply = reply;
    m_body = CappedReply::attach(reply, maxBytes);
    connect(reply, &QNetworkReply::finished, this, &_LeaderboardAvatar::finished);
}

void _LeaderboardAvatar::finished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_body && !m_body->tooLarge() && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        m_picture = decode(m_body->body(), sidePixels());
        if (!m_picture.isNull())
            loadedPictures().insert(m_key, new QImage(m_picture));
    }
    update();
    Q_EMIT loadEnded(!m_picture.isNull());
}

int _LeaderboardAvatar::sidePixels() const
{
    return int(std::ceil(size * std::max<qreal>(1, devicePixelRatioF())));
}

void _LeaderboardAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, size, size);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (!m_picture.isNull()) {
        p.setClipPath(clip);
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(circle.center().x() - fitted.width() / 2, circle.center().y() - fitted.height() / 2,
                           fitted.width(), fitted.height()),
                    m_picture);
        return;
    }
    p.fillPath(clip, AppTheme::color(0xFFDCEBFB));
    AppIcons::paint(p, circle, personIcon, 20, AppTheme::color(0xFF2F86F6));
}
