#include "utils/date_time_rows.h"

#include "utils/icu_date_format.h"

#include <algorithm>

namespace _DesktopDateTimeTypeX {

std::optional<_DesktopDateTimeType> fromPattern(const QString &run)
{
    using T = _DesktopDateTimeType;
    if (run.isEmpty())
        return std::nullopt;
    const QChar first = run.front();
    if (first == u'y')
        return T::year;
    if (first == u'M' || run == u"LLL" || run == u"LLLL")
        return T::month;
    if (first == u'd' || run == u"c" || run == u"cc" || run == u"ccc")
        return T::day;
    if (first == u'E' || run == u"cccc")
        return T::weekday;
    if (first == u'H')
        return T::hour24;
    if (first == u'h' || run == u"j")
        return T::hour12;
    if (first == u'm')
        return T::minute;
    if (first == u's')
        return T::second;
    if (first == u'a')
        return T::amPm;
    return std::nullopt;
}

}  // namespace _DesktopDateTimeTypeX

QString DateFormatSpec::toString() const
{
    return QStringLiteral("DateFormat(\"%1\", %2)").arg(pattern, locale);
}

ParsedDatePattern parseDatePattern(const DateFormatSpec &format)
{
    ParsedDatePattern out;
    const QString invalid = QStringLiteral("DateFormat is not valid: ");
    QString letters;
    for (QChar c : format.pattern) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            letters += c;
    }
    // No pattern, or one without a single field letter, makes no picker.
    if (letters.isEmpty()) {
        out.error = invalid + format.toString();
        return out;
    }
    for (qsizetype i = 0; i < letters.size();) {
        qsizetype j = i;
        while (j < letters.size() && letters[j] == letters[i])
            ++j;
        const QString run = letters.mid(i, j - i);
        const auto type = _DesktopDateTimeTypeX::fromPattern(run);
        if (!type) {
            out.runs.clear();
            out.types.clear();
            out.error = invalid + run;
            return out;
        }
        out.runs << run;
        out.types << *type;
        i = j;
    }
    return out;
}

QDateTime makeLocalDateTime(const QDate &date, const QTime &time)
{
    QDateTime made(date, time);
    if (made.isValid() || !date.isValid() || !time.isValid())
        return made;
    // Skipped by the clock: the first whole minute after the gap is where
    // the clock goes on (gaps begin and end on whole minutes).
    QDate day = date;
    int minute = time.hour() * 60 + time.minute() + 1;
    for (int tries = 0; tries < 48 * 60; ++tries, ++minute) {
        if (minute >= 24 * 60) {
            minute -= 24 * 60;
            day = day.addDays(1);
        }
        const QDateTime candidate(day, QTime(minute / 60, minute % 60));
        if (candidate.isValid())
            return candidate;
    }
    return {};
}

int DateTimeRows::maxDay(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default: return 31;
    }
}

int DateTimeRows::convertToHour12(int hour)
{
    if (hour == 0)
        return 12;
    return hour > 12 ? hour - 12 : hour;
}

int DateTimeRows::itemCount(_DesktopDateTimeType type) const
{
    using T = _DesktopDateTimeType;
    switch (type) {
    case T::year: return boundsValid() ? m_max.date().year() - m_min.date().year() + 1 : 0;
    case T::month: return 12;
    case T::day: return 31;
    case T::weekday: return 7;
    case T::hour24: return 24;
    case T::hour12: return 12;
    case T::minute:
    case T::second: return 60;
    case T::amPm: return 2;
    }
    return 0;
}

int DateTimeRows::normalizeRowIndex(_DesktopDateTimeType type, int row) const
{
    const int count = itemCount(type);
    if (count <= 0)
        return 0;
    return ((row % count) + count) % count;
}

int DateTimeRows::rowOf(_DesktopDateTimeType type, const QDateTime &date) const
{
    using T = _DesktopDateTimeType;
    const QDate d = date.date();
    const QTime t = date.time();
    switch (type) {
    case T::year: return d.year() - m_min.date().year();
    case T::month: return d.month() - 1;
    case T::day: return d.day() - 1;
    case T::weekday: return d.dayOfWeek() - 1;
    case T::hour24: return t.hour();
    case T::hour12: return convertToHour12(t.hour()) - 1;
    case T::minute: return t.minute();
    case T::second: return t.second();
    case T::amPm: return t.hour() < 12 ? 0 : 1;
    }
    return 0;
}

QDateTime DateTimeRows::dateFromRowIndex(_DesktopDateTimeType type, int row, const QDateTime &active) const
{
    using T = _DesktopDateTimeType;
    const int r = normalizeRowIndex(type, row);
    const QDate d = active.date();
    const QTime t = active.time();
    int year = d.year(), month = d.month(), day = d.day();
    int hour = t.hour(), minute = t.minute(), second = t.second();
    switch (type) {
    case T::year:
        year = m_min.date().year() + r;
        day = std::clamp(day, 1, maxDay(month, year));
        break;
    case T::month:
        month = r + 1;
        day = std::clamp(day, 1, maxDay(month, year));
        break;
    case T::day: day = std::clamp(r + 1, 1, maxDay(month, year)); break;
    case T::weekday:
        // Calendar days, not 24-hour steps: the time of day stays.
        return makeLocalDateTime(d.addDays(r + 1 - d.dayOfWeek()), t);
    case T::hour24: hour = r; break;
    case T::hour12:
        if (hour < 12)
            hour = r + 1 == 12 ? 0 : r + 1;
        else
            hour = r + 13 == 24 ? 12 : r + 13;
        break;
    case T::minute: minute = r; break;
    case T::second: second = r; break;
    case T::amPm:
        if (r == 0 && hour >= 12)
            hour -= 12;
        else if (r == 1 && hour < 12)
            hour += 12;
        break;
    }
    return makeLocalDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

bool DateTimeRows::isRowDisabled(_DesktopDateTimeType type, int row, const QDateTime &active) const
{
    const int r = normalizeRowIndex(type, row);
    if (type == _DesktopDateTimeType::day && r + 1 > maxDay(active.date().month(), active.date().year()))
        return true;
    const QDateTime date = dateFromRowIndex(type, r, active);
    return isDateOutOfRange(date) && rowOf(type, clampDate(date)) != r;
}

QDateTime DateTimeRows::clampDate(const QDateTime &date) const
{
    if (date < m_min)
        return m_min;
    if (date > m_max)
        return m_max;
    return date;
}

QString DateTimeRows::textFor(_DesktopDateTimeType type, const QString &run, int row, const QString &locale) const
{
    using T = _DesktopDateTimeType;
    const int r = normalizeRowIndex(type, row);
    QDate date(2000, 1, 1);
    QTime time(0, 0);
    QString icuRun = run;
    switch (type) {
    case T::year: date = QDate(m_min.date().year() + r, 1, 1); break;
    case T::month: date = QDate(2000, r + 1, 1); break;
    case T::day:
        date = QDate(2000, 1, r + 1);
        if (run.startsWith(u'c'))
            icuRun = run.size() == 2 ? QStringLiteral("dd") : QStringLiteral("d");
        break;
    case T::weekday: date = QDate(2000, 1, r + 3); break;
    case T::hour24: time = QTime(r, 0); break;
    case T::hour12:
        time = QTime((r + 1) % 24, 0);
        if (run == u"j")
            icuRun = QStringLiteral("h");
        break;
    case T::minute: time = QTime(0, r); break;
    case T::second: time = QTime(0, 0, r); break;
    case T::amPm: time = QTime(r == 0 ? 6 : 18, 0); break;
    }
    return IcuDateFormat::format(date, time, icuRun, locale);
}
