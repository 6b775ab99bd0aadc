#pragma once
// The process-wide settings store: static fields that every area reads
// directly, and static setters that set a field first and then write it to
// tavlen_main.json (or tavlen_user.json for the user). Every process loads
// both files once, in init(), and keeps what it loaded in memory.
//
// Field names: an underscore and the key in lower camel case
// (showSeconds -> _showSeconds, focus_white_noise_key -> _focusWhiteNoiseKey).
// Setters return the future of their own write; callers may ignore it.
#include "process/run_mode.h"
#include "settings/background_carousel.h"
#include "settings/bim_sound_info.h"
#include "settings/carousel_revision.h"
#include "settings/image_skin_item.h"
#include "settings/json_file_store.h"
#include "settings/settings_types.h"
#include "settings/theme_assets.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Hours "0".."23" to whether the hourly chime sounds then.
using HourChimeMap = QMap<QString, bool>;

// Every field with its type and its value before init (and after reset).
// X(type, field, initial value)
#define TAVLEN_SETTINGS_FIELDS(X)                                                   \
    /* storage layer, privacy, identity, user */                                    \
    X(QStringList, _applicationSupportDirectoryCandidates, {})                      \
    X(QString, _userToken, {})                                                      \
    X(QString, _deviceId, {})                                                       \
    X(bool, _agreePrivacy, false)                                                   \
    X(int, _privacyPolicyVersion, 0)                                                \
    /* language and date line */                                                   \
    X(int, _languageIndex, 1)                                                       \
    X(int, _solarLunarIndex, 0)                                                     \
    /* clock display */                                                             \
    X(bool, _showSeconds, true)                                                     \
    X(bool, _countdownShowSeconds, true)                                            \
    X(bool, _paddingZero, true)                                                     \
    X(bool, _enable24Hour, true)                                                    \
    X(bool, _singleDigitFlip, false)                                                \
    X(bool, _enableFlipClockTexture, false)                                         \
    X(bool, _showDate, true)                                                        \
    X(bool, _showCurrentTime, true)                                                 \
    X(bool, _showBattery, false)                                                    \
    X(bool, _enableSlogan, false)                                                   \
    X(QString, _slogan, QStringLiteral("Stay hungry, stay foolish"))                \
    X(bool, _enableTextShadow, false)                                               \
    X(bool, _antiScreenBurn, false)                                                 \
    X(int, _antiScreenBurnInterval, 1)                                              \
    X(bool, _enableWakelock, true)                                                  \
    X(bool, _enableFireworks, true)                                                 \
    X(int, _landscape, 0)                                                           \
    /* colours (ARGB) and digit geometry */                                         \
    X(quint32, _backgroundColor, 0xFF000000u)                                       \
    X(quint32, _digitBackgroundColor, 0xFF222222u)                                  \
    X(int, _digitBackgroundOpacity, 255)                                            \
    X(quint32, _digitColor, 0xFFCCCCCCu)                                            \
    X(quint32, _dateColor, 0xFFCCCCCCu)                                             \
    X(quint32, _sloganColor, 0xFFCCCCCCu)                                           \
    X(quint32, _batteryColor, 0xFFCCCCCCu)                                          \
    X(double, _digitScale, 1.0)                                                     \
    X(double, _digitTextScale, 1.0)                                                 \
    X(double, _digitSpacing, 40.0)                                                  \
    /* themes and pictures */                                                       \
    X(int, _themeIndex, 0)                                                          \
    X(int, _backgroundImageIndex, -1)                                               \
    X(QList<ImageSkinItem>, _imageSkinList, {})                                     \
    X(QList<ImageSkinItem>, _imageSkinNonFolderList, {})                            \
    X(QString, _localImageFolder, {})                                               \
    X(QStringList, _localImageFolderList, {})                                       \
    /* background carousel (indices of the carousel enumerations) */                \
    X(bool, _backgroundImagePlay, false)                                            \
    X(int, _backgroundImageFreqIndex, 4)                                            \
    X(int, _backgroundCarouselMode, 0)                                              \
    X(int, _backgroundCarouselOrder, 0)                                             \
    X(int, _backgroundCarouselThemeCategory, 0)                                     \
    X(int, _backgroundCarouselThemeScope, 0)                                        \
    X(int, _backgroundCarouselThemeCategoriesMask, 127)                             \
    /* sound */                                                                     \
    X(bool, _bimSound, false)                                                       \
    X(int, _bimSoundIndex, 2)                                                       \
    X(double, _bimVolume, 0.8)                                                      \
    X(bool, _voiceReport, false)                                                    \
    X(int, _voiceGenderIndex, 0)                                                    \
    X(int, _voiceLanguageIndex, 0)                                                  \
    X(HourChimeMap, _hourlyChimeList, SettingsManager::defaultHourlyChimeList())    \
    X(int, _whiteNoiseType, 0)                                                      \
    X(double, _whiteNoiseVolume, 0.5)                                               \
    /* clock modes, countdown, custom time */                                       \
    X(int, _flipClockMode, 0)                                                       \
    X(std::optional<QDateTime>, _countdownTargetTime, std::nullopt)                 \
    X(std::optional<std::chrono::microseconds>, _countdownDuration, std::nullopt)   \
    X(double, _countdownLoopInterval, 0.0)                                          \
    X(int, _countdownLoopCount, 0)                                                  \
    X(std::optional<QDateTime>, _countupStartTime, std::nullopt)                    \
    X(bool, _desktopCountdownCompact, false)                                        \
    X(bool, _desktopCountdownFullscreen, false)                                     \
    X(double, _desktopCountdownCompactX, 0.0)                                       \
    X(double, _desktopCountdownCompactY, 0.0)                                       \
    X(bool, _customTimeMode, false)                                                 \
    X(std::optional<QDateTime>, _customStartTime, std::nullopt)                     \
    X(std::optional<QDateTime>, _customStartMoment, std::nullopt)                   \
    X(int, _pluginIndex, 0)                                                         \
    /* focus */                                                                     \
    X(FocusTimerMode, _focusTimerMode, FocusTimerMode::timed)                       \
    X(int, _focusDurationSeconds, 1500)                                             \
    X(int, _focusBreakDurationSeconds, 300)                                         \
    X(int, _focusLastPresetSeconds, 1500)                                           \
    X(bool, _focusAutoBreakEnabled, false)                                          \
    X(bool, _focusLoopEnabled, false)                                               \
    X(bool, _focusShowSeconds, true)                                                \
    X(bool, _focusWhiteNoiseEnabled, true)                                          \
    X(int, _focusWhiteNoiseKey, 1)                                                  \
    X(double, _focusWhiteNoiseVolume, 0.3)                                          \
    X(bool, _focusTickEnabled, false)                                               \
    X(int, _focusTickSoundKey, 2)                                                   \
    X(double, _focusTickVolume, 0.8)                                                \
    X(bool, _focusEndSoundEnabled, true)                                            \
    /* process fields, never stored */                                              \
    X(RunMode, _runMode, RunMode::settings)                                         \
    X(int, _screenIndex, -1)                                                        \
    X(bool, screenSaverAudioEnabled, true)                                          \
    X(QString, _channel, QStringLiteral("kenmora"))                                 \
    X(bool, _firstRun, false)                                                       \
    X(bool, _focusActive, false)                                                    \
    X(QString, _focusPhase, QStringLiteral("focus"))                                \
    X(std::optional<ImageSkinItem>, _carouselCustomImage, std::nullopt)             \
    X(bool, tickSuppressed, false)                                                  \
    X(bool, exitOnInputAllowed, true)                                               \
    X(bool, _desktopCompactActive, false)                                           \
    X(bool, _desktopFullscreenActive, false)

