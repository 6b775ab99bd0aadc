#include "utils/web_picture_loader.h"

#include "platform/folders.h"
#include "utils/capped_reply.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace {

QList<QSslCertificate> &extraCas()
{
    static QList<QSslCertificate> list;
    return list;
}

int &timeoutOverride()
{
    static int ms = 0;
    return ms;
}

constexpr int kAllocationLimitMb = 64;

// Picture servers often send no caching headers at all; a picture at an
// address rarely changes, so such an answer is kept for a week instead of
// being fetched again on every start. That week is given only once the bytes
// have turned out to be a picture (keepForAWeek); anything else that came
// back is dropped from the cache (a captive portal's page, say).
constexpr int kKeptDays = 7;

void keepForAWeek(QAbstractNetworkCache *cache, const QUrl &url)
{
    if (!cache)
        return;
    QNetworkCacheMetaData meta = cache->metaData(url);
    if (!meta.isValid() || meta.expirationDate().isValid())
        return;
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(kKeptDays));
    cache->updateMetaData(meta);
}

QString hostOf(const QUrl &url) { return url.host(QUrl::FullyEncoded); }

}  // namespace

WebPictureLoader::WebPictureLoader() = default;

WebPictureLoader &WebPictureLoader::instance()
{
    static WebPictureLoader *loader = new WebPictureLoader;  // lives as long as the program
    return *loader;
}

bool WebPictureLoader::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QByteArray WebPictureLoader::sniffFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.size() >= 26 && bytes.startsWith("BM"))  // file header and the smallest info header
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

void WebPictureLoader::decodeWith(const Result &result, const std::function<void(QImageReader &)> &read)
{
    QByteArray bytes = result.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, result.format);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    read(reader);
}

QNetworkAccessManager *WebPictureLoader::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        // On disk in the user's cache folder: not in the temporary folder,
        // which on Linux is a RAM disk.
        const QString folder = Folders::cache();
        if (!folder.isEmpty()) {
            auto *cache = new QNetworkDiskCache(m_manager);
            cache->setCacheDirectory(QDir(folder).filePath(QStringLiteral("web-pictures")));
            cache->setMaximumCacheSize(diskCacheBytes);
            m_manager->setCache(cache);
        }
    }
    return m_manager;
}

void WebPictureLoader::fetch(const QString &url, QObject *context, Progress progress, Done done)
{
    if (!context)
        return;
    if (!isFetchable(QUrl(url))) {
        // Answered from the event loop, like every other outcome.
        QMetaObject::invokeMethod(
            context, [done] { if (done) done(Result{{}, {}, Failure::address}); }, Qt::QueuedConnection);
        return;
    }
    const bool running = m_jobs.contains(url);
    m_jobs[url].waiters.append(Waiter{context, std::move(progress), std::move(done)});
    connect(context, &QObject::destroyed, this, [this, url] {
        auto it = m_jobs.find(url);
        if (it == m_jobs.end())
            return;
        it->waiters.removeIf([](const Waiter &w) { return w.context.isNull(); });
        if (it->waiters.isEmpty()) {
            QNetworkReply *reply = it->reply;
            m_jobs.erase(it);
            if (reply) {
                reply->disconnect(this);
                reply->abort();
                reply->deleteLater();
            }
        }
    });
    if (!running)
        start(url);
}

void WebPictureLoader::start(const QString &url)
{
    Job &job = m_jobs[url];
    QUrl address(url);
    job.host = hostOf(address);
    QNetworkRequest request(address);
    // Redirects stay on http and https (Qt refuses other schemes) and never
    // go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    request.setTransferTimeout(timeoutOverride() > 0 ? timeoutOverride() : transferTimeoutMs);
    if (!extraCas().isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(extraCas());
        request.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = manager()->get(request);
    job.reply = reply;

    // The body is read as it comes, never more than maxBytes (an announced
    // longer one is refused before it is read).
    CappedReply::attach(reply, maxBytes);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, url, reply](qint64 received, qint64 total) {
        auto it = m_jobs.find(url);
        if (it == m_jobs.end() || it->reply != reply)
            return;
        const QList<Waiter> waiters = it->waiters;
        for (const Waiter &w : waiters)
            if (w.context && w.progress)
                w.progress(received, total > 0 ? total : -1);
    });
    connect(reply, &QNetworkReply::finished, this, [this, url] { finish(url); });
}

void WebPictureLoader::fail(const QString &url, Failure failure, const QString &why)
{
    auto it = m_jobs.find(url);
    if (it == m_jobs.end())
        return;
    Job job = std::move(*it);
    m_jobs.erase(it);
    if (job.reply) {
        job.reply->disconnect(this);
        job.reply->abort();
        job.reply->deleteLater();
    }
    qInfo().noquote() << "Web picture from" << job.host << "not shown:" << why;
    const Result result{{}, {}, failure};
    for (const Waiter &w : std::as_const(job.waiters))
        if (w.context && w.done)
            w.done(result);
}

void WebPictureLoader::finish(const QString &url)
{
    auto it = m_jobs.find(url);
    if (it == m_jobs.end())
        return;
    QNetworkReply *reply = it->reply;
    CappedReply *body = reply->findChild<CappedReply *>(QString(), Qt::FindDirectChildrenOnly);
    if (body && body->tooLarge()) {
        fail(url, Failure::tooLarge, QStringLiteral("more than %1 bytes").arg(maxBytes));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // errorString() names the whole address; the code and status do not.
        fail(url, Failure::network,
             QStringLiteral("network error %1, status %2").arg(int(reply->error())).arg(status));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        // A redirect Qt stopped following, or an answer that is no answer.
        fail(url, Failure::network, QStringLiteral("status %1").arg(status));
        return;
    }
    it->bytes = body ? body->body() : reply->read(maxBytes + 1);
    if (it->bytes.size() > maxBytes || (body && body->tooLarge())) {
        fail(url, Failure::tooLarge, QStringLiteral("more than %1 bytes").arg(maxBytes));
        return;
    }
    const QByteArray format = sniffFormat(it->bytes);
    QAbstractNetworkCache *cache = manager()->cache();
    if (format.isEmpty()) {
        // Not kept: the next fetch asks the server again.
        if (cache)
            cache->remove(reply->url());
        fail(url, Failure::notAPicture, QStringLiteral("not a BMP, GIF, JPEG or PNG picture"));
        return;
    }
    keepForAWeek(cache, reply->url());
    Job job = std::move(*it);
    m_jobs.erase(it);
    reply->disconnect(this);
    reply->deleteLater();
    const Result result{job.bytes, format, Failure::none};
    for (const Waiter &w : std::as_const(job.waiters))
        if (w.context && w.done)
            w.done(result);
}

void WebPictureLoader::setExtraCaCertificatesForTests(const QList<QSslCertificate> &certificates)
{
    extraCas() = certificates;
}

void WebPictureLoader::setTransferTimeoutForTests(int ms) { timeoutOverride() = ms; }

void WebPictureLoader::resetForTests()
{
    extraCas().clear();
    timeoutOverride() = 0;
    WebPictureLoader &loader = instance();
    const QList<QString> urls = loader.m_jobs.keys();
    for (const QString &url : urls) {
        Job job = loader.m_jobs.take(url);
        if (job.reply) {
            job.reply->disconnect(&loader);
            job.reply->abort();
            job.reply->deleteLater();
        }
    }
    delete loader.m_manager;
    loader.m_manager = nullptr;
}
