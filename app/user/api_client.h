#pragma once
// What every request to the product's API server shares: the address and
// path prefix, the three request shapes, the retry layer with its policies,
// and the reading of a reply. The account requests (user_manager), the update
// check and the focus sync all go through here.
//
// One call = one ApiCall with a QNetworkAccessManager of its own, closed when
// the call ends (closing aborts what is still in flight). Nothing is shared
// between calls: no connection, cookie or cache.
//
// Transport rules: a request that carries a token goes only over https (plain
// http only to a loopback address, for the dev build and the tests); a token
// that cannot be a header value is refused unsent; redirects are never
// followed; each attempt has a transfer time-out.
//
// Seams: the base address and extra trusted certificates (ApiConfig); delays
// and the time limit run on Timers, so tests move them by hand.
#include "user/error_info.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace ApiConfig {
// "https://host" from the build; tests point it at their loopback server.
QString baseUrl();
void setBaseUrl(const QString &url);  // empty = the build's
// Certificates trusted beside the system's store (tests: the loopback CA).
void setExtraCaCertificates(const QList<QSslCertificate> &certificates);
QList<QSslCertificate> extraCaCertificates();
// Per-attempt transfer time-out in ms.
int transferTimeoutMs();
void setTransferTimeoutMs(int ms);  // 0 = the default
// Scales every retry delay (real-time tests run the policies faster); 1 = as is.
void setDelayScale(double scale);
double delayScale();
void reset();
}  // namespace ApiConfig

struct RetryPolicy {
    int retries = 1;
    bool retryOnTransportError = false;
    std::function<bool(int status)> retryOnStatus;
    std::function<int(int attempt)> delayMs;  // after attempt n (from 0)
    int timeLimitMs = 0;                      // 0 = none: the whole exchange, delays included

    // One retry on 503 after 0.5 s: every account request, focus sync.
    static RetryPolicy standard();
    // Three retries on any 5xx and every transport error after n seconds, 15 s in all.
    static RetryPolicy userRecordRefresh();
    // Five retries on 503 after 0.5 s × 1.5^n.
    static RetryPolicy updateCheck();
};

// Query keys in the order given; values are percent-encoded by hand, so
// '+', '&', '=' and '#' reach the server as part of the value.
using QueryItems = QList<QPair<QString, QString>>;
QByteArray encodeQuery(const QueryItems &items);

struct ApiRequest {
    enum class Shape { get, postJson, postQuery };
    Shape shape = Shape::get;
    QString path;  // below "/v1/tavlen/", e.g. "user/login/email"
    QueryItems query;
    nlohmann::ordered_json body;            // postJson: an object
    std::optional<QString> authorization;  // sent as is, also when empty
    // A service other than the API server (the report service): the address
    // is this base followed by path, which then starts with '/'.
    std::optional<QString> base;
    QByteArray encodedQuery;  // sent as it is when query is empty
    // Further headers, in this order (a Content-Type here replaces the shape's).
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 maxReplyBytes = 1 << 20;  // a longer reply is a transport failure
};

// How an exchange ended: a response (any status) or a failure without one.
struct ApiOutcome {
    enum class Kind { response, transportError, timedOut };
    Kind kind = Kind::transportError;
    int status = 0;
    QByteArray body;
    QString contentType;
    QString errorText;  // transport failures: the client's description
    int attempts = 0;
};

// Sends the request through the retry layer; done runs once on the UI loop.
void sendApiRequest(const ApiRequest &request, const RetryPolicy &policy, std::function<void(ApiOutcome)> done);

// The common query keys behind a request's own: channel, platform, device_id,
// app_version, from the identity of StatManager (the channel as given).
void appendCommonKeys(QueryItems &items, const QString &channel);

// Reading a status-200 reply: the body decoded by its charset, one JSON
// object; "errcode" an integer (absent: 0) and "errmsg" a text (absent:
// empty) go into info as far as they read. nullopt when the reply has not that
// form (info then holds what was read before the fault).
std::optional<nlohmann::ordered_json> readApiReply(const QByteArray &body, const QString &contentType, ErrorInfo &info);
// The charset rule: JSON without a charset as UTF-8, a known charset by its
// name, anything else (also no header) as ISO-8859-1.
QString decodeReplyText(const QByteArray &body, const QString &contentType);
// The same rule, but bytes that are malformed in that charset give nothing.
std::optional<QString> decodeReplyTextStrict(const QByteArray &body, const QString &contentType);

// The failure mappings and their fixed texts.
enum class FailureMapping { networkError, silent };
namespace ApiTexts {
QString networkError(int status);  // "网络错误(<status>)"
QString requestFailed();           // "网络请求失败"
QString loginExpired();            // "登录已过期"
QString httpStatus(int status);    // "HTTP <status>"
QString timedOut();                // "请求超时"
QString tvClockWrong();            // the TV text for certificate failures
}  // namespace ApiTexts
// A status other than 200.
void mapStatusFailure(ErrorInfo &info, int status, FailureMapping mapping);
// A transport failure or an unreadable reply. A failure never ends as errcode 0.
void mapTransportFailure(ErrorInfo &info, FailureMapping mapping, const QString &failureText = {});
