#pragma once
#include "settings/language_texts.h"

#include <QString>
#include <functional>

// What the settings store's start-up and setters call in services of other
// areas (user account, themes and pictures, audio engine, texts, moments).
// Each area installs its real call here when it starts; the defaults do
// nothing, so the store runs on its own in tests and in roles without them.
struct SettingsServices {
    // Loads the signed-in user from the store (the account area's init).
    std::function<void()> loadUser = [] {};
    // Resets the picture list to the built-in default list (before the files open).
    std::function<void()> resetImageSkinList = [] {};
    // Whether the built-in theme at this index exists and has a decorative
    // background (a picture or an atmosphere).
    std::function<bool(int themeIndex)> themeHasDecorativeBackground = [](int) { return false; };
    // The theme-visual migration, after the theme index has loaded.
    std::function<void()> migrateThemeVisuals = [] {};
    // Loads the picture list, runs the picture migrations (the old-folder
    // migration only when migrateOldFolders) and repairs a missing selection.
    std::function<void(bool migrateOldFolders)> loadImageSkins = [](bool) {};
    // Starts the audio engine.
    std::function<void()> startAudioEngine = [] {};
    // Loads the text catalogue of a locale ("zh_CN", "en_US") and makes it current.
    std::function<void(const QString &localeName)> loadTexts = intl::loadTextsForLocaleName;
    // Lets moments fire again after the display time has jumped.
    std::function<void()> clearPlayingKeys = [] {};
    // The stored form of the user token and back (the operating system's
    // per-user data protection where there is one). unprotectToken returns
    // the text unchanged when it is not in the protected form.
    std::function<QString(const QString &)> protectToken = [](const QString &t) { return t; };
    std::function<QString(const QString &)> unprotectToken = [](const QString &t) { return t; };

    static SettingsServices &instance();
    static void reset();  // back to the defaults (tests)
};
