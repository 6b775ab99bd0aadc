#include "main/process_roles.h"

#include "flip_clock/clock_page_hooks.h"
#include "generated/intl/s.h"
#include "settings/language_texts.h"
#include "shell/app_window.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "main/role_services.h"
#include "shell/single_instance.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "screensaver/screen_saver_placement.h"
#include "utils/toast.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

namespace {

RoleServices &services() { return RoleServices::instance(); }

// A positive index from the launch argument; anything else is the default.
int positiveIndex(const AppEntry &entry, const char *key, int fallback)
{
    const auto v = entry.intArg(key);
    if (!v || *v < 1 || *v > 9999)
        return fallback;
    return static_cast<int>(*v);
}

void startRoot(QWidget *page)
{
    if (page)
        AppWindow::instance()->setPage(page);
    // The root's locale, texts, Qt's own translations and layout direction.
    intl::localizeRoot(AppWindow::instance());
}

// After a damaged main settings file was kept aside (and its settings
// reset), the first frame says so and where the copy is, instead of a
// silent first run.
void tellOfKeptSettingsCopy()
{
    const QString copy = services().settingsKeptAside ? services().settingsKeptAside() : QString();
    if (copy.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(copy).absolutePath());
    AppWindow::afterFirstFrame([folder] {
        constexpr int kNoticeMs = 8000;
        AppToast::show(AppWindow::instance(), S::current().settingsKeptAsideNotice(folder), kNoticeMs);
    });
}

}  // namespace

