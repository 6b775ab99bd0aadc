#include "update/update_download.h"

#include "build_config.h"
#include "platform/timers.h"
#include "utils/loopback_host.h"

#include <QDebug>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

qint64 &maxBytesOverride()
{
    static qint64 bytes = 0;
    return bytes;
}

// Memory held between reads; every piece goes to the file at once.
constexpr qint64 kReadBuffer = 1 << 20;

}  // namespace

UpdateDownload::UpdateDownload(QUrl url, QString folderBase, QString fileName, std::function<void(double)> progress,
                               std::function<void(DownloadState)> state)
    : m_url(std::move(url)), m_base(std::move(folderBase)), m_fileName(std::move(fileName)),
      m_progress(std::move(progress)), m_state(std::move(state)), m_nam(new QNetworkAccessManager(this))
{
}

UpdateDownload::~UpdateDownload()
{
    // The file closes before its folder goes (an open file cannot be removed on Windows).
    if (m_file) {
        m_file->cancelWriting();
        delete m_file;
    }
}

qint64 UpdateDownload::maxBytes()
{
    return maxBytesOverride() > 0 ? maxBytesOverride() : qint64(BuildConfig::installerMaxBytes);
}

void UpdateDownload::setMaxBytesForTests(qint64 bytes) { maxBytesOverride() = bytes; }

bool UpdateDownload::allowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void UpdateDownload::start()
{
    if (!allowedAddress(m_url)) {
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("not an https address")); }, Qt::QueuedConnection);
        return;
    }
    // A folder of its own for each download, made afresh (mode 0700 where
    // modes exist; below the per-user temporary folder elsewhere).
    m_folder = std::make_unique<QTemporaryDir>(QDir(m_base).filePath(QStringLiteral("tavlen_update-XXXXXX")));
    if (!m_folder->isValid()) {
        QMetaObject::invokeMethod(this, [this, e = m_folder->errorString()] { fail(QStringLiteral("no folder: ") + e); },
                                  Qt::QueuedConnection);
        return;
    }
    m_file = new QSaveFile(m_folder->filePath(m_fileName), this);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        QMetaObject::invokeMethod(this, [this, e = m_file->errorString()] { fail(QStringLiteral("cannot write: ") + e); },
                                  Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_url);
    // Installers may sit behind a redirect to a mirror: each one is checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = m_nam->get(request);
    m_reply->setReadBufferSize(kReadBuffer);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        const QUrl from = m_reply ? m_reply->url() : m_url;
        const bool lower = from.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
        if (lower || !allowedAddress(target)) {
            fail(QStringLiteral("redirect refused: ") + target.toString());
            return;
        }
        if (m_reply)
            Q_EMIT m_reply->redirectAllowed();
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &UpdateDownload::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateDownload::onProgress);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::onFinished);
    armStallTimer();
}

void UpdateDownload::armStallTimer()
{
    const int generation = ++m_stallGeneration;
    QPointer<UpdateDownload> self(this);
    Timers::singleShot(stallTimeoutMs, this, [self, generation] {
        if (self && !self->m_done && generation == self->m_stallGeneration)
            self->fail(QStringLiteral("no bytes for %1 s").arg(stallTimeoutMs / 1000));
    });
}

void UpdateDownload::abort()
{
    if (m_done)
        return;
    m_done = true;
    qDebug().noquote() << "Download aborted";
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_file) {
        m_file->cancelWriting();
        delete m_file;
        m_file = nullptr;
    }
    m_folder.reset();  // removes the folder and what is in it
    deleteLater();
}

void UpdateDownload::onMetaData()
{
    if (m_done)
        return;
    armStallTimer();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200 && !m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
        qDebug().noquote() << "Download status code:" << status.toInt();
        fail(QStringLiteral("status %1").arg(status.toInt()));
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_announced = length.isValid() ? length.toLongLong() : -1;
    if (m_announced > maxBytes() && !m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        fail(QStringLiteral("%1 bytes announced, more than %2").arg(m_announced).arg(maxBytes()));
}

void UpdateDownload::onReadyRead()
{
    if (m_done)
        return;
    const QByteArray piece = m_reply->readAll();
    if (piece.isEmpty())
        return;
    armStallTimer();
    const qint64 cap = m_announced >= 0 ? qMin(m_announced, maxBytes()) : maxBytes();
    if (m_written + piece.size() > cap) {
        fail(QStringLiteral("more than %1 bytes").arg(cap));
        return;
    }
    if (m_file->write(piece) != piece.size()) {
        fail(QStringLiteral("write error: ") + m_file->errorString());
        return;
    }
    m_written += piece.size();
}

void UpdateDownload::onProgress(qint64 received, qint64 total)
{
    if (m_done || !m_progress)
        return;
    const double fraction = total > 0 ? double(received) / double(total) : -1.0;
    qDebug().noquote() << QStringLiteral("total:%1 count:%2 progress:%3").arg(total).arg(received).arg(fraction);
    m_progress(fraction);
}

void UpdateDownload::onFinished()
{
    if (m_done)
        return;
    onReadyRead();
    if (m_done)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qDebug().noquote() << "Download status code:" << status;
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->errorString());
        return;
    }
    if (status != 200) {
        fail(QStringLiteral("status %1").arg(status));
        return;
    }
    if (m_announced >= 0 && m_written != m_announced) {
        fail(QStringLiteral("%1 of %2 bytes").arg(m_written).arg(m_announced));
        return;
    }
    const QString path = m_file->fileName();
    if (!m_file->commit()) {
        m_file = nullptr;
        fail(QStringLiteral("cannot write the file"));
        return;
    }
    m_file = nullptr;
    m_done = true;
    // The folder now belongs to whoever starts the installer (UpdateManager::discardDownload).
    m_folder->setAutoRemove(false);
    m_path = path;
    if (m_state)
        m_state(DownloadState::success);
    deleteLater();
}

void UpdateDownload::fail(const QString &why)
{
    if (m_done)
        return;
    m_done = true;
    qDebug().noquote() << "Download failed: " + why;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_file) {
        m_file->cancelWriting();
        delete m_file;
        m_file = nullptr;
    }
    m_folder.reset();
    if (m_state)
        m_state(DownloadState::error);
    deleteLater();
}
