#include "generated/intl/locale_code.h"

#include <QLocale>
#include <QRegularExpression>

namespace intl {

QString LocaleCode::name() const
{
    if (countryCode.isEmpty())
        return languageCode;
    return languageCode + u'_' + countryCode;
}

LocaleCode LocaleCode::fromQLocale(const QLocale &locale)
{
    LocaleCode code;
    code.languageCode = QLocale::languageToCode(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        code.countryCode = QLocale::territoryToCode(locale.territory());
    return code;
}

LocaleCode LocaleCode::fromName(const QString &name)
{
    const qsizetype sep = name.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (sep < 0)
        return {name, {}};
    return {name.left(sep), name.mid(sep + 1)};
}

QLocale LocaleCode::toQLocale() const
{
    return QLocale(name());
}

QString canonicalLocaleName(const QString &name)
{
    if (name.size() < 5)
        return name;
    const QChar sep = name.at(2);
    if (sep != u'-' && sep != u'_')
        return name;
    QString rest = name.mid(3);
    if (rest.size() <= 3)
        rest = rest.toUpper();
    return name.left(2) + u'_' + rest;
}

QString shortLocaleName(const QString &name)
{
    if (name.size() < 2)
        return name;
    return name.left(2).toLower();
}

std::optional<QString> verifiedLocaleName(const QString &name, const std::function<bool(const QString &)> &exists)
{
    if (exists(name))
        return name;
    const QString candidates[] = {canonicalLocaleName(name), shortLocaleName(name), QStringLiteral("fallback")};
    for (const QString &c : candidates) {
        if (exists(c))
            return c;
    }
    return std::nullopt;
}

QString normalizedLanguageCode(const QString &code)
{
    static const struct {
        const char *from;
        const char *to;
    } replaced[] = {{"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
    const QString lower = code.toLower();
    for (const auto &r : replaced) {
        if (lower == QLatin1String(r.from))
            return QString::fromLatin1(r.to);
    }
    return lower;
}

}  // namespace intl
