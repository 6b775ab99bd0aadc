#include "focus/focus_cloud_sync_manager.h"

#include "focus/focus_stats_manager.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "utils/limited_json.h"

#include <QDebug>
#include <QPromise>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

void log(const QString &text) { qDebug().noquote() << text; }

bool forcedSyncWaiting = false;

// The token as a header value, or empty: a token with a control character
// (CR, LF, ...) is taken for none and never reaches a header.
QString usableToken()
{
    const QString &token = SettingsManager::_userToken;
    for (const QChar c : token)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    return token;
}

template <typename T>
QFuture<T> readyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

QFuture<void> readyFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

struct SyncRun {
    qint64 userId = 0;
    QString recordsKey;
    QString markKey;
    QPromise<void> promise;

    void finish()
    {
        FocusCloudSyncManager::_syncing = false;
        promise.finish();
        if (forcedSyncWaiting) {
            forcedSyncWaiting = false;
            FocusCloudSyncManager::sync(true);
        }
    }
    void failSilently(const QString &error)
    {
        log(QStringLiteral("Focus sync failed silently: ") + error.left(FocusCloudSyncManager::kLoggedBodyChars));
        finish();
    }
};

void storeMark(const std::shared_ptr<SyncRun> &run, const QString &serverTime)
{
    if (serverTime.isEmpty()) {
        run->finish();
        return;
    }
    whenFinished(SettingsManager::setLocalOnlyItem(run->markKey, Json(serverTime.toStdString())),
                 [run](std::optional<QString> error) {
                     if (error)
                         run->failSilently(*error);
                     else
                         run->finish();
                 });
}

void onSyncReply(const std::shared_ptr<SyncRun> &run, const ApiOutcome &outcome)
{
    if (outcome.kind != ApiOutcome::Kind::response) {
        run->failSilently(outcome.errorText);
        return;
    }
    if (outcome.status != 200) {
        log(QStringLiteral("Focus sync skipped: status=") + QString::number(outcome.status));
        run->finish();
        return;
    }
    QString error;
    const std::optional<Json> reply = FocusReply::decode(outcome.body, outcome.contentType, &error);
    if (!reply) {
        run->failSilently(error);
        return;
    }
    if (!FocusReply::succeeded(*reply)) {
        const QString text = decodeReplyText(outcome.body, outcome.contentType);
        log(QStringLiteral("Focus sync failed: ") + text.left(FocusCloudSyncManager::kLoggedBodyChars));
        run->finish();
        return;
    }
    if (UserManager::_userInfo.id != run->userId) {
        log(QStringLiteral("Focus sync dropped: the signed-in user changed while it ran"));
        run->finish();
        return;
    }
    int skipped = 0;
    const QList<FocusSessionRecord> records = FocusReply::syncRecords(*reply, &skipped);
    if (skipped > 0)
        log(QStringLiteral("Focus sync: %1 records without a readable end time skipped").arg(skipped));
    const QString serverTime = FocusReply::serverTime(*reply);
    if (records.isEmpty()) {
        storeMark(run, serverTime);
        return;
    }
    whenFinished(FocusStatsManager::mergeRecordsInto(records, run->recordsKey),
                 [run, serverTime](std::optional<QString> mergeError) {
                     if (mergeError)
                         run->failSilently(*mergeError);
                     else
                         storeMark(run, serverTime);
                 });
}

}  // namespace

// ---- replies -------------------------------------------------------------------

namespace FocusReply {

std::optional<Json> decode(const QByteArray &body, const QString &contentType, QString *error)
{
    const std::optional<QString> text = decodeReplyTextStrict(body, contentType);
    if (!text) {
        if (error)
            *error = QStringLiteral("the reply is not valid text in its charset");
        return std::nullopt;
    }
    const QByteArray utf8 = text->toUtf8();
    JsonParseError parseError;
    std::optional<Json> parsed = parseLimitedJson(std::string_view(utf8.constData(), std::size_t(utf8.size())), &parseError);
    if (!parsed && error)
        *error = parseError.message.isEmpty() ? QStringLiteral("the reply is not JSON") : parseError.message;
    return parsed;
}

bool succeeded(const Json &reply)
{
    if (!reply.is_object())
        return false;
    const auto code = reply.find("errcode");
    if (code == reply.end() || !code->is_number())
        return false;
    if (code->is_number_float())
        return code->get<double>() == 0.0;
    return code->is_number_unsigned() ? code->get<quint64>() == 0 : code->get<qint64>() == 0;
}

QList<FocusSessionRecord> syncRecords(const Json &reply, int *skipped)
{
    QList<FocusSessionRecord> records;
    const auto list = reply.find("records");
    if (list == reply.end() || !list->is_array())
        return records;
    for (const Json &element : *list) {
        if (!element.is_object())
            continue;
        if (std::optional<FocusSessionRecord> r = FocusSessionRecord::fromServerJson(element))
            records.append(std::move(*r));
        else if (skipped)
            ++*skipped;
    }
    return records;
}

QString serverTime(const Json &reply)
{
    const auto it = reply.find("server_time");
    return it == reply.end() ? QString() : focusJsonText(*it);
}

FocusLeaderboardResult leaderboard(const Json &reply)
{
    FocusLeaderboardResult result;
    const auto items = reply.find("items");
    if (items != reply.end() && items->is_array())
        for (const Json &element : *items)
            if (element.is_object())
                result.items.append(FocusLeaderboardEntry::fromJson(element));
    const auto self = reply.find("self");
    if (self != reply.end() && self->is_object())
        result.self = FocusLeaderboardEntry::fromJson(*self);
    return result;
}

}  // namespace FocusReply

