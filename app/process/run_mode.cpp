#include "process/run_mode.h"

#include "process/logger.h"
#include "utils/limited_json.h"

#include <QDebug>
#include <QDir>
#include <QStringDecoder>

QString toString(AppEntryType type)
{
    switch (type) {
    case AppEntryType::settings: return QStringLiteral("AppEntryType.settings");
    case AppEntryType::screenSaver: return QStringLiteral("AppEntryType.screenSaver");
    case AppEntryType::screenSaverPreview: return QStringLiteral("AppEntryType.screenSaverPreview");
    case AppEntryType::plugin: return QStringLiteral("AppEntryType.plugin");
    case AppEntryType::pluginSettings: return QStringLiteral("AppEntryType.pluginSettings");
    }
    return {};
}

QString toString(RunMode mode)
{
    switch (mode) {
    case RunMode::settings: return QStringLiteral("RunMode.settings");
    case RunMode::screenSaver: return QStringLiteral("RunMode.screenSaver");
    case RunMode::plugin: return QStringLiteral("RunMode.plugin");
    case RunMode::pluginSettings: return QStringLiteral("RunMode.pluginSettings");
    }
    return {};
}

namespace {
bool isStrictBase64(const QByteArray &text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return false;
    int padding = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                           c == '/';
        if (c == '=') {
            ++padding;
        } else if (!alpha || padding > 0) {
            return false;
        }
    }
    return padding <= 2;
}
}  // namespace

QString encodeLaunchArgument(const OrderedJson &object)
{
    const std::string text = object.dump();
    return QString::fromLatin1(QByteArray::fromStdString(text).toBase64());
}

std::optional<OrderedJson> decodeLaunchArgument(const QString &argument)
{
    const QByteArray ascii = argument.toLatin1();
    if (argument.size() != ascii.size() || !isStrictBase64(ascii))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Canonical form only: re-encoding must give the same text back.
    if (decoded.decoded.toBase64() != ascii)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(decoded.decoded);
    if (utf8.hasError())
        return std::nullopt;
    JsonParseError why;
    std::optional<OrderedJson> parsed =
        parseLimitedJson(std::string_view(decoded.decoded.constData(), size_t(decoded.decoded.size())), &why);
    if (!parsed) {
        // Arguments that are not ours are skipped silently; one refused for
        // its nesting is said, on the console too: the log may not be open yet.
        if (why.tooDeep) {
            const QString line = QStringLiteral("Launch argument refused: ") + why.message;
            qWarning().noquote() << line;
            logInfo(line);
        }
        return std::nullopt;
    }
    if (!parsed->is_object())
        return std::nullopt;
    OrderedJson &json = *parsed;
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get_ref<const std::string &>().empty())
        return std::nullopt;
    return json;
}

std::optional<OrderedJson> decodeLaunchArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (auto json = decodeLaunchArgument(argument))
            return json;
    }
    return std::nullopt;
}

AppEntry parseArguments(const QStringList &arguments)
{
    AppEntry entry;
    auto json = decodeLaunchArguments(arguments);
    if (!json)
        return entry;
    const std::string name = (*json)["name"].get<std::string>();
    if (name == "settings")
        entry.type = AppEntryType::settings;
    else if (name == "screen_saver")
        entry.type = AppEntryType::screenSaver;
    else if (name == "screen_saver_preview")
        entry.type = AppEntryType::screenSaverPreview;
    else if (name == "plugin")
        entry.type = AppEntryType::plugin;
    else if (name == "plugin_settings")
        entry.type = AppEntryType::pluginSettings;
    entry.args = std::move(json);
    return entry;
}

std::optional<qint64> AppEntry::intArg(const char *key) const
{
    if (!args)
        return std::nullopt;
    auto it = args->find(key);
    if (it == args->end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<bool> AppEntry::boolArg(const char *key) const
{
    if (!args)
        return std::nullopt;
    auto it = args->find(key);
    if (it == args->end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<QString> AppEntry::stringArg(const char *key) const
{
    if (!args)
        return std::nullopt;
    auto it = args->find(key);
    if (it == args->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QStringList AppEntry::absolutePathsArg(const char *key) const
{
    QStringList out;
    if (!args)
        return out;
    auto it = args->find(key);
    if (it == args->end() || !it->is_array())
        return out;
    for (const auto &item : *it) {
        if (!item.is_string())
            continue;
        const QString path = QString::fromStdString(item.get<std::string>());
        if (!path.isEmpty() && QDir::isAbsolutePath(path))
            out << path;
    }
    return out;
}