// The values applyFocusSettings and setFocusSettings take.
struct FocusSettingsValues {
    bool autoBreakEnabled = false;
    int focusDurationSeconds = 1500;
    bool endSoundEnabled = true;
    int lastPresetSeconds = 1500;
    bool loopEnabled = false;
    bool showSeconds = true;
    double whiteNoiseVolume = 0.3;
    bool tickEnabled = false;
    bool whiteNoiseEnabled = true;
    int whiteNoiseKey = 1;
    std::optional<FocusTimerMode> timerMode;        // unchanged when not given
    std::optional<int> breakDurationSeconds;        // unchanged when not given
};

class SettingsManager {
public:
    SettingsManager() = delete;

    static HourChimeMap defaultHourlyChimeList();  // 7..22 on, 0..6 and 23 off

#define TAVLEN_DECLARE_SETTINGS_FIELD(type, name, init) static inline type name = init;
    TAVLEN_SETTINGS_FIELDS(TAVLEN_DECLARE_SETTINGS_FIELD)
#undef TAVLEN_DECLARE_SETTINGS_FIELD

    // The two file stores: unset until init.
    static inline std::shared_ptr<JsonFileStore> _prefs;
    static inline std::shared_ptr<JsonFileStore> _userPrefs;
    // The tail of the main file's write queue.
    static inline QFuture<void> _prefsWriteQueue;

