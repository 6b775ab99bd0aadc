#include "settings_fixture.h"

#include "fakes/fake_clock.h"
#include "settings/iso_date_time.h"

using SM = SettingsManager;

TEST_F(SettingsTest, CustomDisplayTimeRunsOnFromWhenItWasChosen)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(20, 0, 0)));
    int cleared = 0;
    SettingsServices::instance().clearPlayingKeys = [&] { ++cleared; };
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::getCurrentDisplayTime(), clock.now()) << "custom time off: the real time";

    EXPECT_EQ(await(SM::setCustomTimeMode(true)), "");
    EXPECT_EQ(await(SM::setCustomStartTime(QDateTime(QDate(2026, 1, 2), QTime(8, 0, 0)))), "");
    EXPECT_EQ(cleared, 2) << "each change lets moments fire again once written";
    clock.advanceMs(30 * 60 * 1000);
    EXPECT_EQ(SM::getCurrentDisplayTime(), QDateTime(QDate(2026, 1, 2), QTime(8, 30, 0)));

    // Both ends are stored, so the custom clock keeps running across a restart.
    clock.advanceMs(60 * 60 * 1000);
    restart();
    EXPECT_EQ(SM::getCurrentDisplayTime(), QDateTime(QDate(2026, 1, 2), QTime(9, 30, 0)));
    EXPECT_EQ(readMain()["customStartMoment"], "2026-12-17T20:00:00.000");

    // Turned off, the stored start stays and applies again when turned on.
    SM::setCustomTimeMode(false);
    EXPECT_EQ(SM::getCurrentDisplayTime(), clock.now());
    SM::setCustomTimeMode(true);
    EXPECT_EQ(SM::getCurrentDisplayTime(), QDateTime(QDate(2026, 1, 2), QTime(9, 30, 0)));
}

TEST_F(SettingsTest, CustomDisplayTimeNeedsBothEnds)
{
    FakeClock clock;
    writeFile(mainPath(), R"({"customTimeMode":true,"customStartTime":"2026-01-02T08:00:00.000"})");
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::getCurrentDisplayTime(), clock.now());
}

TEST_F(SettingsTest, CustomStartMomentKeepsMicroseconds)
{
    FakeClock clock;
    clock.advanceMicros(250);
    SM::init(RunMode::settings);
    await(SM::setCustomStartTime(clock.now()));
    const std::string stored = readMain()["customStartMoment"].get<std::string>();
    EXPECT_EQ(stored, toIsoTextMicros(clock.micros()).toStdString());
    EXPECT_TRUE(QString::fromStdString(stored).endsWith("000250"));
}

TEST_F(SettingsTest, FirstRunLanguageRules)
{
    struct Case {
        const char *name;
        std::string file;                 // main file before the start
        const char *installerLanguage;    // registry "Language", or nullptr
        QLocale::Language system;
        QLocale::Territory territory;
        int loadedIndex, resolvedIndex, voice;
    };
    const std::vector<Case> cases = {
        {"fresh, Traditional Chinese system", "{}", nullptr, QLocale::Chinese, QLocale::Taiwan, 1, 0, 0},
        {"fresh, German system, Chinese installer", "{}", "2052", QLocale::German, QLocale::Germany, 0, 1, 2},
        {"fresh, English system", "{}", "1033", QLocale::English, QLocale::UnitedStates, 1, 1, 2},
        {"second start keeps German", R"({"deviceId":"d","languageIndex":3,"voiceLanguageIndex":1})", "2052",
         QLocale::Chinese, QLocale::China, 3, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::reset();
        registry->values.clear();
        if (c.installerLanguage)
            registry->values[{"Software\\cn.kenmora.tavlen", "Language"}] = c.installerLanguage;
        writeFile(mainPath(), c.file);
        QString loadedLocale;
        SettingsServices::instance().loadTexts = [&](const QString &locale) { loadedLocale = locale; };

        SM::init(RunMode::settings);
        EXPECT_EQ(SM::_languageIndex, c.loadedIndex);
        EXPECT_EQ(loadedLocale, SM::_languageList.at(c.loadedIndex).localeName());

        const QLocale resolved = SM::resolveLocale(QLocale(c.system, c.territory));
        EXPECT_EQ(SM::_languageIndex, c.resolvedIndex);
        EXPECT_EQ(SM::_voiceLanguageIndex, c.voice);
        EXPECT_EQ(resolved.name(), SM::_languageList.at(c.resolvedIndex).localeName());
        OrderedJson file = readMain();
        if (c.loadedIndex != c.resolvedIndex)
            EXPECT_EQ(file["languageIndex"], c.resolvedIndex) << "a changed index is stored";
        else
            EXPECT_EQ(file.contains("languageIndex"), c.file.find("languageIndex") != std::string::npos);
    }
}

TEST_F(SettingsTest, LanguageQueries)
{
    struct Case {
        int index;
        bool chinese, simplified;
        const char *locale;
    };
    for (const Case &c : std::vector<Case>{{0, true, true, "zh_CN"},
                                           {1, false, false, "en_US"},
                                           {2, true, false, "zh_TW"},
                                           {7, false, false, "ar_SA"},
                                           {9, false, false, "ja_JP"}}) {
        SM::_languageIndex = c.index;
        EXPECT_EQ(SM::isLanguageChinese(), c.chinese) << c.index;
        EXPECT_EQ(SM::isSimplifiedChineseLocale(), c.simplified) << c.index;
        EXPECT_EQ(SM::getLanguage().localeName(), c.locale);
    }
    EXPECT_EQ(SM::_languageList.size(), 10);
    SM::_languageIndex = 10;
    EXPECT_EQ(SM::getLanguage().localeName(), "en_US") << "never reads past the list";
}

TEST(SettingsLanguage, ConvertSimplifiedToTraditionalWordByWord)
{
    struct Case {
        const char *in, *out;
    };
    for (const Case &c : std::vector<Case>{{"春节 立春", "春節 立春"},
                                           {"中秋节  国庆节", "中秋節  國慶節"},
                                           {"万圣节前夜", "萬聖節前夜"},
                                           {"惊蛰 芒种 处暑", "驚蟄 芒種 處暑"},
                                           {"春节快乐", "春节快乐"},
                                           {"", ""}})
        EXPECT_EQ(SettingsManager::convertSimplifiedToTraditional(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

TEST_F(SettingsTest, CustomTimeWriteFailureStillReachesTheCallerAfterMarksClear)
{
    int cleared = 0;
    SettingsServices::instance().clearPlayingKeys = [&] { ++cleared; };
    SM::init(RunMode::settings);
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("read-only disk"); });
    EXPECT_EQ(await(SM::setCustomTimeMode(true)), "read-only disk");
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(SM::_customTimeMode) << "memory keeps the new value";
}
