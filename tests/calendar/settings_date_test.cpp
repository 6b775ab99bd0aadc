#include "fakes/fake_clock.h"
#include "settings/settings_fixture.h"

#include <optional>

namespace {

using SM = SettingsManager;

class SettingsDateTest : public SettingsTest {
protected:
    // Installed after the fixture's reset, which puts the system clock back.
    void SetUp() override
    {
        SettingsTest::SetUp();
        fake.emplace();
    }
    void TearDown() override
    {
        fake.reset();
        SettingsTest::TearDown();
    }

    std::optional<FakeClock> fake;  // 17 December 2026, 09:30: a Thursday with no festival anywhere
    FakeClock &clock() { return *fake; }
};

TEST_F(SettingsDateTest, EachLanguageWritesTheDisplayedDayItsOwnWay)
{
    struct Case {
        int language;
        int solarLunar;
        const char *expected;
    };
    const Case cases[] = {
        {0, 0, "2026年12月17日 冬月初九 周四"},  // no trailing blank without a festival
        {0, 1, "丙午马年 冬月初九 周四"},
        {1, 0, "Thursday, December 17, 2026"},
        {2, 0, "2026年12月17日 週四 冬月初九"},
        {3, 0, "Donnerstag, 17. Dezember 2026"},
        {4, 0, "jueves, 17 de diciembre de 2026"},
        {5, 0, "quinta-feira, 17 de dezembro de 2026"},
        {6, 0, "jeudi, 17 décembre 2026"},
        {7, 0, "الخميس, ١٧ ديسمبر ٢٠٢٦"},
        {8, 0, "donderdag, 17 december 2026"},
        {9, 0, "2026年12月17日(木曜日)"},
    };
    for (const Case &c : cases) {
        SM::_languageIndex = c.language;
        SM::_solarLunarIndex = c.solarLunar;
        EXPECT_EQ(SM::formatNowDate(), QString::fromUtf8(c.expected)) << "language " << c.language;
    }
}

TEST_F(SettingsDateTest, TraditionalLineConvertsFestivalNames)
{
    SM::_languageIndex = 2;
    clock().set(QDateTime(QDate(2020, 10, 1), QTime(8, 0)));
    EXPECT_EQ(SM::formatNowDate(), QString::fromUtf8("2020年10月1日 週四 八月十五 國慶節 中秋節"));
    clock().set(QDateTime(QDate(2024, 2, 9), QTime(8, 0)));
    EXPECT_EQ(SM::formatNowDate(), QString::fromUtf8("2024年2月9日 週五 臘月三十 除夕"));
    clock().set(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    EXPECT_EQ(SM::formatNowDate(), QString::fromUtf8("2024年3月5日 週二 正月廿五 驚蟄"));
}

TEST_F(SettingsDateTest, DateLineFollowsTheDisplayedTimeAndTheSloganTheRealDate)
{
    SM::_languageIndex = 1;
    SM::_slogan = QStringLiteral("New year in DaysUntil(01-01) days");
    SM::_customTimeMode = true;
    SM::_customStartTime = QDateTime(QDate(2018, 4, 1), QTime(23, 59, 0));
    SM::_customStartMoment = clock().now();
    EXPECT_EQ(SM::formatNowDate(), "Sunday, April 1, 2018, April Fool's Day");
    EXPECT_EQ(SM::getFormatSlogan(), "New year in 15 days");

    // The custom time runs on past midnight.
    clock().advanceMs(2 * 60 * 1000);
    EXPECT_EQ(SM::formatNowDate(), "Monday, April 2, 2018");
}

TEST_F(SettingsDateTest, SloganCountsAcrossTheYearEnd)
{
    SM::_slogan = QStringLiteral("DaysUntil(01-01) / DaysUntil(2027-06-07) / DaysUntil(02-30)");
    clock().set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(SM::getFormatSlogan(), "1 / 158 / DaysUntil(02-30)");
    clock().advanceMs(1000);
    EXPECT_EQ(SM::getFormatSlogan(), "0 / 157 / DaysUntil(02-30)");
    clock().set(QDateTime(QDate(2027, 1, 2), QTime(0, 0)));
    EXPECT_EQ(SM::getFormatSlogan(), "364 / 156 / DaysUntil(02-30)");
}

TEST_F(SettingsDateTest, SolarLunarIndexIsStoredAndPicksTheCyclicForm)
{
    SM::init(RunMode::settings);
    SM::_languageIndex = 0;
    EXPECT_EQ(await(SM::setSolarLunarIndex(1)), QString());
    EXPECT_EQ(readMain()["solarLunarIndex"], 1);
    EXPECT_EQ(SM::formatNowDate(), QString::fromUtf8("丙午马年 冬月初九 周四"));
    restart();
    EXPECT_EQ(SM::_solarLunarIndex, 1);
}

}  // namespace
