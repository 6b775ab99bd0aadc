#include "moment/countdown_moment.h"

#include "generated/intl/localization_scope.h"
#include "generated/intl/s.h"
#include "moment/moment_template_catalog.h"
#include "settings/iso_date_time.h"
#include "settings/settings_manager.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;

// --- reading a record ---------------------------------------------------------

// Fails a record: sets the reason and gives nothing.
struct Reader {
    const OrderedJson &object;
    QString *error;
    bool failed = false;

    bool fail(const QString &reason)
    {
        if (!failed && error)
            *error = reason;
        failed = true;
        return false;
    }
    // Absent or null.
    bool missing(const char *key) const
    {
        const auto it = object.find(key);
        return it == object.end() || it->is_null();
    }
    const OrderedJson &at(const char *key) const { return object.at(key); }

    QString requiredText(const char *key)
    {
        if (missing(key) || !at(key).is_string())
            return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))), QString();
        return QString::fromStdString(at(key).get<std::string>());
    }
    QString text(const char *key, const QString &fallback)
    {
        if (missing(key))
            return fallback;
        if (!at(key).is_string())
            return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))), fallback;
        return QString::fromStdString(at(key).get<std::string>());
    }
    std::optional<QString> optionalText(const char *key)
    {
        if (missing(key))
            return std::nullopt;
        if (!at(key).is_string())
            return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))), std::nullopt;
        return QString::fromStdString(at(key).get<std::string>());
    }
    std::optional<qint64> dateTime(const QString &text, const char *key)
    {
        // A text with a zone designator can land outside the years the
        // stored form can write again (four digits, from year 1).
        const std::optional<qint64> micros = parseIsoTextMicros(text);
        const int year = micros ? QDateTime::fromMSecsSinceEpoch(*micros / 1000).date().year() : 0;
        if (year < 1 || year > 9999)
            return fail(QStringLiteral("\"%1\" is not a date-time").arg(QLatin1String(key))), std::nullopt;
        return micros;
    }
    bool flag(const char *key, bool fallback)
    {
        if (missing(key))
            return fallback;
        if (!at(key).is_boolean())
            return fail(QStringLiteral("\"%1\" is not a boolean").arg(QLatin1String(key))), fallback;
        return at(key).get<bool>();
    }
    double real(const char *key, double fallback)
    {
        if (missing(key))
            return fallback;
        if (!at(key).is_number())
            return fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key))), fallback;
        return at(key).get<double>();
    }
    // Any number, truncated toward zero; beyond the 64-bit range it is
    // clamped first.
    qint64 truncated(const char *key, qint64 fallback)
    {
        if (missing(key))
            return fallback;
        const OrderedJson &v = at(key);
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isnan(d))
                return fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key))), fallback;
            if (d >= 9.2e18)
                return std::numeric_limits<qint64>::max();
            if (d <= -9.2e18)
                return std::numeric_limits<qint64>::min();
            return qint64(std::trunc(d));
        }
        if (v.is_number_integer())
            return integerValue(v);
        return fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key))), fallback;
    }
    qint64 integer(const char *key, qint64 fallback)
    {
        if (missing(key))
            return fallback;
        if (!at(key).is_number_integer())
            return fail(QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key))), fallback;
        return integerValue(at(key));
    }
    static qint64 integerValue(const OrderedJson &v)
    {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            return u > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                          : qint64(u);
        }
        return v.get<std::int64_t>();
    }
};

MomentSloganMode inferSloganMode(bool showSlogan, const QString &slogan, const QString &templateId)
{
    if (!showSlogan)
        return MomentSloganMode::hidden;
    if (!slogan.trimmed().isEmpty())
        return MomentSloganMode::custom;
    if (MomentTemplateCatalog::isLightweight(templateId))
        return MomentSloganMode::template_;
    return MomentSloganMode::global;
}

const S *textsOrCurrent(const S *texts)
{
    if (texts)
        return texts;
    return intl::hasCurrentAccessor() ? &S::current() : nullptr;
}

}  // namespace

// --- recurrence ------------------------------------------------------------------

const CountdownRecurrence CountdownRecurrence::newYearsEve{12, 31, 23, 59, 57};

