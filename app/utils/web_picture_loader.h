#pragma once
// Pictures from web addresses (the background, the skin dialog's tiles and
// preview), through one network access manager with a disk cache (at most
// diskCacheBytes) in the user's cache folder, so a picture seen once shows
// again without the network. Only pictures are kept; an answer whose bytes
// are no picture is asked for again next time.
//
// What a download may do is bounded: http and https only; no redirect to
// another scheme or from https to http; at most maxBytes, by the announced
// length and by the bytes that came; transferTimeoutMs without data ends it;
// the bytes must be a BMP, GIF, JPEG or PNG picture by their content, whatever
// the server calls them. Logs name the host, never the path or the query.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <functional>

class QImageReader;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

class WebPictureLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 30LL * 1024 * 1024;
    static constexpr int transferTimeoutMs = 20000;
    static constexpr qint64 diskCacheBytes = 200LL * 1024 * 1024;
    static constexpr int maxRedirects = 5;

    enum class Failure { none, address, network, tooLarge, notAPicture };
    struct Result {
        QByteArray bytes;
        QByteArray format;  // "bmp", "gif", "jpeg" or "png" when it worked
        Failure failure = Failure::none;
        bool ok() const { return failure == Failure::none; }
    };
    using Progress = std::function<void(qint64 received, qint64 total)>;  // total -1: unknown
    using Done = std::function<void(const Result &result)>;

    static WebPictureLoader &instance();

    // An address the loader fetches: http or https with a host.
    static bool isFetchable(const QUrl &url);
    // The picture format of bytes by their first bytes, or empty.
    static QByteArray sniffFormat(const QByteArray &bytes);
    // A reader over a result's bytes in its sniffed format, with the
    // allocation limit every user picture gets.
    static void decodeWith(const Result &result, const std::function<void(QImageReader &reader)> &read);

    // Fetches url, joining a download of the same address that is running.
    // progress while bytes come; done once at the end. Neither is called
    // once context is gone; a download nobody waits for any more is aborted.
    void fetch(const QString &url, QObject *context, Progress progress, Done done);

    int runningDownloads() const { return int(m_jobs.size()); }

    // Tests: trust the loopback server's certificate, shorten the timeout;
    // start again (no downloads, the defaults, a new manager whose cache is
    // in the cache folder of that time).
    static void setExtraCaCertificatesForTests(const QList<QSslCertificate> &certificates);
    static void setTransferTimeoutForTests(int ms);  // 0: the default
    static void resetForTests();

private:
    struct Waiter {
        QPointer<QObject> context;
        Progress progress;
        Done done;
    };
    struct Job {
        QNetworkReply *reply = nullptr;
        QByteArray bytes;
        QList<Waiter> waiters;
        QString host;
        Failure failure = Failure::none;
    };

    WebPictureLoader();
    QNetworkAccessManager *manager();
    void start(const QString &url);
    void fail(const QString &url, Failure failure, const QString &why);
    void finish(const QString &url);

    QNetworkAccessManager *m_manager = nullptr;
    QHash<QString, Job> m_jobs;
};
