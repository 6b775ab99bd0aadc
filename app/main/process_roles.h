#pragma once
#include "process/run_mode.h"
#include "shell/transparent_window.h"

#include <QStringList>
#include <optional>

class QWidget;

// The start-up routine of each role: opens the process log, starts the role's
// services in their fixed order (RoleServices), starts its root page and
// returns the entry as it stands. The main role first makes sure it is the
// only main instance; a later one hands its arguments over and the process
// ends (ProcessExit::exiting() is then true).
AppEntry handleSettingsAppEntry(AppEntry entry, const QStringList &arguments);
AppEntry handleScreenSaverAppEntry(AppEntry entry);
AppEntry handlePluginAppEntry(AppEntry entry, const QStringList &arguments);
AppEntry handlePluginSettingsAppEntry(AppEntry entry);

// The token of a sign-in redirect: exactly two arguments, "--redirect" and a
// URL containing "tavlen://user/login" with a non-empty query value "token".
std::optional<QString> redirectToken(const QStringList &arguments);

// Handles a sign-in redirect in a fresh main process: the token is checked
// with the account service before it replaces the stored one. The token never
// reaches a log.
void handleSignInRedirect(const QStringList &arguments);
// The argument list a later main instance handed over: a sign-in redirect in
// it goes through RoleServices::checkHandedOverToken, and is refused while
// there is none.
void handleHandedOverArguments(const QStringList &arguments);

// The screen-saver role's reading of its launch argument.
struct ScreenSaverArgs {
    int screenIndex = 1;
    bool audioEnabled = true;
    QString appVersion;
};
ScreenSaverArgs screenSaverArgs(const AppEntry &entry);

// Window placement: fixed size, centred, transparent backdrop.
void initSettingsWindow(QWidget &window, const QSize &size);
// The screen-saver window: frameless and topmost; logs "initScreenSaverWindow"
// and, for a monitor that exists, its display line, then moves to that
// monitor at 1080 x 760 physical pixels and goes full screen (see
// screensaver/screen_saver_placement.h). A monitor that does not exist leaves
// the window unplaced, not full screen, with no display line.
void initScreenSaverWindow(QWidget &window, int screenIndex);
// The widget window is placed by initPluginWindow (plugin/plugin_app.h).