qint64 CountdownRecurrence::instanceMicros(int year) const
{
    // Normalising arithmetic: a field beyond its range rolls into the next unit.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const qint64 midnight = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    const qint64 wall = midnight + qint64(hour) * 3600 + qint64(minute) * 60 + second;
    return instantOfLocalWallSeconds(wall) * kMicrosPerSecond;
}

std::optional<CountdownRecurrence> CountdownRecurrence::fromJson(const OrderedJson &json, QString *error)
{
    if (!json.is_object()) {
        if (error)
            *error = QStringLiteral("\"recurrence\" is not an object");
        return std::nullopt;
    }
    struct Field {
        const char *key;
        int CountdownRecurrence::*member;
        int low, high;
    };
    static constexpr Field fields[] = {{"month", &CountdownRecurrence::month, 1, 12},
                                       {"day", &CountdownRecurrence::day, 1, 31},
                                       {"hour", &CountdownRecurrence::hour, 0, 23},
                                       {"minute", &CountdownRecurrence::minute, 0, 59},
                                       {"second", &CountdownRecurrence::second, 0, 59}};
    CountdownRecurrence r;
    for (const Field &f : fields) {
        const auto it = json.find(f.key);
        if (it == json.end() || !it->is_number_integer()) {
            if (error)
                *error = QStringLiteral("recurrence \"%1\" is not an integer").arg(QLatin1String(f.key));
            return std::nullopt;
        }
        const qint64 v = Reader::integerValue(*it);
        if (v < f.low || v > f.high) {
            if (error)
                *error = QStringLiteral("recurrence \"%1\" is out of range").arg(QLatin1String(f.key));
            return std::nullopt;
        }
        r.*f.member = int(v);
    }
    return r;
}

OrderedJson CountdownRecurrence::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["month"] = month;
    j["day"] = day;
    j["hour"] = hour;
    j["minute"] = minute;
    j["second"] = second;
    return j;
}

// --- slogan mode -------------------------------------------------------------------

QString momentSloganModeName(MomentSloganMode mode)
{
    switch (mode) {
    case MomentSloganMode::global: return QStringLiteral("global");
    case MomentSloganMode::template_: return QStringLiteral("template");
    case MomentSloganMode::custom: return QStringLiteral("custom");
    case MomentSloganMode::hidden: return QStringLiteral("hidden");
    }
    return QStringLiteral("global");
}

std::optional<MomentSloganMode> momentSloganModeFromName(const QString &name)
{
    for (const MomentSloganMode m :
         {MomentSloganMode::global, MomentSloganMode::template_, MomentSloganMode::custom, MomentSloganMode::hidden})
        if (momentSloganModeName(m) == name)
            return m;
    return std::nullopt;
}

// --- the record ----------------------------------------------------------------------

std::optional<CountdownMoment> CountdownMoment::fromJson(const OrderedJson &json, QString *error)
{
    if (!json.is_object()) {
        if (error)
            *error = QStringLiteral("the record is not an object");
        return std::nullopt;
    }
    Reader r{json, error};
    CountdownMoment m;
    m.id = r.requiredText("id");
    m.title = r.requiredText("title");
    m.titleKey = r.optionalText("titleKey");
    if (const std::optional<QString> target = r.optionalText("targetDateTime"))
        m.targetDateTime = r.dateTime(*target, "targetDateTime");
    if (!r.missing("recurrence")) {
        QString reason;
        m.recurrence = CountdownRecurrence::fromJson(r.at("recurrence"), &reason);
        if (!m.recurrence)
            r.fail(reason);
    }
    m.videoPath = r.text("videoPath", kDefaultVideoPath);
    m.templateId = r.text("templateId", kVideoTemplateId);
    m.enabled = r.flag("enabled", true);
    const QString createdAt = r.requiredText("createdAt");
    if (!r.failed)
        m.createdAt = r.dateTime(createdAt, "createdAt").value_or(0);
    m.clockOpacity = r.real("clockOpacity", 0.55);
    m.showClock = r.flag("showClock", true);
    m.videoVolume = r.real("videoVolume", 1.0);
    m.showDate = r.flag("showDate", true);
    const bool storedShowSlogan = r.flag("showSlogan", true);
    m.slogan = r.text("slogan", QString());
    m.effectDurationSeconds = r.truncated("effectDurationSeconds", 15);
    m.loopCount = r.integer("loopCount", 1);
    m.keepBimSound = r.flag("keepBimSound", false);
    if (r.failed)
        return std::nullopt;

    std::optional<MomentSloganMode> mode;
    if (!r.missing("sloganMode") && r.at("sloganMode").is_string())
        mode = momentSloganModeFromName(QString::fromStdString(r.at("sloganMode").get<std::string>()));
    m.setSloganMode(mode ? *mode : inferSloganMode(storedShowSlogan, m.slogan, m.templateId));
    return m;
}

