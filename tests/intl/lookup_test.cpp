// Locale names, verification, registration and the fallback to English.
#include "intl_test_support.h"

#include "generated/intl/catalogue_data.h"

#include <QLocale>

#include <vector>

using intl::LocaleCode;

TEST(LocaleNames, CanonicalAndShortForms)
{
    const struct {
        const char *name, *canonical, *shortForm;
    } cases[] = {
        {"zh-tw", "zh_TW", "zh"},   {"en_us", "en_US", "en"},       {"ZH_tw", "ZH_TW", "zh"},
        {"zh_Hant_TW", "zh_Hant_TW", "zh"}, {"en", "en", "en"},      {"zh_CN", "zh_CN", "zh"},
        {"abcdef", "abcdef", "ab"},  {"x", "x", "x"},               {"de_at", "de_AT", "de"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(intl::canonicalLocaleName(QString::fromLatin1(c.name)), QString::fromLatin1(c.canonical)) << c.name;
        EXPECT_EQ(intl::shortLocaleName(QString::fromLatin1(c.name)), QString::fromLatin1(c.shortForm)) << c.name;
    }
    EXPECT_EQ((LocaleCode{"en", ""}).name(), "en");
    EXPECT_EQ((LocaleCode{"zh", "CN"}).name(), "zh_CN");
    // The settings store names its language entries this way.
    EXPECT_EQ(LocaleCode::fromName("zh_TW"), (LocaleCode{"zh", "TW"}));
    EXPECT_EQ(LocaleCode::fromName("en"), (LocaleCode{"en", ""}));
    EXPECT_EQ(LocaleCode::fromName("zh-tw").name(), "zh_tw");
}

TEST_F(IntlTest, FallbackChainPicksTheCatalogueOfEachLocale)
{
    // locale -> whether a catalogue name matched, the catalogue the texts come
    // from ("" = English defaults), and the default locale name left behind.
    const struct {
        const char *language, *country;
        bool matched;
        const char *catalogue, *defaultName;
    } cases[] = {
        {"zh", "CN", true, "zh_CN", "zh_CN"},
        {"zh", "TW", true, "zh_TW", "zh_TW"},
        {"en", "US", true, "en", "en_US"},  // verified by its short form
        {"en", "", true, "en", "en"},
        {"en", "GB", true, "en", "en_GB"},
        {"zh", "tw", true, "zh_TW", "zh_TW"},  // canonical form
        {"de", "DE", true, "de_DE", "de_DE"},
        {"ar", "SA", true, "ar_SA", "ar_SA"},
        {"ja", "JP", true, "ja_JP", "ja_JP"},
        {"zh", "HK", false, "", "zh_HK"},
        {"zh", "", false, "", "zh"},
        {"pt", "BR", false, "", "pt_BR"},
        {"de", "AT", false, "", "de_AT"},
        {"ko", "KR", false, "", "ko_KR"},
        {"ZH", "tw", false, "", "ZH_TW"},  // canonical ZH_TW, short zh: no catalogue
    };
    for (const auto &c : cases) {
        resetIntl();
        const LocaleCode code = locale(c.language, c.country);
        EXPECT_EQ(intl::initializeMessages(intl::canonicalLocaleName(code.name())), c.matched) << code.name().toStdString();
        S::load(code);
        EXPECT_EQ(intl::defaultLocaleName(), QString::fromLatin1(c.defaultName)) << code.name().toStdString();
        EXPECT_EQ(intl::resolvedCatalogueName(), QString::fromLatin1(c.catalogue)) << code.name().toStdString();
    }
}

TEST_F(IntlTest, TextNameWithDashVerifiesByCanonicalForm)
{
    EXPECT_TRUE(intl::initializeMessages("zh-tw"));
    EXPECT_NE(intl::registeredCatalogue("zh_TW"), nullptr);
    EXPECT_EQ(intl::registeredCatalogue("zh-tw"), nullptr);
    EXPECT_FALSE(intl::initializeMessages("xx_YY"));
}

TEST_F(IntlTest, LoadingEnUsRegistersEnglishUnderEnOnly)
{
    S::load(locale("en", "US"));
    EXPECT_NE(intl::registeredCatalogue("en"), nullptr);
    EXPECT_EQ(intl::registeredCatalogue("en_US"), nullptr);
    EXPECT_EQ(intl::defaultLocaleName(), "en_US");
    EXPECT_EQ(S::current().cancel(), "Cancel");
}

TEST_F(IntlTest, BeforeAnyLoadTextsAreEnglishAndNoDefaultIsSet)
{
    EXPECT_EQ(S().appname(), "Tavlen Flip Clock");
    EXPECT_FALSE(intl::hasDefaultLocaleName());
    EXPECT_FALSE(intl::isMessageLookupInitialized());
    // Date formatting without a locale reads the default and pins it.
    EXPECT_EQ(intl::defaultLocaleName(), "en_US");
    S::load(locale("zh", "CN"));
    EXPECT_EQ(intl::defaultLocaleName(), "zh_CN");
}

TEST_F(IntlTest, UnmatchedLocaleStillReplacesDefaultAndCurrent)
{
    S::load(locale("zh", "CN"));
    ASSERT_TRUE(intl::hasCurrentAccessor());
    const S *first = &S::current();
    S::load(locale("pt", "BR"));
    EXPECT_NE(&S::current(), first);
    EXPECT_EQ(intl::defaultLocaleName(), "pt_BR");
    EXPECT_EQ(S::current().cancel(), "Cancel");
    // zh_CN stays registered; switching back needs no new registration.
    S::load(locale("zh", "CN"));
    EXPECT_EQ(intl::resolvedCatalogueName(), "zh_CN");
}

TEST_F(IntlTest, LaterLoadWinsAndEarlierCataloguesStayRegistered)
{
    S::load(locale("de", "DE"));
    const intl::MessageLookup *german = intl::registeredCatalogue("de_DE");
    S::load(locale("zh", "TW"));
    S::load(locale("zh", "TW"));  // a second load registers nothing new
    EXPECT_EQ(intl::registeredCatalogue("de_DE"), german);
    EXPECT_EQ(intl::resolvedCatalogueName(), "zh_TW");
    EXPECT_EQ(intl::findExact("zh_TW"), intl::findExact("zh_TW"));  // built once
    EXPECT_EQ(intl::findExact("zh-TW"), nullptr);
}

TEST_F(IntlTest, MissingEntryFallsBackToEnglish)
{
    // Every shipped catalogue carries every key, so a catalogue that lacks
    // most of them is added for this test alone.
    const intl::data::Piece cancelText[] = {{u"Abbruch", 7, -1}};
    std::vector<intl::data::Entry> entries(size_t(intl::kKeyCount), intl::data::Entry{false, nullptr, 0});
    entries[size_t(intl::Key::cancel)] = {true, cancelText, 1};
    intl::addCatalogueForTests("eo", entries.data());

    S::load(locale("eo"));
    EXPECT_EQ(intl::resolvedCatalogueName(), "eo");
    EXPECT_EQ(S::current().cancel(), "Abbruch");
    EXPECT_FALSE(intl::registeredCatalogue("eo")->hasEntry("displayProtectionIntro"));
    EXPECT_EQ(S::current().displayProtectionIntro(),
              "OLED and similar screens may develop image retention or burn-in when fixed content stays bright "
              "for long periods.");
    EXPECT_EQ(S::current().saveFailed("disk full"), "Save failed: disk full");
}

TEST_F(IntlTest, QLocaleLoadFormsTheSameName)
{
    S::load(QLocale(QLocale::Chinese, QLocale::Taiwan));
    EXPECT_EQ(intl::defaultLocaleName(), "zh_TW");
    S::load(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(intl::defaultLocaleName(), "en_US");
}
