#pragma once
#include "platform/platform.h"

#include <QSizeF>
#include <QString>
#include <optional>
#include <string>

// Process, window and screensaver-file helpers on top of the platform layer.
// Every process start returns its StartResult (a failure is also logged), so
// callers can tell the user; nothing here waits for the started process.
class Utils {
public:
    // Ends the process with exit code 0 after ms (0 = the next turn of the loop).
    static void delayedExit(int ms);
    // One second later starts the own executable again, then exits.
    static void restartSettings();

    // Starts a desktop widget process: "<argument> --desktop-widget [--desktop-widget-replace]".
    static platform::StartResult createPlugin(int index, bool replaceExisting = false);
    // Starts the settings process of a widget.
    static platform::StartResult showPluginSettings(int index, platform::WindowHandle handle);

    // The screensaver file beside the executable: runs it, or shows it in the
    // file manager. Where there is no such file (Linux) the run starts the
    // program's own screensaver role on every monitor instead.
    static platform::StartResult executeScreenSaver();
    static platform::StartResult locateScreenSaver();
    // The system's screensaver settings (Windows control panel; unavailable elsewhere).
    static platform::StartResult openSystemScreenSaver();
    // Whether this system installs a screensaver file as its screensaver
    // (Windows); elsewhere it cannot be set up from the program.
    static bool systemTakesScreenSaverFile();
    // Whether the system's screensaver is our screensaver file (never on Linux).
    static bool isScreensaverInstalled();
    // The Windows rule behind it: the registered value names an existing file
    // whose path contains "tavlen.scr" in any case.
    static bool registeredValueIsOurScreensaver(const std::optional<std::string> &value);

    static bool setWindowTopmost(platform::WindowHandle window, bool topmost);
    static bool setWindowSize(platform::WindowHandle window, const QSizeF &size);
    static bool setForeground(platform::WindowHandle window);

    // True when the rectangle is on no screen; touching a screen's edge is not on it.
    static bool isOutScreen(const platform::Rect &rect);

    // Lower-case hex MD5 of the text's UTF-8 bytes.
    static QString md5String(const QString &text);

    // The sign-in helper's result file in the temporary folder.
    static QString getWendlowResultFile();
    // The sign-in helper beside the executable; empty when the executable does
    // not carry our name (a renamed program never starts itself as the helper).
    static QString getWendlowExeFile();
    // The screensaver file beside the executable; empty on Linux and for a renamed executable.
    static QString screenSaverFile();

    // A sibling of the executable: the file-name component of exePath replaced
    // by siblingName when it is ownName (compared with cs); otherwise empty.
    // Folders are never rewritten, whatever their names.
    static QString siblingPath(const QString &exePath, const QString &ownName, const QString &siblingName,
                               Qt::CaseSensitivity cs);

    // The command line starts: what restartSettings and createPlugin hand to the shell.
    static platform::StartResult start(const std::string &verb, const QString &file, const QStringList &arguments,
                                       int showMode);
};
