// The record: its reading rules (defaults, repairs, readers), its stored and
// upload forms, ids and the zone form of its times.
#include "focus_fixture.h"

#include <gtest/gtest.h>

namespace {

class FocusRecordTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)));
    }
    void TearDown() override
    {
        IsolatedTest::TearDown();
        clock.reset();
    }
    std::unique_ptr<FakeClock> clock;
};

const qint64 kEnd = localMicros(2026, 12, 16, 20, 0);  // "2026-12-16T20:00:00.000"
const QString kEndMs = QString::number(kEnd / 1000);

}  // namespace

TEST_F(FocusRecordTest, ReadingFillsDefaultsFromEarlierFields)
{
    struct Case {
        const char *name;
        const char *json;
        QString id;
        int duration, planned, effective, pomodoros, round;
        bool loop;
        FocusTimerMode mode;
        qint64 started;
    };
    const qint64 halfHourBefore = kEnd - 1800 * qint64(1000000);
    const FocusTimerMode T = FocusTimerMode::timed, F = FocusTimerMode::free;
    const Case cases[] = {
        {"server snake-case minimum", R"({"ended_at":"2026-12-16T20:00:00","duration_seconds":1800})",
         "focus_" + kEndMs + "_1800", 1800, 1800, 1800, 1, 1, false, T, halfHourBefore},
        {"null id wins over client_record_id",
         R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":600,"id":null,"client_record_id":"x"})",
         "focus_" + kEndMs + "_600", 600, 600, 600, 0, 1, false, T, kEnd - 600 * qint64(1000000)},
        {"client_record_id when no id", R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":600,"client_record_id":"x"})",
         "x", 600, 600, 600, 0, 1, false, T, kEnd - 600 * qint64(1000000)},
        {"free by id", R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":300,"id":"focus_free_1_1"})",
         "focus_free_1_1", 300, 300, 300, 0, 1, false, F, kEnd - 300 * qint64(1000000)},
        {"mode text in other case falls back to the id", R"({"endedAt":"2026-12-16T20:00:00","id":"focus_free_1_1","timerMode":"Timed"})",
         "focus_free_1_1", 0, 0, 0, 0, 1, false, F, kEnd},
        {"mode text wins over the id", R"({"endedAt":"2026-12-16T20:00:00","id":"focus_free_1_1","timer_mode":"timed"})",
         "focus_free_1_1", 0, 0, 0, 0, 1, false, T, kEnd},
        {"stored effective and pomodoros used unchanged",
         R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":3000,"effectiveSeconds":100,"pomodoroCount":7,"round":3,"plannedSeconds":2400,"loopEnabled":true,"startedAt":"2026-12-16T19:00:00"})",
         "focus_" + kEndMs + "_3000", 3000, 2400, 100, 7, 3, true, T, localMicros(2026, 12, 16, 19, 0)},
        {"first key present wins even when null",
         R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":null,"duration_seconds":900})",
         "focus_" + kEndMs + "_0", 0, 0, 0, 0, 1, false, T, kEnd},
        {"numbers as text, truncated reals, unreadable text",
         R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":"1500","plannedSeconds":1500.9,"round":"15 min"})",
         "focus_" + kEndMs + "_1500", 1500, 1500, 1500, 1, 1, false, T, kEnd - 1500 * qint64(1000000)},
        {"out-of-range numbers take the default",
         R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":600,"plannedSeconds":1e300,"round":3000000000,"pomodoroCount":-9999999999})",
         "focus_" + kEndMs + "_600", 600, 600, 600, 0, 1, false, T, kEnd - 600 * qint64(1000000)},
        {"unreadable start falls back to end minus duration",
         R"({"endedAt":"2026-12-16T20:00:00","durationSeconds":600,"startedAt":"yesterday"})",
         "focus_" + kEndMs + "_600", 600, 600, 600, 0, 1, false, T, kEnd - 600 * qint64(1000000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FocusSessionRecord r = FocusSessionRecord::fromJson(Json::parse(c.json));
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.endedAt, (FocusTime{kEnd, false}));
        EXPECT_EQ(r.durationSeconds, c.duration);
        EXPECT_EQ(r.plannedSeconds, c.planned);
        EXPECT_EQ(r.effectiveSeconds, c.effective);
        EXPECT_EQ(r.pomodoroCount, c.pomodoros);
        EXPECT_EQ(r.round, c.round);
        EXPECT_EQ(r.loopEnabled, c.loop);
        EXPECT_EQ(r.timerMode, c.mode);
        EXPECT_EQ(r.startedAt.micros, c.started);
    }
}

TEST_F(FocusRecordTest, MissingEndIsNowLocallyButSkipsAServerRecord)
{
    for (const char *json : {R"({"durationSeconds":600})", R"({"endedAt":"soon","durationSeconds":600})",
                             R"({"endedAt":null,"ended_at":"2026-12-16T20:00:00"})"}) {
        SCOPED_TRACE(json);
        const Json map = Json::parse(json);
        EXPECT_EQ(FocusSessionRecord::fromJson(map).endedAt, (FocusTime{clock->micros(), false}));
        EXPECT_FALSE(FocusSessionRecord::fromServerJson(map));
    }
    EXPECT_TRUE(FocusSessionRecord::fromServerJson(Json::parse(R"({"ended_at":"2026-12-16T20:00:00Z"})")));
}

TEST_F(FocusRecordTest, IntAndBoolReaders)
{
    const std::pair<const char *, int> ints[] = {
        {"1500", 1500}, {"\"1500\"", 1500}, {"1500.9", 1500}, {"-1500.9", -1500}, {"\" 42 \"", 42}, {"\"+7\"", 7},
        {"\"15 min\"", -1}, {"\"1.5\"", -1}, {"true", -1}, {"null", -1}, {"[1]", -1}, {"\"\"", -1},
        {"2147483647", 2147483647}, {"2147483648", -1}, {"-1e19", -1}, {"18446744073709551615", -1},
    };
    for (const auto &[json, expected] : ints) {
        SCOPED_TRACE(json);
        EXPECT_EQ(FocusSessionRecord::_readInt(Json::parse(json), -1), expected);
    }
    const std::pair<const char *, bool> bools[] = {
        {"true", true}, {"false", false}, {"\"TRUE\"", true}, {"\"1\"", true}, {"\"yes\"", false}, {"2", true},
        {"0.0", false}, {"0.5", true}, {"0", false}, {"null", false}, {"\"true \"", false},
    };
    for (const auto &[json, expected] : bools) {
        SCOPED_TRACE(json);
        EXPECT_EQ(FocusSessionRecord::_readBool(Json::parse(json)), expected);
    }
    EXPECT_EQ(FocusSessionRecord::_readString(Json::parse("null")), "");
    EXPECT_EQ(FocusSessionRecord::_readString(Json::parse("12")), "12");
    EXPECT_TRUE(FocusSessionRecord::_readValue(Json::parse(R"({"a":null,"b":1})"), {"a", "b"}).is_null());
    EXPECT_EQ(FocusSessionRecord::_readValue(Json::parse(R"({"b":1})"), {"a", "b"}), 1);
}

TEST_F(FocusRecordTest, StoredAndUploadFormsKeepKeyOrderAndReadBack)
{
    const FocusSessionRecord r(focusRecordId(FocusTimerMode::free, FocusTime{kEnd + 5, false}, 1),
                               FocusTime{kEnd - 1800 * qint64(1000000), false}, FocusTime{kEnd + 5, false}, 1800, 1800,
                               1800, 1, 1, false, FocusTimerMode::free);
    EXPECT_EQ(r.id, "focus_free_" + kEndMs + "_1");
    EXPECT_EQ(r.toJson().dump(),
              R"({"id":"focus_free_)" + kEndMs.toStdString() +
                  R"(_1","startedAt":"2026-12-16T19:30:00.000","endedAt":"2026-12-16T20:00:00.000005",)"
                  R"("durationSeconds":1800,"plannedSeconds":1800,"effectiveSeconds":1800,"pomodoroCount":1,"round":1,)"
                  R"("loopEnabled":false,"timerMode":"free"})");
    EXPECT_EQ(FocusSessionRecord::fromJson(r.toJson()), r);
    EXPECT_EQ(r.toCloudJson("1.2.3", "dev-1", 1).dump(),
              R"({"id":"focus_free_)" + kEndMs.toStdString() + R"(_1","client_record_id":"focus_free_)" +
                  kEndMs.toStdString() +
                  R"(_1","started_at":"2026-12-16T19:30:00.000","ended_at":"2026-12-16T20:00:00.000005",)"
                  R"("duration_seconds":1800,"planned_seconds":1800,"effective_seconds":1800,"pomodoro_count":1,)"
                  R"("round":1,"loop_enabled":false,"platform":1,"device_id":"dev-1","app_version":"1.2.3"})");
    // The upload form carries no mode: the id tells a free session when it comes back.
    EXPECT_EQ(FocusSessionRecord::fromJson(r.toCloudJson("1.2.3", "dev-1", 1)).timerMode, FocusTimerMode::free);
}

