#pragma once
// Keeps a signed-in user's focus records in step with the API server and
// reads the focus leaderboard.
//
// sync uploads the whole local list and merges what the server sends back;
// at most one runs at a time. A plain sync that finds one running is dropped;
// a forced one runs once the running one has ended. The user's keys are fixed
// when a sync starts: when the signed-in user changes before the reply, the
// reply is dropped. The last-sync mark is written only after a good reply.
// Neither operation ever fails towards its caller; failures are log lines.
#include "focus/focus_session_record.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

struct FocusLeaderboardEntry {
    qint64 rank = 0;
    qint64 userId = 0;
    QString nickName;  // as the server sent it (possibly Base64)
    QString headUrl;
    qint64 focusSeconds = 0;
    qint64 pomodoroCount = 0;
    qint64 sessionCount = 0;

    static FocusLeaderboardEntry fromJson(const nlohmann::ordered_json &map);
    // An integer as is, other numbers truncated toward zero, texts parsed;
    // 0 when that fails (also for NaN, infinities and out-of-range numbers).
    static qint64 _readInt(const nlohmann::ordered_json &value);
    friend bool operator==(const FocusLeaderboardEntry &, const FocusLeaderboardEntry &) = default;
};

struct FocusLeaderboardResult {
    QList<FocusLeaderboardEntry> items;       // in the server's order
    std::optional<FocusLeaderboardEntry> self;  // the signed-in user's own row
};

// Reading the server's replies (status 200 only).
namespace FocusReply {
// The body decoded by its charset and parsed; nothing (error says why) when
// the bytes are malformed in that charset or the text is not JSON.
std::optional<nlohmann::ordered_json> decode(const QByteArray &body, const QString &contentType, QString *error);
// An object whose "errcode" is the number 0.
bool succeeded(const nlohmann::ordered_json &reply);
// The records of a sync reply; those without a readable end time are skipped
// and counted in *skipped.
QList<FocusSessionRecord> syncRecords(const nlohmann::ordered_json &reply, int *skipped = nullptr);
// The text form of "server_time" (empty when missing or null).
QString serverTime(const nlohmann::ordered_json &reply);
FocusLeaderboardResult leaderboard(const nlohmann::ordered_json &reply);
}  // namespace FocusReply

class FocusCloudSyncManager {
public:
    static inline bool _syncing = false;

    // Ends when the sync has ended (at once when it does not run).
    static QFuture<void> sync(bool force = false);
    // date: "yyyy-MM-dd" or none; period: "day", "week", "month" or "total".
    // Nothing when no ranking was received.
    static QFuture<std::optional<FocusLeaderboardResult>> fetchLeaderboard(const std::optional<QString> &date,
                                                                         const QString &period);

    // "focus_stats_cloud_last_sync_at_guest" or "..._user_<id>".
    static QString _lastSyncKey();
    static QString lastSyncKeyFor(qint64 userId);

    // The whole exchange, retry included, ends within these.
    static constexpr int kSyncTimeLimitMs = 12000;
    static constexpr int kLeaderboardTimeLimitMs = 10000;
    // A sync reply may carry every record of the account.
    static constexpr qint64 kMaxSyncReplyBytes = 4 << 20;
    // A failure's log line shows at most this much of the reply or error.
    static constexpr int kLoggedBodyChars = 500;

    static void resetForTests();
};
