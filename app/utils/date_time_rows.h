#pragma once
// The row arithmetic of the date-time picker, free of widgets: which column a
// run of pattern letters makes, how many rows a column has, which date a row
// stands for, which rows are out of range, and what a row reads.
//
// Letters follow this picker's own table, not ICU's: "c", "cc" and "ccc" make
// a day column and "cccc" a weekday column, "L" runs of three or four a month,
// "j" the 12-hour clock. Row texts are written by ICU, so those runs are
// handed to it as the field they stand for here ("c" as "d", "j" as "h").
//
// Local times. A date built from fields that the local clock skips (the hour
// lost when summer time starts) becomes the first valid time after the gap,
// never an invalid QDateTime. The weekday column moves by calendar days, so a
// week across a change of summer time keeps its time of day.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class _DesktopDateTimeType { year, month, day, weekday, hour24, hour12, minute, second, amPm };

namespace _DesktopDateTimeTypeX {
// The column a run makes, or nothing when it makes none.
std::optional<_DesktopDateTimeType> fromPattern(const QString &run);
}  // namespace _DesktopDateTimeTypeX

// The picker's date format: pattern letters (Unicode date fields) and the
// locale its texts are written in.
struct DateFormatSpec {
    QString pattern;
    QString locale = QStringLiteral("en_US");
    // How the format shows itself in an error message.
    QString toString() const;
};

// The runs of a pattern and their columns, or the error that rejects it.
struct ParsedDatePattern {
    QStringList runs;
    QList<_DesktopDateTimeType> types;
    QString error;  // "DateFormat is not valid: " + the format or the run
    bool ok() const { return error.isEmpty(); }
};

// _parsePatterns: letters only, cut into runs of equal letters; each run
// must make a column.
ParsedDatePattern parseDatePattern(const DateFormatSpec &format);

// A local date-time from fields, a skipped local time moved to the first
// valid time after the gap. Invalid only for an invalid date or time.
QDateTime makeLocalDateTime(const QDate &date, const QTime &time);

class DateTimeRows {
public:
    DateTimeRows(QDateTime minimum, QDateTime maximum) : m_min(std::move(minimum)), m_max(std::move(maximum)) {}

    const QDateTime &minimum() const { return m_min; }
    const QDateTime &maximum() const { return m_max; }
    // A minimum later than the maximum gives no year rows and a picker that
    // shows nothing.
    bool boundsValid() const { return m_min.isValid() && m_max.isValid() && m_min <= m_max; }

    // _itemCount; the year column of bad bounds has none.
    int itemCount(_DesktopDateTimeType type) const;
    // _normalizeRowIndex: row modulo the row count, never negative; 0 for a
    // column without rows.
    int normalizeRowIndex(_DesktopDateTimeType type, int row) const;
    // The row of a date in a column.
    int rowOf(_DesktopDateTimeType type, const QDateTime &date) const;
    // _dateFromRowIndex: the date a row stands for, from the active date.
    QDateTime dateFromRowIndex(_DesktopDateTimeType type, int row, const QDateTime &active) const;
    // _isRowDisabled: beyond the month's length, or out of range with a
    // clamped date that lies on another row.
    bool isRowDisabled(_DesktopDateTimeType type, int row, const QDateTime &active) const;
    bool isDateOutOfRange(const QDateTime &date) const { return date < m_min || date > m_max; }
    QDateTime clampDate(const QDateTime &date) const;
    // _textFor: the row's sample date (1 January 2000 and the row's field;
    // the year column: 1 January of its year) written with the run in the locale.
    QString textFor(_DesktopDateTimeType type, const QString &run, int row, const QString &locale) const;

    static int maxDay(int month, int year);
    static int convertToHour12(int hour);

private:
    QDateTime m_min;
    QDateTime m_max;
};
