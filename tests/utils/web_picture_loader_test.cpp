// The web picture loader against the loopback server: what it fetches, the
// limits that end a download, redirects, the disk cache, joined downloads and
// what its log lines give away.
#include "common/test_support.h"
#include "fakes/fake_api_server.h"
#include "platform/folders.h"
#include "utils/web_picture_loader.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QNetworkDiskCache>
#include <QFileInfo>
#include <QStandardPaths>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Failure = WebPictureLoader::Failure;
using Reply = FakeApiServer::Reply;

std::string encoded(const char *format, QSize size = {8, 6})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, format);
    return bytes.toStdString();
}

Reply picture(const std::string &bytes, const std::string &contentType = "image/png")
{
    Reply r(200, bytes);
    r.contentType = contentType;
    return r;
}

class WebPictureLoaderTest : public TestSupport::IsolatedTest {
protected:
    void TearDown() override
    {
        // The manager's kept-alive connections go first, so the servers stop at once.
        WebPictureLoader::resetForTests();
        m_servers.clear();
        IsolatedTest::TearDown();
    }

    FakeApiServer &newServer(FakeApiServer::Tls tls = FakeApiServer::Tls::off)
    {
        m_servers.push_back(std::make_unique<FakeApiServer>(tls));
        return *m_servers.back();
    }

    // Fetches url and waits for its end.
    std::optional<WebPictureLoader::Result> fetch(const QString &url)
    {
        QObject context;
        std::optional<WebPictureLoader::Result> result;
        WebPictureLoader::instance().fetch(url, &context, {}, [&](const auto &r) { result = r; });
        EXPECT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }, 10000)) << url.toStdString();
        return result;
    }

    // What the disk cache holds for an address, read as the next start would.
    static QNetworkCacheMetaData cachedMetaData(const QString &url)
    {
        QNetworkDiskCache cache;
        cache.setCacheDirectory(Folders::cache() + "/web-pictures");
        return cache.metaData(QUrl(url));
    }

private:
    std::vector<std::unique_ptr<FakeApiServer>> m_servers;
};

TEST_F(WebPictureLoaderTest, WhatComesBackByContentAndSize)
{
    const std::string png = encoded("PNG");
    // Qt writes no GIF: a 1 x 1 one by hand.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;", 35);
    const std::string limitPadding(std::size_t(WebPictureLoader::maxBytes) - 8, '\0');
    const std::string atTheLimit = std::string("\x89PNG\r\n\x1a\n", 8) + limitPadding;
    Reply chunkedOver = picture(atTheLimit + "x");
    chunkedOver.chunked = true;
    struct Case {
        const char *name;
        Reply reply;
        Failure failure;
        QByteArray format;
        QSize size = {8, 6};
    } cases[] = {
        {"png", picture(png), Failure::none, "png"},
        {"jpeg called text", picture(encoded("JPG"), "text/html"), Failure::none, "jpeg"},
        {"gif", picture(gif, "image/gif"), Failure::none, "gif", {1, 1}},
        {"bmp", picture(encoded("BMP"), "image/bmp"), Failure::none, "bmp"},
        {"a page called a picture", picture("<html><body>no</body></html>"), Failure::notAPicture, {}},
        {"webp is not taken", picture(std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"), Failure::notAPicture, {}},
        {"empty", picture(""), Failure::notAPicture, {}},
        {"exactly the limit", picture(atTheLimit), Failure::none, "png"},
        {"announced over the limit", picture(atTheLimit + "x"), Failure::tooLarge, {}},
        {"chunked over the limit", chunkedOver, Failure::tooLarge, {}},
        {"not found", Reply(404, "missing"), Failure::network, {}},
        {"cut off", [&] { Reply r = picture(png); r.cutAfter = 10; return r; }(), Failure::network, {}},
    };
    FakeApiServer &server = newServer();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/p" + std::to_string(n++);
        server.script("GET", path, {c.reply});
        const auto result = fetch(server.baseUrl() + QString::fromStdString(path));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failure, c.failure);
        EXPECT_EQ(result->format, c.format);
        if (c.failure == Failure::none && c.reply.body.size() < 1000) {
            QImage image;
            WebPictureLoader::decodeWith(*result, [&](QImageReader &reader) { image = reader.read(); });
            EXPECT_EQ(image.size(), c.size);
        }
    }
    EXPECT_EQ(WebPictureLoader::instance().runningDownloads(), 0);
}