OrderedJson CountdownMoment::toJson() const
{
    auto text = [](const QString &s) { return OrderedJson(s.toStdString()); };
    OrderedJson j = OrderedJson::object();
    j["id"] = text(id);
    j["title"] = text(title);
    j["titleKey"] = titleKey ? text(*titleKey) : OrderedJson(nullptr);
    j["targetDateTime"] = targetDateTime ? text(toIsoTextMicros(*targetDateTime)) : OrderedJson(nullptr);
    j["recurrence"] = recurrence ? recurrence->toJson() : OrderedJson(nullptr);
    j["videoPath"] = text(videoPath);
    j["templateId"] = text(templateId);
    j["enabled"] = enabled;
    j["createdAt"] = text(toIsoTextMicros(createdAt));
    j["clockOpacity"] = double(clockOpacity);
    j["showClock"] = showClock;
    j["videoVolume"] = double(videoVolume);
    j["showDate"] = showDate;
    j["showSlogan"] = sloganMode != MomentSloganMode::hidden;
    j["slogan"] = text(slogan);
    j["sloganMode"] = text(momentSloganModeName(sloganMode));
    j["effectDurationSeconds"] = std::int64_t(effectDurationSeconds);
    j["loopCount"] = std::int64_t(loopCount);
    j["keepBimSound"] = keepBimSound;
    return j;
}

qint64 CountdownMoment::displayNowMicros()
{
    return SettingsManager::getCurrentDisplayTime().toMSecsSinceEpoch() * 1000;
}

std::optional<qint64> CountdownMoment::getNextExecutionTime(std::optional<qint64> baseNow) const
{
    if (targetDateTime)
        return isExpired() ? std::nullopt : targetDateTime;
    if (!recurrence)
        return std::nullopt;
    const qint64 base = baseNow ? *baseNow : displayNowMicros();
    const int year = QDateTime::fromMSecsSinceEpoch(base / 1000 - (base % 1000 < 0 ? 1 : 0)).date().year();
    const qint64 instance = recurrence->instanceMicros(year);
    const qint64 secondsPast = (base - instance) / kMicrosPerSecond;  // truncated toward zero
    return secondsPast > 2 ? recurrence->instanceMicros(year + 1) : instance;
}

bool CountdownMoment::isExpired() const { return targetDateTime && displayNowMicros() > *targetDateTime; }

bool CountdownMoment::usesAtmosphereTemplate() const { return MomentTemplateCatalog::isLightweight(templateId); }

int CountdownMoment::effectiveEffectDurationSeconds() const
{
    return int(std::clamp<qint64>(effectDurationSeconds, 15, 300));
}

QString CountdownMoment::resolveTitle(const S *texts) const
{
    const S *t = textsOrCurrent(texts);
    if (t && (isLockedBuiltInMoment() || titleKey == kHappyNewYearKey))
        return t->happyNewYear();
    return title;
}

QString CountdownMoment::resolveSlogan(const S *texts) const
{
    switch (sloganMode) {
    case MomentSloganMode::global:
        if (SettingsManager::_enableSlogan && !SettingsManager::_slogan.isEmpty())
            return SettingsManager::getFormatSlogan();
        return QString();
    case MomentSloganMode::template_: return resolveTemplateSlogan(texts);
    case MomentSloganMode::custom: return slogan.trimmed();
    case MomentSloganMode::hidden: return QString();
    }
    return QString();
}

QString CountdownMoment::resolveTemplateSlogan(const S *texts) const
{
    const S *t = textsOrCurrent(texts);
    if (!usesAtmosphereTemplate() || !t)
        return QString();
    return MomentTemplateCatalog::byId(templateId).quote(*t);
}
