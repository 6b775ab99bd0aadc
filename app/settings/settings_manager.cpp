#include "settings/settings_manager.h"

#include "process/logger.h"
#include "process/process_exit.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "settings/iso_date_time.h"
#include "settings/settings_services.h"
#include "settings/theme_assets.h"
#include "utils/limited_json.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <algorithm>
#include <limits>

namespace {

const char *const kRegistryKey = "Software\\cn.kenmora.tavlen";
const QString kMainFile = QStringLiteral("tavlen_main.json");
const QString kUserFile = QStringLiteral("tavlen_user.json");
constexpr int kPrivacyPolicyVersion = 20260818;

bool g_initialized = false;
int g_exitHook = -1;  // the pre-exit flush, registered by init
// Keys whose stored value could not be used at load, each with what the load
// writes back in its place (its default as the load left it; none: removed, so
// the next start takes the default again).
struct BadKey {
    std::string key;
    std::optional<OrderedJson> repair;
};
std::vector<BadKey> g_badKeys;
QString g_keptAsideAtStart;  // the copy of the main file this start kept aside

// Developer prints of the start-up go to the console, not to the log.
void print(const QString &text) { qDebug().noquote() << text; }

QFuture<void> failedFuture(const QString &message)
{
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    promise.start();
    promise.setException(SettingsWriteError(message));
    promise.finish();
    return future;
}

QFuture<void> readyFuture() { return QtFuture::makeReadyFuture(); }

// Waits for a write that the start-up needs done; returns its error, empty on success.
QString awaitWrite(QFuture<void> future)
{
    try {
        future.waitForFinished();
        return {};
    } catch (const SettingsWriteError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

std::string k(const QString &key) { return key.toStdString(); }

// --- reading stored values by the key's type ---------------------------------

const OrderedJson *stored(const char *key)
{
    const OrderedJson &data = SettingsManager::_prefs->data();
    auto it = data.find(key);
    return it == data.end() ? nullptr : &*it;
}

void markBad(const char *key, std::optional<OrderedJson> repair = std::nullopt)
{
    for (BadKey &bad : g_badKeys) {
        if (bad.key == key) {
            bad.repair = std::move(repair);
            return;
        }
    }
    g_badKeys.push_back({key, std::move(repair)});
}

std::optional<qint64> asInteger(const OrderedJson &v)
{
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    return std::nullopt;
}

void loadBool(const char *key, bool &field)
{
    if (const OrderedJson *v = stored(key)) {
        if (v->is_boolean())
            field = v->get<bool>();
        else
            markBad(key, field);
    }
}

// Stored numbers that later code turns into milliseconds, pixels or counts
// (multiplies, adds, converts to int) are kept in a range where that cannot
// overflow, far wider than anything the screens write: a value outside is
// clamped to the nearer end and logged.
template <typename T>
T clampStored(const char *key, T value, T lowest, T highest)
{
    const T clamped = std::clamp(value, lowest, highest);
    if (clamped != value)
        logInfo(QStringLiteral("Settings: stored %1 %2 is out of range; using %3")
                    .arg(QString::fromLatin1(key), QString::number(value), QString::number(clamped)));
    return clamped;
}

void loadInt(const char *key, int &field, int lowest = std::numeric_limits<int>::min(),
             int highest = std::numeric_limits<int>::max())
{
    if (const OrderedJson *v = stored(key)) {
        const std::optional<qint64> n = asInteger(*v);
        if (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            field = clampStored(key, int(*n), lowest, highest);
        else
            markBad(key, field);
    }
}

// Colours are ARGB; a signed 32-bit form of the same bits is accepted too.
void loadColor(const char *key, quint32 &field)
{
    if (const OrderedJson *v = stored(key)) {
        const std::optional<qint64> n = asInteger(*v);
        if (n && *n >= std::numeric_limits<qint32>::min() && *n <= qint64(std::numeric_limits<quint32>::max()))
            field = quint32(*n);
        else
            markBad(key, field);
    }
}

// Real keys take any JSON number.
void loadReal(const char *key, double &field, double lowest = -std::numeric_limits<double>::max(),
              double highest = std::numeric_limits<double>::max())
{
    if (const OrderedJson *v = stored(key)) {
        if (v->is_number())
            field = clampStored(key, v->get<double>(), lowest, highest);
        else
            markBad(key, field);
    }
}

// The ranges of the clamped keys.
constexpr int kMaxMinutes = 7 * 24 * 60;            // intervals in minutes: a week
constexpr int kMaxSeconds = 7 * 24 * 3600;          // focus lengths in seconds: a week
constexpr qint64 kMaxCountdownMs = 3650LL * 86400 * 1000;  // a countdown: ten years
constexpr int kMaxLoopCount = 1000000;
constexpr double kMaxPosition = 100000.0;           // window positions, pixels

void loadText(const char *key, QString &field)
{
    if (const OrderedJson *v = stored(key)) {
        if (v->is_string())
            field = QString::fromStdString(v->get<std::string>());
        else
            markBad(key, field.toStdString());
    }
}

// Date-times: a non-empty text that parses; anything else leaves none.
void loadDateTime(const char *key, std::optional<QDateTime> &field)
{
    if (const OrderedJson *v = stored(key)) {
        if (!v->is_string()) {
            markBad(key);
            return;
        }
        const QString text = QString::fromStdString(v->get<std::string>());
        if (!text.isEmpty())
            field = parseIsoText(text);
    }
}

// --- writing ---------------------------------------------------------------

// The stored text of the hour-chime map: hours in clock order, any other keys after them.
std::string encodeHourChime(const HourChimeMap &hours)
{
    OrderedJson map = OrderedJson::object();
    for (int h = 0; h < 24; ++h) {
        const QString hour = QString::number(h);
        if (hours.contains(hour))
            map[k(hour)] = hours.value(hour);
    }
    for (auto it = hours.constBegin(); it != hours.constEnd(); ++it)
        if (!map.contains(k(it.key())))
            map[k(it.key())] = it.value();
    return map.dump();
}

std::string encodeFolderList(const QStringList &folders)
{
    OrderedJson list = OrderedJson::array();
    for (const QString &path : folders)
        list.push_back(k(path));
    return list.dump();
}

QFuture<void> writeQueued(const char *key, const OrderedJson &value)
{
    return SettingsManager::_setScreenSaverBackedItem(QString::fromLatin1(key), value);
}

// A write that bypasses the queue (it still never overlaps another rewrite).
QFuture<void> writeDirect(const JsonFileStore::Changes &changes)
{
    if (!SettingsManager::_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return SettingsManager::_prefs->apply(changes);
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Runs then() on the UI thread after the write, whatever its result; the
// returned future keeps the write's result.
QFuture<void> afterWrite(QFuture<void> write, std::function<void()> then)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        awaitWrite(write);
        then();
        return write;
    }
    return write.then(app, [then = std::move(then)](QFuture<void> done) {
        then();
        done.waitForFinished();  // hands on the write's error, if any
    });
}

}  // namespace

const QList<LocaleItem> SettingsManager::_languageList = {
    {QStringLiteral("zh"), QStringLiteral("CN"), QStringLiteral("简体中文")},
    {QStringLiteral("en"), QStringLiteral("US"), QStringLiteral("English")},
    {QStringLiteral("zh"), QStringLiteral("TW"), QStringLiteral("繁體中文")},
    {QStringLiteral("de"), QStringLiteral("DE"), QStringLiteral("Deutsch")},
    {QStringLiteral("es"), QStringLiteral("ES"), QStringLiteral("Español")},
    {QStringLiteral("pt"), QStringLiteral("PT"), QStringLiteral("Português")},
    {QStringLiteral("fr"), QStringLiteral("FR"), QStringLiteral("Français")},
    {QStringLiteral("ar"), QStringLiteral("SA"), QStringLiteral("عربي")},
    {QStringLiteral("nl"), QStringLiteral("NL"), QStringLiteral("Dutch")},
    {QStringLiteral("ja"), QStringLiteral("JP"), QStringLiteral("日本語")},
};

HourChimeMap SettingsManager::defaultHourlyChimeList()
{
    HourChimeMap hours;
    for (int h = 0; h < 24; ++h)
        hours.insert(QString::number(h), h >= 7 && h <= 22);
    return hours;
}

// ============================================================================
// Start-up
// ============================================================================

bool SettingsManager::isInitialized() { return g_initialized; }

QString SettingsManager::keptAsideAtStart() { return g_keptAsideAtStart; }

QFuture<void> SettingsManager::init(RunMode mode)
{
    if (g_initialized) {
        print(QStringLiteral("SettingsManager is already init"));
        return readyFuture();
    }
    g_initialized = true;
    g_badKeys.clear();
    _runMode = mode;
    SettingsServices &services = SettingsServices::instance();

    services.resetImageSkinList();

    const QString folder = _resolveApplicationSupportDirectory();
    print(QStringLiteral("appData:") + folder);
    _prefs = JsonFileStore::open(folder, kMainFile);
    _userPrefs = JsonFileStore::open(folder, kUserFile, /*privateFile=*/true);
    // Every exit the program asks for first lets pending writes end (bounded).
    g_exitHook = ProcessExit::addPreExitHook([] {
        if (!flush(1000))
            logInfo(QStringLiteral("Settings: writes still pending at exit"));
    });

    loadBool("agreePrivacy", _agreePrivacy);
    loadInt("privacyPolicyVersion", _privacyPolicyVersion);

    migrateToken();

    if (const OrderedJson *id = stored("deviceId"); id && id->is_string()) {
        _firstRun = false;
        _deviceId = QString::fromStdString(id->get<std::string>());
        print(QStringLiteral("Not first run"));
    } else {
        if (id)
            markBad("deviceId");
        _firstRun = true;
        print(QStringLiteral("First run"));
    }

    writeExecutablePath();
    services.loadUser();

    {
        const OrderedJson *v = stored("languageIndex");
        print(QStringLiteral("languageIndex:") + (v ? QString::fromStdString(v->dump()) : QStringLiteral("null")));
        std::optional<qint64> index = v ? asInteger(*v) : std::nullopt;
        if (v && !index)
            markBad("languageIndex");
        if (index && (*index < 0 || *index >= _languageList.size())) {
            logInfo(QStringLiteral("Stored language index %1 is out of range; using the default").arg(*index));
            index.reset();
        }
        _languageIndex = index ? int(*index) : initLanguage();
        print(QStringLiteral("languageIndex Read:") + QString::number(_languageIndex));
    }
    loadInt("solarLunarIndex", _solarLunarIndex);
    initChannel();

    loadAll();
    loadFocus();
    loadTimes();
    resetTransientFlipClockModeOnStartup();

    loadBool("customTimeMode", _customTimeMode);
    loadDateTime("customStartTime", _customStartTime);
    loadDateTime("customStartMoment", _customStartMoment);

    loadInt("pluginIndex", _pluginIndex);
    loadInt("themeIndex", _themeIndex);

    if (!_prefs->contains("enableTextShadow")) {
        _enableTextShadow = services.themeHasDecorativeBackground(_themeIndex) || _backgroundImageIndex >= 0;
        const QString error = awaitWrite(writeDirect({{"enableTextShadow", _enableTextShadow}}));
        if (!error.isEmpty())
            logInfo(QStringLiteral("Settings: enableTextShadow could not be written: ") + error);
    }

    services.migrateThemeVisuals();

    loadInt("voiceGenderIndex", _voiceGenderIndex);
    loadInt("voiceLanguageIndex", _voiceLanguageIndex);

    if (const OrderedJson *v = stored("hourlyChimeList")) {
        bool bad = false;
        if (!v->is_string()) {
            bad = true;
        } else if (!v->get<std::string>().empty()) {
            const std::optional<OrderedJson> map = parseLimitedJson(v->get_ref<const std::string &>());
            if (!map || !map->is_object())
                bad = true;
            else {
                for (const auto &[hour, on] : map->items()) {
                    if (on.is_boolean())
                        _hourlyChimeList.insert(QString::fromStdString(hour), on.get<bool>());
                    else
                        bad = true;
                }
            }
        }
        if (bad)  // the hours that could be read stay
            markBad("hourlyChimeList", encodeHourChime(_hourlyChimeList));
    }
    if (const OrderedJson *v = stored("localImageFolderList")) {
        bool bad = false;
        if (!v->is_string()) {
            bad = true;
        } else if (!v->get<std::string>().empty()) {
            const std::optional<OrderedJson> list = parseLimitedJson(v->get_ref<const std::string &>());
            if (!list || !list->is_array())
                bad = true;
            else {
                for (const OrderedJson &item : *list) {
                    if (item.is_string())
                        _localImageFolderList << QString::fromStdString(item.get<std::string>());
                    else
                        bad = true;
                }
            }
        }
        if (bad)  // the folders that could be read stay
            markBad("localImageFolderList", encodeFolderList(_localImageFolderList));
    }
    loadText("localImageFolder", _localImageFolder);

    services.loadImageSkins(mode == RunMode::settings);
    exportMacScreenSaverConfig();

    loadInt("whiteNoiseType", _whiteNoiseType);
    loadReal("whiteNoiseVolume", _whiteNoiseVolume);

    if (mode == RunMode::settings ||
        (mode == RunMode::screenSaver && (_bimSound || _voiceReport || _whiteNoiseType > 0)))
        services.startAudioEngine();

    applyLanguage();
    exportMacScreenSaverConfig();

    if (!g_badKeys.empty())
        repairBadKeys();
    g_keptAsideAtStart = _prefs->newCopy();
    return readyFuture();
}

// Keeps one copy of the file as loaded, then writes the unusable keys back
// with their defaults, so that the next start finds a sound file and keeps no
// further copy.
void SettingsManager::repairBadKeys()
{
    QStringList names;
    JsonFileStore::Changes repair;
    for (const BadKey &bad : g_badKeys) {
        names << QString::fromStdString(bad.key);
        repair.emplace_back(bad.key, bad.repair);
    }
    const QString list = names.join(QStringLiteral(", "));
    _prefs->keepCopyAside(QStringLiteral("wrong type: ") + list);
    logInfo(QStringLiteral("Settings: defaults used for ") + list);
    const QString error = awaitWrite(writeDirect(repair));
    if (!error.isEmpty())
        logInfo(QStringLiteral("Settings: the defaults could not be written back: ") + error);
}

void SettingsManager::migrateToken()
{
    SettingsServices &services = SettingsServices::instance();
    const OrderedJson userToken = _userPrefs->value("userToken");
    if (userToken.is_string()) {
        const QString storedForm = QString::fromStdString(userToken.get<std::string>());
        _userToken = services.unprotectToken(storedForm);
        // A token of an older install, stored unprotected (it comes back
        // unchanged), is stored protected now. A protected one is left as it
        // is: its form changes with every protection, and a rewrite at each
        // start would only race the other processes' user-file writes.
        if (!_userToken.isEmpty() && _userToken == storedForm) {
            const QString protectedForm = services.protectToken(_userToken);
            if (protectedForm != storedForm && services.unprotectToken(protectedForm) == _userToken)
                _userPrefs->set("userToken", k(protectedForm));
        }
    } else if (!userToken.is_null())
        logInfo(QStringLiteral("Settings: the stored user token is not a text; signed out"));
    if (!_userToken.isEmpty())
        return;

    const OrderedJson old = _prefs->value("userToken");
    if (!old.is_string() || old.get<std::string>().empty())
        return;
    _userToken = QString::fromStdString(old.get<std::string>());
    // The old copy goes only once the user file holds the token, protected.
    const QString protectedForm = services.protectToken(_userToken);
    if (protectedForm.isEmpty() || services.unprotectToken(protectedForm) != _userToken) {
        print(QStringLiteral("Token not migrated: it could not be protected; the old copy stays"));
        return;
    }
    const QString written = awaitWrite(_userPrefs->set("userToken", k(protectedForm)));
    if (!written.isEmpty()) {
        print(QStringLiteral("Failed to migrate token: ") + written);
        return;
    }
    print(QStringLiteral("Token migrated from prefs to userPrefs"));
    const QString removed = awaitWrite(writeDirect({{"userToken", std::nullopt}}));
    if (removed.isEmpty())
        print(QStringLiteral("Deleted old token from prefs"));
    else
        print(QStringLiteral("Failed to delete old token: ") + removed);
}

void SettingsManager::writeExecutablePath()
{
    try {
        platform::registry().setString(kRegistryKey, "Path", platform::processes().executablePath());
    } catch (...) {
        // The screensaver file then finds no executable; nothing else depends on it.
    }
}

void SettingsManager::initChannel()
{
    try {
        const std::optional<std::string> channel = platform::registry().getString(kRegistryKey, "Channel");
        print(QStringLiteral("Channel: ") + (channel ? QString::fromStdString(*channel) : QStringLiteral("null")));
        if (channel)
            _channel = QString::fromStdString(*channel);
    } catch (...) {
    }
}

void SettingsManager::loadAll()
{
    loadBool("showSeconds", _showSeconds);
    loadBool("countdownShowSeconds", _countdownShowSeconds);
    loadBool("showDate", _showDate);
    loadBool("showCurrentTime", _showCurrentTime);
    loadBool("paddingZero", _paddingZero);
    loadBool("singleDigitFlip", _singleDigitFlip);
    loadBool("antiScreenBurn", _antiScreenBurn);
    loadInt("antiScreenBurnInterval", _antiScreenBurnInterval, 0, kMaxMinutes);
    loadBool("enableWakelock", _enableWakelock);
    loadBool("showBattery", _showBattery);
    loadInt("landscape", _landscape);
    loadBool("enable24Hour", _enable24Hour);
    loadBool("enableFireworks", _enableFireworks);
    loadBool("voiceReport", _voiceReport);
    loadBool("bimSound", _bimSound);
    loadInt("bimSoundIndex", _bimSoundIndex);
    loadText("slogan", _slogan);
    loadBool("enableSlogan", _enableSlogan);
    loadBool("enableTextShadow", _enableTextShadow);
    loadBool("enableFlipClockTexture", _enableFlipClockTexture);
    loadColor("backgroundColor", _backgroundColor);
    loadInt("backgroundImageIndex", _backgroundImageIndex);
    loadColor("digitBackgroundColor", _digitBackgroundColor);
    loadInt("digitBackgroundOpacity", _digitBackgroundOpacity);
    loadReal("digitScale", _digitScale, 0.05, 20.0);
    loadReal("digitTextScale", _digitTextScale, 0.05, 20.0);
    loadReal("digitSpacing", _digitSpacing, -1000.0, 1000.0);
    loadColor("digitColor", _digitColor);
    loadColor("dateColor", _dateColor);
    loadColor("sloganColor", _sloganColor);
    loadColor("batteryColor", _batteryColor);
    loadBool("backgroundImagePlay", _backgroundImagePlay);
    loadInt("backgroundImageFreqIndex", _backgroundImageFreqIndex);
    _backgroundCarouselMode = _backgroundImagePlay ? 1 : 0;
    loadInt("backgroundCarouselMode", _backgroundCarouselMode);
    loadInt("backgroundCarouselOrder", _backgroundCarouselOrder);
    loadInt("backgroundCarouselThemeCategory", _backgroundCarouselThemeCategory);
    loadInt("backgroundCarouselThemeScope", _backgroundCarouselThemeScope);
    loadInt("backgroundCarouselThemeCategoriesMask", _backgroundCarouselThemeCategoriesMask);
    loadInt("flipClockMode", _flipClockMode);
    loadReal("countdownLoopInterval", _countdownLoopInterval, 0.0, double(kMaxMinutes));
    loadInt("countdownLoopCount", _countdownLoopCount, 0, kMaxLoopCount);
    loadBool("desktopCountdownFullscreen", _desktopCountdownFullscreen);
    loadBool("desktopCountdownCompact", _desktopCountdownCompact);
    loadReal("desktopCountdownCompactX", _desktopCountdownCompactX, -kMaxPosition, kMaxPosition);
    loadReal("desktopCountdownCompactY", _desktopCountdownCompactY, -kMaxPosition, kMaxPosition);
    loadReal("bimVolume", _bimVolume);
}

void SettingsManager::loadFocus()
{
    if (const OrderedJson *v = stored("focus_timer_mode"))
        _focusTimerMode = focusTimerModeFromValue(*v, _focusTimerMode);
    loadInt("focus_duration_seconds", _focusDurationSeconds, 0, kMaxSeconds);
    loadInt("focus_break_duration_seconds", _focusBreakDurationSeconds, 0, kMaxSeconds);
    loadInt("focus_last_preset_seconds", _focusLastPresetSeconds, 0, kMaxSeconds);
    loadBool("focus_auto_break_enabled", _focusAutoBreakEnabled);
    loadBool("focus_loop_enabled", _focusLoopEnabled);
    loadBool("focus_show_seconds", _focusShowSeconds);
    loadBool("focus_white_noise_enabled", _focusWhiteNoiseEnabled);
    loadInt("focus_white_noise_key", _focusWhiteNoiseKey);
    loadReal("focus_white_noise_volume", _focusWhiteNoiseVolume);
    loadBool("focus_tick_enabled", _focusTickEnabled);
    loadInt("focus_tick_sound_key", _focusTickSoundKey);
    loadReal("focus_tick_volume", _focusTickVolume);
    loadBool("focus_end_sound_enabled", _focusEndSoundEnabled);
    _focusTickSoundKey = _bimSoundIndex;
    _focusTickVolume = _bimVolume;
    if (_focusDurationSeconds < 60)
        _focusDurationSeconds = 60;
    if (_focusLastPresetSeconds < 60)
        _focusLastPresetSeconds = 0;
}

void SettingsManager::loadTimes()
{
    loadDateTime("countdownTargetTime", _countdownTargetTime);
    if (const OrderedJson *v = stored("countdownDuration")) {
        const std::optional<qint64> ms = asInteger(*v);
        if (ms && *ms > 0)  // kept small enough to count in microseconds
            _countdownDuration = std::chrono::milliseconds(clampStored("countdownDuration", *ms, qint64(1), kMaxCountdownMs));
        else if (!v->is_number_integer())
            markBad("countdownDuration");
    }
    loadDateTime("countupStartTime", _countupStartTime);
}

void SettingsManager::resetTransientFlipClockModeOnStartup()
{
    if (_runMode == RunMode::screenSaver)
        return;
    if (_flipClockMode == 1 || _flipClockMode == 2) {
        _flipClockMode = 0;
        const QString error = awaitWrite(writeQueued("flipClockMode", 0));
        if (!error.isEmpty())
            logInfo(QStringLiteral("Settings: flipClockMode could not be reset: ") + error);
    }
}

// ============================================================================
// Storage
// ============================================================================

QString SettingsManager::_resolveApplicationSupportDirectory()
{
    if (_applicationSupportDirectoryCandidates.isEmpty())
        return Folders::appSupport();
    for (const QString &candidate : std::as_const(_applicationSupportDirectoryCandidates)) {
        if (QFileInfo(QDir(candidate).filePath(kMainFile)).isFile())
            return candidate;
        if (QFileInfo(QDir(candidate).filePath(QStringLiteral("tavlen_screensaver.json"))).isFile())
            return candidate;
    }
    const QString first = _applicationSupportDirectoryCandidates.first();
    QDir().mkpath(first);
    return first;
}

OrderedJson SettingsManager::getItem(const QString &key)
{
    if (!_prefs)
        return OrderedJson();
    return _prefs->value(k(key));
}

std::optional<OrderedJson> SettingsManager::getUserItem()
{
    if (!_userPrefs)
        return std::nullopt;
    // A damaged value is handed on as it is: the caller must see that the
    // key is there, or the main file's old copy would be moved over it.
    const OrderedJson v = _userPrefs->value("userInfo");
    if (v.is_null())
        return std::nullopt;
    return v;
}

bool SettingsManager::hasCurrentPrivacyConsent()
{
    return _agreePrivacy && _privacyPolicyVersion > 20260817;
}

QFuture<void> SettingsManager::_queuePrefsOperation(const std::function<QFuture<void>()> &operation)
{
    // Every write runs on one writer in call order, so an operation started
    // now runs after all queued before it, whatever their result.
    QFuture<void> result = operation();
    _prefsWriteQueue = result.then([] {}).onFailed([] {});
    return result;
}

QFuture<void> SettingsManager::_setScreenSaverBackedItem(const QString &key, const OrderedJson &value)
{
    if (!_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return _queuePrefsOperation([&] {
        QFuture<void> write = _prefs->set(k(key), value);
        exportMacScreenSaverConfig();
        return write;
    });
}

QFuture<void> SettingsManager::setItem(const QString &key, const OrderedJson &value)
{
    return _setScreenSaverBackedItem(key, value);
}

QFuture<void> SettingsManager::setLocalOnlyItem(const QString &key, const OrderedJson &value)
{
    if (!_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return _queuePrefsOperation([&] { return _prefs->set(k(key), value); });
}

QFuture<void> SettingsManager::deleteItem()
{
    if (!_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return _queuePrefsOperation([] { return _prefs->remove("userInfo"); });
}

QFuture<void> SettingsManager::setAgreePrivacy()
{
    _agreePrivacy = true;
    _privacyPolicyVersion = kPrivacyPolicyVersion;
    if (!_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return _queuePrefsOperation([] {
        return _prefs->apply({{"agreePrivacy", true}, {"privacyPolicyVersion", kPrivacyPolicyVersion}});
    });
}

QFuture<void> SettingsManager::setDeviceId(const QString &deviceId)
{
    _deviceId = deviceId;
    return writeQueued("deviceId", k(deviceId));
}

QFuture<void> SettingsManager::setUserToken(const QString &token)
{
    _userToken = token;
    if (!_userPrefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    const QString storedForm = token.isEmpty() ? QString() : SettingsServices::instance().protectToken(token);
    if (!token.isEmpty() && storedForm.isEmpty())  // never stored in the clear, and the stored one stays
        return failedFuture(QStringLiteral("the user token could not be protected"));
    return _userPrefs->set("userToken", k(storedForm));
}

QFuture<void> SettingsManager::setUserAccount(const QString &token, const QString &userInfo)
{
    if (!_userPrefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    const QString storedForm = token.isEmpty() ? QString() : SettingsServices::instance().protectToken(token);
    if (!token.isEmpty() && storedForm.isEmpty())
        return failedFuture(QStringLiteral("the user token could not be protected"));
    auto previous = [store = _userPrefs](const char *key) -> std::optional<OrderedJson> {
        if (!store->contains(key))
            return std::nullopt;
        return store->value(key);
    };
    const JsonFileStore::Changes undo{{"userToken", previous("userToken")}, {"userInfo", previous("userInfo")}};
    const QString previousToken = _userToken;
    _userToken = token;
    const QFuture<void> written = _userPrefs->apply({{"userToken", k(storedForm)}, {"userInfo", k(userInfo)}});
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto *watcher = new QFutureWatcher<void>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, written, promise, token, previousToken, undo, store = _userPrefs] {
                         watcher->deleteLater();
                         try {
                             QFuture<void>(written).waitForFinished();
                         } catch (const SettingsWriteError &error) {
                             // Memory goes back; this write may fail as well, and the
                             // store then writes the old values with its next write.
                             if (store == _userPrefs) {
                                 store->apply(undo);
                                 if (_userToken == token)
                                     _userToken = previousToken;
                             }
                             promise->setException(error);
                         }
                         promise->finish();
                     });
    watcher->setFuture(written);
    return promise->future();
}

QFuture<void> SettingsManager::setUserItem(const QString &userInfo)
{
    if (!_userPrefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return _userPrefs->set("userInfo", k(userInfo));
}

bool SettingsManager::flush(int timeoutMs)
{
    return JsonFileStore::flushAll(timeoutMs);
}

// ============================================================================
// Language
// ============================================================================

int SettingsManager::initLanguage()
{
    try {
        const std::optional<std::string> language = platform::registry().getString(kRegistryKey, "Language");
        return language && *language == "2052" ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

LocaleItem SettingsManager::getLanguage() { return getLanguageByIndex(_languageIndex); }

LocaleItem SettingsManager::getLanguageByIndex(int index)
{
    if (index < 0 || index >= _languageList.size())
        return _languageList.at(1);
    return _languageList.at(index);
}

bool SettingsManager::isLanguageChinese() { return getLanguage().name.contains(QStringLiteral("中文")); }

bool SettingsManager::isSimplifiedChineseLocale()
{
    const QLocale locale(getLanguage().localeName());
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
}

void SettingsManager::applyLanguage()
{
    SettingsServices::instance().loadTexts(getLanguage().localeName());
}

QFuture<void> SettingsManager::setLanguageIndex(int index)
{
    _languageIndex = index;
    return writeQueued("languageIndex", index);
}

QLocale SettingsManager::resolveLocale(const QLocale &systemLocale)
{
    if (_firstRun) {
        const QString code = QLocale::languageToCode(systemLocale.language());
        const int index = code == QLatin1String("zh") ? 0 : 1;
        if (index != _languageIndex)
            setLanguageIndex(index);
        const int voice = index == 0 ? int(VoiceLanguage::mandarin) : int(VoiceLanguage::english);
        if (voice != _voiceLanguageIndex)
            setVoiceLanguageIndex(voice);
    }
    return QLocale(getLanguage().localeName());
}

QString SettingsManager::convertSimplifiedToTraditional(const QString &text)
{
    static const QMap<QString, QString> table = [] {
        QMap<QString, QString> t;
        const char *const pairs[][2] = {
            {"除夕", "除夕"},         {"春节", "春節"},         {"元宵节", "元宵節"},     {"龙头节", "龍頭節"},
            {"端午节", "端午節"},     {"七夕节", "七夕節"},     {"中秋节", "中秋節"},     {"重阳节", "重陽節"},
            {"腊八节", "臘八節"},     {"元旦节", "元旦節"},     {"情人节", "情人節"},     {"妇女节", "婦女節"},
            {"植树节", "植樹節"},     {"消费者权益日", "消費者權益日"},                   {"愚人节", "愚人節"},
            {"劳动节", "勞動節"},     {"青年节", "青年節"},     {"儿童节", "兒童節"},     {"建党节", "建黨節"},
            {"建军节", "建軍節"},     {"教师节", "教師節"},     {"国庆节", "國慶節"},     {"万圣节前夜", "萬聖節前夜"},
            {"万圣节", "萬聖節"},     {"平安夜", "平安夜"},     {"圣诞节", "聖誕節"},     {"冬至", "冬至"},
            {"小寒", "小寒"},         {"大寒", "大寒"},         {"立春", "立春"},         {"雨水", "雨水"},
            {"春分", "春分"},         {"清明", "清明"},         {"谷雨", "谷雨"},         {"立夏", "立夏"},
            {"夏至", "夏至"},         {"小暑", "小暑"},         {"大暑", "大暑"},         {"立秋", "立秋"},
            {"白露", "白露"},         {"秋分", "秋分"},         {"寒露", "寒露"},         {"霜降", "霜降"},
            {"立冬", "立冬"},         {"小雪", "小雪"},         {"大雪", "大雪"},         {"惊蛰", "驚蟄"},
            {"小满", "小滿"},         {"芒种", "芒種"},         {"处暑", "處暑"},
        };
        for (const auto &pair : pairs)
            t.insert(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
        return t;
    }();
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        piece = table.value(piece, piece);
    return pieces.join(QLatin1Char(' '));
}

QFuture<void> SettingsManager::setSolarLunarIndex(int index)
{
    _solarLunarIndex = index;
    return writeQueued("solarLunarIndex", index);
}

// ============================================================================
// Plain setters: field first, then the queued write
// ============================================================================

#define TAVLEN_PLAIN_SETTER(name, type, field, key)                                                                  \
    QFuture<void> SettingsManager::name(type value)                                                                  \
    {                                                                                                                \
        field = value;                                                                                               \
        return writeQueued(key, value);                                                                              \
    }

TAVLEN_PLAIN_SETTER(setShowSeconds, bool, _showSeconds, "showSeconds")
TAVLEN_PLAIN_SETTER(setCountdownShowSeconds, bool, _countdownShowSeconds, "countdownShowSeconds")
TAVLEN_PLAIN_SETTER(setPaddingZero, bool, _paddingZero, "paddingZero")
TAVLEN_PLAIN_SETTER(setEnable24Hour, bool, _enable24Hour, "enable24Hour")
TAVLEN_PLAIN_SETTER(setSingleDigitFlip, bool, _singleDigitFlip, "singleDigitFlip")
TAVLEN_PLAIN_SETTER(setEnableFlipClockTexture, bool, _enableFlipClockTexture, "enableFlipClockTexture")
TAVLEN_PLAIN_SETTER(setShowDate, bool, _showDate, "showDate")
TAVLEN_PLAIN_SETTER(setShowCurrentTime, bool, _showCurrentTime, "showCurrentTime")
TAVLEN_PLAIN_SETTER(setShowBattery, bool, _showBattery, "showBattery")
TAVLEN_PLAIN_SETTER(setEnableSlogan, bool, _enableSlogan, "enableSlogan")
TAVLEN_PLAIN_SETTER(setEnableTextShadow, bool, _enableTextShadow, "enableTextShadow")
TAVLEN_PLAIN_SETTER(setAntiScreenBurn, bool, _antiScreenBurn, "antiScreenBurn")
TAVLEN_PLAIN_SETTER(setEnableWakelock, bool, _enableWakelock, "enableWakelock")
TAVLEN_PLAIN_SETTER(setEnableFireworks, bool, _enableFireworks, "enableFireworks")
TAVLEN_PLAIN_SETTER(setVoiceReport, bool, _voiceReport, "voiceReport")
TAVLEN_PLAIN_SETTER(setBimSound, bool, _bimSound, "bimSound")
TAVLEN_PLAIN_SETTER(setAntiScreenBurnInterval, int, _antiScreenBurnInterval, "antiScreenBurnInterval")
TAVLEN_PLAIN_SETTER(setVoiceGenderIndex, int, _voiceGenderIndex, "voiceGenderIndex")
TAVLEN_PLAIN_SETTER(setVoiceLanguageIndex, int, _voiceLanguageIndex, "voiceLanguageIndex")
TAVLEN_PLAIN_SETTER(setWhiteNoiseType, int, _whiteNoiseType, "whiteNoiseType")
TAVLEN_PLAIN_SETTER(setDigitBackgroundOpacity, int, _digitBackgroundOpacity, "digitBackgroundOpacity")
TAVLEN_PLAIN_SETTER(setBackgroundColor, quint32, _backgroundColor, "backgroundColor")
TAVLEN_PLAIN_SETTER(setDigitBackgroundColor, quint32, _digitBackgroundColor, "digitBackgroundColor")
TAVLEN_PLAIN_SETTER(setDigitColor, quint32, _digitColor, "digitColor")
TAVLEN_PLAIN_SETTER(setDateColor, quint32, _dateColor, "dateColor")
TAVLEN_PLAIN_SETTER(setSloganColor, quint32, _sloganColor, "sloganColor")
TAVLEN_PLAIN_SETTER(setBatteryColor, quint32, _batteryColor, "batteryColor")
TAVLEN_PLAIN_SETTER(setDigitScale, double, _digitScale, "digitScale")
TAVLEN_PLAIN_SETTER(setDigitTextScale, double, _digitTextScale, "digitTextScale")
TAVLEN_PLAIN_SETTER(setDigitSpacing, double, _digitSpacing, "digitSpacing")
TAVLEN_PLAIN_SETTER(setWhiteNoiseVolume, double, _whiteNoiseVolume, "whiteNoiseVolume")
TAVLEN_PLAIN_SETTER(setThemeIndex, int, _themeIndex, "themeIndex")
TAVLEN_PLAIN_SETTER(setBackgroundImageIndex, int, _backgroundImageIndex, "backgroundImageIndex")
TAVLEN_PLAIN_SETTER(setBackgroundCarouselMode, int, _backgroundCarouselMode, "backgroundCarouselMode")
TAVLEN_PLAIN_SETTER(setBackgroundCarouselOrder, int, _backgroundCarouselOrder, "backgroundCarouselOrder")
TAVLEN_PLAIN_SETTER(setBackgroundCarouselThemeScope, int, _backgroundCarouselThemeScope, "backgroundCarouselThemeScope")
TAVLEN_PLAIN_SETTER(setBackgroundCarouselThemeCategoriesMask, int, _backgroundCarouselThemeCategoriesMask,
                    "backgroundCarouselThemeCategoriesMask")
TAVLEN_PLAIN_SETTER(setCountdownLoopInterval, double, _countdownLoopInterval, "countdownLoopInterval")
TAVLEN_PLAIN_SETTER(setCountdownLoopCount, int, _countdownLoopCount, "countdownLoopCount")
#undef TAVLEN_PLAIN_SETTER
// The carousel switch, the interval and the categories check their values:
// settings_manager_themes.cpp.

QFuture<void> SettingsManager::setSlogan(const QString &value)
{
    _slogan = value;
    return writeQueued("slogan", k(value));
}

QFuture<void> SettingsManager::setLocalImageFolder(const QString &value)
{
    _localImageFolder = value;
    return writeQueued("localImageFolder", k(value));
}

QFuture<void> SettingsManager::setLocalImageFolderList(const QStringList &value)
{
    _localImageFolderList = value;
    return writeQueued("localImageFolderList", encodeFolderList(value));
}

QFuture<void> SettingsManager::setImageSkinList(const QList<ImageSkinItem> &list)
{
    _imageSkinList = list;
    return writeQueued("imageSkinList", ImageSkinList::encode(list));
}

QFuture<void> SettingsManager::setBimSoundIndex(int value)
{
    _bimSoundIndex = value;
    _focusTickSoundKey = value;
    _focusTickVolume = _bimVolume;
    return writeQueued("bimSoundIndex", value);
}

QFuture<void> SettingsManager::setBimVolume(double value)
{
    _bimVolume = value;
    _focusTickSoundKey = _bimSoundIndex;
    _focusTickVolume = value;
    return writeQueued("bimVolume", value);
}

QFuture<void> SettingsManager::setHourChime(const HourChimeMap &hours)
{
    _hourlyChimeList = hours;
    print(QStringLiteral("SettingsManager setHourChime"));
    return writeQueued("hourlyChimeList", encodeHourChime(hours));
}

// ============================================================================
// Countdown, custom time, widget index
// ============================================================================

int SettingsManager::_persistedFlipClockMode(int mode) { return mode == 1 || mode == 2 ? 0 : mode; }

QFuture<void> SettingsManager::setFlipClockMode(int mode)
{
    _flipClockMode = mode;
    return writeQueued("flipClockMode", _persistedFlipClockMode(mode));
}

QFuture<void> SettingsManager::setCountdownTargetTime(const QDateTime &time)
{
    _countdownTargetTime = time;
    return writeQueued("countdownTargetTime", k(toIsoText(time)));
}

QFuture<void> SettingsManager::setCountdownDuration(std::chrono::microseconds duration)
{
    _countdownDuration = duration;
    return writeQueued("countdownDuration", qint64(duration.count() / 1000));
}

QFuture<void> SettingsManager::setCountupStartTime(const QDateTime &time)
{
    _countupStartTime = time;
    return writeQueued("countupStartTime", k(toIsoText(time)));
}

QFuture<void> SettingsManager::setDesktopCountdownCompact(bool value)
{
    _desktopCountdownCompact = value;
    return writeDirect({{"desktopCountdownCompact", value}});
}

QFuture<void> SettingsManager::setDesktopCountdownFullscreen(bool value)
{
    _desktopCountdownFullscreen = value;
    return writeDirect({{"desktopCountdownFullscreen", value}});
}

QFuture<void> SettingsManager::setDesktopCountdownCompactPosition(double x, double y)
{
    _desktopCountdownCompactX = x;
    _desktopCountdownCompactY = y;
    // One rewrite carries both: when it fails, neither is written.
    return writeDirect({{"desktopCountdownCompactX", x}, {"desktopCountdownCompactY", y}});
}

std::optional<int> SettingsManager::lastManualCountdownDurationSeconds()
{
    if (!_prefs)
        return std::nullopt;
    const std::optional<qint64> seconds = asInteger(_prefs->value("lastManualCountdownDurationSeconds"));
    if (!seconds || *seconds <= 0 || *seconds >= 360000)
        return std::nullopt;
    return int(*seconds);
}

QFuture<void> SettingsManager::setLastManualCountdownDurationSeconds(int seconds)
{
    if (seconds < 1 || seconds > 359999)
        return readyFuture();
    return setLocalOnlyItem(QStringLiteral("lastManualCountdownDurationSeconds"), seconds);
}

QFuture<void> SettingsManager::setCustomTimeMode(bool value)
{
    _customTimeMode = value;
    return afterWrite(writeQueued("customTimeMode", value), [] { SettingsServices::instance().clearPlayingKeys(); });
}

QFuture<void> SettingsManager::setCustomStartTime(const QDateTime &time)
{
    const qint64 nowMicros = Clock::nowMicros();
    _customStartTime = time;
    _customStartMoment = QDateTime::fromMSecsSinceEpoch(nowMicros / 1000);
    if (!_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    QFuture<void> write = _queuePrefsOperation([&] {
        return _prefs->apply({{"customStartTime", k(toIsoText(time))},
                              {"customStartMoment", k(toIsoTextMicros(nowMicros))}});
    });
    return afterWrite(write, [] { SettingsServices::instance().clearPlayingKeys(); });
}

QDateTime SettingsManager::getCurrentDisplayTime()
{
    const qint64 nowMicros = Clock::nowMicros();
    if (!_customTimeMode || !_customStartTime || !_customStartMoment)
        return QDateTime::fromMSecsSinceEpoch(nowMicros / 1000);
    const qint64 elapsedMicros = nowMicros - _customStartMoment->toMSecsSinceEpoch() * 1000;
    return _customStartTime->addMSecs(elapsedMicros / 1000);
}

int SettingsManager::getOrCreateDesktopWidgetIndex()
{
    if (_pluginIndex < 1) {
        _pluginIndex = 1;
        writeDirect({{"pluginIndex", 1}});  // not awaited: the index in memory is what counts
    }
    return _pluginIndex;
}

// ============================================================================
// Focus
// ============================================================================

void SettingsManager::applyFocusSettings(const FocusSettingsValues &v)
{
    if (v.timerMode)
        _focusTimerMode = *v.timerMode;
    _focusDurationSeconds = v.focusDurationSeconds > 59 ? v.focusDurationSeconds : 60;
    if (v.breakDurationSeconds)
        _focusBreakDurationSeconds = *v.breakDurationSeconds > 0 ? *v.breakDurationSeconds : 300;
    _focusLastPresetSeconds = v.lastPresetSeconds > 59 ? v.lastPresetSeconds : 0;
    _focusAutoBreakEnabled = v.autoBreakEnabled;
    _focusLoopEnabled = v.autoBreakEnabled && v.loopEnabled;
    _focusShowSeconds = v.showSeconds;
    _focusWhiteNoiseEnabled = v.whiteNoiseEnabled;
    _focusWhiteNoiseVolume = v.whiteNoiseVolume;
    _focusTickEnabled = v.tickEnabled;
    _focusEndSoundEnabled = v.endSoundEnabled;
    _focusWhiteNoiseKey = v.whiteNoiseEnabled && v.whiteNoiseKey < 1 ? 1 : v.whiteNoiseKey;
    _focusTickSoundKey = _bimSoundIndex;
    _focusTickVolume = _bimVolume;
    print(QStringLiteral("[Focus] applyFocusSettings ") + focusDebugSummary());
}

QFuture<void> SettingsManager::setFocusSettings(const FocusSettingsValues &values)
{
    applyFocusSettings(values);
    if (!_prefs)
        return failedFuture(QStringLiteral("settings are not loaded"));
    return _queuePrefsOperation([] {
        return _prefs->apply({
            {"focus_timer_mode", k(focusTimerModeName(_focusTimerMode))},
            {"focus_duration_seconds", _focusDurationSeconds},
            {"focus_break_duration_seconds", _focusBreakDurationSeconds},
            {"focus_last_preset_seconds", _focusLastPresetSeconds},
            {"focus_auto_break_enabled", _focusAutoBreakEnabled},
            {"focus_loop_enabled", _focusLoopEnabled},
            {"focus_show_seconds", _focusShowSeconds},
            {"focus_white_noise_enabled", _focusWhiteNoiseEnabled},
            {"focus_white_noise_key", _focusWhiteNoiseKey},
            {"focus_white_noise_volume", _focusWhiteNoiseVolume},
            {"focus_tick_enabled", _focusTickEnabled},
            {"focus_tick_sound_key", _focusTickSoundKey},
            {"focus_tick_volume", _focusTickVolume},
            {"focus_end_sound_enabled", _focusEndSoundEnabled},
        });
    });
}

FocusSettingsValues SettingsManager::currentFocusSettings()
{
    FocusSettingsValues v;
    v.autoBreakEnabled = _focusAutoBreakEnabled;
    v.focusDurationSeconds = _focusDurationSeconds;
    v.endSoundEnabled = _focusEndSoundEnabled;
    v.lastPresetSeconds = _focusLastPresetSeconds;
    v.loopEnabled = _focusLoopEnabled;
    v.showSeconds = _focusShowSeconds;
    v.whiteNoiseVolume = _focusWhiteNoiseVolume;
    v.tickEnabled = _focusTickEnabled;
    v.whiteNoiseEnabled = _focusWhiteNoiseEnabled;
    v.whiteNoiseKey = _focusWhiteNoiseKey;
    return v;
}

void SettingsManager::startFocusSession(FocusTimerMode mode)
{
    _focusActive = true;
    _focusPhase = QStringLiteral("focus");
    _focusTimerMode = mode;
    print(QStringLiteral("[Focus] startFocusSession ") + focusDebugSummary());
}

int SettingsManager::effectiveWhiteNoiseType()
{
    if (!_focusActive)
        return _whiteNoiseType;
    return _focusWhiteNoiseEnabled ? std::max(1, _focusWhiteNoiseKey) : 0;
}

double SettingsManager::effectiveWhiteNoiseVolume()
{
    return _focusActive ? _focusWhiteNoiseVolume : _whiteNoiseVolume;
}

bool SettingsManager::effectiveBimSound() { return _focusActive ? _focusTickEnabled : _bimSound; }

QString SettingsManager::focusDebugSummary()
{
    return QStringLiteral("focusActive=") + boolText(_focusActive) + QStringLiteral(" phase=") + _focusPhase +
           QStringLiteral(" timerMode=") + focusTimerModeName(_focusTimerMode) + QStringLiteral(" focusDuration=") +
           QString::number(_focusDurationSeconds) + QStringLiteral(" focusBreakDuration=") +
           QString::number(_focusBreakDurationSeconds) + QStringLiteral(" focusLoop=") + boolText(_focusLoopEnabled) +
           QStringLiteral(" focusWNEnabled=") + boolText(_focusWhiteNoiseEnabled) + QStringLiteral(" focusWNType=") +
           QString::number(_focusWhiteNoiseKey) + QStringLiteral(" focusWNVolume=") +
           QString::number(_focusWhiteNoiseVolume) + QStringLiteral(" effectiveWNType=") +
           QString::number(effectiveWhiteNoiseType()) + QStringLiteral(" effectiveWNVolume=") +
           QString::number(effectiveWhiteNoiseVolume()) + QStringLiteral(" focusTickEnabled=") +
           boolText(_focusTickEnabled) + QStringLiteral(" effectiveBim=") + boolText(effectiveBimSound()) +
           QStringLiteral(" globalWNType=") + QString::number(_whiteNoiseType) + QStringLiteral(" globalTick=") +
           boolText(_bimSound);
}

// ============================================================================
// Tests
// ============================================================================

void SettingsManager::reset()
{
    JsonFileStore::resetAll();
    if (g_exitHook >= 0)
        ProcessExit::removePreExitHook(g_exitHook);
    g_exitHook = -1;
#define TAVLEN_RESET_SETTINGS_FIELD(type, name, init) name = init;
    TAVLEN_SETTINGS_FIELDS(TAVLEN_RESET_SETTINGS_FIELD)
#undef TAVLEN_RESET_SETTINGS_FIELD
    _prefs.reset();
    _userPrefs.reset();
    _prefsWriteQueue = QFuture<void>();
    g_initialized = false;
    g_badKeys.clear();
    g_keptAsideAtStart.clear();
    BackgroundCarouselRevision::instance().reset();
}

// ============================================================================
// Enumerations
// ============================================================================

QString focusTimerModeName(FocusTimerMode mode)
{
    return mode == FocusTimerMode::free ? QStringLiteral("free") : QStringLiteral("timed");
}

FocusTimerMode focusTimerModeFromValue(const nlohmann::ordered_json &value, FocusTimerMode fallback)
{
    if (!value.is_string())
        return fallback;
    const std::string &text = value.get_ref<const std::string &>();
    if (text == "free")
        return FocusTimerMode::free;
    if (text == "timed")
        return FocusTimerMode::timed;
    return fallback;
}