    // The language list, index = language index.
    static const QList<LocaleItem> _languageList;

    // --- start-up -------------------------------------------------------
    // Loads both files and every key, runs the migrations, starts the audio
    // engine where the role wants it and applies the language. Runs once per
    // process; a second call changes nothing. The returned future has ended.
    static QFuture<void> init(RunMode mode);
    static bool isInitialized();
    // The copy of the main file that this start kept aside because the file
    // was damaged (it did not parse, or held values that could not be used),
    // or "" when the start kept none.
    static QString keptAsideAtStart();

    // --- storage --------------------------------------------------------
    static OrderedJson getItem(const QString &key);  // null when absent or before init
    // The raw value stored under "userInfo" in the user file (whatever its
    // type), nullopt when the key is absent.
    static std::optional<OrderedJson> getUserItem();
    static bool hasCurrentPrivacyConsent();
    static QFuture<void> _setScreenSaverBackedItem(const QString &key, const OrderedJson &value);
    static QFuture<void> setItem(const QString &key, const OrderedJson &value);
    static QFuture<void> setLocalOnlyItem(const QString &key, const OrderedJson &value);
    static QFuture<void> deleteItem();  // removes userInfo from the main file
    static QFuture<void> setAgreePrivacy();
    static QFuture<void> setDeviceId(const QString &deviceId);
    static QFuture<void> setUserToken(const QString &token);   // direct, user file
    static QFuture<void> setUserItem(const QString &userInfo); // direct, user file
    // The token and the stored user record in one write of the user file.
    // _userToken takes the token at once; a failed write puts memory (the
    // token and the store's copy) back as it was, so no later write of the
    // user file carries the failed values.
    static QFuture<void> setUserAccount(const QString &token, const QString &userInfo);
    // Chains a write operation after the queued ones; the caller gets that
    // operation's own result.
    static QFuture<void> _queuePrefsOperation(const std::function<QFuture<void>()> &operation);
    static QString _resolveApplicationSupportDirectory();
    static void exportMacScreenSaverConfig() {}  // nothing to export on this platform

    // Waits at most timeoutMs for pending writes of both files; every exit
    // the program asks for calls it first. Returns whether all ended.
    static bool flush(int timeoutMs = 1000);

    // --- language ---------------------------------------------------------
    static int initLanguage();  // registry "Language": "2052" -> 0, else 1
    static LocaleItem getLanguage();
    static LocaleItem getLanguageByIndex(int index);
    static bool isLanguageChinese();
    static bool isSimplifiedChineseLocale();
    static void applyLanguage();
    static QFuture<void> setLanguageIndex(int index);
    static QLocale resolveLocale(const QLocale &systemLocale);
    static QString convertSimplifiedToTraditional(const QString &text);
    static QFuture<void> setSolarLunarIndex(int index);
    // The date line of the displayed time in the interface language, and the
    // slogan with its DaysUntil(...) placeholders counted from today
    // (settings_manager_date.cpp).
    static QString formatNowDate();
    static QString getFormatSlogan();

