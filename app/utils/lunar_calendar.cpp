#include "utils/lunar_calendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr int kTermFirstYear = 1900;
constexpr int kTermLastYear = 2100;

// Day of the month of each solar term per year, two digits per term.
const char *const kSolarTermDays[] = {
#include "utils/solar_term_table.inc"
};
static_assert(sizeof(kSolarTermDays) / sizeof(kSolarTermDays[0]) == kTermLastYear - kTermFirstYear + 1);

// Each lunar year from 1900 to 2100 (see the table's head).
struct LunarYear {
    int month;
    int day;
    int leapAfter;
    const char *monthLengths;
};

const LunarYear kLunarYears[] = {
#include "utils/lunar_year_table.inc"
};
static_assert(sizeof(kLunarYears) / sizeof(kLunarYears[0]) == kTermLastYear - kTermFirstYear + 1);

const char *const kTermNames[24] = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至",
};

const char *const kDayNames[30] = {
    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十",
};

const char *const kMonthNames[12] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
const char *const kStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char *const kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
const char *const kZodiac[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const char *const kWeekdays[7] = {"一", "二", "三", "四", "五", "六", "日"};  // Monday first

struct DayName {
    int month;
    int day;
    const char *name;
};

const DayName kSolarFestivals[] = {
    {1, 1, "元旦节"},   {2, 14, "情人节"}, {3, 8, "妇女节"},   {3, 12, "植树节"},   {3, 15, "消费者权益日"},
    {4, 1, "愚人节"},   {5, 1, "劳动节"},  {5, 4, "青年节"},   {6, 1, "儿童节"},    {7, 1, "建党节"},
    {8, 1, "建军节"},   {9, 10, "教师节"}, {10, 1, "国庆节"},  {10, 31, "万圣节前夜"}, {11, 1, "万圣节"},
    {12, 24, "平安夜"}, {12, 25, "圣诞节"},
};

const DayName kLunarFestivals[] = {
    {1, 1, "春节"},   {1, 15, "元宵节"}, {2, 2, "龙头节"}, {5, 5, "端午节"},
    {7, 7, "七夕节"}, {8, 15, "中秋节"}, {9, 9, "重阳节"}, {12, 8, "腊八节"},
};

// ICU's Chinese calendar in GMT: a Gregorian date at noon GMT falls on the
// same day in it, whatever the machine's time zone. Creating one is costly,
// so one instance is kept and used under a lock.
struct ChineseCalendar {
    std::mutex mutex;
    std::unique_ptr<icu::Calendar> chinese;
    std::unique_ptr<icu::GregorianCalendar> gregorian;

    ChineseCalendar()
    {
        UErrorCode status = U_ZERO_ERROR;
        chinese.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
                                                    icu::Locale("zh_CN@calendar=chinese"), status));
        if (U_FAILURE(status))
            chinese.reset();
        status = U_ZERO_ERROR;
        gregorian = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
        if (U_FAILURE(status))
            gregorian.reset();
    }
};

ChineseCalendar &chineseCalendar()
{
    static ChineseCalendar calendar;
    return calendar;
}

int cycleYearOf(int lunarYear) { return ((lunarYear - 4) % 60 + 60) % 60 + 1; }

QDate lunarNewYear(int lunarYear)
{
    const LunarYear &entry = kLunarYears[lunarYear - kTermFirstYear];
    return QDate(lunarYear, entry.month, entry.day);
}

// The lunar date from the table, for the lunar years 1900 to 2100.
std::optional<LunarCalendar::LunarDate> tableLunarDate(const QDate &date)
{
    int year = std::min(date.year(), kTermLastYear);
    if (year >= kTermFirstYear && date < lunarNewYear(year))
        --year;
    if (year < kTermFirstYear)
        return std::nullopt;
    const LunarYear &entry = kLunarYears[year - kTermFirstYear];
    qint64 offset = lunarNewYear(year).daysTo(date);
    for (int i = 0; entry.monthLengths[i] != '\0'; ++i) {
        const int length = entry.monthLengths[i] == '1' ? 30 : 29;
        if (offset < length) {
            LunarCalendar::LunarDate lunar;
            lunar.cycleYear = cycleYearOf(year);
            lunar.leapMonth = entry.leapAfter != 0 && i == entry.leapAfter;
            lunar.month = (entry.leapAfter != 0 && i >= entry.leapAfter) ? i : i + 1;
            lunar.day = int(offset) + 1;
            return lunar;
        }
        offset -= length;
    }
    return std::nullopt;  // after the last lunar year of the table
}

