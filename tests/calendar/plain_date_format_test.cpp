// The date line's patterns written from Qt's locale data read exactly as ICU
// writes them, every day of three years; fields outside the plain set are
// left to ICU.
#include "utils/icu_date_format.h"
#include "utils/plain_date_format.h"

#include <QTime>
#include <gtest/gtest.h>

namespace {

TEST(PlainDateFormat, TheDateLinePatternsReadAsIcuWritesThem)
{
    const struct {
        const char *pattern;
        const char *locale;
    } lines[] = {
        {"EEEE, MMMM d, yyyy", "en_US"},           {"EEEE, d. MMMM yyyy", "de_DE"},
        {"EEEE, d 'de' MMMM 'de' yyyy", "es_ES"},  {"EEEE, d 'de' MMMM 'de' yyyy", "pt_PT"},
        {"EEEE, d MMMM yyyy", "fr_FR"},            {"EEEE, d MMMM yyyy", "ar"},
        {"EEEE, d MMMM yyyy", "nl_NL"},            {"yyyy年M月d日(EEEE)", "ja_JP"},
        {"yyyy年M月d日 E", "zh_TW"},
    };
    for (const auto &line : lines) {
        SCOPED_TRACE(std::string(line.pattern) + " " + line.locale);
        const QString pattern = QString::fromUtf8(line.pattern), locale = QString::fromUtf8(line.locale);
        int mismatches = 0;
        for (QDate day(2026, 1, 1); day < QDate(2029, 1, 1) && mismatches < 3; day = day.addDays(1)) {
            const std::optional<QString> plain = PlainDateFormat::format(day, pattern, locale);
            const QString icu = IcuDateFormat::format(day, QTime(12, 0), pattern, locale);
            ASSERT_TRUE(plain.has_value());
            if (*plain != icu) {
                ++mismatches;
                ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << ": " << plain->toStdString()
                              << " against " << icu.toStdString();
            }
        }
    }
}

TEST(PlainDateFormat, OtherFieldsAreLeftToIcu)
{
    const QDate day(2026, 12, 18);
    for (const char *pattern : {"MMM d", "dd.MM.yyyy", "yy", "EEEEE", "h:mm", "'open quote"})
        EXPECT_EQ(PlainDateFormat::format(day, QString::fromUtf8(pattern), "en_US"), std::nullopt) << pattern;
    EXPECT_EQ(PlainDateFormat::format(day, "'at' d''", "en_US"), QStringLiteral("at 18'"));
}

}  // namespace
