// Per-root wiring: the provider's locale matching, the scope S::of reads,
// Qt's own translations and the layout direction.
#include "intl_test_support.h"
#include "design/app_theme.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

using intl::AppLocalizationDelegate;

TEST_F(IntlTest, ProviderSupportsLanguagesAndMatchesCountries)
{
    const struct {
        const char *language, *country;
        bool supported;
        const char *matched;
    } cases[] = {
        {"zh", "HK", true, "zh_CN"}, {"zh", "TW", true, "zh_TW"}, {"pt", "BR", true, "pt_PT"},
        {"en", "GB", true, "en"},    {"en", "US", true, "en"},    {"ar", "SA", true, "ar_SA"},
        {"ko", "KR", false, "en"},   {"iw", "IL", false, "en"},   {"de", "AT", true, "de_DE"},
    };
    for (const auto &c : cases) {
        const auto code = locale(c.language, c.country);
        EXPECT_EQ(AppLocalizationDelegate::isSupported(code), c.supported) << code.name().toStdString();
        EXPECT_EQ(AppLocalizationDelegate::match(code).name(), QString::fromLatin1(c.matched)) << code.name().toStdString();
    }
    EXPECT_FALSE(AppLocalizationDelegate::shouldReload(AppLocalizationDelegate{}));
}

TEST_F(IntlTest, RootScopeHoldsTheLoadedAccessor)
{
    QWidget root;
    auto *child = new QWidget(&root);
    auto *grandChild = new QWidget(child);
    EXPECT_EQ(S::maybeOf(grandChild), nullptr);

    intl::LocalizationScope *scope = intl::wireRoot(&root, locale("pt", "BR"));
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->locale().name(), "pt_PT");  // matched before loading
    EXPECT_EQ(intl::defaultLocaleName(), "pt_PT");
    EXPECT_EQ(S::maybeOf(grandChild), &scope->accessor());
    EXPECT_EQ(&S::of(child), &scope->accessor());

    // The same matched locale does not load again.
    intl::setDefaultLocaleName("zh_CN");
    EXPECT_EQ(intl::wireRoot(&root, locale("pt", "PT")), scope);
    EXPECT_EQ(intl::defaultLocaleName(), "zh_CN");
}

TEST_F(IntlTest, ArabicLaysOutRightToLeft)
{
    QWidget root;
    intl::wireRoot(&root, locale("ar", "SA"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(root.layoutDirection(), Qt::RightToLeft);
    intl::wireRoot(&root, locale("zh", "CN"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(root.layoutDirection(), Qt::LeftToRight);
}

TEST_F(IntlTest, UiFamilyDrawsWithTheFacesOfTheLanguage)
{
    const QString uiFamily = QString::fromUtf8(AppTheme::fontFamily);
    const struct {
        const char *language, *country, *face;
    } cases[] = {
        {"ja", "JP", "Noto Sans CJK JP"},  {"zh", "CN", "Noto Sans CJK SC"}, {"zh", "TW", "Noto Sans CJK TC"},
        {"ar", "SA", "Noto Sans Arabic"},  {"nl", "NL", nullptr},            {"en", "", nullptr},
    };
    for (const auto &c : cases) {
        QWidget root;
        intl::wireRoot(&root, locale(c.language, c.country));
        const QStringList faces = QFont::substitutes(uiFamily);
        if (!c.face) {
            EXPECT_TRUE(faces.isEmpty()) << c.language << " " << faces.join(',').toStdString();
            continue;
        }
        ASSERT_FALSE(faces.isEmpty()) << c.language;
        EXPECT_EQ(faces.first().compare(QString::fromUtf8(c.face), Qt::CaseInsensitive), 0) << c.language;
        // Where the face is installed, the UI family resolves to it.
        if (QFontDatabase::families().contains(QString::fromUtf8(c.face)))
            EXPECT_EQ(QFontInfo(QFont(uiFamily)).family().toStdString(), c.face) << c.language;
    }
}

TEST_F(IntlTest, QtStandardDialogTextsFollowTheLanguage)
{
    QWidget root;
    intl::wireRoot(&root, locale("zh", "TW"));
    EXPECT_EQ(intl::installedToolkitLanguage(), "zh_TW");
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    // European Portuguese reads Qt's Brazilian Portuguese texts.
    intl::wireRoot(&root, locale("pt", "PT"));
    EXPECT_EQ(intl::installedToolkitLanguage(), "pt_PT");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    intl::wireRoot(&root, locale("en", "US"));
    EXPECT_TRUE(intl::installedToolkitLanguage().isEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(IntlTest, TheChosenLanguageIsTheDefaultLocaleOverTheSystems)
{
    // A German system with English chosen in the app: pickers and month names
    // built with QLocale() speak English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget root;
    intl::wireRoot(&root, locale("en"));
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(QLocale().monthName(3, QLocale::ShortFormat), "Mar");
    intl::wireRoot(&root, locale("ja", "JP"));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().name(), "ja_JP");
}
