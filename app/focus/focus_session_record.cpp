#include "focus/focus_session_record.h"

#include "platform/clock.h"
#include "settings/iso_date_time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <climits>
#include <cmath>
#include <limits>

using Json = nlohmann::ordered_json;

QString FocusTime::toIsoText() const
{
    if (!utc)
        return toIsoTextMicros(micros);
    qint64 millis = micros / 1000;
    qint64 rest = micros % 1000;
    if (rest < 0) {
        rest += 1000;
        millis -= 1;
    }
    QString text = QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (rest != 0)
        text += QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

std::optional<FocusTime> FocusTime::parse(const QString &text)
{
    const std::optional<qint64> micros = parseIsoTextMicros(text);
    if (!micros)
        return std::nullopt;
    // The text is a date-time by now: a zone is a final "Z" or a sign after the date.
    const QString trimmed = text.trimmed();
    const bool utc = trimmed.endsWith(QLatin1Char('Z')) || trimmed.indexOf(QLatin1Char('+'), 10) >= 0 ||
                     trimmed.indexOf(QLatin1Char('-'), 10) >= 0;
    if (utc) {
        // An offset can carry a date into year 0 or 10000, which has no four-digit text.
        const int year = QDateTime::fromMSecsSinceEpoch(*micros / 1000, QTimeZone::utc()).date().year();
        if (year < 1 || year > 9999)
            return std::nullopt;
    }
    return FocusTime{*micros, utc};
}

int focusEffectiveSeconds(int durationSeconds) { return durationSeconds >= kFocusMinCountedSeconds ? durationSeconds : 0; }

int focusPomodoros(int effectiveSeconds)
{
    return effectiveSeconds >= kFocusPomodoroSeconds ? effectiveSeconds / kFocusPomodoroSeconds : 0;
}

FocusSessionRecord::FocusSessionRecord(QString id, FocusTime startedAt, FocusTime endedAt, int durationSeconds,
                                       int plannedSeconds, int effectiveSeconds, int pomodoroCount, int round,
                                       bool loopEnabled, FocusTimerMode timerMode)
    : id(std::move(id)), startedAt(startedAt), endedAt(endedAt), durationSeconds(durationSeconds),
      plannedSeconds(plannedSeconds), effectiveSeconds(effectiveSeconds), pomodoroCount(pomodoroCount), round(round),
      loopEnabled(loopEnabled), timerMode(timerMode)
{
}

namespace {
std::string utf8(const QString &text) { return text.toStdString(); }

QString endMillisText(const FocusTime &endedAt) { return QString::number(endedAt.micros / 1000); }
}  // namespace

QString focusRecordId(FocusTimerMode mode, const FocusTime &endedAt, int round)
{
    const QString prefix = mode == FocusTimerMode::free ? QStringLiteral("focus_free_") : QStringLiteral("focus_");
    return prefix + endMillisText(endedAt) + QLatin1Char('_') + QString::number(round);
}

qint64 freeFocusElapsed(qint64 nowMicros, qint64 startMicros)
{
    return nowMicros > startMicros ? nowMicros - startMicros : 0;
}

Json FocusSessionRecord::toJson() const
{
    Json j = Json::object();
    j["id"] = utf8(id);
    j["startedAt"] = utf8(startedAt.toIsoText());
    j["endedAt"] = utf8(endedAt.toIsoText());
    j["durationSeconds"] = durationSeconds;
    j["plannedSeconds"] = plannedSeconds;
    j["effectiveSeconds"] = effectiveSeconds;
    j["pomodoroCount"] = pomodoroCount;
    j["round"] = round;
    j["loopEnabled"] = loopEnabled;
    j["timerMode"] = utf8(focusTimerModeName(timerMode));
    return j;
}

Json FocusSessionRecord::toCloudJson(const QString &appVersion, const QString &deviceId, int platform) const
{
    Json j = Json::object();
    j["id"] = utf8(id);
    j["client_record_id"] = utf8(id);
    j["started_at"] = utf8(startedAt.toIsoText());
    j["ended_at"] = utf8(endedAt.toIsoText());
    j["duration_seconds"] = durationSeconds;
    j["planned_seconds"] = plannedSeconds;
    j["effective_seconds"] = effectiveSeconds;
    j["pomodoro_count"] = pomodoroCount;
    j["round"] = round;
    j["loop_enabled"] = loopEnabled;
    j["platform"] = platform;
    j["device_id"] = utf8(deviceId);
    j["app_version"] = utf8(appVersion);
    return j;
}

QString focusJsonText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<qint64> focusReadInteger(const Json &value, qint64 min, qint64 max)
{
    std::optional<qint64> n;
    if (value.is_number_unsigned()) {
        const quint64 u = value.get<quint64>();
        if (u <= quint64(std::numeric_limits<qint64>::max()))
            n = qint64(u);
    } else if (value.is_number_integer()) {
        n = value.get<qint64>();
    } else if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // Outside [-2^63, 2^63) the conversion would be undefined.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            n = qint64(d);
    } else {
        static const QRegularExpression digits(QStringLiteral(R"(^[+-]?[0-9]+$)"));
        const QString text = focusJsonText(value).trimmed();
        if (digits.match(text).hasMatch()) {
            bool ok = false;
            const qint64 parsed = text.toLongLong(&ok, 10);
            if (ok)
                n = parsed;
        }
    }
    if (n && (*n < min || *n > max))
        return std::nullopt;
    return n;
}