TEST_F(WebPictureLoaderTest, OnlyWebAddressesAreFetched)
{
    FakeApiServer &server = newServer();
    const QString port = QString::number(server.port());
    for (const QString &url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1:%1/p").arg(port),
                               QStringLiteral("http:///nohost.png"), QStringLiteral("127.0.0.1:%1/p").arg(port),
                               QString()}) {
        SCOPED_TRACE(url.toStdString());
        const auto result = fetch(url);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failure, Failure::address);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebPictureLoaderTest, RedirectsAreFollowedOnlyToWebAddressesAndNeverDownToHttp)
{
    FakeApiServer &plain = newServer();
    FakeApiServer &secure = newServer(FakeApiServer::Tls::on);
    WebPictureLoader::setExtraCaCertificatesForTests(FakeApiServer::caCertificates());
    const std::string png = encoded("PNG");
    plain.script("GET", "/final.png", {picture(png)});
    secure.script("GET", "/final.png", {picture(png)});
    const auto to = [](const QString &location) {
        Reply r(302, "");
        r.headers = {{"Location", location.toStdString()}};
        return r;
    };
    plain.script("GET", "/to-plain", {to(plain.baseUrl() + "/final.png")});
    plain.script("GET", "/to-secure", {to(secure.baseUrl() + "/final.png")});
    plain.script("GET", "/to-file", {to(QStringLiteral("file:///etc/hostname"))});
    plain.script("GET", "/loop", {to(plain.baseUrl() + "/loop")});
    secure.script("GET", "/down", {to(plain.baseUrl() + "/final.png")});
    secure.script("GET", "/across", {to(secure.baseUrl() + "/final.png")});
    struct Case {
        QString url;
        Failure failure;
    } cases[] = {
        {plain.baseUrl() + "/to-plain", Failure::none},
        {plain.baseUrl() + "/to-secure", Failure::none},
        {secure.baseUrl() + "/across", Failure::none},
        {secure.baseUrl() + "/down", Failure::network},
        {plain.baseUrl() + "/to-file", Failure::network},
        {plain.baseUrl() + "/loop", Failure::network},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const auto result = fetch(c.url);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failure, c.failure);
    }
    EXPECT_LE(plain.requestsTo("/loop").size(), std::size_t(WebPictureLoader::maxRedirects) + 1);
    // The https page never led to the plain one.
    EXPECT_EQ(plain.requestsTo("/final.png").size(), 1u);
}

TEST_F(WebPictureLoaderTest, ASilentServerEndsAfterTheTransferTimeout)
{
    WebPictureLoader::setTransferTimeoutForTests(300);
    FakeApiServer &server = newServer();
    server.script("GET", "/slow.png", {Reply::hang()});
    const auto result = fetch(server.baseUrl() + "/slow.png");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Failure::network);
}

