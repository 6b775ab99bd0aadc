#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

using OrderedJson = nlohmann::ordered_json;

// The role asked for by the launch argument.
enum class AppEntryType { settings, screenSaver, screenSaverPreview, plugin, pluginSettings };

// The role as the rest of the program sees it.
enum class RunMode { settings, screenSaver, plugin, pluginSettings };

QString toString(AppEntryType type);  // "AppEntryType.settings"
QString toString(RunMode mode);       // "RunMode.settings"

// The decoded launch request.
struct AppEntry {
    AppEntryType type = AppEntryType::settings;
    std::optional<OrderedJson> args;  // the decoded launch-argument object
    RunMode runMode = RunMode::settings;
    QSize windowSize{1080, 760};

    // Typed reads of the argument object; a value of another JSON type counts as absent.
    std::optional<qint64> intArg(const char *key) const;
    std::optional<bool> boolArg(const char *key) const;
    std::optional<QString> stringArg(const char *key) const;
    // A list of folders: only absolute paths are taken; anything else is dropped.
    QStringList absolutePathsArg(const char *key) const;
};

// Launch-argument text: standard padded Base64 of the UTF-8 of compact JSON.
// Every writer of a launch argument goes through here ("name" must come first).
QString encodeLaunchArgument(const OrderedJson &object);

// One argument decoded strictly (Base64, UTF-8, JSON object with a non-empty
// text "name"); nothing when any step fails.
std::optional<OrderedJson> decodeLaunchArgument(const QString &argument);

// The first argument that decodes as a launch argument, or nothing.
std::optional<OrderedJson> decodeLaunchArguments(const QStringList &arguments);

// Never fails: no launch argument gives the main-window entry.
AppEntry parseArguments(const QStringList &arguments);
