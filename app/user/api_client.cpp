#include "user/api_client.h"

#include "build_config.h"
#include "platform/timers.h"
#include "stat/stat_manager.h"
#include "utils/capped_reply.h"
#include "utils/loopback_host.h"
#include "utils/limited_json.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

constexpr int kDefaultTransferTimeoutMs = 30000;
constexpr qint64 kMaxReplyBytes = 1 << 20;  // no reply of ours comes near it

struct Config {
    QString baseUrl;
    QList<QSslCertificate> extraCas;
    int transferTimeoutMs = 0;
    double delayScale = 1.0;
};
Config &config()
{
    static Config c;
    return c;
}

// A token goes into the header as it is; it must be visible ASCII.
bool isHeaderValue(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

bool isHttpStatusError(QNetworkReply::NetworkError e)
{
    // Content (4xx), server (5xx) and "bad request" errors come with a status:
    // they are responses. Everything else happened below HTTP.
    return e == QNetworkReply::NoError || (e >= 201 && e <= 299) || e == QNetworkReply::ProtocolInvalidOperationError ||
           (e >= 401 && e <= 499);
}

class ApiCall : public QObject {
public:
    ApiCall(ApiRequest request, RetryPolicy policy, std::function<void(ApiOutcome)> done)
        : m_request(std::move(request)), m_policy(std::move(policy)), m_done(std::move(done)),
          m_nam(new QNetworkAccessManager(this))
    {
        m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

    void start()
    {
        QString refusal;
        m_url = buildUrl(&refusal);
        if (!refusal.isEmpty()) {
            ApiOutcome o;
            o.kind = ApiOutcome::Kind::transportError;
            o.errorText = refusal;
            QMetaObject::invokeMethod(this, [this, o] { finish(o); }, Qt::QueuedConnection);
            return;
        }
        if (m_policy.timeLimitMs > 0) {
            Timers::singleShot(m_policy.timeLimitMs, this, [this] {
                ApiOutcome o;
                o.kind = ApiOutcome::Kind::timedOut;
                o.errorText = QStringLiteral("time limit reached");
                finish(o);
            });
        }
        send();
    }

private:
    QUrl buildUrl(QString *refusal) const
    {
        QByteArray encoded = m_request.base ? m_request.base->toUtf8() + m_request.path.toUtf8()
                                            : ApiConfig::baseUrl().toUtf8() + "/v1/tavlen/" + m_request.path.toUtf8();
        if (!m_request.query.isEmpty())
            encoded += '?' + encodeQuery(m_request.query);
        else if (!m_request.encodedQuery.isEmpty())
            encoded += '?' + m_request.encodedQuery;
        const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
        const QString scheme = url.scheme();
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
            *refusal = QStringLiteral("the API address is not usable");
        else if (m_request.authorization && scheme != QLatin1String("https") && !isLoopbackHost(url.host()))
            *refusal = QStringLiteral("refused to send a token without https");
        else if (m_request.authorization && !isHeaderValue(*m_request.authorization))
            *refusal = QStringLiteral("refused a token that is not a header value");
        return url;
    }

    void send()
    {
        QNetworkRequest request(m_url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setTransferTimeout(ApiConfig::transferTimeoutMs());
        if (m_url.scheme() == QLatin1String("https")) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            if (!config().extraCas.isEmpty())
                ssl.addCaCertificates(config().extraCas);
            request.setSslConfiguration(ssl);
        }
        if (m_request.authorization) {
            // An empty token is still sent, as an empty value (a null one would drop the header).
            QByteArray value = m_request.authorization->toLatin1();
            if (value.isNull())
                value = QByteArray("", 0);
            request.setRawHeader("Authorization", value);
        }
        bool ownContentType = false;
        for (const auto &[name, value] : m_request.headers) {
            // An empty value is still sent (a null one would drop the header).
            request.setRawHeader(name, value.isNull() ? QByteArray("", 0) : value);
            ownContentType = ownContentType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        }
        switch (m_request.shape) {
        case ApiRequest::Shape::get:
            m_reply = m_nam->get(request);
            break;
        case ApiRequest::Shape::postJson: {
            if (!ownContentType)
                request.setRawHeader("Content-Type", "application/json");
            const std::string body = m_request.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            m_reply = m_nam->sendCustomRequest(request, "POST", QByteArray::fromStdString(body));
            break;
        }
        case ApiRequest::Shape::postQuery:
            m_reply = m_nam->sendCustomRequest(request, "POST", QByteArray());
            break;
        }
        QNetworkReply *reply = m_reply;
        m_body = CappedReply::attach(reply, m_request.maxReplyBytes);
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    }

    void onFinished(QNetworkReply *reply)
    {
        reply->deleteLater();
        if (m_finished || reply != m_reply)
            return;
        m_reply = nullptr;
        ApiOutcome o;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool oversized = m_body && m_body->tooLarge();
        if (!oversized && status.isValid() && isHttpStatusError(reply->error())) {
            o.kind = ApiOutcome::Kind::response;
            o.status = status.toInt();
            o.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
            o.body = m_body ? m_body->body() : QByteArray();
        } else {
            o.kind = ApiOutcome::Kind::transportError;
            o.errorText = oversized ? QStringLiteral("the reply is too large") : reply->errorString();
        }
        const bool canRetry = m_attempt < m_policy.retries;
        const bool retry = canRetry && (o.kind == ApiOutcome::Kind::response
                                            ? (m_policy.retryOnStatus && m_policy.retryOnStatus(o.status))
                                            : m_policy.retryOnTransportError);
        if (!retry) {
            finish(o);
            return;
        }
        const int delay = m_policy.delayMs ? m_policy.delayMs(m_attempt) : 0;
        ++m_attempt;
        Timers::singleShot(int(std::lround(delay * ApiConfig::delayScale())), this, [this] {
            if (!m_finished)
                send();
        });
    }

    void finish(ApiOutcome o)
    {
        if (m_finished)
            return;
        m_finished = true;
        o.attempts = m_attempt + 1;
        if (QNetworkReply *reply = m_reply) {
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        auto done = std::move(m_done);
        m_nam->clearConnectionCache();  // no connection outlives the call
        deleteLater();                  // the client goes with it
        if (done)
            done(o);
    }

    ApiRequest m_request;
    RetryPolicy m_policy;
    std::function<void(ApiOutcome)> m_done;
    QNetworkAccessManager *m_nam;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    int m_attempt = 0;
    bool m_finished = false;
    QPointer<CappedReply> m_body;  // the current attempt's body
};

}  // namespace

namespace ApiConfig {
QString baseUrl()
{
    return config().baseUrl.isEmpty() ? QString::fromUtf8(BuildConfig::apiBase) : config().baseUrl;
}
void setBaseUrl(const QString &url) { config().baseUrl = url; }
void setExtraCaCertificates(const QList<QSslCertificate> &certificates) { config().extraCas = certificates; }
QList<QSslCertificate> extraCaCertificates() { return config().extraCas; }
int transferTimeoutMs() { return config().transferTimeoutMs > 0 ? config().transferTimeoutMs : kDefaultTransferTimeoutMs; }
void setTransferTimeoutMs(int ms) { config().transferTimeoutMs = ms; }
void setDelayScale(double scale) { config().delayScale = scale; }
double delayScale() { return config().delayScale; }
void reset() { config() = Config(); }
}  // namespace ApiConfig

RetryPolicy RetryPolicy::standard()
{
    RetryPolicy p;
    p.retries = 1;
    p.retryOnStatus = [](int status) { return status == 503; };
    p.delayMs = [](int n) { return int(std::lround(500 * std::pow(1.5, n))); };
    return p;
}

RetryPolicy RetryPolicy::userRecordRefresh()
{
    RetryPolicy p;
    p.retries = 3;
    p.retryOnTransportError = true;
    p.retryOnStatus = [](int status) { return status >= 500; };
    p.delayMs = [](int n) { return n * 1000; };
    p.timeLimitMs = 15000;
    return p;
}

RetryPolicy RetryPolicy::updateCheck()
{
    RetryPolicy p = standard();
    p.retries = 5;
    return p;
}

QByteArray encodeQuery(const QueryItems &items)
{
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        // Only the unreserved characters stay as they are.
        out += key.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
    }
    return out;
}

void appendCommonKeys(QueryItems &items, const QString &channel)
{
    items.append({QStringLiteral("channel"), channel});
    items.append({QStringLiteral("platform"), QString::number(StatManager::apiPlatform())});
    items.append({QStringLiteral("device_id"), StatManager::_deviceId});
    items.append({QStringLiteral("app_version"), StatManager::_appVersion});
}

void sendApiRequest(const ApiRequest &request, const RetryPolicy &policy, std::function<void(ApiOutcome)> done)
{
    auto *call = new ApiCall(request, policy, std::move(done));
    call->start();
}

namespace {
// The charset a Content-Type names (empty when none) and whether it is JSON.
QString replyCharset(const QString &contentType, bool *json)
{
    const QStringList parts = contentType.split(QLatin1Char(';'));
    const QString type = parts.value(0).trimmed().toLower();
    QString charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString p = parts[i].trimmed();
        if (p.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
            charset = p.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith(QLatin1Char('"')) && charset.endsWith(QLatin1Char('"')))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    *json = type == QLatin1String("application/json") || type.endsWith(QLatin1String("+json"));
    return charset;
}

std::optional<QString> decodeWith(QStringDecoder &decoder, const QByteArray &body, bool strict)
{
    QString text = decoder.decode(body);
    if (strict && decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decodeReply(const QByteArray &body, const QString &contentType, bool strict)
{
    bool json = false;
    const QString charset = replyCharset(contentType, &json);
    if (charset.isEmpty() && json) {
        if (!strict)
            return QString::fromUtf8(body);
        QStringDecoder utf8(QStringDecoder::Utf8);
        return decodeWith(utf8, body, strict);
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decodeWith(decoder, body, strict);
    }
    return QString::fromLatin1(body);
}
}  // namespace

QString decodeReplyText(const QByteArray &body, const QString &contentType)
{
    return *decodeReply(body, contentType, false);
}

std::optional<QString> decodeReplyTextStrict(const QByteArray &body, const QString &contentType)
{
    return decodeReply(body, contentType, true);
}

std::optional<nlohmann::ordered_json> readApiReply(const QByteArray &body, const QString &contentType, ErrorInfo &info)
{
    if (body.size() > kMaxReplyBytes)
        return std::nullopt;
    const QByteArray text = decodeReplyText(body, contentType).toUtf8();
    auto parsed = parseLimitedJson(std::string_view(text.constData(), std::size_t(text.size())));
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const auto code = parsed->find("errcode");
    if (code == parsed->end()) {
        info.errcode = 0;
    } else {
        if (!code->is_number_integer())
            return std::nullopt;
        if (code->is_number_unsigned() && code->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        info.errcode = code->get<qint64>();
    }
    const auto msg = parsed->find("errmsg");
    if (msg == parsed->end()) {
        info.errmsg.clear();
    } else {
        if (!msg->is_string())
            return std::nullopt;
        info.errmsg = QString::fromStdString(msg->get<std::string>());
    }
    return parsed;
}

namespace ApiTexts {
QString networkError(int status) { return QStringLiteral("网络错误(%1)").arg(status); }
QString requestFailed() { return QStringLiteral("网络请求失败"); }
QString loginExpired() { return QStringLiteral("登录已过期"); }
QString httpStatus(int status) { return QStringLiteral("HTTP %1").arg(status); }
QString timedOut() { return QStringLiteral("请求超时"); }
QString tvClockWrong() { return QStringLiteral("系统日期或时间不正确，请在电视设置中校准后重试"); }
}  // namespace ApiTexts

void mapStatusFailure(ErrorInfo &info, int status, FailureMapping mapping)
{
    if (mapping == FailureMapping::networkError) {
        info.errcode = status;
        info.errmsg = ApiTexts::networkError(status);
    }
}

void mapTransportFailure(ErrorInfo &info, FailureMapping mapping, const QString &failureText)
{
    if (mapping == FailureMapping::networkError) {
        info.errcode = -1;
        info.errmsg = failureText.isEmpty() ? ApiTexts::requestFailed() : failureText;
    } else if (info.errcode == 0) {
        // A reply that said success but could not be read is no success.
        info = ErrorInfo();
    }
}
