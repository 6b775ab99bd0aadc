// Usage reports to the maker's report service: actions as GET requests with
// query keys, events as a POST of one JSON envelope. Each request has a client
// of its own (sendApiRequest): one retry on 503 after half a second, ten
// seconds for the whole exchange. Only the status of an answer is read. The
// report token goes in a header and never into a log line.
#include "build_config.h"
#include "stat/stat_manager.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "utils/future_steps.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>

#include <algorithm>

#include <memory>
#include <nlohmann/json.hpp>

namespace {

constexpr int kReportTimeLimitMs = 10000;
const QString kMarket = QStringLiteral("domestic");

QString &reportBaseOverride()
{
    static QString base;
    return base;
}

QString reportBase()
{
    return reportBaseOverride().isEmpty() ? QString::fromUtf8(BuildConfig::reportBase) : reportBaseOverride();
}

QByteArray formEncode(const QString &text)
{
    return text.toUtf8().toPercentEncoding(" ").replace(' ', '+');
}

// Sends one report request; the future ends when it has been answered or given up.
QFuture<void> sendReport(ApiRequest request, const QString &label)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    RetryPolicy policy = RetryPolicy::standard();
    policy.timeLimitMs = kReportTimeLimitMs;
    sendApiRequest(request, policy, [promise, label](const ApiOutcome &o) {
        if (o.kind == ApiOutcome::Kind::response)
            qDebug().noquote() << label + QStringLiteral(" => ") + QString::number(o.status);
        else
            qDebug().noquote() << label + QStringLiteral(" 失败 ") + o.errorText;
        promise->finish();
    });
    return future;
}

// "source", "tavlen_action" and "market" first; a caller's key replaces a
// fixed one in its place.
ReportParams eventParams(ActionType action, const ReportParams &callers)
{
    ReportParams out{{QStringLiteral("source"), QStringLiteral("tavlen_stat_report")},
                     {QStringLiteral("tavlen_action"), QString::number(int(action))},
                     {QStringLiteral("market"), kMarket}};
    for (const auto &caller : callers) {
        auto it = std::find_if(out.begin(), out.end(), [&](const auto &p) { return p.first == caller.first; });
        if (it != out.end())
            it->second = caller.second;
        else
            out.append(caller);
    }
    return out;
}

}  // namespace

void StatManager::setReportBase(const QString &base) { reportBaseOverride() = base; }

QFuture<void> StatManager::report(ActionType action, std::optional<ReportParams> params)
{
    if (!_initialized) {
        if (_pendingReports.size() >= kMaxPendingReports)
            _pendingReports.removeFirst();
        _pendingReports.append({action, params.value_or(ReportParams())});
        return FutureSteps::done();
    }
    return _reportToKmdata(action, UserManager::_userInfo.id, params.value_or(ReportParams()));
}

void StatManager::_replayPendingReports()
{
    if (_pendingReports.isEmpty())
        return;
    const auto pending = std::exchange(_pendingReports, {});
    for (const auto &[action, params] : pending)
        report(action, params);
}

QFuture<void> StatManager::_reportToKmdata(ActionType action, qint64 userId, const ReportParams &params)
{
    if (action == ActionType::startup) {
        return FutureSteps::inOrder(QCoreApplication::instance(),
                                    {[userId] { return _reportActionToKmdata(3, userId); }, [userId, params] {
                                         return _reportEventToKmdata(QStringLiteral("app_startup"), userId, params);
                                     }});
    }
    if (action == ActionType::action4)
        return _reportActionToKmdata(4, userId);
    const QString event = actionEventName(action);
    if (event.isEmpty())
        return FutureSteps::done();
    return _reportEventToKmdata(event, userId, eventParams(action, params));
}

QFuture<void> StatManager::reportInstallFromInstaller(const QString &installMethod, bool silent)
{
    if (!_initialized)
        return FutureSteps::done();
    const ReportParams params{
        {QStringLiteral("install_method"), installMethod.isEmpty() ? QStringLiteral("nsis") : installMethod},
        {QStringLiteral("silent"), silent ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("market"), kMarket}};
    return FutureSteps::inOrder(QCoreApplication::instance(),
                                {[] { return _reportActionToKmdata(1, 0); },
                                 [params] { return _reportEventToKmdata(QStringLiteral("app_install"), 0, params); }});
}

QFuture<void> StatManager::reportUninstallFromInstaller()
{
    if (!_initialized)
        return FutureSteps::done();
    return _reportActionToKmdata(2, 0);
}

QList<QPair<QByteArray, QByteArray>> StatManager::_reportHeaders(bool json)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (json)
        headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    headers.append(qMakePair(QByteArray("X-Report-Token"), QByteArray(BuildConfig::reportToken)));
    return headers;
}

QByteArray StatManager::_actionQuery(int code, qint64 userId)
{
    const QList<QPair<const char *, QString>> items{
        {"action", QString::number(code)},
        {"device_id", _deviceId},
        {"user_id", QString::number(userId)},
        {"platform", QString::number(statPlatformCode(_platform))},
        {"app_version", _appVersion},
        {"os_name", _osName},
        {"screen_size", _screenSize},
        {"channel", _channel},
        {"market", kMarket},
    };
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += key;
        if (!value.isEmpty())
            out += '=' + formEncode(value);
    }
    return out;
}

nlohmann::ordered_json StatManager::_eventBody(const QString &event, qint64 userId, const std::optional<ReportParams> &params)
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["event"] = event.toStdString();
    if (params && !params->isEmpty()) {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const auto &[key, value] : *params)
            p[key.toStdString()] = value.toStdString();
        item["params"] = p;
    }
    item["count"] = 1;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["device_id"] = _deviceId.toStdString();
    body["user_id"] = userId;
    body["platform"] = statPlatformCode(_platform);
    body["app_version"] = _appVersion.toStdString();
    body["channel"] = _channel.toStdString();
    body["market"] = kMarket.toStdString();
    body["os_name"] = _osName.toStdString();
    body["screen_size"] = _screenSize.toStdString();
    body["events"] = nlohmann::ordered_json::array({item});
    return body;
}

QFuture<void> StatManager::_reportActionToKmdata(int code, qint64 userId)
{
    ApiRequest request;
    request.shape = ApiRequest::Shape::get;
    request.base = reportBase();
    request.path = QStringLiteral("/1.0/report/action");
    request.encodedQuery = _actionQuery(code, userId);
    request.headers = _reportHeaders();
    return sendReport(request, QStringLiteral("StatManager: kmdata action %1").arg(code));
}

QFuture<void> StatManager::_reportEventToKmdata(const QString &event, qint64 userId, const std::optional<ReportParams> &params)
{
    ApiRequest request;
    request.shape = ApiRequest::Shape::postJson;
    request.base = reportBase();
    request.path = QStringLiteral("/1.0/report/event");
    request.body = _eventBody(event, userId, params);
    request.headers = _reportHeaders(true);
    return sendReport(request, QStringLiteral("StatManager: kmdata event ") + event);
}
