#pragma once
// Per-root localization: what each application root (main window, desktop
// widget, widget-settings window, screensaver window) hands the toolkit.

#include "generated/intl/s.h"

#include <QList>
#include <QObject>

class QWidget;

namespace intl {

// The provider of S for a root: which locales have texts and how S is loaded.
class AppLocalizationDelegate {
public:
    // en (no country), ar_SA, de_DE, es_ES, fr_FR, ja_JP, nl_NL, pt_PT, zh_CN, zh_TW.
    static const QList<LocaleCode> &supportedLocales();
    // True when some supported locale has the same language; the country is ignored.
    static bool isSupported(const LocaleCode &locale);
    static S load(const LocaleCode &locale);
    static bool shouldReload(const AppLocalizationDelegate &) { return false; }

    // The supported locale that a root's locale resolves to: same language
    // and country, else the first with the same language, else the first
    // supported locale.
    static LocaleCode match(const LocaleCode &locale);
};

// Held as a child object of a root: the S that the root's provider loaded
// and the locale it was loaded for.
class LocalizationScope : public QObject {
    Q_OBJECT
public:
    LocalizationScope(QObject *root, const LocaleCode &locale, const S &accessor);

    const S &accessor() const { return m_accessor; }
    LocaleCode locale() const { return m_locale; }

    // The scope of the nearest object up the parent chain that has one.
    static LocalizationScope *enclosing(const QObject *context);

private:
    LocaleCode m_locale;
    S m_accessor;
};

// Wires a root to a locale (the settings store's resolved locale): matches it
// against the supported locales, loads S through the provider when the
// matched locale changed for this root, sets the root's QLocale and layout
// direction, and installs Qt's own translations for its standard dialogs.
// Returns the root's scope.
LocalizationScope *wireRoot(QWidget *root, const LocaleCode &locale);

// Installs the toolkit's translations (qtbase_<lang>), the application's
// layout direction (right to left for Arabic) and the faces that stand in for
// the UI family (see uiFontSubstitutes) for a locale.
void applyToolkitLocale(const LocaleCode &locale);

// The installed faces that draw the UI family (uiFontFamily, a Windows
// face) for a matched locale, first choice first: the Japanese, Simplified or
// Traditional Chinese forms of shared ideographs, an Arabic face. Empty: the
// system's font matching picks.
QStringList uiFontSubstitutes(const LocaleCode &locale);

// The language of the toolkit translations installed last (empty: none).
QString installedToolkitLanguage();

bool isRightToLeftLanguage(const QString &languageCode);

void resetCurrentAccessorForTests();
bool hasCurrentAccessor();
void resetToolkitLocaleForTests();

}  // namespace intl