// ICU's Chinese calendar, for dates outside the table.
std::optional<LunarCalendar::LunarDate> icuLunarDate(const QDate &date)
{
    ChineseCalendar &cal = chineseCalendar();
    std::lock_guard lock(cal.mutex);
    if (!cal.chinese || !cal.gregorian)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    cal.gregorian->clear();
    cal.gregorian->set(date.year(), date.month() - 1, date.day(), 12, 0, 0);
    const UDate moment = cal.gregorian->getTime(status);
    cal.chinese->setTime(moment, status);
    LunarCalendar::LunarDate lunar;
    lunar.cycleYear = cal.chinese->get(UCAL_YEAR, status);
    lunar.month = cal.chinese->get(UCAL_MONTH, status) + 1;
    lunar.leapMonth = cal.chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
    lunar.day = cal.chinese->get(UCAL_DATE, status);
    if (U_FAILURE(status) || lunar.cycleYear < 1 || lunar.cycleYear > 60 || lunar.month < 1 || lunar.month > 12
        || lunar.day < 1 || lunar.day > 30)
        return std::nullopt;
    return lunar;
}

}  // namespace

namespace LunarCalendar {

// The table is worked out from a precise ephemeris for the years the clock
// meets; ICU's own astronomy misplaces a new moon that falls close to
// midnight (it starts the lunar years 2027 and 2030 a day off), so it only
// answers outside the table.
std::optional<LunarDate> lunarDate(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    if (const auto lunar = tableLunarDate(date))
        return lunar;
    return icuLunarDate(date);
}

QString weekdayName(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QString::fromUtf8(kWeekdays[date.dayOfWeek() - 1]);
}

QString monthName(const LunarDate &lunar)
{
    if (lunar.month < 1 || lunar.month > 12)
        return {};
    return (lunar.leapMonth ? QStringLiteral("闰") : QString()) + QString::fromUtf8(kMonthNames[lunar.month - 1]);
}

QString dayName(int lunarDay)
{
    if (lunarDay < 1 || lunarDay > 30)
        return {};
    return QString::fromUtf8(kDayNames[lunarDay - 1]);
}

QString cyclicYearName(const LunarDate &lunar)
{
    if (lunar.cycleYear < 1 || lunar.cycleYear > 60)
        return {};
    return QString::fromUtf8(kStems[lunar.stemIndex()]) + QString::fromUtf8(kBranches[lunar.branchIndex()]);
}

QString zodiacName(int branchIndex)
{
    if (branchIndex < 0 || branchIndex > 11)
        return {};
    return QString::fromUtf8(kZodiac[branchIndex]);
}

QStringList solarFestivals(const QDate &date)
{
    QStringList names;
    for (const DayName &f : kSolarFestivals) {
        if (f.month == date.month() && f.day == date.day())
            names << QString::fromUtf8(f.name);
    }
    return names;
}

QStringList lunarFestivals(const QDate &date)
{
    QStringList names;
    const auto lunar = lunarDate(date);
    if (!lunar || lunar->leapMonth)
        return names;
    for (const DayName &f : kLunarFestivals) {
        if (f.month == lunar->month && f.day == lunar->day)
            names << QString::fromUtf8(f.name);
    }
    // New Year's Eve: the last day of the twelfth month, whether it has 29 or 30 days.
    if (lunar->month == 12) {
        const auto next = lunarDate(date.addDays(1));
        if (next && next->month == 1 && next->day == 1 && !next->leapMonth)
            names << QStringLiteral("除夕");
    }
    return names;
}

int solarTermDay(int year, int index)
{
    if (year < kTermFirstYear || year > kTermLastYear || index < 0 || index > 23)
        return 0;
    const char *row = kSolarTermDays[year - kTermFirstYear];
    return (row[2 * index] - '0') * 10 + (row[2 * index + 1] - '0');
}

QString solarTermName(int index)
{
    if (index < 0 || index > 23)
        return {};
    return QString::fromUtf8(kTermNames[index]);
}

std::optional<QString> solarTerm(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    const int first = (date.month() - 1) * 2;
    for (int index = first; index < first + 2; ++index) {
        if (solarTermDay(date.year(), index) == date.day())
            return solarTermName(index);
    }
    return std::nullopt;
}

}  // namespace LunarCalendar
