#include "settings/image_skin_item.h"

#include "process/logger.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "settings/theme_assets.h"
#include "utils/limited_json.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString skinTypeText(SkinType type)
{
    switch (type) {
    case SkinType::builtin: return QStringLiteral("SkinType.builtin");
    case SkinType::local: return QStringLiteral("SkinType.local");
    case SkinType::web: return QStringLiteral("SkinType.web");
    }
    return QString();
}

QString ImageSkinItem::identity() const
{
    const QString location = type == SkinType::builtin ? ThemeAssets::canonicalize(url) : url;
    return QString::number(int(type)) + QLatin1Char(':') + location;
}

nlohmann::ordered_json ImageSkinItem::toMap() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["type"] = int(type);
    j["url"] = url.toStdString();
    return j;
}

namespace ImageSkinList {

std::string encode(const QList<ImageSkinItem> &list)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ImageSkinItem &item : list)
        array.push_back(item.toMap());
    return array.dump();
}

Decoded decode(const std::string &text)
{
    Decoded out;
    JsonParseError why;
    const std::optional<nlohmann::ordered_json> parsed = parseLimitedJson(text, &why);
    if (!parsed || !parsed->is_array()) {
        out.problems.append(parsed ? QStringLiteral("not a JSON array") : why.message);
        return out;
    }
    const nlohmann::ordered_json &j = *parsed;
    out.parsed = true;
    int position = 0;
    for (const auto &element : j) {
        const int at = position++;
        if (!element.is_object() || !element.contains("type") || !element.contains("url")) {
            out.problems.append(QStringLiteral("element %1: not an object with type and url").arg(at));
            continue;
        }
        const auto &type = element["type"];
        const auto &url = element["url"];
        if (!type.is_number_integer() || type.get<qint64>() < 0 || type.get<qint64>() > 2) {
            out.problems.append(QStringLiteral("element %1: type is not 0, 1 or 2").arg(at));
            continue;
        }
        if (!url.is_string()) {
            out.problems.append(QStringLiteral("element %1: url is not a text").arg(at));
            continue;
        }
        ImageSkinItem item;
        item.type = static_cast<SkinType>(type.get<int>());
        item.url = QString::fromStdString(url.get<std::string>());
        if (item.type == SkinType::builtin)
            item.url = ThemeAssets::canonicalize(item.url);
        if (item.url.contains(QLatin1String("newyear/0.png")))
            continue;
        out.items.append(item);
    }
    return out;
}

QList<ImageSkinItem> defaultList()
{
    QList<ImageSkinItem> list;
    for (int index : ThemeAssets::pictureThemeIndices())
        list.append({SkinType::builtin, ThemeAssets::canonicalize(ThemeAssets::getThemeBackgroundImage(index))});
    return list;
}

}  // namespace ImageSkinList

DecodedTextList decodeTextList(const std::string &text)
{
    DecodedTextList out;
    JsonParseError why;
    const std::optional<nlohmann::ordered_json> parsed = parseLimitedJson(text, &why);
    if (!parsed || !parsed->is_array()) {
        out.problems.append(parsed ? QStringLiteral("not a JSON array") : why.message);
        return out;
    }
    const nlohmann::ordered_json &j = *parsed;
    int position = 0;
    for (const auto &element : j) {
        const int at = position++;
        if (!element.is_string()) {
            out.problems.append(QStringLiteral("element %1: not a text").arg(at));
            continue;
        }
        out.items.append(QString::fromStdString(element.get<std::string>()));
    }
    return out;
}

QString keepMalformedValueAside(const QString &key, const std::string &text, const QStringList &problems)
{
    const QString stamp = QDateTime::fromMSecsSinceEpoch(Clock::nowMicros() / 1000).toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const QString path = QDir(Folders::appSupport()).filePath(key + QStringLiteral(".corrupt-") + stamp);
    QFile file(path);
    QString written;
    if (QDir().mkpath(Folders::appSupport()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.data(), qint64(text.size())) == qint64(text.size())) {
        written = path;
    }
    logInfo(QStringLiteral("Stored value \"%1\" could not be read in full (%2); %3; going on with the entries read")
                .arg(key, problems.join(QStringLiteral("; ")),
                     written.isEmpty() ? QStringLiteral("could not keep a copy") : QStringLiteral("kept as ") + written));
    return written;
}
