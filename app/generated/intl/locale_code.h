#pragma once
#include <QString>

#include <functional>
#include <optional>

class QLocale;

namespace intl {

// A locale as the program names it: a language code and an optional country
// code, never a script.
struct LocaleCode {
    QString languageCode;
    QString countryCode;

    // "zh_CN", "en_US"; the language alone when the country is empty ("en").
    QString name() const;
    bool operator==(const LocaleCode &other) const = default;

    static LocaleCode fromQLocale(const QLocale &locale);
    // "zh_CN" or "zh-CN" -> zh, CN; "en" -> en with no country.
    static LocaleCode fromName(const QString &name);
    QLocale toQLocale() const;
};

// The canonical form of a locale name: "zh-tw" -> "zh_TW", "en_us" -> "en_US",
// "zh_Hant_TW" unchanged; names shorter than five characters or without a
// separator as third character are unchanged.
QString canonicalLocaleName(const QString &name);

// The first two characters, lower-cased ("zh_TW" -> "zh").
QString shortLocaleName(const QString &name);

// The verified-locale rule: the name, its canonical form, its short form and
// "fallback", the first that exists; nullopt when none does.
std::optional<QString> verifiedLocaleName(const QString &name, const std::function<bool(const QString &)> &exists);

// A language code in its current form ("iw" -> "he", "in" -> "id").
QString normalizedLanguageCode(const QString &code);

}  // namespace intl
