#include "update/update_download.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

UpdateDownload::UpdateDownload(QUrl url, QString path, std::function<void(double)> progress,
                               std::function<void(DownloadState)> state)
    : m_url(std::move(url)), m_path(std::move(path)), m_progress(std::move(progress)), m_state(std::move(state)),
      m_nam(new QNetworkAccessManager(this))
{
}

UpdateDownload::~UpdateDownload()
{
    if (m_file)
        m_file->cancelWriting();
}

void UpdateDownload::start()
{
    if (!m_url.isValid() || m_url.host().isEmpty() ||
        (m_url.scheme() != QLatin1String("https") && m_url.scheme() != QLatin1String("http"))) {
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("not a web address")); }, Qt::QueuedConnection);
        return;
    }
    m_file = new QSaveFile(m_path, this);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        QMetaObject::invokeMethod(this, [this, e = m_file->errorString()] { fail(QStringLiteral("cannot write: ") + e); },
                                  Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_url);
    // Installers may sit behind a redirect to a mirror; only to https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = m_nam->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &UpdateDownload::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateDownload::onProgress);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::onFinished);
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
    if (m_file)
        m_file->cancelWriting();
    deleteLater();
}

void UpdateDownload::onMetaData()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200 && !m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
        qDebug().noquote() << "Download status code:" << status.toInt();
        fail(QStringLiteral("status %1").arg(status.toInt()));
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_announced = length.isValid() ? length.toLongLong() : -1;
}

void UpdateDownload::onReadyRead()
{
    if (m_done)
        return;
    const QByteArray piece = m_reply->readAll();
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
    if (!m_file->commit()) {
        m_done = true;
        qDebug().noquote() << "Download failed: " + m_file->errorString();
        m_file = nullptr;
        if (m_state)
            m_state(DownloadState::error);
        deleteLater();
        return;
    }
    m_file = nullptr;
    m_done = true;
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
        m_file->deleteLater();
        m_file = nullptr;
    }
    if (m_state)
        m_state(DownloadState::error);
    deleteLater();
}
