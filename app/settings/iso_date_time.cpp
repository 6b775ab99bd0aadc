#include "settings/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <optional>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// The local zone's offset from UTC, in seconds, at an instant.
int localOffsetAt(qint64 utcSeconds) { return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime).offsetFromUtc(); }

}  // namespace

qint64 instantOfLocalWallSeconds(qint64 wall)
{
    const int before = localOffsetAt(wall - kSecondsPerDay);
    std::optional<qint64> best;
    for (const int offset : {before, localOffsetAt(wall), localOffsetAt(wall + kSecondsPerDay)}) {
        const qint64 utc = wall - offset;
        if (localOffsetAt(utc) == offset && (!best || utc < *best))
            best = utc;
    }
    return best ? *best : wall - before;
}

QString toIsoTextMicros(qint64 microsSinceEpoch)
{
    qint64 millis = microsSinceEpoch / 1000;
    qint64 micros = microsSinceEpoch % 1000;
    if (micros < 0) {
        micros += 1000;
        millis -= 1;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text;
}

QString toIsoText(const QDateTime &time)
{
    return toIsoTextMicros(time.toMSecsSinceEpoch() * 1000);
}

std::optional<qint64> parseIsoTextMicros(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    qint64 fractionMicros = 0;
    if (!m.captured(7).isEmpty())
        fractionMicros = (m.captured(7) + QStringLiteral("000000")).left(6).toLongLong();

    QDateTime result;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        // Qt makes a wall time in a gap invalid and may take the second pass
        // of a repeated one.
        const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
        return instantOfLocalWallSeconds(wall) * 1000000 + fractionMicros;
    } else if (zone == QLatin1String("Z")) {
        result = QDateTime(date, time, QTimeZone::utc());
    } else {
        const int sign = zone.startsWith('-') ? -1 : 1;
        const QString digits = zone.mid(1).remove(':');
        const int offset = sign * (digits.left(2).toInt() * 3600 + (digits.size() > 2 ? digits.mid(2, 2).toInt() * 60 : 0));
        result = QDateTime(date, time, QTimeZone(offset));
    }
    if (!result.isValid())
        return std::nullopt;
    return result.toMSecsSinceEpoch() * 1000 + fractionMicros;
}

std::optional<QDateTime> parseIsoText(const QString &text)
{
    const std::optional<qint64> micros = parseIsoTextMicros(text);
    if (!micros)
        return std::nullopt;
    qint64 millis = *micros / 1000;
    if (*micros % 1000 < 0)
        millis -= 1;
    return QDateTime::fromMSecsSinceEpoch(millis);
}