TEST_F(WebPictureLoaderTest, APictureSeenOnceComesFromTheDiskCacheAfterARestart)
{
    FakeApiServer &server = newServer();
    // No caching headers at all, as many picture hosts send.
    server.script("GET", "/p.png", {picture(encoded("PNG"))});
    const QString url = server.baseUrl() + "/p.png";
    ASSERT_TRUE(fetch(url)->ok());
    WebPictureLoader::resetForTests();  // a new manager over the same folder
    const auto again = fetch(url);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->ok());
    EXPECT_EQ(server.requestsTo("/p.png").size(), 1u);
    EXPECT_FALSE(QDir(Folders::cache() + "/web-pictures").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The disk cache lives in the user's cache folder, not in the temporary
// folder (on Linux a RAM disk beside the instance lock).
TEST_F(WebPictureLoaderTest, TheDiskCacheIsInTheUsersCacheFolder)
{
    EXPECT_EQ(Folders::defaultCache(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    FakeApiServer &server = newServer();
    server.script("GET", "/p.png", {picture(encoded("PNG"))});
    ASSERT_TRUE(fetch(server.baseUrl() + "/p.png")->ok());
    EXPECT_FALSE(QDir(Folders::cache() + "/web-pictures").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(Folders::temp() + "/web-pictures"));
}

// A page instead of a picture (a captive portal answers 200 with HTML) is
// not kept: the next start asks again and gets the picture.
TEST_F(WebPictureLoaderTest, AnAnswerThatIsNoPictureIsAskedForAgain)
{
    const std::string page = "<html><body>Sign in to the network</body></html>";
    struct Case {
        const char *name;
        std::string body;
        bool chunked;
    } cases[] = {
        {"a short page", page, false},
        {"a long page", page + std::string(300000, ' '), false},
        {"a page in pieces", page + std::string(300000, ' '), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeApiServer &server = newServer();
        Reply portal(200, c.body);
        portal.contentType = "text/html";
        portal.chunked = c.chunked;
        server.script("GET", "/p.png", {portal, picture(encoded("PNG"))});
        const QString url = server.baseUrl() + "/p.png";
        const auto first = fetch(url);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->failure, Failure::notAPicture);
        EXPECT_FALSE(cachedMetaData(url).isValid()) << "not kept in the cache";
        WebPictureLoader::resetForTests();
        const auto again = fetch(url);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->ok());
        EXPECT_EQ(server.requestsTo("/p.png").size(), 2u);
        // The picture is kept for a week, as the server named no time.
        const QDateTime expires = cachedMetaData(url).expirationDate();
        EXPECT_GT(expires, QDateTime::currentDateTimeUtc().addDays(6));
        EXPECT_LE(expires, QDateTime::currentDateTimeUtc().addDays(7));
        WebPictureLoader::resetForTests();
    }
}

TEST_F(WebPictureLoaderTest, WaitersOfOneAddressShareADownloadAndAGoneWaiterHearsNothing)
{
    FakeApiServer &server = newServer();
    Reply slow = picture(encoded("PNG"));
    slow.delayMs = 200;
    server.script("GET", "/p.png", {slow});
    const QString url = server.baseUrl() + "/p.png";
    QObject first;
    auto gone = std::make_unique<QObject>();
    int firstDone = 0, goneDone = 0;
    WebPictureLoader::instance().fetch(url, &first, {}, [&](const auto &r) { firstDone += r.ok(); });
    WebPictureLoader::instance().fetch(url, gone.get(), {}, [&](const auto &) { ++goneDone; });
    gone.reset();
    ASSERT_TRUE(TestSupport::waitFor([&] { return firstDone == 1; }));
    EXPECT_EQ(goneDone, 0);
    EXPECT_EQ(server.requestsTo("/p.png").size(), 1u);

    // Nobody left waiting: the download stops.
    server.script("GET", "/hang.png", {Reply::hang()});
    auto alone = std::make_unique<QObject>();
    WebPictureLoader::instance().fetch(server.baseUrl() + "/hang.png", alone.get(), {}, [](const auto &) {});
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(WebPictureLoader::instance().runningDownloads(), 1);
    alone.reset();
    EXPECT_EQ(WebPictureLoader::instance().runningDownloads(), 0);
}

TEST_F(WebPictureLoaderTest, LogLinesNameTheHostButNotThePathOrQuery)
{
    FakeApiServer &server = newServer();
    server.script("GET", "/private/p.png", {Reply(403, "no")});
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        lines << text;
    });
    const auto result = fetch(server.baseUrl() + "/private/p.png?token=s3cret");
    qInstallMessageHandler(previous);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Failure::network);
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("127.0.0.1"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("s3cret"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("private"))) << all.toStdString();
}

}  // namespace
