#pragma once
#include "process/run_mode.h"
#include "platform/platform.h"
#include "user/token_sign_in.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The services of other areas that the role start-up routines and the
// installer run call, in the orders those routines fix. An area installs its
// real call here when it lands; until then the stand-ins below do what can be
// done locally (the settings store's process fields, placeholder pages) and
// nothing else. Tests replace them with recorders.
struct RoleServices {
    // Settings store (its start-up, process fields and the user token).
    std::function<void(RunMode mode)> initSettings;
    std::function<void(int screenIndex)> setScreenIndex;
    std::function<void(bool enabled)> setScreenSaverAudioEnabled;
    std::function<void(const QString &token)> setUserToken;
    // The copy of the main settings file this start kept aside ("" for none).
    std::function<QString()> settingsKeptAside;

    // Online services.
    std::function<void()> initWeixin;                           // not awaited
    std::function<void()> initUpdate;
    std::function<void(const QString &version)> setAppVersion;  // update and analytics version override
    // The identity of the installation; done runs once it is known (a first
    // start derives the device identifier without blocking the loop).
    std::function<void(bool readScreenSize, std::function<void()> done)> initStat;
    std::function<void()> refreshRemoteAdConfig;
    std::function<void(const QString &context)> reportPolicyState;  // not awaited
    std::function<void(const QString &action)> statAction;         // "startup", "screenSaver", "widget", "settings"
    // Installer reports; done() runs when the report has been sent (or given up).
    std::function<void(const QString &method, bool silent, std::function<void()> done)> reportInstall;
    std::function<void(std::function<void()> done)> reportUninstall;

    // A sign-in token from a redirect is checked with the account service
    // (a user-info request) before it is stored; done tells how it ended.
    using TokenCheck = std::function<void(const QString &token, std::function<void(TokenSignIn outcome)> done)>;
    TokenCheck checkToken;
    // A token handed over by a later instance through the local socket: any
    // process of this user can send one, so it is taken only through the
    // account client's check. Empty until that check exists: such tokens are
    // refused.
    TokenCheck checkHandedOverToken;
    // Tells the user how a sign-in with a handed-over token ended (a toast).
    std::function<void(TokenSignIn outcome)> showTokenSignIn;

    // Desktop widgets.
    // One widget process per number: false when this start raised the running
    // widget and ends; a replacement closes the running one first.
    std::function<bool(int index, bool replaceExisting)> claimPluginInstance;
    std::function<void(int index)> pluginStartupSetup;
    std::function<void(int index)> initPluginSettings;
    // Copies the widget's colours to the compact timer's appearance file; false + error on failure.
    std::function<bool(int index, QString *error)> syncCompactAppearance;
    std::function<bool()> pluginStartupFlag;
    std::function<void(bool enabled, int index, const QStringList &arguments)> pluginStartupSetEnabled;

    // The analytics client learns the screen size from the main window's root;
    // true only when it did not know it before.
    std::function<bool()> initScreenSize;

    // Root widgets of the roles, and the main window's home page (the clock page).
    std::function<QWidget *()> makeClockPage;
    // The first-run consent page (touch layout and TV platform only).
    std::function<QWidget *()> makeConsentPage;
    std::function<QWidget *()> makeSettingsApp;
    std::function<QWidget *(bool preview)> makeScreenSaverApp;
    std::function<QWidget *(int index)> makePluginApp;
    std::function<QWidget *(int index, platform::WindowHandle widgetWindow, qint64 widgetPid)> makePluginSettingsApp;

    static RoleServices &instance();
    void reset();  // the stand-ins


private:
    RoleServices();
};