    // --- display and sound setters ----------------------------------------
    static QFuture<void> setShowSeconds(bool value);
    static QFuture<void> setCountdownShowSeconds(bool value);
    static QFuture<void> setPaddingZero(bool value);
    static QFuture<void> setEnable24Hour(bool value);
    static QFuture<void> setSingleDigitFlip(bool value);
    static QFuture<void> setEnableFlipClockTexture(bool value);
    static QFuture<void> setShowDate(bool value);
    static QFuture<void> setShowCurrentTime(bool value);
    static QFuture<void> setShowBattery(bool value);
    static QFuture<void> setEnableSlogan(bool value);
    static QFuture<void> setEnableTextShadow(bool value);
    static QFuture<void> setAntiScreenBurn(bool value);
    static QFuture<void> setEnableWakelock(bool value);
    static QFuture<void> setEnableFireworks(bool value);
    static QFuture<void> setVoiceReport(bool value);
    static QFuture<void> setBimSound(bool value);
    static QFuture<void> setAntiScreenBurnInterval(int value);
    static QFuture<void> setVoiceGenderIndex(int value);
    static QFuture<void> setVoiceLanguageIndex(int value);
    static QFuture<void> setWhiteNoiseType(int value);
    static QFuture<void> setDigitBackgroundOpacity(int value);
    static QFuture<void> setBackgroundColor(quint32 argb);
    static QFuture<void> setDigitBackgroundColor(quint32 argb);
    static QFuture<void> setDigitColor(quint32 argb);
    static QFuture<void> setDateColor(quint32 argb);
    static QFuture<void> setSloganColor(quint32 argb);
    static QFuture<void> setBatteryColor(quint32 argb);
    static QFuture<void> setDigitScale(double value);
    static QFuture<void> setDigitTextScale(double value);
    static QFuture<void> setDigitSpacing(double value);
    static QFuture<void> setWhiteNoiseVolume(double value);
    static QFuture<void> setSlogan(const QString &value);
    static QFuture<void> setBimSoundIndex(int value);   // also the focus tick sound (memory)
    static QFuture<void> setBimVolume(double value);    // also the focus tick volume (memory)
    static QFuture<void> setHourChime(const HourChimeMap &hours);

    // --- themes, pictures, carousel (their rules live with the themes) ----
    static QFuture<void> setThemeIndex(int value);
    static QFuture<void> setBackgroundImageIndex(int value);
    static QFuture<void> setImageSkinList(const QList<ImageSkinItem> &list);  // as JSON text
    static QFuture<void> setLocalImageFolder(const QString &value);
    static QFuture<void> setLocalImageFolderList(const QStringList &value);   // as JSON text
    static QFuture<void> setBackgroundImagePlay(bool value);
    static QFuture<void> setBackgroundImageFreqIndex(int value);
    static QFuture<void> setBackgroundCarouselMode(int value);
    static QFuture<void> setBackgroundCarouselOrder(int value);
    static QFuture<void> setBackgroundCarouselThemeCategory(int value);
    static QFuture<void> setBackgroundCarouselThemeScope(int value);
    static QFuture<void> setBackgroundCarouselThemeCategoriesMask(int mask);
    static QFuture<void> setBackgroundCarouselThemeCategories(const QList<ThemeCategory> &categories);

    // Built-in themes (settings_manager_themes.cpp). The current theme is the
    // entry at _themeIndex; an index outside the table means none.
    static const QList<ThemeItem> &themeList();
    static const ThemeItem *getThemeItem(int index);  // nullptr outside 0..77
    static QString getThemeBackgroundImage(int index);
    static QString getThemeAtmosphereId(int index);
    static const ThemeItem *getImageThemeByUrl(const QString &path);
    static QString getCurrentThemeBackgroundImage();
    static QString getCurrentThemeAtmosphereId();
    // Makes the theme the current appearance and stores it; the future ends
    // after the last write. Leaves the carousel switch and the card texture.
    static QFuture<void> applyTheme(const ThemeItem &theme);
    // The same change in memory only, with the carousel switched off.
    static void _applyThemeInMemory(const ThemeItem &theme);

    // Background pictures.
    static QList<ImageSkinItem> _defaultImageSkinList();
    static void initDefaultSkinItem();
    static bool _appendMissingDefaultSkinItems();
    static int addImageSkins(const QList<ImageSkinItem> &items);  // the number added; the list write is queued
    // The same, completing with the number added once the list is stored.
    // When that write fails, the entries it added leave the list again and
    // the future fails with the write's error.
    static QFuture<int> addImageSkinsStored(const QList<ImageSkinItem> &items);
    static bool containsImageSkin(const ImageSkinItem &item);
    static QFuture<void> removeImageSkinByIndex(int index);
    static std::optional<ImageSkinItem> getBackgroundImageSkin();
    static bool repairMissingBackgroundSelection();  // true when it fell back to theme 0
    static bool _backgroundImageSelectionIsMissing();
    static bool hasActiveBackgroundImage();
    static QString _currentScreenSaverBackgroundImagePath();

