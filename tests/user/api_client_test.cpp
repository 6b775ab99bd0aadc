#include "user/api_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using Reply = FakeApiServer::Reply;
using Kind = ApiOutcome::Kind;

ApiRequest getInfo()
{
    ApiRequest r;
    r.path = "user/info";
    return r;
}

// ---- Retry layer: policy × script -------------------------------------------

TEST_F(ApiTest, PoliciesRetryWhatTheySayWithTheirDelays)
{
    struct Case {
        const char *name;
        RetryPolicy policy;
        std::vector<Reply> script;
        Kind kind;
        int status;
        int attempts;
        std::vector<int> delays;  // asked for between attempts
    };
    // The transport error: a reply over the size limit, which the client
    // drops itself. A dropped connection is no good here: Qt's HTTP client
    // sends a GET again on its own when the connection closes early, now and
    // then, so the server would see attempts the policy never made.
    const Reply tooLarge = Reply::json("{\"errmsg\":\"" + std::string((1 << 20) + 16, 'x') + "\"}");
    const Case cases[] = {
        {"standard: 503 then 200", RetryPolicy::standard(), {503, 200}, Kind::response, 200, 2, {500}},
        {"standard: two 503", RetryPolicy::standard(), {503, 503, 200}, Kind::response, 503, 2, {500}},
        {"standard: 500 is final", RetryPolicy::standard(), {500, 200}, Kind::response, 500, 1, {}},
        {"standard: 401 is final", RetryPolicy::standard(), {401}, Kind::response, 401, 1, {}},
        {"standard: a transport error is final", RetryPolicy::standard(), {tooLarge, 200}, Kind::transportError, 0, 1, {}},
        {"refresh: four 500", RetryPolicy::userRecordRefresh(), {500}, Kind::response, 500, 4, {0, 1000, 2000}},
        {"refresh: 502, 503 then 200", RetryPolicy::userRecordRefresh(), {502, 503, 200}, Kind::response, 200, 3, {0, 1000}},
        {"refresh: transport errors are retried", RetryPolicy::userRecordRefresh(), {tooLarge, tooLarge, 200},
         Kind::response, 200, 3, {0, 1000}},
        {"refresh: 404 is final", RetryPolicy::userRecordRefresh(), {404, 200}, Kind::response, 404, 1, {}},
        {"update: six 503", RetryPolicy::updateCheck(), {503}, Kind::response, 503, 6, {500, 750, 1125, 1688, 2531}},
        {"update: 500 is final", RetryPolicy::updateCheck(), {500, 200}, Kind::response, 500, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->script("GET", "/v1/tavlen/user/info", c.script);
        server->clearRequests();
        const std::size_t before = timers->requestedDelays.size() + (c.policy.timeLimitMs > 0 ? 1 : 0);
        const ApiOutcome o = send(getInfo(), c.policy);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.attempts, c.attempts);
        EXPECT_EQ(server->requests().size(), std::size_t(c.attempts));
        EXPECT_EQ(std::vector<int>(timers->requestedDelays.begin() + before, timers->requestedDelays.end()), c.delays);
    }
}

