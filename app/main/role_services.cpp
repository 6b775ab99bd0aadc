#include "main/role_services.h"

#include "flip_clock/flip_clock_page.h"
#include "main/placeholder_page.h"
#include "main/settings_app.h"
#include "moment/countdown_moment_manager.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "settings/token_protection.h"
#include "utils/player_manager.h"

#include <QRegularExpression>

RoleServices::RoleServices() { reset(); }

RoleServices &RoleServices::instance()
{
    static RoleServices services;
    return services;
}

bool RoleServices::isWellFormedToken(const QString &token)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9\\-._~+/=]{16,512}$"));
    return pattern.match(token).hasMatch();
}

void RoleServices::reset()
{
    initSettings = [](RunMode mode) {
        SettingsManager::installThemeServices();  // the theme table and picture migrations of the load
        TokenProtection::install();               // the user token is stored protected
        // The store starts the audio engine at the end of its start-up.
        SettingsServices::instance().startAudioEngine = [] { PlayerManager::initialize(); };
        // A jump of the display time lets moments come again.
        SettingsServices::instance().clearPlayingKeys = [] { CountdownMomentManager::instance().clearPlayingKeys(); };
        SettingsManager::init(mode);
    };
    setScreenIndex = [](int index) { SettingsManager::_screenIndex = index; };
    setScreenSaverAudioEnabled = [](bool enabled) { SettingsManager::screenSaverAudioEnabled = enabled; };
    setUserToken = [](const QString &token) { SettingsManager::setUserToken(token); };
    initWeixin = [] {};
    initUpdate = [] {};
    setAppVersion = [](const QString &) {};
    initStat = [](bool) {};
    refreshRemoteAdConfig = [] {};
    reportPolicyState = [](const QString &) {};
    statAction = [](const QString &) {};
    reportInstall = [](const QString &, bool, std::function<void()> done) { done(); };
    reportUninstall = [](std::function<void()> done) { done(); };
    // Until the account client can ask the server, only the form is checked.
    checkToken = [](const QString &token, std::function<void(bool)> done) { done(isWellFormedToken(token)); };
    pluginStartupSetup = [](int) {};
    initPluginSettings = [](int) {};
    syncCompactAppearance = [](int, QString *) { return true; };
    pluginStartupFlag = [] { return false; };
    pluginStartupSetEnabled = [](bool, int, const QStringList &) {};
    initScreenSize = [] { return false; };  // the analytics start-up read it already
    // The main window's home page and every screensaver window are the clock
    // page (in the screensaver role it ends the process on input once ready).
    makeClockPage = []() -> QWidget * { return new FlipClockPage; };
    makeSettingsApp = []() -> QWidget * { return new SettingsApp; };
    makeScreenSaverApp = [](bool) -> QWidget * { return new FlipClockPage; };
    makePluginApp = [](int) -> QWidget * { return new PlaceholderPage(QStringLiteral("Tavlen")); };
    makePluginSettingsApp = [](int, platform::WindowHandle, qint64) -> QWidget * {
        return new PlaceholderPage(QStringLiteral("Tavlen"));
    };
}