Json FocusSessionRecord::_readValue(const Json &map, std::initializer_list<const char *> keys)
{
    if (!map.is_object())
        return nullptr;
    for (const char *key : keys) {
        const auto it = map.find(key);
        if (it != map.end())
            return *it;
    }
    return nullptr;
}

QString FocusSessionRecord::_readString(const Json &value) { return focusJsonText(value); }

int FocusSessionRecord::_readInt(const Json &value, int fallback)
{
    return int(focusReadInteger(value, INT_MIN, INT_MAX).value_or(fallback));
}

bool FocusSessionRecord::_readBool(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_float())
        return value.get<double>() != 0.0;
    if (value.is_number_unsigned())
        return value.get<quint64>() != 0;
    if (value.is_number_integer())
        return value.get<qint64>() != 0;
    const QString text = focusJsonText(value).toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

namespace {
std::optional<FocusTime> readTime(const Json &map, std::initializer_list<const char *> keys)
{
    return FocusTime::parse(FocusSessionRecord::_readString(FocusSessionRecord::_readValue(map, keys)));
}

FocusSessionRecord readRecord(const Json &map, const FocusTime &endedAt)
{
    using R = FocusSessionRecord;
    FocusSessionRecord r;
    r.endedAt = endedAt;
    r.durationSeconds = R::_readInt(R::_readValue(map, {"durationSeconds", "duration_seconds"}), 0);
    r.effectiveSeconds = R::_readInt(R::_readValue(map, {"effectiveSeconds", "effective_seconds"}),
                                     focusEffectiveSeconds(r.durationSeconds));
    r.startedAt = readTime(map, {"startedAt", "started_at"})
                      .value_or(FocusTime{endedAt.micros - qint64(r.durationSeconds) * 1000000, endedAt.utc});
    r.id = R::_readString(R::_readValue(map, {"id", "client_record_id"}));
    if (r.id.isEmpty())
        r.id = QStringLiteral("focus_") + endMillisText(endedAt) + QLatin1Char('_') + QString::number(r.durationSeconds);
    const FocusTimerMode byId =
        r.id.startsWith(QLatin1String("focus_free_")) ? FocusTimerMode::free : FocusTimerMode::timed;
    r.timerMode = focusTimerModeFromValue(R::_readValue(map, {"timerMode", "timer_mode"}), byId);
    r.plannedSeconds = R::_readInt(R::_readValue(map, {"plannedSeconds", "planned_seconds"}), r.durationSeconds);
    r.pomodoroCount = R::_readInt(R::_readValue(map, {"pomodoroCount", "pomodoro_count"}),
                                  focusPomodoros(r.effectiveSeconds));
    r.round = R::_readInt(R::_readValue(map, {"round"}), 1);
    r.loopEnabled = R::_readBool(R::_readValue(map, {"loopEnabled", "loop_enabled"}));
    return r;
}
}  // namespace

FocusSessionRecord FocusSessionRecord::fromJson(const Json &map)
{
    return readRecord(map, readTime(map, {"endedAt", "ended_at"}).value_or(FocusTime{Clock::nowMicros(), false}));
}

std::optional<FocusSessionRecord> FocusSessionRecord::fromServerJson(const Json &map)
{
    const std::optional<FocusTime> endedAt = readTime(map, {"endedAt", "ended_at"});
    if (!endedAt)
        return std::nullopt;
    return readRecord(map, *endedAt);
}