TEST_F(ApiTest, RefreshLimitEndsTheExchangeWhileARetryWaits)
{
    // The first answer comes late enough for the clock to stand at 14.5 s;
    // the 1 s wait after the second answer then runs past 15 s.
    Reply late(500);
    late.delayMs = 300;
    server->script("GET", "/v1/tavlen/user/info", {late, 500, 200});
    std::optional<ApiOutcome> outcome;
    sendApiRequest(getInfo(), RetryPolicy::userRecordRefresh(), [&](ApiOutcome o) { outcome = o; });
    timers->advance(14500);
    ASSERT_TRUE(drive([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->kind, Kind::timedOut);
    EXPECT_EQ(server->requests().size(), 2u);
    timers->advance(5000);
    TestSupport::waitFor([] { return false; }, 100);
    EXPECT_EQ(server->requests().size(), 2u);  // the waiting retry never went out
}

TEST_F(ApiTest, RealTimeGapsFollowEachPolicy)
{
    Timers::reset();  // real timers: the gaps are measured on the server
    ApiConfig::setDelayScale(0.1);
    struct Case {
        const char *name;
        RetryPolicy policy;
        std::vector<Reply> script;
        std::vector<int> gapsMs;
    };
    const Case cases[] = {
        {"standard", RetryPolicy::standard(), {503, 200}, {50}},
        {"refresh", RetryPolicy::userRecordRefresh(), {500}, {0, 100, 200}},
        {"update", RetryPolicy::updateCheck(), {503}, {50, 75, 113, 169, 253}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->script("GET", "/v1/tavlen/user/info", c.script);
        server->clearRequests();
        std::optional<ApiOutcome> outcome;
        sendApiRequest(getInfo(), c.policy, [&](ApiOutcome o) { outcome = o; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return outcome.has_value(); }));
        const auto requests = server->requests();
        ASSERT_EQ(requests.size(), c.gapsMs.size() + 1);
        for (std::size_t i = 0; i < c.gapsMs.size(); ++i) {
            const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(requests[i + 1].time - requests[i].time);
            // Coarse timers may fire up to 5 % early.
            EXPECT_GE(gap.count(), c.gapsMs[i] * 0.9 - 2) << "gap " << i;
        }
    }
}

TEST_F(ApiTest, TransferTimeOutEndsAnAttemptThatGetsNoAnswer)
{
    ApiConfig::setTransferTimeoutMs(200);
    server->script("GET", "/v1/tavlen/user/info", {Reply::hang()});
    const ApiOutcome o = send(getInfo(), RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::transportError);
    EXPECT_EQ(o.attempts, 1);
}

TEST_F(ApiTest, RefusedConnectionIsATransportError)
{
    const QString base = server->baseUrl();
    server.reset();
    ApiConfig::setBaseUrl(base);
    const ApiOutcome o = send(getInfo(), RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::transportError);
    EXPECT_EQ(o.attempts, 1);
}

// ---- Wire form ---------------------------------------------------------------

TEST_F(ApiTest, AnOversizedReplyIsNotRead)
{
    server->script("GET", "/v1/tavlen/user/info", {Reply::json("{\"errmsg\":\"" + std::string(3 << 20, 'x') + "\"}")});
    const ApiOutcome o = send(getInfo(), RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::transportError);
    EXPECT_TRUE(o.body.isEmpty());
}

// A reply over the request's cap ends early: an announced length over it is
// refused before a body byte is read, and a body without end is aborted at the
// cap, so what the server can push stays bounded.
TEST_F(ApiTest, RepliesOverTheCapEndWithoutBeingRead)
{
    ApiRequest request = getInfo();
    request.maxReplyBytes = 64 << 10;
    server->script("GET", "/v1/tavlen/user/info", {Reply::announcing(std::size_t(1) << 30)});
    ApiOutcome o = send(request, RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::transportError);
    EXPECT_EQ(o.errorText, "the reply is too large");
    EXPECT_EQ(o.attempts, 1);

    server->script("GET", "/v1/tavlen/user/info", {Reply::endlessBody()});
    o = send(request, RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::transportError);
    EXPECT_EQ(o.errorText, "the reply is too large");
    EXPECT_TRUE(o.body.isEmpty());
    EXPECT_LT(server->streamedBytes(), std::size_t(32) << 20);

    // At the cap exactly is still a reply.
    server->script("GET", "/v1/tavlen/user/info", {Reply::json("{\"errmsg\":\"" + std::string((64 << 10) - 13, 'x') + "\"}")});
    o = send(request, RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::response);
    EXPECT_EQ(o.body.size(), 64 << 10);
}

TEST_F(ApiTest, QueryValuesArriveWhole)
{
    ApiRequest r = getInfo();
    r.query = {{"email", "a+b&c=d#e f@x.cn"}, {"name", QString::fromUtf8("张三")}, {"empty", ""}};
    send(r, RetryPolicy::standard());
    const auto got = server->requests().at(0);
    EXPECT_EQ(got.queryKeys(), (std::vector<std::string>{"email", "name", "empty"}));
    EXPECT_EQ(got.queryValue("email"), "a+b&c=d#e f@x.cn");
    EXPECT_EQ(got.queryValue("name"), "张三");
    EXPECT_EQ(got.target.find('+'), std::string::npos);
}

TEST_F(ApiTest, HeadersOfTheThreeShapes)
{
    ApiRequest json = getInfo();
    json.shape = ApiRequest::Shape::postJson;
    json.body = {{"phone", "1"}, {"from", "1"}};
    json.authorization = "";
    ApiRequest query = getInfo();
    query.shape = ApiRequest::Shape::postQuery;
    query.query = {{"password", "x"}};
    query.authorization = "tok.en/1";
    send(getInfo(), RetryPolicy::standard());
    send(json, RetryPolicy::standard());
    send(query, RetryPolicy::standard());
    const auto got = server->requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_FALSE(got[0].hasHeader("Authorization"));
    EXPECT_FALSE(got[0].hasHeader("Content-Type"));
    EXPECT_EQ(got[1].method, "POST");
    EXPECT_EQ(got[1].header("Content-Type"), "application/json");
    EXPECT_EQ(got[1].body, R"({"phone":"1","from":"1"})");
    EXPECT_EQ(got[2].method, "POST");
    EXPECT_EQ(got[2].body, "");
    EXPECT_FALSE(got[2].hasHeader("Content-Type"));
    EXPECT_EQ(got[2].header("Authorization"), "tok.en/1");
    EXPECT_EQ(got[2].target, "/v1/tavlen/user/info?password=x");
}

// The loopback server's parser drops empty header values, so this one looks
// at the bytes on the wire.
TEST_F(ApiTest, AnEmptyTokenIsStillSentAsAnEmptyAuthorization)
{
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    QByteArray head;
    QObject::connect(&raw, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = raw.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&head, socket] {
            head += socket->readAll();
            if (head.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        });
    });
    ApiConfig::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(raw.serverPort()));
    ApiRequest r = getInfo();
    r.authorization = QString();
    const ApiOutcome o = send(r, RetryPolicy::standard());
    EXPECT_EQ(o.status, 200);
    EXPECT_TRUE(head.contains("\r\nAuthorization: \r\n") || head.contains("\r\nAuthorization:\r\n")) << head.toStdString();
}