qint64 FocusLeaderboardEntry::_readInt(const Json &value)
{
    return focusReadInteger(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()).value_or(0);
}

FocusLeaderboardEntry FocusLeaderboardEntry::fromJson(const Json &map)
{
    auto value = [&](const char *key) {
        const auto it = map.find(key);
        return it == map.end() ? Json() : *it;
    };
    FocusLeaderboardEntry e;
    e.rank = _readInt(value("rank"));
    e.userId = _readInt(value("user_id"));
    e.nickName = focusJsonText(value("nick_name"));
    e.headUrl = focusJsonText(value("head_url"));
    e.focusSeconds = _readInt(value("focus_seconds"));
    e.pomodoroCount = _readInt(value("pomodoro_count"));
    e.sessionCount = _readInt(value("session_count"));
    return e;
}

// ---- the manager ---------------------------------------------------------------

QString FocusCloudSyncManager::lastSyncKeyFor(qint64 userId)
{
    if (userId < 1)
        return QStringLiteral("focus_stats_cloud_last_sync_at_guest");
    return QStringLiteral("focus_stats_cloud_last_sync_at_user_") + QString::number(userId);
}

QString FocusCloudSyncManager::_lastSyncKey() { return lastSyncKeyFor(UserManager::_userInfo.id); }

QFuture<void> FocusCloudSyncManager::sync(bool force)
{
    const QString token = usableToken();
    if (!UserManager::isLogin() || token.isEmpty())
        return readyFuture();
    if (_syncing) {
        if (force)
            forcedSyncWaiting = true;
        return readyFuture();
    }
    _syncing = true;

    auto run = std::make_shared<SyncRun>();
    run->promise.start();
    QFuture<void> result = run->promise.future();
    run->userId = UserManager::_userInfo.id;
    run->recordsKey = FocusStatsManager::storageKeyFor(run->userId);
    run->markKey = lastSyncKeyFor(run->userId);

    const QList<FocusSessionRecord> records = FocusStatsManager::loadRecordsNow(run->recordsKey);
    const QString mark = force ? QString() : focusJsonText(SettingsManager::getItem(run->markKey));
    const int platform = int(StatManager::_platform);
    Json upload = Json::array();
    for (const FocusSessionRecord &r : records)
        upload.push_back(r.toCloudJson(StatManager::_appVersion, StatManager::_deviceId, platform));

    ApiRequest request;
    request.shape = ApiRequest::Shape::postJson;
    request.path = QStringLiteral("focus/sync");
    request.body = Json::object();
    request.body["since_updated_at"] = mark.toStdString();
    request.body["records"] = std::move(upload);
    request.authorization = token;
    request.maxReplyBytes = kMaxSyncReplyBytes;
    RetryPolicy policy = RetryPolicy::standard();
    policy.timeLimitMs = kSyncTimeLimitMs;
    sendApiRequest(request, policy, [run](ApiOutcome outcome) { onSyncReply(run, outcome); });
    return result;
}

QFuture<std::optional<FocusLeaderboardResult>> FocusCloudSyncManager::fetchLeaderboard(const std::optional<QString> &date,
                                                                                     const QString &period)
{
    ApiRequest request;
    request.shape = ApiRequest::Shape::get;
    request.path = QStringLiteral("focus/leaderboard");
    request.query = {{QStringLiteral("period"), period}, {QStringLiteral("limit"), QStringLiteral("20")}};
    if (date && !date->isEmpty())
        request.query.append({QStringLiteral("date"), *date});
    const QString token = usableToken();
    if (UserManager::isLogin() && !token.isEmpty())
        request.authorization = token;
    RetryPolicy policy = RetryPolicy::standard();
    policy.timeLimitMs = kLeaderboardTimeLimitMs;

    auto promise = std::make_shared<QPromise<std::optional<FocusLeaderboardResult>>>();
    promise->start();
    QFuture<std::optional<FocusLeaderboardResult>> result = promise->future();
    sendApiRequest(request, policy, [promise](ApiOutcome outcome) {
        std::optional<FocusLeaderboardResult> board;
        QString error;
        if (outcome.kind != ApiOutcome::Kind::response) {
            error = outcome.errorText;
        } else if (outcome.status == 200) {
            const std::optional<Json> reply = FocusReply::decode(outcome.body, outcome.contentType, &error);
            if (reply && FocusReply::succeeded(*reply))
                board = FocusReply::leaderboard(*reply);
        }
        if (!error.isEmpty())
            log(QStringLiteral("Focus leaderboard fetch failed silently: ") + error.left(FocusCloudSyncManager::kLoggedBodyChars));
        promise->addResult(std::move(board));
        promise->finish();
    });
    return result;
}

void FocusCloudSyncManager::resetForTests()
{
    _syncing = false;
    forcedSyncWaiting = false;
}
