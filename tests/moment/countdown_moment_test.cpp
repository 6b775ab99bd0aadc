// The moment record: reading and writing its stored form, the slogan mode
// rule, the next time of a one-off and a yearly moment (calendar and DST
// edges; this executable runs with TZ=Europe/Berlin), the getters and the
// title and slogan shown.
#include "common/test_support.h"
#include "controls/local_zone.h"
#include "fakes/fake_clock.h"
#include "generated/intl/localization_scope.h"
#include "generated/intl/s.h"
#include "settings/language_texts.h"
#include "moment/countdown_moment.h"
#include "settings/settings_manager.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace {

qint64 micros(const QDateTime &t) { return t.toMSecsSinceEpoch() * 1000; }
qint64 local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return micros(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
}
qint64 utc(int y, int mo, int d, int h, int mi, int s)
{
    return micros(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}

OrderedJson minimal()
{
    return OrderedJson{{"id", "m1"}, {"title", "Trip"}, {"createdAt", "2026-01-02T03:04:05.000"}};
}
OrderedJson with(OrderedJson j, const char *key, OrderedJson value)
{
    j[key] = std::move(value);
    return j;
}

class MomentModelTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        intl::loadTextsForLocaleName(QStringLiteral("en_US"));
    }
    void TearDown() override
    {
        clock.reset();
        IsolatedTest::TearDown();
    }
    void clockAt(qint64 localMicros)
    {
        clock = std::make_unique<FakeClock>();
        clock->setMicros(localMicros);
    }
    std::unique_ptr<FakeClock> clock;
};

// --- reading ---------------------------------------------------------------------

TEST_F(MomentModelTest, ARecordWithOnlyItsRequiredKeysTakesTheDefaults)
{
    const auto m = CountdownMoment::fromJson(minimal());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "m1");
    EXPECT_EQ(m->title, "Trip");
    EXPECT_EQ(m->createdAt, local(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(m->templateId, "video");
    EXPECT_EQ(m->videoPath, "assets/videos/newyear.mp4");
    EXPECT_TRUE(m->enabled);
    EXPECT_DOUBLE_EQ(m->clockOpacity, 0.55);
    EXPECT_TRUE(m->showClock);
    EXPECT_TRUE(m->showDate);
    EXPECT_DOUBLE_EQ(m->videoVolume, 1.0);
    EXPECT_EQ(m->slogan, "");
    EXPECT_EQ(m->sloganMode, MomentSloganMode::global);
    EXPECT_TRUE(m->showSlogan);
    EXPECT_EQ(m->effectDurationSeconds, 15);
    EXPECT_EQ(m->loopCount, 1);
    EXPECT_FALSE(m->keepBimSound);
    EXPECT_FALSE(m->titleKey);
    EXPECT_FALSE(m->targetDateTime);
    EXPECT_FALSE(m->recurrence);
    // Null reads as absent.
    const auto nulls = CountdownMoment::fromJson(with(with(minimal(), "loopCount", nullptr), "templateId", nullptr));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->loopCount, 1);
    EXPECT_EQ(nulls->templateId, "video");
}

