#include "settings_fixture.h"

#include "settings/iso_date_time.h"

#include <functional>

using SM = SettingsManager;

namespace {

// The value a field holds, as the JSON its key stores (so one table covers every type).
struct FieldCase {
    const char *key;
    std::function<OrderedJson()> field;
    OrderedJson expected;
};

std::vector<FieldCase> defaultCases()
{
    return {
        {"agreePrivacy", [] { return SM::_agreePrivacy; }, false},
        {"privacyPolicyVersion", [] { return SM::_privacyPolicyVersion; }, 0},
        {"solarLunarIndex", [] { return SM::_solarLunarIndex; }, 0},
        {"showSeconds", [] { return SM::_showSeconds; }, true},
        {"countdownShowSeconds", [] { return SM::_countdownShowSeconds; }, true},
        {"paddingZero", [] { return SM::_paddingZero; }, true},
        {"enable24Hour", [] { return SM::_enable24Hour; }, true},
        {"singleDigitFlip", [] { return SM::_singleDigitFlip; }, false},
        {"enableFlipClockTexture", [] { return SM::_enableFlipClockTexture; }, false},
        {"showDate", [] { return SM::_showDate; }, true},
        {"showCurrentTime", [] { return SM::_showCurrentTime; }, true},
        {"showBattery", [] { return SM::_showBattery; }, false},
        {"enableSlogan", [] { return SM::_enableSlogan; }, false},
        {"slogan", [] { return SM::_slogan.toStdString(); }, "Stay hungry, stay foolish"},
        {"antiScreenBurn", [] { return SM::_antiScreenBurn; }, false},
        {"antiScreenBurnInterval", [] { return SM::_antiScreenBurnInterval; }, 1},
        {"enableWakelock", [] { return SM::_enableWakelock; }, true},
        {"enableFireworks", [] { return SM::_enableFireworks; }, true},
        {"landscape", [] { return SM::_landscape; }, 0},
        {"backgroundColor", [] { return SM::_backgroundColor; }, 4278190080u},
        {"digitBackgroundColor", [] { return SM::_digitBackgroundColor; }, 4280427042u},
        {"digitBackgroundOpacity", [] { return SM::_digitBackgroundOpacity; }, 255},
        {"digitColor", [] { return SM::_digitColor; }, 4291611852u},
        {"dateColor", [] { return SM::_dateColor; }, 4291611852u},
        {"sloganColor", [] { return SM::_sloganColor; }, 4291611852u},
        {"batteryColor", [] { return SM::_batteryColor; }, 4291611852u},
        {"digitScale", [] { return SM::_digitScale; }, 1.0},
        {"digitTextScale", [] { return SM::_digitTextScale; }, 1.0},
        {"digitSpacing", [] { return SM::_digitSpacing; }, 40.0},
        {"themeIndex", [] { return SM::_themeIndex; }, 0},
        {"backgroundImageIndex", [] { return SM::_backgroundImageIndex; }, -1},
        {"localImageFolder", [] { return SM::_localImageFolder.toStdString(); }, ""},
        {"backgroundImagePlay", [] { return SM::_backgroundImagePlay; }, false},
        {"backgroundImageFreqIndex", [] { return SM::_backgroundImageFreqIndex; }, 4},
        {"backgroundCarouselMode", [] { return SM::_backgroundCarouselMode; }, 0},
        {"backgroundCarouselOrder", [] { return SM::_backgroundCarouselOrder; }, 0},
        {"backgroundCarouselThemeCategory", [] { return SM::_backgroundCarouselThemeCategory; }, 0},
        {"backgroundCarouselThemeScope", [] { return SM::_backgroundCarouselThemeScope; }, 0},
        {"backgroundCarouselThemeCategoriesMask", [] { return SM::_backgroundCarouselThemeCategoriesMask; }, 127},
        {"bimSound", [] { return SM::_bimSound; }, false},
        {"bimSoundIndex", [] { return SM::_bimSoundIndex; }, 2},
        {"bimVolume", [] { return SM::_bimVolume; }, 0.8},
        {"voiceReport", [] { return SM::_voiceReport; }, false},
        {"voiceGenderIndex", [] { return SM::_voiceGenderIndex; }, 0},
        {"voiceLanguageIndex", [] { return SM::_voiceLanguageIndex; }, 0},
        {"whiteNoiseType", [] { return SM::_whiteNoiseType; }, 0},
        {"whiteNoiseVolume", [] { return SM::_whiteNoiseVolume; }, 0.5},
        {"flipClockMode", [] { return SM::_flipClockMode; }, 0},
        {"countdownLoopInterval", [] { return SM::_countdownLoopInterval; }, 0.0},
        {"countdownLoopCount", [] { return SM::_countdownLoopCount; }, 0},
        {"desktopCountdownCompact", [] { return SM::_desktopCountdownCompact; }, false},
        {"desktopCountdownFullscreen", [] { return SM::_desktopCountdownFullscreen; }, false},
        {"desktopCountdownCompactX", [] { return SM::_desktopCountdownCompactX; }, 0.0},
        {"desktopCountdownCompactY", [] { return SM::_desktopCountdownCompactY; }, 0.0},
        {"customTimeMode", [] { return SM::_customTimeMode; }, false},
        {"pluginIndex", [] { return SM::_pluginIndex; }, 0},
        {"focus_timer_mode", [] { return focusTimerModeName(SM::_focusTimerMode).toStdString(); }, "timed"},
        {"focus_duration_seconds", [] { return SM::_focusDurationSeconds; }, 1500},
        {"focus_break_duration_seconds", [] { return SM::_focusBreakDurationSeconds; }, 300},
        {"focus_last_preset_seconds", [] { return SM::_focusLastPresetSeconds; }, 1500},
        {"focus_auto_break_enabled", [] { return SM::_focusAutoBreakEnabled; }, false},
        {"focus_loop_enabled", [] { return SM::_focusLoopEnabled; }, false},
        {"focus_show_seconds", [] { return SM::_focusShowSeconds; }, true},
        {"focus_white_noise_enabled", [] { return SM::_focusWhiteNoiseEnabled; }, true},
        {"focus_white_noise_key", [] { return SM::_focusWhiteNoiseKey; }, 1},
        {"focus_white_noise_volume", [] { return SM::_focusWhiteNoiseVolume; }, 0.3},
        {"focus_tick_enabled", [] { return SM::_focusTickEnabled; }, false},
        {"focus_tick_sound_key", [] { return SM::_focusTickSoundKey; }, 2},
        {"focus_tick_volume", [] { return SM::_focusTickVolume; }, 0.8},
        {"focus_end_sound_enabled", [] { return SM::_focusEndSoundEnabled; }, true},
    };
}

}  // namespace