    // Background carousel.
    static BackgroundCarouselRevision &backgroundCarouselRevision();
    static BackgroundCarouselMode backgroundCarouselMode();
    static BackgroundCarouselOrder backgroundCarouselOrder();
    static ThemeCarouselScope backgroundCarouselThemeScope();
    static ThemeCategory backgroundCarouselThemeCategory();
    static std::set<ThemeCategory> backgroundCarouselThemeCategories();
    static int backgroundImageFreqIndex();
    static QList<TimeDescItem> getBackgroundImageFreqList();
    static std::optional<TimeDescItem> getBackgroundImageFreqByIndex(int index);
    static QList<ImageSkinItem> getCarouselCustomImages();
    static std::optional<ImageSkinItem> getSelectedCarouselCustomImage();
    static QList<ThemeItem> getThemeCarouselList(ThemeCategory category, const std::set<ThemeCategory> &categories,
                                                 ThemeCarouselScope scope);
    static QList<ThemeItem> getBackgroundCarouselThemes();
    static int nextCarouselPosition(int current, int count, BackgroundCarouselOrder order, qint64 random);
    static QList<ThemeItem> getCarouselThemeList(ThemeCategory category);
    static QList<ThemeItem> getThemeListByCategory(ThemeCategory category);
    static QList<ThemeItem> getFeaturedThemeList();

    // Picture and theme migrations of the start-up load.
    static void _migrateImageThemeVisuals();
    static void initSkinImageList(bool migrateOldFolders = true);
    static void _migrateLegacyImageFolderToPool();
    static void _clearLegacyImageFolderSettings();
    static void _applyLegacyImageFallback();
    // Plugs the theme table and the migrations into the start-up load.
    static void installThemeServices();

    // --- countdown, custom time, widget index ------------------------------
    static QFuture<void> setFlipClockMode(int mode);
    static int _persistedFlipClockMode(int mode);  // 1 and 2 are stored as 0
    static QFuture<void> setCountdownTargetTime(const QDateTime &time);
    static QFuture<void> setCountdownDuration(std::chrono::microseconds duration);
    static QFuture<void> setCountdownLoopInterval(double minutes);
    static QFuture<void> setCountdownLoopCount(int count);
    static QFuture<void> setCountupStartTime(const QDateTime &time);
    static QFuture<void> setDesktopCountdownCompact(bool value);     // direct
    static QFuture<void> setDesktopCountdownFullscreen(bool value);  // direct
    static QFuture<void> setDesktopCountdownCompactPosition(double x, double y);  // direct
    static std::optional<int> lastManualCountdownDurationSeconds();
    static QFuture<void> setLastManualCountdownDurationSeconds(int seconds);
    static QFuture<void> setCustomTimeMode(bool value);
    static QFuture<void> setCustomStartTime(const QDateTime &time);
    // The "now" of every clock and timer: the local time, or in custom time
    // mode the chosen time running on from when it was chosen.
    static QDateTime getCurrentDisplayTime();
    static int getOrCreateDesktopWidgetIndex();

    // --- focus ----------------------------------------------------------------
    static void applyFocusSettings(const FocusSettingsValues &values);
    static QFuture<void> setFocusSettings(const FocusSettingsValues &values);
    static FocusSettingsValues currentFocusSettings();  // the focus fields as values
    static void startFocusSession(FocusTimerMode mode);
    static QString focusDebugSummary();
    // The sound that applies now: the focus values while a session runs.
    static int effectiveWhiteNoiseType();
    static double effectiveWhiteNoiseVolume();
    static bool effectiveBimSound();

    // Sound model (settings/sound_model.cpp): whether the hourly chime sounds at
    // an hour (false outside 0..23), and the twelve tick sounds in id order.
    static bool isHourChimeEnable(int hour);
    static const QList<BimSoundInfo> _bimSoundList;

    // Tests: every field back to its initial value, the stores forgotten.
    static void reset();

private:
    // Appends the entries not in the list yet and queues the list's write.
    static QList<ImageSkinItem> appendImageSkins(const QList<ImageSkinItem> &items, QFuture<void> &written);
    static void loadAll();
    static void loadFocus();
    static void loadTimes();
    static void resetTransientFlipClockModeOnStartup();
    static void migrateToken();
    static void repairBadKeys();
    static void initChannel();
    static void writeExecutablePath();
};
