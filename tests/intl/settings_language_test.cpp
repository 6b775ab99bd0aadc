// The settings store's language reaching S and the application roots.
#include "intl_test_support.h"

#include "settings/language_texts.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"

#include <QWidget>

class SettingsLanguageTest : public IntlTest {
protected:
    void SetUp() override
    {
        IntlTest::SetUp();
        SettingsManager::reset();
        SettingsServices::reset();
    }
    void TearDown() override
    {
        SettingsManager::reset();
        SettingsServices::reset();
        IntlTest::TearDown();
    }
};

TEST_F(SettingsLanguageTest, ApplyingTheStoredLanguageLoadsItsTexts)
{
    // language index -> default locale name, catalogue, one text
    const struct {
        int index;
        const char *defaultName, *catalogue, *cancel;
    } cases[] = {
        {0, "zh_CN", "zh_CN", "\u53d6\u6d88"},
        {1, "en_US", "en", "Cancel"},
        {2, "zh_TW", "zh_TW", "\u53d6\u6d88"},
        {3, "de_DE", "de_DE", nullptr},
        {7, "ar_SA", "ar_SA", nullptr},
    };
    for (const auto &c : cases) {
        resetIntl();
        SettingsManager::_languageIndex = c.index;
        SettingsManager::applyLanguage();
        EXPECT_EQ(intl::defaultLocaleName(), QString::fromLatin1(c.defaultName)) << c.index;
        EXPECT_EQ(intl::resolvedCatalogueName(), QString::fromLatin1(c.catalogue)) << c.index;
        if (c.cancel)
            EXPECT_EQ(S::current().cancel(), QString::fromUtf8(c.cancel)) << c.index;
    }
}

TEST_F(SettingsLanguageTest, RootFollowsTheStoredLanguage)
{
    SettingsManager::_languageIndex = 2;
    SettingsManager::applyLanguage();
    QWidget root;
    intl::localizeRoot(&root);
    const S *s = S::maybeOf(&root);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->appname(), QString::fromUtf8("Tavlen\u7ffb\u9801\u6642\u9418"));
    EXPECT_EQ(root.locale().name(), "zh_TW");
    EXPECT_EQ(intl::installedToolkitLanguage(), "zh_TW");

    // English: the store's en_US matches the en catalogue's supported locale.
    SettingsManager::_languageIndex = 1;
    intl::localizeRoot(&root);
    EXPECT_EQ(intl::LocalizationScope::enclosing(&root)->locale().name(), "en");
    EXPECT_EQ(intl::defaultLocaleName(), "en");
    EXPECT_EQ(S::of(&root).appname(), "Tavlen Flip Clock");
}