TEST_F(SettingsTest, FreshMachineLoadsEveryDefaultAndCreatesBothFiles)
{
    SM::init(RunMode::settings);

    EXPECT_EQ(readText(userPath()), "{}");
    for (const FieldCase &c : defaultCases())
        EXPECT_EQ(c.field(), c.expected) << c.key;
    EXPECT_TRUE(SM::_firstRun);
    EXPECT_EQ(SM::_languageIndex, 1) << "no installer language: English";
    EXPECT_EQ(SM::_userToken, "");
    EXPECT_EQ(SM::_channel, "kenmora");
    EXPECT_FALSE(SM::_countdownTargetTime);
    EXPECT_FALSE(SM::_countdownDuration);
    EXPECT_FALSE(SM::_countupStartTime);
    EXPECT_EQ(SM::_hourlyChimeList, SM::defaultHourlyChimeList());
    EXPECT_TRUE(SM::_hourlyChimeList.value("7") && SM::_hourlyChimeList.value("22"));
    EXPECT_FALSE(SM::_hourlyChimeList.value("6") || SM::_hourlyChimeList.value("23"));
    // The computed text shadow is the only key the load writes; the mode reset writes nothing.
    EXPECT_EQ(readMain().dump(), R"({"enableTextShadow":false})");
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(SettingsTest, StoredValuesLoadIntoEveryField)
{
    // Every key of the table stored with a value other than its default.
    OrderedJson stored = OrderedJson::object();
    for (const FieldCase &c : defaultCases()) {
        const OrderedJson &d = c.expected;
        if (d.is_boolean())
            stored[c.key] = !d.get<bool>();
        else if (d.is_number_unsigned())
            stored[c.key] = 0x80123456u;
        else if (d.is_number_integer())
            stored[c.key] = d.get<int>() + 61;
        else if (d.is_number_float())
            stored[c.key] = d.get<double>() + 0.25;
        else
            stored[c.key] = d.get<std::string>() == "timed" ? "free" : "changed";
    }
    stored["focus_loop_enabled"] = true;
    writeFile(mainPath(), stored.dump());
    SM::init(RunMode::screenSaver);  // the screensaver keeps a stored clock mode as it is

    for (const FieldCase &c : defaultCases()) {
        if (std::string(c.key) == "focus_tick_sound_key" || std::string(c.key) == "focus_tick_volume")
            continue;  // copies of the global tick values, checked below
        EXPECT_EQ(c.field(), stored[c.key]) << c.key;
    }
    EXPECT_EQ(SM::_focusTickSoundKey, SM::_bimSoundIndex);
    EXPECT_EQ(SM::_focusTickVolume, SM::_bimVolume);
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(SettingsTest, SettersWriteTheStoredForms)
{
    SM::init(RunMode::settings);
    SM::setDigitScale(1.0);
    SM::setDigitSpacing(40);
    SM::setBimVolume(0.8);
    SM::setBackgroundColor(0xFF000000u);
    SM::setDigitColor(0x80FFFFFFu);
    SM::setSlogan(QStringLiteral("专注 ✓"));
    SM::setCountdownDuration(std::chrono::minutes(25));
    SM::setCountdownLoopInterval(2);
    SM::setFlipClockMode(1);
    SM::setCountdownTargetTime(QDateTime(QDate(2026, 12, 16), QTime(19, 5, 0)));
    SM::setHourChime({{"0", false}, {"7", true}, {"10", true}});
    SM::setLocalImageFolderList({QStringLiteral("/p/a.png")});
    SM::setDesktopCountdownCompactPosition(10, 20.5);

    ASSERT_TRUE(SM::flush(5000));
    const std::string text = readText(mainPath());
    for (const char *fragment : {
             R"("digitScale":1.0)", R"("digitSpacing":40.0)", R"("bimVolume":0.8)", R"("backgroundColor":4278190080)",
             R"("digitColor":2164260863)", "\"slogan\":\"专注 ✓\"", R"("countdownDuration":1500000)",
             R"("countdownLoopInterval":2.0)", R"("flipClockMode":0)",
             R"("countdownTargetTime":"2026-12-16T19:05:00.000")",
             R"("hourlyChimeList":"{\"0\":false,\"7\":true,\"10\":true}")",
             R"("localImageFolderList":"[\"/p/a.png\"]")", R"("desktopCountdownCompactX":10.0)",
             R"("desktopCountdownCompactY":20.5)"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << " in " << text;
    EXPECT_EQ(SM::_flipClockMode, 1) << "memory keeps the countdown mode";

    // Keys keep the order in which they were first set.
    EXPECT_LT(text.find("\"digitScale\""), text.find("\"digitSpacing\""));
    SM::setDigitScale(2.0);
    ASSERT_TRUE(SM::flush(5000));
    const std::string again = readText(mainPath());
    EXPECT_LT(again.find("\"digitScale\":2.0"), again.find("\"digitSpacing\""));
}

TEST_F(SettingsTest, LoadRulesOfSpecialKeys)
{
    struct Case {
        const char *name;
        std::string file;
        RunMode mode;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"carousel mode follows play when absent", R"({"backgroundImagePlay":true})", RunMode::settings,
         [] { EXPECT_EQ(SM::_backgroundCarouselMode, 1); }},
        {"carousel mode stored wins", R"({"backgroundImagePlay":true,"backgroundCarouselMode":0})", RunMode::settings,
         [] { EXPECT_EQ(SM::_backgroundCarouselMode, 0); }},
        {"chime list member replaces only its hour", R"({"hourlyChimeList":"{\"3\":true}"})", RunMode::settings,
         [] {
             EXPECT_TRUE(SM::_hourlyChimeList.value("3"));
             EXPECT_TRUE(SM::_hourlyChimeList.value("7"));
             EXPECT_FALSE(SM::_hourlyChimeList.value("23"));
         }},
        {"zero, negative or text durations are none", R"({"countdownDuration":0})", RunMode::settings,
         [] { EXPECT_FALSE(SM::_countdownDuration); }},
        {"negative duration", R"({"countdownDuration":-5})", RunMode::settings,
         [] { EXPECT_FALSE(SM::_countdownDuration); }},
        {"text duration", R"({"countdownDuration":"1500"})", RunMode::settings,
         [] { EXPECT_FALSE(SM::_countdownDuration); }},
        {"duration in milliseconds", R"({"countdownDuration":1500000})", RunMode::settings,
         [] { EXPECT_EQ(SM::_countdownDuration, std::chrono::minutes(25)); }},
        {"target time parses; junk is none",
         R"({"countdownTargetTime":"2026-12-16T19:05:00.250","countupStartTime":"yesterday"})", RunMode::settings,
         [] {
             EXPECT_EQ(SM::_countdownTargetTime, QDateTime(QDate(2026, 12, 16), QTime(19, 5, 0, 250)));
             EXPECT_FALSE(SM::_countupStartTime);
         }},
        {"focus durations corrected", R"({"focus_duration_seconds":10,"focus_last_preset_seconds":59})",
         RunMode::settings,
         [] {
             EXPECT_EQ(SM::_focusDurationSeconds, 60);
             EXPECT_EQ(SM::_focusLastPresetSeconds, 0);
         }},
        {"focus mode in capitals keeps timed", R"({"focus_timer_mode":"FREE"})", RunMode::settings,
         [] { EXPECT_EQ(SM::_focusTimerMode, FocusTimerMode::timed); }},
        {"integer volume taken as real", R"({"focus_white_noise_volume":1,"countdownLoopInterval":3})",
         RunMode::settings,
         [] {
             EXPECT_EQ(SM::_focusWhiteNoiseVolume, 1.0);
             EXPECT_EQ(SM::_countdownLoopInterval, 3.0);
         }},
        {"language index out of range falls back", R"({"languageIndex":42})", RunMode::settings,
         [] { EXPECT_EQ(SM::_languageIndex, 1); }},
        {"text shadow computed from a picture selection", R"({"backgroundImageIndex":0})", RunMode::settings,
         [] { EXPECT_TRUE(SM::_enableTextShadow); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::reset();
        writeFile(mainPath(), c.file);
        SM::init(c.mode);
        c.check();
    }
}

TEST_F(SettingsTest, TransientClockModeIsResetExceptInTheScreensaver)
{
    writeFile(mainPath(), R"({"flipClockMode":2})");
    SM::init(RunMode::screenSaver);
    EXPECT_EQ(SM::_flipClockMode, 2);
    EXPECT_EQ(readMain()["flipClockMode"], 2);

    restart(RunMode::settings);
    EXPECT_EQ(SM::_flipClockMode, 0);
    EXPECT_EQ(readMain()["flipClockMode"], 0);
}

TEST_F(SettingsTest, SecondInitChangesNothing)
{
    SM::init(RunMode::settings);
    SM::_showSeconds = false;
    writeFile(mainPath(), R"({"showSeconds":true})");
    SM::init(RunMode::screenSaver);
    EXPECT_FALSE(SM::_showSeconds);
    EXPECT_EQ(SM::_runMode, RunMode::settings);
}

TEST_F(SettingsTest, ApplyFocusSettingsRules)
{
    struct Case {
        const char *name;
        FocusSettingsValues in;
        std::function<void()> check;
    };
    auto values = [](auto change) {
        FocusSettingsValues v;
        change(v);
        return v;
    };
    const std::vector<Case> cases = {
        {"duration below 60", values([](auto &v) { v.focusDurationSeconds = 30; }),
         [] { EXPECT_EQ(SM::_focusDurationSeconds, 60); }},
        {"break of 0", values([](auto &v) { v.breakDurationSeconds = 0; }),
         [] { EXPECT_EQ(SM::_focusBreakDurationSeconds, 300); }},
        {"break not given stays", values([](auto &) {}), [] { EXPECT_EQ(SM::_focusBreakDurationSeconds, 420); }},
        {"preset of 45", values([](auto &v) { v.lastPresetSeconds = 45; }),
         [] { EXPECT_EQ(SM::_focusLastPresetSeconds, 0); }},
        {"loop needs auto-break", values([](auto &v) { v.loopEnabled = true; v.autoBreakEnabled = false; }),
         [] { EXPECT_FALSE(SM::_focusLoopEnabled); }},
        {"loop with auto-break", values([](auto &v) { v.loopEnabled = true; v.autoBreakEnabled = true; }),
         [] { EXPECT_TRUE(SM::_focusLoopEnabled); }},
        {"white noise on raises key 0", values([](auto &v) { v.whiteNoiseKey = 0; }),
         [] { EXPECT_EQ(SM::_focusWhiteNoiseKey, 1); }},
        {"white noise off keeps key 0", values([](auto &v) { v.whiteNoiseKey = 0; v.whiteNoiseEnabled = false; }),
         [] { EXPECT_EQ(SM::_focusWhiteNoiseKey, 0); }},
        {"mode given", values([](auto &v) { v.timerMode = FocusTimerMode::free; }),
         [] { EXPECT_EQ(SM::_focusTimerMode, FocusTimerMode::free); }},
        {"tick copies the global tick", values([](auto &) {}),
         [] {
             EXPECT_EQ(SM::_focusTickSoundKey, 7);
             EXPECT_EQ(SM::_focusTickVolume, 0.4);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::reset();
        SM::_focusBreakDurationSeconds = 420;
        SM::_bimSoundIndex = 7;
        SM::_bimVolume = 0.4;
        SM::applyFocusSettings(c.in);
        c.check();
    }
}

TEST_F(SettingsTest, FocusSettingsAreWrittenTogetherAndTickFollowsGlobalTick)
{
    SM::init(RunMode::settings);
    FocusSettingsValues v;
    v.timerMode = FocusTimerMode::free;
    v.focusDurationSeconds = 1800;
    EXPECT_EQ(await(SM::setFocusSettings(v)), "");
    OrderedJson file = readMain();
    std::vector<std::string> keys;
    for (const auto &[key, value] : file.items())
        if (key.rfind("focus_", 0) == 0)
            keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "focus_timer_mode", "focus_duration_seconds", "focus_break_duration_seconds",
                        "focus_last_preset_seconds", "focus_auto_break_enabled", "focus_loop_enabled",
                        "focus_show_seconds", "focus_white_noise_enabled", "focus_white_noise_key",
                        "focus_white_noise_volume", "focus_tick_enabled", "focus_tick_sound_key",
                        "focus_tick_volume", "focus_end_sound_enabled"}));
    EXPECT_EQ(file["focus_timer_mode"], "free");
    EXPECT_EQ(file["focus_duration_seconds"], 1800);

    // A tick change reaches the focus fields at once, the file only with the next focus write.
    SM::setBimSoundIndex(5);
    SM::setBimVolume(0.6);
    EXPECT_EQ(SM::_focusTickSoundKey, 5);
    EXPECT_EQ(SM::_focusTickVolume, 0.6);
    file = readMain();
    EXPECT_EQ(file["focus_tick_sound_key"], 2);
    EXPECT_EQ(file["focus_tick_volume"], 0.8);
}

TEST_F(SettingsTest, EffectiveSoundFollowsTheFocusSession)
{
    SM::_whiteNoiseType = 3;
    SM::_whiteNoiseVolume = 0.5;
    SM::_bimSound = true;
    SM::_focusWhiteNoiseKey = 0;
    SM::_focusWhiteNoiseVolume = 0.2;
    SM::_focusTickEnabled = false;
    EXPECT_EQ(SM::effectiveWhiteNoiseType(), 3);
    EXPECT_TRUE(SM::effectiveBimSound());

    SM::startFocusSession(FocusTimerMode::free);
    EXPECT_EQ(SM::_focusPhase, "focus");
    EXPECT_EQ(SM::_focusTimerMode, FocusTimerMode::free);
    EXPECT_EQ(SM::effectiveWhiteNoiseType(), 1) << "focus white noise is at least 1";
    EXPECT_EQ(SM::effectiveWhiteNoiseVolume(), 0.2);
    EXPECT_FALSE(SM::effectiveBimSound());
    SM::_focusWhiteNoiseEnabled = false;
    EXPECT_EQ(SM::effectiveWhiteNoiseType(), 0);
    EXPECT_TRUE(SM::focusDebugSummary().startsWith(
        "focusActive=true phase=focus timerMode=free focusDuration=1500 focusBreakDuration=300 focusLoop=false "
        "focusWNEnabled=false focusWNType=0 focusWNVolume=0.2 effectiveWNType=0 effectiveWNVolume=0.2"));
}

TEST_F(SettingsTest, CountdownHelpers)
{
    EXPECT_FALSE(SM::lastManualCountdownDurationSeconds()) << "none before init";
    SM::init(RunMode::settings);
    EXPECT_EQ(await(SM::setLastManualCountdownDurationSeconds(360000)), "");
    EXPECT_FALSE(SM::lastManualCountdownDurationSeconds());
    EXPECT_FALSE(readMain().contains("lastManualCountdownDurationSeconds"));
    EXPECT_EQ(await(SM::setLastManualCountdownDurationSeconds(359999)), "");
    EXPECT_EQ(SM::lastManualCountdownDurationSeconds(), 359999);

    EXPECT_EQ(SM::getOrCreateDesktopWidgetIndex(), 1);
    EXPECT_EQ(readMain()["pluginIndex"], 1);
    SM::_pluginIndex = 3;
    EXPECT_EQ(SM::getOrCreateDesktopWidgetIndex(), 3);
    EXPECT_EQ(readMain()["pluginIndex"], 1) << "an index already set writes nothing";

    SM::setCountdownDuration(std::chrono::microseconds(1999));
    EXPECT_EQ(readMain()["countdownDuration"], 1);
}

TEST_F(SettingsTest, PrivacyConsentNeedsTheCurrentVersion)
{
    SM::init(RunMode::settings);
    SM::_agreePrivacy = true;
    SM::_privacyPolicyVersion = 20260817;
    EXPECT_FALSE(SM::hasCurrentPrivacyConsent());
    EXPECT_EQ(await(SM::setAgreePrivacy()), "");
    EXPECT_TRUE(SM::hasCurrentPrivacyConsent());
    EXPECT_EQ(readMain().dump().find(R"("agreePrivacy":true,"privacyPolicyVersion":20260818)") != std::string::npos,
              true);
}

TEST(IsoDateTime, KeepsMicrosecondsAndReadsVariants)
{
    const QDateTime base(QDate(2026, 12, 16), QTime(19, 5, 0));
    const qint64 micros = base.toMSecsSinceEpoch() * 1000 + 123456;
    EXPECT_EQ(toIsoTextMicros(micros), "2026-12-16T19:05:00.123456");
    EXPECT_EQ(parseIsoTextMicros("2026-12-16T19:05:00.123456"), micros);
    EXPECT_EQ(toIsoText(base), "2026-12-16T19:05:00.000");
    EXPECT_EQ(parseIsoText("2026-12-16T19:05:00"), base);
    EXPECT_EQ(parseIsoText("2026-12-16 19:05"), base);
    for (const char *bad : {"", "2026-13-01T00:00:00", "2026-12-16", "16.12.2026 19:05", "2026-12-16T19:05:00.1x"})
        EXPECT_FALSE(parseIsoText(bad)) << bad;
}
