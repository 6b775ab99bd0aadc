#include "utils/icu_date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace IcuDateFormat {

QString format(const QDate &date, const QTime &time, const QString &pattern, const QString &locale)
{
    static std::mutex mutex;
    static std::map<std::pair<QString, QString>, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    static std::unique_ptr<icu::GregorianCalendar> gregorian;

    if (!date.isValid() || !time.isValid())
        return {};
    std::lock_guard lock(mutex);
    UErrorCode status = U_ZERO_ERROR;
    if (!gregorian) {
        gregorian = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
        if (U_FAILURE(status)) {
            gregorian.reset();
            return {};
        }
    }
    auto &formatter = formatters[{pattern, locale}];
    if (!formatter) {
        status = U_ZERO_ERROR;
        const QByteArray utf8 = pattern.toUtf8();
        formatter = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.constData(), int32_t(utf8.size()))),
            icu::Locale(locale.toUtf8().constData()), status);
        if (U_FAILURE(status)) {
            formatter.reset();
            return {};
        }
        formatter->setTimeZone(*icu::TimeZone::getGMT());
    }
    status = U_ZERO_ERROR;
    gregorian->clear();
    gregorian->set(date.year(), date.month() - 1, date.day(), time.hour(), time.minute(), time.second());
    gregorian->set(UCAL_MILLISECOND, time.msec());
    const UDate moment = gregorian->getTime(status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString out;
    formatter->format(moment, out);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.getBuffer()), out.length());
}

QString bestPattern(const QString &skeleton, const QString &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.toUtf8().constData()), status));
    if (U_FAILURE(status) || !generator)
        return {};
    const QByteArray utf8 = skeleton.toUtf8();
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.constData(), int32_t(utf8.size()))), status);
    if (U_FAILURE(status))
        return {};
    std::string out;
    pattern.toUTF8String(out);
    return QString::fromStdString(out);
}

}  // namespace IcuDateFormat