TEST_F(MomentModelTest, AWrongTypeAMissingKeyOrABadValueFailsTheWholeRecord)
{
    OrderedJson noCreatedAt = minimal();
    noCreatedAt.erase("createdAt");
    const OrderedJson goodRecurrence{{"month", 6}, {"day", 1}, {"hour", 8}, {"minute", 0}, {"second", 0}};
    const struct {
        const char *what;
        OrderedJson record;
    } cases[] = {
        {"loopCount 2.0 is not an integer", with(minimal(), "loopCount", 2.0)},
        {"createdAt missing", noCreatedAt},
        {"createdAt not a date-time", with(minimal(), "createdAt", "yesterday")},
        {"createdAt an impossible date", with(minimal(), "createdAt", "2025-02-29T10:00:00.000")},
        {"targetDateTime past year 9999 in local time", with(minimal(), "targetDateTime", "9999-12-31T23:59:59-05:00")},
        {"createdAt before year 1 in local time", with(minimal(), "createdAt", "0001-01-01T00:00:00+05:00")},
        {"id a number", with(minimal(), "id", 7)},
        {"title null", with(minimal(), "title", nullptr)},
        {"titleKey a number", with(minimal(), "titleKey", 5)},
        {"targetDateTime a number", with(minimal(), "targetDateTime", 1700000000)},
        {"enabled a text", with(minimal(), "enabled", "yes")},
        {"clockOpacity a text", with(minimal(), "clockOpacity", "0.5")},
        {"effectDurationSeconds a text", with(minimal(), "effectDurationSeconds", "20")},
        {"videoPath a list", with(minimal(), "videoPath", OrderedJson::array())},
        {"recurrence a list", with(minimal(), "recurrence", OrderedJson::array({6, 1}))},
        {"recurrence missing its second", with(minimal(), "recurrence", [&] {
             OrderedJson r = goodRecurrence;
             r.erase("second");
             return r;
         }())},
        {"recurrence hour 1.5", with(minimal(), "recurrence", with(goodRecurrence, "hour", 1.5))},
        {"recurrence month 13", with(minimal(), "recurrence", with(goodRecurrence, "month", 13))},
        {"recurrence month 0", with(minimal(), "recurrence", with(goodRecurrence, "month", 0))},
        {"recurrence day 32", with(minimal(), "recurrence", with(goodRecurrence, "day", 32))},
        {"recurrence hour 24", with(minimal(), "recurrence", with(goodRecurrence, "hour", 24))},
        {"recurrence minute 60", with(minimal(), "recurrence", with(goodRecurrence, "minute", 60))},
        {"recurrence second -1", with(minimal(), "recurrence", with(goodRecurrence, "second", -1))},
        {"not an object", OrderedJson::array({minimal()})},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(CountdownMoment::fromJson(c.record, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    EXPECT_TRUE(CountdownMoment::fromJson(with(minimal(), "recurrence", goodRecurrence)));
}

TEST_F(MomentModelTest, NumbersAreTakenAsTheRecordSaysAndHugeOnesAreClampedNotWrapped)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const struct {
        OrderedJson duration;
        qint64 expected;
    } durations[] = {{20.7, 20}, {-20.7, -20}, {45, 45}, {1e300, kMax}, {-1e300, kMin},
                     {std::numeric_limits<std::uint64_t>::max(), kMax}};
    for (const auto &c : durations) {
        const auto m = CountdownMoment::fromJson(with(minimal(), "effectDurationSeconds", c.duration));
        ASSERT_TRUE(m) << c.duration.dump();
        EXPECT_EQ(m->effectDurationSeconds, c.expected) << c.duration.dump();
    }
    const auto loops = CountdownMoment::fromJson(with(minimal(), "loopCount", std::numeric_limits<std::uint64_t>::max()));
    ASSERT_TRUE(loops);
    EXPECT_EQ(loops->loopCount, kMax);
    const auto opacity = CountdownMoment::fromJson(with(with(minimal(), "clockOpacity", 1), "videoVolume", 0));
    ASSERT_TRUE(opacity);
    EXPECT_DOUBLE_EQ(opacity->clockOpacity, 1.0);
    EXPECT_DOUBLE_EQ(opacity->videoVolume, 0.0);
}

TEST_F(MomentModelTest, TheSloganModeIsTheStoredNameOrIsInferred)
{
    const struct {
        OrderedJson sloganMode;
        OrderedJson showSlogan;
        const char *slogan;
        const char *templateId;
        MomentSloganMode expected;
    } cases[] = {
        {"custom", false, "", "video", MomentSloganMode::custom},  // a stored name wins over showSlogan
        {"template", nullptr, "", "video", MomentSloganMode::template_},
        {"Hidden", false, "", "video", MomentSloganMode::hidden},  // wrong case: inferred from showSlogan
        {"Hidden", true, "  ab  ", "birthday", MomentSloganMode::custom},
        {nullptr, true, "   ", "birthday", MomentSloganMode::template_},
        {nullptr, true, "", "atmosphere_sage", MomentSloganMode::global},  // atmospheres are not selectable
        {nullptr, nullptr, "", "basic", MomentSloganMode::global},
        {42, true, "", "video", MomentSloganMode::global},
    };
    for (const auto &c : cases) {
        OrderedJson j = with(with(minimal(), "slogan", c.slogan), "templateId", c.templateId);
        j["sloganMode"] = c.sloganMode;
        j["showSlogan"] = c.showSlogan;
        const auto m = CountdownMoment::fromJson(j);
        ASSERT_TRUE(m) << j.dump();
        EXPECT_EQ(m->sloganMode, c.expected) << j.dump();
        EXPECT_EQ(m->showSlogan, c.expected != MomentSloganMode::hidden) << j.dump();
    }
}

// --- writing ---------------------------------------------------------------------

TEST_F(MomentModelTest, TheStoredFormHasNineteenKeysInOrderRealsWithAFractionAndMicrosOnlyWhenSet)
{
    CountdownMoment m;
    m.id = "a1";
    m.title = "Exam day";
    m.targetDateTime = local(2026, 6, 1, 8, 0, 0);
    m.templateId = "exam";
    m.videoPath = "";
    m.createdAt = local(2026, 1, 2, 3, 4, 5, 6) + 789;
    m.clockOpacity = 0.55;
    m.videoVolume = 1;
    m.slogan = "Go";
    m.showSlogan = true;  // the mode decides what is written
    m.sloganMode = MomentSloganMode::hidden;
    m.effectDurationSeconds = 20;
    m.loopCount = 2;
    EXPECT_EQ(m.toJson().dump(),
              R"({"id":"a1","title":"Exam day","titleKey":null,"targetDateTime":"2026-06-01T08:00:00.000",)"
              R"("recurrence":null,"videoPath":"","templateId":"exam","enabled":true,)"
              R"("createdAt":"2026-01-02T03:04:05.006789","clockOpacity":0.55,"showClock":true,)"
              R"("videoVolume":1.0,"showDate":true,"showSlogan":false,"slogan":"Go","sloganMode":"hidden",)"
              R"("effectDurationSeconds":20,"loopCount":2,"keepBimSound":false})");

    m.targetDateTime.reset();
    m.recurrence = CountdownRecurrence{12, 31, 23, 59, 57};
    m.titleKey = "happyNewYear";
    m.setSloganMode(MomentSloganMode::template_);
    const OrderedJson j = m.toJson();
    EXPECT_EQ(j["recurrence"].dump(), R"({"month":12,"day":31,"hour":23,"minute":59,"second":57})");
    const auto back = CountdownMoment::fromJson(j);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), j) << "a written record reads back the same";
    EXPECT_EQ(back->createdAt, m.createdAt);
}

