#pragma once
// A countdown moment: a named point in time at which the clock page plays a
// celebration over the clock (a video, or an effect drawn from a template).
// A moment is one-off (`targetDateTime`) or yearly (`recurrence`); a record
// with both is one-off, one with neither never comes.
//
// Times are local wall-clock date-times kept as microseconds since the epoch
// (`createdAt` usually has microseconds, and the stored text keeps them).
//
// Yearly instances are built with normalising calendar arithmetic (29
// February falls on 1 March in a common year; QDate(2025, 2, 29) would be
// invalid) and against the local zone's transitions the way calendars do:
// a wall time inside a spring-forward gap moves forward by the gap's length
// (02:30 becomes 03:30), and a wall time of the repeated autumn hour is its
// first pass. (QDateTime makes a gap time invalid and picks the second pass.)
//
// The stored form is an ordered JSON object of 19 keys (`toJson`); reals are
// always written with a fraction. `fromJson` reads one record and fails it,
// never repairs it, on a wrong type, a missing required key, an unreadable
// date-time, a recurrence field out of range or a number it cannot hold.
#include "settings/json_file_store.h"

#include <QString>
#include <memory>
#include <optional>

class S;

struct CountdownRecurrence {
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    bool operator==(const CountdownRecurrence &) const = default;

    // 31 December 23:59:57, three seconds before the new year.
    static const CountdownRecurrence newYearsEve;

    // The instance in a year, as microseconds since the epoch (see above).
    qint64 instanceMicros(int year) const;

    // Fails (nothing, with the reason in error) unless all five keys are
    // integers within their ranges.
    static std::optional<CountdownRecurrence> fromJson(const OrderedJson &json, QString *error = nullptr);
    OrderedJson toJson() const;
};

// Which slogan a moment shows; stored by name. `template_` is "template".
enum class MomentSloganMode { global, template_, custom, hidden };
QString momentSloganModeName(MomentSloganMode mode);
std::optional<MomentSloganMode> momentSloganModeFromName(const QString &name);

struct CountdownMoment {
    static inline const QString kBuiltInId = QStringLiteral("default_newyear");
    static inline const QString kDefaultVideoPath = QStringLiteral("assets/videos/newyear.mp4");
    static inline const QString kNewYearTemplateId = QStringLiteral("new_year");
    static inline const QString kVideoTemplateId = QStringLiteral("video");
    static inline const QString kBasicTemplateId = QStringLiteral("basic");
    static inline const QString kHappyNewYearKey = QStringLiteral("happyNewYear");

    QString id;
    QString title;
    std::optional<QString> titleKey;
    std::optional<qint64> targetDateTime;  // microseconds since the epoch
    std::optional<CountdownRecurrence> recurrence;
    QString videoPath = kDefaultVideoPath;
    QString templateId = kVideoTemplateId;
    bool enabled = true;
    qint64 createdAt = 0;  // microseconds since the epoch
    double clockOpacity = 0.55;
    bool showClock = true;
    double videoVolume = 1.0;
    bool showDate = true;
    bool showSlogan = true;  // always sloganMode != hidden; setSloganMode keeps it so
    QString slogan;
    MomentSloganMode sloganMode = MomentSloganMode::global;
    qint64 effectDurationSeconds = 15;
    qint64 loopCount = 1;
    bool keepBimSound = false;

    void setSloganMode(MomentSloganMode mode)
    {
        sloganMode = mode;
        showSlogan = mode != MomentSloganMode::hidden;
    }

    static std::optional<CountdownMoment> fromJson(const OrderedJson &json, QString *error = nullptr);
    OrderedJson toJson() const;

    // The next time the moment comes, counted from baseNow (microseconds;
    // default the display time). A one-off moment gives its target until it
    // has expired (judged on the display time, whatever baseNow is). A yearly
    // moment stays on this year's instance until baseNow is three whole
    // seconds past it, then moves to next year's.
    std::optional<qint64> getNextExecutionTime(std::optional<qint64> baseNow = std::nullopt) const;

    bool isExpired() const;  // a one-off moment whose target the display time has passed
    bool isLockedBuiltInMoment() const { return id == kBuiltInId; }
    bool usesBasicPresentation() const { return templateId == kBasicTemplateId; }
    bool usesAtmosphereTemplate() const;  // one of the seven selectable templates
    bool usesLightweightTemplate() const { return usesBasicPresentation() || usesAtmosphereTemplate(); }
    int effectiveEffectDurationSeconds() const;  // 15..300

    // The title and slogan to show. texts: the accessor to use; none = the
    // current one, and before any language is loaded the stored title and no
    // template quote.
    QString resolveTitle(const S *texts = nullptr) const;
    QString resolveSlogan(const S *texts = nullptr) const;
    QString resolveTemplateSlogan(const S *texts = nullptr) const;

    // The display time in microseconds since the epoch.
    static qint64 displayNowMicros();
};

// The store hands out its own records; changes it makes in place (a toggle)
// show through every copy of the pointer.
using CountdownMomentRef = std::shared_ptr<const CountdownMoment>;
