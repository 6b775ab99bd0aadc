#include "settings/date_line.h"

#include <gtest/gtest.h>

namespace {

QString line(const QDate &date, int languageIndex, int solarLunarIndex = 0)
{
    return DateLine::format(date, languageIndex, solarLunarIndex,
                            [](const QString &s) { return QStringLiteral("<") + s + QStringLiteral(">"); });
}

TEST(DateLine, WesternFestivalFollowsTheDate)
{
    EXPECT_EQ(line(QDate(2018, 4, 1), 1), QString::fromUtf8("Sunday, April 1, 2018, April Fool's Day"));
    EXPECT_EQ(line(QDate(2026, 5, 10), 3), QString::fromUtf8("Sonntag, 10. Mai 2026, Muttertag"));
    EXPECT_EQ(line(QDate(2026, 12, 25), 8), QString::fromUtf8("vrijdag, 25 december 2026, Christmas"));
    EXPECT_EQ(line(QDate(2026, 12, 25), 9), QString::fromUtf8("2026年12月25日(金曜日), Christmas"));
}

TEST(DateLine, ChineseLineWithFestivalsAndTerms)
{
    struct Case {
        QDate date;
        int language;
        int solarLunar;
        const char *expected;
    };
    const Case cases[] = {
        // Solar festival before the lunar one.
        {QDate(2020, 10, 1), 0, 0, "2020年10月1日 八月十五 周四 国庆节 中秋节"},
        {QDate(2024, 2, 10), 0, 0, "2024年2月10日 正月初一 周六 春节"},
        {QDate(2024, 2, 10), 0, 1, "甲辰龙年 正月初一 周六 春节"},
        {QDate(2024, 4, 4), 0, 0, "2024年4月4日 二月廿六 周四 清明"},
        {QDate(2023, 4, 19), 0, 0, "2023年4月19日 闰二月廿九 周三"},
        // Cyclic year still the old one on New Year's Eve.
        {QDate(2024, 2, 9), 0, 1, "癸卯兔年 腊月三十 周五 除夕"},
        // Traditional: 腊 becomes 臘 and only the festivals go through the converter.
        {QDate(2024, 2, 9), 2, 0, "2024年2月9日 週五 臘月三十 <除夕>"},
        {QDate(2020, 10, 1), 2, 0, "2020年10月1日 週四 八月十五 <国庆节 中秋节>"},
        {QDate(2024, 2, 10), 2, 1, "2024年2月10日 週六 正月初一 <春节>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(line(c.date, c.language, c.solarLunar), QString::fromUtf8(c.expected))
            << c.date.toString(Qt::ISODate).toStdString() << " language " << c.language;
    }
}

TEST(Slogan, PlaceholdersAndTheirParts)
{
    const QString text = QStringLiteral("Exam in DaysUntil(2027-06-07) days, DaysUntil(01-01) to go, "
                                        "DaysUntil(1-1) DaysUntil(01-01) daysuntil(01-01) DaysUntil(2027-6-07)");
    EXPECT_EQ(extractDaysUntil(text), (QStringList{"DaysUntil(2027-06-07)", "DaysUntil(01-01)", "DaysUntil(01-01)"}));
    EXPECT_EQ(extractDateParts("DaysUntil(2027-06-07)"), (QStringList{"2027", "06", "07"}));
    EXPECT_EQ(extractDateParts("DaysUntil(01-01)"), (QStringList{"01", "01"}));
    EXPECT_TRUE(extractDateParts("DaysUntil(1-1)").isEmpty());
    // Only ASCII digits count.
    EXPECT_TRUE(extractDaysUntil(QString::fromUtf8("DaysUntil(０１-０１)")).isEmpty());
}

TEST(Slogan, CountsAcrossTheYearEnd)
{
    struct Case {
        QDate today;
        const char *slogan;
        const char *expected;
    };
    const Case cases[] = {
        {QDate(2026, 12, 16), "New year in DaysUntil(01-01) days", "New year in 16 days"},
        {QDate(2026, 12, 31), "DaysUntil(01-01)", "1"},
        {QDate(2027, 1, 1), "DaysUntil(01-01)", "0"},
        {QDate(2027, 1, 2), "DaysUntil(01-01)", "364"},
        {QDate(2027, 12, 30), "DaysUntil(01-01)", "2"},
        {QDate(2026, 12, 30), "DaysUntil(2027-01-02)", "3"},
        // A date in the past shows the days since.
        {QDate(2026, 12, 17), "since DaysUntil(2026-06-07)", "since 193"},
        // The same placeholder twice: both get the number.
        {QDate(2026, 12, 16), "DaysUntil(01-01)/DaysUntil(01-01)", "16/16"},
        // Not a placeholder, or not a real date: left as written.
        {QDate(2026, 12, 16), "DaysUntil(1-1)", "DaysUntil(1-1)"},
        {QDate(2026, 12, 16), "DaysUntil(02-30) and DaysUntil(01-01)", "DaysUntil(02-30) and 16"},
        {QDate(2026, 12, 16), "DaysUntil(1899-12-31)", "DaysUntil(1899-12-31)"},
        {QDate(2026, 12, 16), "DaysUntil(2027-13-01)", "DaysUntil(2027-13-01)"},
        {QDate(2026, 12, 16), "Stay hungry, stay foolish", "Stay hungry, stay foolish"},
        // February 29: this year's when it exists, else next year's.
        {QDate(2027, 12, 1), "DaysUntil(02-29)", "90"},
        {QDate(2028, 2, 1), "DaysUntil(02-29)", "28"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateLine::formatSlogan(QString::fromUtf8(c.slogan), c.today), QString::fromUtf8(c.expected))
            << c.today.toString(Qt::ISODate).toStdString() << " " << c.slogan;
    }
}

}  // namespace

// Right-to-left hints keep the syntax the user copies in left-to-right runs.
TEST(Slogan, PlaceholderSyntaxIsIsolatedLeftToRight)
{
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("no placeholder"), QStringLiteral("no placeholder")},
        {QStringLiteral("in DaysUntil(12-25) days"), "in " + lri + "DaysUntil(12-25)" + pdi + " days"},
        {QStringLiteral("DaysUntil(yyyy-MM-dd) / DaysUntil(MM-dd)"),
         lri + "DaysUntil(yyyy-MM-dd)" + pdi + " / " + lri + "DaysUntil(MM-dd)" + pdi},
        {QStringLiteral("open DaysUntil(12-25"), QStringLiteral("open DaysUntil(12-25")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(DateLine::isolatePlaceholderSyntax(c.text), c.expected);
    }
}
