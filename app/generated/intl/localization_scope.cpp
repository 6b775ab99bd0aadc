#include "generated/intl/localization_scope.h"

#include "generated/intl/ui_font_family.h"
#include "process/logger.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace intl {

const QList<LocaleCode> &AppLocalizationDelegate::supportedLocales()
{
    static const QList<LocaleCode> locales = {
        {QStringLiteral("en"), {}},
        {QStringLiteral("ar"), QStringLiteral("SA")},
        {QStringLiteral("de"), QStringLiteral("DE")},
        {QStringLiteral("es"), QStringLiteral("ES")},
        {QStringLiteral("fr"), QStringLiteral("FR")},
        {QStringLiteral("ja"), QStringLiteral("JP")},
        {QStringLiteral("nl"), QStringLiteral("NL")},
        {QStringLiteral("pt"), QStringLiteral("PT")},
        {QStringLiteral("zh"), QStringLiteral("CN")},
        {QStringLiteral("zh"), QStringLiteral("TW")},
    };
    return locales;
}

bool AppLocalizationDelegate::isSupported(const LocaleCode &locale)
{
    const QString lang = normalizedLanguageCode(locale.languageCode);
    for (const LocaleCode &s : supportedLocales()) {
        if (s.languageCode == lang)
            return true;
    }
    return false;
}

S AppLocalizationDelegate::load(const LocaleCode &locale) { return S::load(locale); }

LocaleCode AppLocalizationDelegate::match(const LocaleCode &locale)
{
    const QString lang = normalizedLanguageCode(locale.languageCode);
    const QString country = locale.countryCode.toUpper();
    for (const LocaleCode &s : supportedLocales()) {
        if (s.languageCode == lang && s.countryCode == country)
            return s;
    }
    for (const LocaleCode &s : supportedLocales()) {
        if (s.languageCode == lang)
            return s;
    }
    return supportedLocales().first();
}

LocalizationScope::LocalizationScope(QObject *root, const LocaleCode &locale, const S &accessor)
    : QObject(root), m_locale(locale), m_accessor(accessor)
{
    setObjectName(QStringLiteral("localizationScope"));
}

LocalizationScope *LocalizationScope::enclosing(const QObject *context)
{
    for (const QObject *o = context; o; o = o->parent()) {
        if (auto *scope = o->findChild<LocalizationScope *>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

namespace {

struct ToolkitLocaleState {
    std::unique_ptr<QTranslator> translator;
    QString language;
};

ToolkitLocaleState &toolkitState()
{
    static ToolkitLocaleState s;
    return s;
}

}  // namespace

bool isRightToLeftLanguage(const QString &languageCode)
{
    return normalizedLanguageCode(languageCode) == QLatin1String("ar");
}

QStringList uiFontSubstitutes(const LocaleCode &locale)
{
    const QString lang = normalizedLanguageCode(locale.languageCode);
    if (lang == QLatin1String("ja"))
        return {QStringLiteral("Noto Sans CJK JP")};
    if (lang == QLatin1String("zh"))
        return {locale.countryCode.toUpper() == QLatin1String("TW") ? QStringLiteral("Noto Sans CJK TC")
                                                                     : QStringLiteral("Noto Sans CJK SC")};
    if (lang == QLatin1String("ar"))
        return {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans")};  // Latin words inside
    return {};
}

void applyToolkitLocale(const LocaleCode &locale)
{
    ToolkitLocaleState &st = toolkitState();
    const QString lang = normalizedLanguageCode(locale.languageCode);
    QGuiApplication::setLayoutDirection(isRightToLeftLanguage(lang) ? Qt::RightToLeft : Qt::LeftToRight);
    // Pickers, month names and number formats built with QLocale() follow the
    // app's language, not the system's.
    QLocale::setDefault(locale.toQLocale());
    const QString uiFamily = QString::fromUtf8(uiFontFamily);
    QFont::removeSubstitutions(uiFamily);
    if (const QStringList faces = uiFontSubstitutes(locale); !faces.isEmpty())
        QFont::insertSubstitutions(uiFamily, faces);

    if (st.translator && st.language == locale.name())
        return;
    if (st.translator) {
        QCoreApplication::removeTranslator(st.translator.get());
        st.translator.reset();
        st.language.clear();
    }
    if (lang == QLatin1String("en"))
        return;  // Qt's built-in texts are English
    auto translator = std::make_unique<QTranslator>();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase_zh_TW, qtbase_zh_CN, qtbase_de ...: QTranslator tries the most
    // specific name first.
    bool loaded = translator->load(locale.toQLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), dir);
    // Qt ships Portuguese only as Brazilian Portuguese: closer than English.
    if (!loaded && lang == QLatin1String("pt"))
        loaded = translator->load(QStringLiteral("qtbase_pt_BR"), dir);
    if (loaded) {
        QCoreApplication::installTranslator(translator.get());
        st.translator = std::move(translator);
        st.language = locale.name();
    } else {
        logInfo(QStringLiteral("[intl] no Qt translations for %1 in %2").arg(locale.name(), dir));
    }
}

QString installedToolkitLanguage() { return toolkitState().language; }

void resetToolkitLocaleForTests()
{
    ToolkitLocaleState &st = toolkitState();
    if (st.translator)
        QCoreApplication::removeTranslator(st.translator.get());
    st = ToolkitLocaleState{};
    QLocale::setDefault(QLocale::system());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QFont::removeSubstitutions(QString::fromUtf8(uiFontFamily));
}

LocalizationScope *wireRoot(QWidget *root, const LocaleCode &locale)
{
    const LocaleCode matched = AppLocalizationDelegate::match(locale);
    LocalizationScope *scope = root->findChild<LocalizationScope *>(QString(), Qt::FindDirectChildrenOnly);
    // The provider loads again only when the matched locale changes.
    if (!scope || !(scope->locale() == matched)) {
        if (!AppLocalizationDelegate::isSupported(matched))
            return scope;
        const S accessor = AppLocalizationDelegate::load(matched);
        delete scope;
        scope = new LocalizationScope(root, matched, accessor);
    }
    root->setLocale(locale.toQLocale());
    applyToolkitLocale(matched);
    root->setLayoutDirection(isRightToLeftLanguage(matched.languageCode) ? Qt::RightToLeft : Qt::LeftToRight);
    return scope;
}

}  // namespace intl