std::optional<QString> redirectToken(const QStringList &arguments)
{
    if (arguments.size() != 2 || arguments[0] != QLatin1String("--redirect") ||
        !arguments[1].contains(QLatin1String("tavlen://user/login")))
        return std::nullopt;
    const QUrl url(arguments[1]);
    if (!url.isValid())
        return std::nullopt;
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

namespace {
void acceptRedirectToken(const QString &token, const RoleServices::TokenCheck &check)
{
    logInfo(QStringLiteral("Sign-in redirect received"));
    check(token, [token](TokenSignIn outcome) {
        switch (outcome) {
        case TokenSignIn::signedIn:
            logInfo(QStringLiteral("Sign-in redirect accepted"));
            services().setUserToken(token);
            break;
        case TokenSignIn::refused:
            logInfo(QStringLiteral("Sign-in redirect rejected: the token did not check out"));
            break;
        case TokenSignIn::unreachable:
            logInfo(QStringLiteral("Sign-in redirect not checked: the account server could not be reached"));
            break;
        case TokenSignIn::notSaved:
            logInfo(QStringLiteral("Sign-in redirect not taken: the sign-in could not be stored"));
            break;
        }
        if (services().showTokenSignIn)
            services().showTokenSignIn(outcome);
    });
}
}  // namespace

void handleSignInRedirect(const QStringList &arguments)
{
    if (const auto token = redirectToken(arguments))
        acceptRedirectToken(*token, services().checkToken);
}

void handleHandedOverArguments(const QStringList &arguments)
{
    const auto token = redirectToken(arguments);
    if (!token)
        return;
    if (!services().checkHandedOverToken) {
        logInfo(QStringLiteral("Sign-in redirect from another instance refused: no account check to take it through"));
        return;
    }
    acceptRedirectToken(*token, services().checkHandedOverToken);
}

ScreenSaverArgs screenSaverArgs(const AppEntry &entry)
{
    ScreenSaverArgs out;
    if (!entry.args)
        return out;
    out.screenIndex = positiveIndex(entry, "screen_index", 1);
    out.audioEnabled = entry.boolArg("audio_enabled").value_or(out.screenIndex == 1);
    out.appVersion = entry.stringArg("app_version").value_or(QString());
    return out;
}

AppEntry handleSettingsAppEntry(AppEntry entry, const QStringList &arguments)
{
    if (!SingleInstanceGuard(arguments, handleHandedOverArguments))
        return entry;  // a main instance runs already; this process ends
    initLogger();
    services().initSettings(RunMode::settings);
    services().initWeixin();
    services().initUpdate();
    services().initStat(true, [arguments] {
        services().refreshRemoteAdConfig();
        services().reportPolicyState(QStringLiteral("cold_start"));
        // The token's check is a request that carries the identity.
        handleSignInRedirect(arguments);
    });
    installPageOpeners();
    startRoot(services().makeSettingsApp());
    tellOfKeptSettingsCopy();
    entry.runMode = RunMode::settings;
    return entry;
}

AppEntry handleScreenSaverAppEntry(AppEntry entry)
{
    const ScreenSaverArgs args = screenSaverArgs(entry);
    if (!args.appVersion.isEmpty())
        services().setAppVersion(args.appVersion);
    initLogger(QString::number(args.screenIndex));
    services().initSettings(RunMode::screenSaver);
    services().setScreenIndex(args.screenIndex);
    services().setScreenSaverAudioEnabled(args.audioEnabled);
    services().initUpdate();
    services().initStat(true, {});
    entry.runMode = RunMode::screenSaver;
    startRoot(services().makeScreenSaverApp(entry.type == AppEntryType::screenSaverPreview));
    Timers::singleShot(1000, [] { services().statAction(QStringLiteral("screenSaver")); });
    return entry;
}

AppEntry handlePluginAppEntry(AppEntry entry, const QStringList &arguments)
{
    const int index = positiveIndex(entry, "plugin_index", 1);
    // Before anything of this widget shows: one process per widget number.
    if (!services().claimPluginInstance(index, arguments.contains(QStringLiteral("--desktop-widget-replace"))))
        return entry;  // widget N runs already and came to the front; this process ends
    services().pluginStartupSetup(index);
    entry.windowSize = QSize(400, 160);
    entry.runMode = RunMode::plugin;
    initLogger();
    services().initSettings(RunMode::plugin);
    services().initUpdate();
    services().initPluginSettings(index);
    QString error;
    if (!services().syncCompactAppearance(index, &error))
        qDebug().noquote() << "sync compact timer appearance failed: " + error;
    if (services().pluginStartupFlag())
        services().pluginStartupSetEnabled(true, index, arguments);
    services().initStat(true, {});
    startRoot(services().makePluginApp(index));
    Timers::singleShot(1000, [] { services().statAction(QStringLiteral("widget")); });
    return entry;
}

AppEntry handlePluginSettingsAppEntry(AppEntry entry)
{
    const int index = positiveIndex(entry, "plugin_index", 1);
    const auto handle = entry.intArg("window_handle").value_or(0);
    const auto pid = entry.intArg("plugin_pid").value_or(0);
    entry.windowSize = QSize(400, 620);
    initLogger();
    services().initSettings(RunMode::pluginSettings);
    services().initPluginSettings(index);
    startRoot(services().makePluginSettingsApp(index, handle > 0 ? platform::WindowHandle(handle) : 0,
                                               pid > 0 ? pid : 0));
    return entry;  // run mode stays settings: placed as a settings window
}

void initSettingsWindow(QWidget &window, const QSize &size)
{
    window.setMinimumSize(size);
    window.setMaximumSize(size);
    window.resize(size);
    if (QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    applyTransparentWindowEffect(window);
}

void initScreenSaverWindow(QWidget &window, int screenIndex)
{
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    logInfo(QStringLiteral("initScreenSaverWindow"));
    const std::optional<ScreenSaverPlacement> placed = placeScreenSaver(platform::screens().screens(), screenIndex);
    if (!placed)
        return;  // no such monitor: the window stays where and as large as it is, not full screen
    logInfo(placed->displayLine);
    std::vector<ToolkitScreen> toolkit;
    const QList<QScreen *> qtScreens = QGuiApplication::screens();
    for (QScreen *screen : qtScreens)
        toolkit.push_back({screen->geometry(), screen->devicePixelRatio()});
    const int match = matchingScreen(placed->corner, toolkit);
    QScreen *screen = match >= 0 ? qtScreens[match] : nullptr;
    if (screen)
        window.setScreen(screen);
    // The toolkit places in logical pixels: the matched screen's own top-left
    // is that corner; the size is 1080 x 760 physical.
    const double dpr = screen ? screen->devicePixelRatio() : 1.0;
    const QPoint corner = screen ? screen->geometry().topLeft() : placed->corner;
    window.setGeometry(QRect(corner, QSize(int(kScreenSaverWindowSize.width() / dpr),
                                                   int(kScreenSaverWindowSize.height() / dpr))));
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    // X11 without a window manager ignores the full-screen state: the window
    // covers its monitor by its geometry as well.
    if (screen && QGuiApplication::platformName() == QLatin1String("xcb"))
        window.setGeometry(screen->geometry());
}
