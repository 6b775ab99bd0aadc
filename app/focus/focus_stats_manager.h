#pragma once
// The current user's list of finished focus rounds (the guest's when nobody
// is signed in): one local-only item of the main settings file holding the
// JSON text of an array of stored records, latest first, at most 2000.
//
// This is the only writer of the list. Record and merge run one after the
// other on one queue; each loads the list when its turn comes and ends with
// its write, so a round recorded while a merge is under way is kept. Each
// operation takes the storage key of the user current when it is called.
#include "focus/focus_session_record.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

struct FocusRound {
    int durationSeconds = 0;
    qint64 endedAt = 0;  // microseconds, local
    bool loopEnabled = false;
    int plannedSeconds = 0;
    int round = 1;
    qint64 startedAt = 0;  // microseconds, local
    FocusTimerMode timerMode = FocusTimerMode::timed;
};

class FocusStatsManager {
public:
    // "focus_stats_records_guest", or "focus_stats_records_user_<id>".
    static QString _storageKey();
    static QString storageKeyFor(qint64 userId);

    // The current user's records with effectiveSeconds above 0, latest first.
    // Never fails: an unreadable item is logged and loads as an empty list.
    static QFuture<QList<FocusSessionRecord>> loadRecords();
    static QList<FocusSessionRecord> loadRecordsNow(const QString &storageKey);

    // Stores one finished round (nothing below 300 seconds). Fails only with
    // a failed write.
    static QFuture<void> recordCompletedFocus(const FocusRound &round);
    // Merges records (from the server) into the current user's list.
    static QFuture<void> mergeRecords(const QList<FocusSessionRecord> &records);
    static QFuture<void> mergeRecordsInto(const QList<FocusSessionRecord> &records, const QString &storageKey);

    // The list a stored item holds (not yet filtered or sorted); error says
    // why it is empty when the item could not be read.
    static QList<FocusSessionRecord> decodeItem(const nlohmann::ordered_json &item, QString *error = nullptr);
    // The item's text for a list: the first 2000 in stored form.
    static std::string encodeList(const QList<FocusSessionRecord> &records);
    // Latest first (a stable sort).
    static void sortLatestFirst(QList<FocusSessionRecord> &records);
    // The merge rule on two lists: the result, latest first, not yet cut.
    static QList<FocusSessionRecord> merged(const QList<FocusSessionRecord> &local,
                                            const QList<FocusSessionRecord> &incoming);

    static void resetForTests();
};