// --- the next time -------------------------------------------------------------------

TEST_F(MomentModelTest, AYearlyMomentStaysOnThisYearsInstanceUntilThreeWholeSecondsPastIt)
{
    const struct {
        const char *what;
        CountdownRecurrence recurrence;
        qint64 base;
        qint64 expected;
    } cases[] = {
        {"2.999 s past", {6, 1, 8, 0, 0}, local(2026, 6, 1, 8, 0, 2, 999), local(2026, 6, 1, 8, 0, 0)},
        {"3.000 s past", {6, 1, 8, 0, 0}, local(2026, 6, 1, 8, 0, 3, 0), local(2027, 6, 1, 8, 0, 0)},
        {"the day before", {6, 1, 8, 0, 0}, local(2026, 5, 31, 8, 0, 0), local(2026, 6, 1, 8, 0, 0)},
        {"New Year's Eve, just before midnight", {12, 31, 23, 59, 57}, local(2025, 12, 31, 23, 59, 59, 999),
         local(2025, 12, 31, 23, 59, 57)},
        {"New Year's Day: the base's year has changed", {12, 31, 23, 59, 57}, local(2026, 1, 1, 0, 0, 0),
         local(2026, 12, 31, 23, 59, 57)},
        {"29 February in a common year", {2, 29, 9, 0, 0}, local(2025, 1, 10, 0, 0, 0), local(2025, 3, 1, 9, 0, 0)},
        {"29 February in a leap year", {2, 29, 9, 0, 0}, local(2028, 1, 10, 0, 0, 0), local(2028, 2, 29, 9, 0, 0)},
        {"31 April", {4, 31, 9, 0, 0}, local(2026, 1, 10, 0, 0, 0), local(2026, 5, 1, 9, 0, 0)},
        {"02:30 in the spring-forward gap moves on by the gap", {3, 30, 2, 30, 0}, local(2025, 3, 1, 0, 0, 0),
         utc(2025, 3, 30, 1, 30, 0)},
        {"02:30 of the repeated hour is its first pass", {10, 26, 2, 30, 0}, local(2025, 10, 1, 0, 0, 0),
         utc(2025, 10, 26, 0, 30, 0)},
    };
    for (const auto &c : cases) {
        CountdownMoment m;
        m.recurrence = c.recurrence;
        EXPECT_EQ(m.getNextExecutionTime(c.base), c.expected) << c.what;
    }
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(utc(2025, 3, 30, 1, 30, 0) / 1000).time(), QTime(3, 30))
        << "shown as 03:30 summer time";
}