TEST_F(FocusRecordTest, ZoneFormOfTimesIsKept)
{
    struct Case {
        const char *text;
        const char *written;
        bool utc;
    };
    const Case cases[] = {
        {"2026-12-16T20:00:00", "2026-12-16T20:00:00.000", false},
        {"2026-12-16 20:00", "2026-12-16T20:00:00.000", false},
        {"2026-12-16T20:00:00.123456", "2026-12-16T20:00:00.123456", false},
        {"2026-12-16T19:00:00Z", "2026-12-16T19:00:00.000Z", true},
        {"2026-12-16T21:00:00.5+02:00", "2026-12-16T19:00:00.500Z", true},
        {"2026-12-16T14:00:00-05", "2026-12-16T19:00:00.000Z", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<FocusTime> t = FocusTime::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->utc, c.utc);
        EXPECT_EQ(t->toIsoText(), QString::fromUtf8(c.written));
        EXPECT_EQ(FocusTime::parse(t->toIsoText()), t);
    }
    for (const char *bad : {"", "2026-12-16", "2026-13-01T00:00", "20:00", "2026-12-16T20:00:00+", "now"})
        EXPECT_FALSE(FocusTime::parse(QString::fromUtf8(bad))) << bad;
}

TEST_F(FocusRecordTest, FreeElapsedNeverNegative)
{
    EXPECT_EQ(freeFocusElapsed(10'000'000, 4'000'000), 6'000'000);
    EXPECT_EQ(freeFocusElapsed(10'000'000, 12'000'000), 0);
}

TEST_F(FocusRecordTest, ThresholdsOfCountedTimeAndPomodoros)
{
    const std::tuple<int, int, int> rows[] = {{299, 0, 0}, {300, 300, 0}, {1499, 1499, 0}, {1500, 1500, 1},
                                              {2999, 2999, 1}, {3000, 3000, 2}, {-5, 0, 0}};
    for (const auto &[duration, effective, pomodoros] : rows) {
        EXPECT_EQ(focusEffectiveSeconds(duration), effective) << duration;
        EXPECT_EQ(focusPomodoros(focusEffectiveSeconds(duration)), pomodoros) << duration;
    }
}