TEST_F(ApiTest, RedirectsAreNotFollowed)
{
    Reply moved(302, "");
    moved.headers = {{"Location", server->baseUrl().toStdString() + "/elsewhere"}};
    server->script("GET", "/v1/tavlen/user/info", {moved});
    const ApiOutcome o = send(getInfo(), RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::response);
    EXPECT_EQ(o.status, 302);
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(ApiTest, TokensThatMustNotBeSentAreRefusedUnsent)
{
    struct Case {
        const char *name;
        QString base;
        QString token;
    };
    const Case cases[] = {
        {"line break", server->baseUrl(), "abc\r\nX-Evil: 1"},
        {"non-ASCII", server->baseUrl(), QString::fromUtf8("tökén")},
        {"blank inside", server->baseUrl(), "a b"},
        {"plain http off this machine", "http://192.0.2.1:9", "abcdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ApiConfig::setBaseUrl(c.base);
        ApiRequest r = getInfo();
        r.authorization = c.token;
        const ApiOutcome o = send(r, RetryPolicy::userRecordRefresh());
        EXPECT_EQ(o.kind, Kind::transportError);
        EXPECT_EQ(o.attempts, 1);
        EXPECT_FALSE(o.errorText.contains(c.token));
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(ApiTest, TlsNeedsATrustedCertificate)
{
    FakeApiServer tls(FakeApiServer::Tls::on);
    ApiConfig::setBaseUrl(tls.baseUrl());
    ApiOutcome o = send(getInfo(), RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::transportError);  // untrusted: nothing read
    EXPECT_TRUE(tls.requests().empty());

    ApiConfig::setExtraCaCertificates(FakeApiServer::caCertificates());
    tls.script("GET", "/v1/tavlen/user/info", {Reply::json(R"({"errcode":0})")});
    o = send(getInfo(), RetryPolicy::standard());
    EXPECT_EQ(o.kind, Kind::response);
    EXPECT_EQ(o.status, 200);
}

// ---- Reading a reply ---------------------------------------------------------

TEST(ApiReply, ReaderTable)
{
    struct Case {
        const char *name;
        std::string body;
        bool readable;
        ErrorInfo info;  // after the reading, from (1, "")
    };
    const Case cases[] = {
        {"empty object is success", "{}", true, {0, ""}},
        {"code and message", R"({"errcode":-3,"errmsg":"密码错误"})", true, {-3, "密码错误"}},
        {"payload beside them", R"({"errcode":0,"token":"t"})", true, {0, ""}},
        {"errcode as text", R"({"errcode":"0"})", false, {1, ""}},
        {"errcode as 1.0", R"({"errcode":1.0})", false, {1, ""}},
        {"errcode too large", R"({"errcode":18446744073709551615})", false, {1, ""}},
        {"errmsg not text: code already read", R"({"errcode":5,"errmsg":7})", false, {5, ""}},
        {"not JSON", "<html>busy</html>", false, {1, ""}},
        {"not an object", "[0]", false, {1, ""}},
        {"empty body", "", false, {1, ""}},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), false, {1, ""}},
        {"oversized", "{\"errmsg\":\"" + std::string(2 << 20, 'x') + "\"}", false, {1, ""}},
    };
    for (const Case &c : cases) {
        ErrorInfo info;
        const bool readable = readApiReply(QByteArray::fromStdString(c.body), "application/json", info).has_value();
        EXPECT_EQ(readable, c.readable) << c.name;
        EXPECT_EQ(info, c.info) << c.name;
    }
}

TEST(ApiReply, CharsetRule)
{
    const QByteArray utf8 = QString::fromUtf8("é").toUtf8();
    const QByteArray latin1 = QString::fromUtf8("é").toLatin1();
    struct Case {
        const char *contentType;
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {"application/json", utf8, QString::fromUtf8("é")},
        {"application/problem+json", utf8, QString::fromUtf8("é")},
        {"application/json; charset=ISO-8859-1", latin1, QString::fromUtf8("é")},
        {"text/plain; charset=\"utf-8\"", utf8, QString::fromUtf8("é")},
        {"text/plain", utf8, QString::fromLatin1(utf8)},
        {"", utf8, QString::fromLatin1(utf8)},
        {"application/json; charset=no-such-charset", utf8, QString::fromLatin1(utf8)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeReplyText(c.body, c.contentType), c.text) << c.contentType;
}

TEST(ApiMappings, FailureTexts)
{
    ErrorInfo a;
    mapStatusFailure(a, 503, FailureMapping::networkError);
    EXPECT_EQ(a, (ErrorInfo{503, "网络错误(503)"}));
    ErrorInfo b;
    mapStatusFailure(b, 503, FailureMapping::silent);
    EXPECT_EQ(b, ErrorInfo());
    ErrorInfo c{0, ""};  // a success that could not be read further
    mapTransportFailure(c, FailureMapping::silent);
    EXPECT_EQ(c, ErrorInfo());
    ErrorInfo d{0, ""};
    mapTransportFailure(d, FailureMapping::networkError);
    EXPECT_EQ(d, (ErrorInfo{-1, "网络请求失败"}));
    ErrorInfo e{7, ""};  // a failure code already read stays under silent
    mapTransportFailure(e, FailureMapping::silent);
    EXPECT_EQ(e, (ErrorInfo{7, ""}));
}

}  // namespace