TEST_F(MomentModelTest, StoredTimesInAGapOrTheRepeatedHourReadAsTheYearlyRuleDoes)
{
    // Wall texts written in one zone and read after a change of zone.
    const struct {
        const char *zone;
        const char *text;
        qint64 expected;
        const char *what;
    } cases[] = {
        {"Europe/Berlin", "2027-03-28T02:30:00.000", utc(2027, 3, 28, 1, 30, 0), "in the gap: on by its length"},
        {"Europe/Berlin", "2027-10-31T02:30:00.000", utc(2027, 10, 31, 0, 30, 0), "repeated: its first pass"},
        {"Europe/Berlin", "2027-10-31T02:30:00.000+01:00", utc(2027, 10, 31, 1, 30, 0), "an offset names the pass"},
        {"Europe/Berlin", "2027-07-01T12:00:00.000", utc(2027, 7, 1, 10, 0, 0), "an ordinary summer time"},
        {"America/New_York", "2027-03-14T02:30:00.000", utc(2027, 3, 14, 7, 30, 0), "in the gap: on by its length"},
        {"America/New_York", "2027-11-07T01:30:00.000", utc(2027, 11, 7, 5, 30, 0), "repeated: its first pass"},
        {"America/New_York", "2027-11-07T01:30:00.000-05:00", utc(2027, 11, 7, 6, 30, 0), "an offset names the pass"},
        {"America/New_York", "2027-01-15T08:00:00.000", utc(2027, 1, 15, 13, 0, 0), "an ordinary winter time"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text + ": " + c.what);
        LocalZone zone(c.zone);
        QString error;
        OrderedJson j = with(minimal(), "targetDateTime", c.text);
        j["createdAt"] = c.text;
        const std::optional<CountdownMoment> m = CountdownMoment::fromJson(j, &error);
        EXPECT_TRUE(m) << "the record is kept: " << error.toStdString();
        if (!m)
            continue;
        EXPECT_EQ(m->targetDateTime, c.expected);
        EXPECT_EQ(m->createdAt, c.expected);
    }
}

TEST_F(MomentModelTest, AOneOffMomentGivesItsTargetUntilTheDisplayTimePassesIt)
{
    const qint64 now = local(2026, 6, 1, 12, 0, 0);
    clockAt(now);
    CountdownMoment m;
    m.targetDateTime = now - 1000000;
    EXPECT_TRUE(m.isExpired());
    EXPECT_EQ(m.getNextExecutionTime(), std::nullopt);

    m.targetDateTime = now + 1000000;
    EXPECT_FALSE(m.isExpired());
    EXPECT_EQ(m.getNextExecutionTime(), now + 1000000);
    EXPECT_EQ(m.getNextExecutionTime(now + 60000000), now + 1000000) << "expiry is judged on the display time";

    m.recurrence = CountdownRecurrence{6, 1, 8, 0, 0};
    EXPECT_EQ(m.getNextExecutionTime(), now + 1000000) << "with both, the target wins";

    CountdownMoment neither;
    EXPECT_EQ(neither.getNextExecutionTime(), std::nullopt);
    EXPECT_FALSE(neither.isExpired());

    // A custom display time is the clock the moment follows.
    SettingsManager::_customTimeMode = true;
    SettingsManager::_customStartTime = QDateTime::fromMSecsSinceEpoch((now + 3600000000LL) / 1000);
    SettingsManager::_customStartMoment = QDateTime::fromMSecsSinceEpoch(now / 1000);
    EXPECT_TRUE(m.isExpired());
}

// --- getters and what is shown ----------------------------------------------------------

