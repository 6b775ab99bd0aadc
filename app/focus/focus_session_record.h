#pragma once
// One finished focus round, its stored (local) form, its upload form and the
// forgiving reader that takes either the stored form or the server's
// snake-case form.
//
// Times are microseconds since the epoch. A time read from a text with a zone
// designator ("Z" or an offset) remembers that and is written back as UTC
// ending in "Z"; everything else is local wall-clock time. Day, week and month
// rules always use the local date of the instant.
#include "settings/settings_types.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

struct FocusTime {
    qint64 micros = 0;  // since the epoch
    bool utc = false;   // read with a zone designator: written back with "Z"

    // "2026-12-17T09:30:00.000" (local) or "2026-12-17T08:30:00.000Z"; six
    // fraction digits when the microseconds are not zero.
    QString toIsoText() const;
    // The local-time ISO forms above, "T" or a space, optional seconds and
    // fraction, optional "Z" or "+hh:mm". Nothing when not such a text.
    static std::optional<FocusTime> parse(const QString &text);
    friend bool operator==(const FocusTime &, const FocusTime &) = default;
};

inline constexpr int kFocusMinCountedSeconds = 300;
inline constexpr int kFocusPomodoroSeconds = 1500;
inline constexpr int kFocusMaxStoredRecords = 2000;

// Counted seconds of a round and its whole pomodoros.
int focusEffectiveSeconds(int durationSeconds);
int focusPomodoros(int effectiveSeconds);

struct FocusSessionRecord {
    QString id;
    FocusTime startedAt;
    FocusTime endedAt;
    int durationSeconds = 0;
    int plannedSeconds = 0;
    int effectiveSeconds = 0;
    int pomodoroCount = 0;
    int round = 1;
    bool loopEnabled = false;
    FocusTimerMode timerMode = FocusTimerMode::timed;

    FocusSessionRecord() = default;
    FocusSessionRecord(QString id, FocusTime startedAt, FocusTime endedAt, int durationSeconds, int plannedSeconds,
                       int effectiveSeconds, int pomodoroCount, int round, bool loopEnabled, FocusTimerMode timerMode);

    // The stored form, keys in a fixed order.
    nlohmann::ordered_json toJson() const;
    // The upload form, keys in a fixed order; platform is the index of the
    // process's platform type.
    nlohmann::ordered_json toCloudJson(const QString &appVersion, const QString &deviceId, int platform) const;
    // Reads either form; never fails: each field falls back to its default
    // (an unreadable end time is "now").
    static FocusSessionRecord fromJson(const nlohmann::ordered_json &map);
    // A record the server sent: nothing when its end time cannot be read
    // (a default of "now" would make it a new record at every sync).
    static std::optional<FocusSessionRecord> fromServerJson(const nlohmann::ordered_json &map);

    // The readers: the value of the first key present (even when null), null
    // when none is; text form; integer; flag.
    static nlohmann::ordered_json _readValue(const nlohmann::ordered_json &map, std::initializer_list<const char *> keys);
    static QString _readString(const nlohmann::ordered_json &value);
    static int _readInt(const nlohmann::ordered_json &value, int fallback);
    static bool _readBool(const nlohmann::ordered_json &value);

    friend bool operator==(const FocusSessionRecord &, const FocusSessionRecord &) = default;
};

// "focus_<end ms>_<round>" for a timed round, "focus_free_<end ms>_<round>" for a free one.
QString focusRecordId(FocusTimerMode mode, const FocusTime &endedAt, int round);

// now − start, never below zero (microseconds).
qint64 freeFocusElapsed(qint64 nowMicros, qint64 startMicros);

// The text form a JSON value has when a reader wants text: a text as it is,
// numbers and flags as written, null empty.
QString focusJsonText(const nlohmann::ordered_json &value);
// A whole number from any JSON value (numbers truncated toward zero, texts
// parsed as decimal); nothing when it does not read or lies outside
// [min, max] (NaN and infinities included).
std::optional<qint64> focusReadInteger(const nlohmann::ordered_json &value, qint64 min, qint64 max);