TEST_F(MomentModelTest, TheTemplateDecidesHowAMomentIsPlayedAndTheEffectIsClamped)
{
    const struct {
        const char *templateId;
        bool basic, atmosphere, lightweight;
    } templates[] = {{"basic", true, false, true},
                     {"birthday", false, true, true},
                     {"launch", false, true, true},
                     {"atmosphere_sage", false, false, false},
                     {"video", false, false, false},
                     {"new_year", false, false, false}};
    for (const auto &c : templates) {
        CountdownMoment m;
        m.templateId = c.templateId;
        EXPECT_EQ(m.usesBasicPresentation(), c.basic) << c.templateId;
        EXPECT_EQ(m.usesAtmosphereTemplate(), c.atmosphere) << c.templateId;
        EXPECT_EQ(m.usesLightweightTemplate(), c.lightweight) << c.templateId;
    }
    const struct {
        qint64 stored;
        int effective;
    } durations[] = {{5, 15}, {15, 15}, {45, 45}, {300, 300}, {400, 300}, {std::numeric_limits<qint64>::min(), 15}};
    for (const auto &c : durations) {
        CountdownMoment m;
        m.effectDurationSeconds = c.stored;
        EXPECT_EQ(m.effectiveEffectDurationSeconds(), c.effective) << c.stored;
    }
    CountdownMoment builtIn;
    builtIn.id = "default_newyear";
    EXPECT_TRUE(builtIn.isLockedBuiltInMoment());
}

TEST_F(MomentModelTest, TheSloganShownFollowsTheMode)
{
    const struct {
        MomentSloganMode mode;
        const char *templateId;
        bool clockSloganOn;
        const char *clockSlogan;
        QString expected;
    } cases[] = {
        {MomentSloganMode::global, "video", true, "", ""},
        {MomentSloganMode::global, "video", false, "Keep going", ""},
        {MomentSloganMode::global, "video", true, "Keep going", "Keep going"},
        {MomentSloganMode::template_, "atmosphere_sage", true, "x", ""},
        {MomentSloganMode::template_, "video", true, "x", ""},
        {MomentSloganMode::template_, "travel", true, "x", "Next stop: a bigger world"},
        {MomentSloganMode::custom, "travel", true, "x", "ab"},
        {MomentSloganMode::hidden, "travel", true, "x", ""},
    };
    for (const auto &c : cases) {
        SettingsManager::_enableSlogan = c.clockSloganOn;
        SettingsManager::_slogan = c.clockSlogan;
        CountdownMoment m;
        m.templateId = c.templateId;
        m.slogan = "  ab  ";
        m.setSloganMode(c.mode);
        EXPECT_EQ(m.resolveSlogan(), c.expected) << momentSloganModeName(c.mode).toStdString() << " " << c.templateId;
    }
}

TEST_F(MomentModelTest, TheBuiltInAndTheHappyNewYearKeyShowTheTextOfTheActiveLanguage)
{
    CountdownMoment builtIn;
    builtIn.id = "default_newyear";
    builtIn.title = "Neujahr";
    CountdownMoment keyed;
    keyed.id = "k1";
    keyed.title = "Party";
    keyed.titleKey = "happyNewYear";
    CountdownMoment otherKey = keyed;
    otherKey.titleKey = "birthday";

    EXPECT_EQ(builtIn.resolveTitle(), "Happy New Year");
    EXPECT_EQ(keyed.resolveTitle(), "Happy New Year");
    EXPECT_EQ(otherKey.resolveTitle(), "Party");
    intl::loadTextsForLocaleName(QStringLiteral("zh_CN"));
    EXPECT_EQ(builtIn.resolveTitle(), QString::fromUtf8("新年快乐"));
    const S texts = S::current();
    EXPECT_EQ(keyed.resolveTitle(&texts), QString::fromUtf8("新年快乐"));

    // Before any language is loaded: the stored title and no template quote.
    intl::resetCurrentAccessorForTests();
    EXPECT_EQ(builtIn.resolveTitle(), "Neujahr");
    CountdownMoment quoted;
    quoted.templateId = "birthday";
    quoted.setSloganMode(MomentSloganMode::template_);
    EXPECT_EQ(quoted.resolveTemplateSlogan(), "");
}

}  // namespace
