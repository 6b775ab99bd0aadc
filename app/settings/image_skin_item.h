#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// Where a background picture comes from. Stored by index.
enum class SkinType { builtin = 0, local = 1, web = 2 };

QString skinTypeText(SkinType type);  // "SkinType.builtin" and so on

// One background picture entry: a theme picture (canonical asset path), a copy
// in the picture pool (full path) or a web address.
struct ImageSkinItem {
    SkinType type = SkinType::builtin;
    QString url;

    // "<type index>:<url>", the url of a builtin entry in canonical form. Two
    // entries are the same picture when their identities are equal.
    QString identity() const;
    // {"type": <index>, "url": <text>}, in this order.
    nlohmann::ordered_json toMap() const;

    bool operator==(const ImageSkinItem &) const = default;
};

// The stored form of the picture list and its reading.
namespace ImageSkinList {

// The compact JSON text of the list, as "imageSkinList" holds it.
std::string encode(const QList<ImageSkinItem> &list);

struct Decoded {
    QList<ImageSkinItem> items;
    bool parsed = false;     // the text was a JSON array
    QStringList problems;    // one line per element (or the whole text) that could not be read
    bool malformed() const { return !problems.isEmpty(); }
};

// Reads a stored list: each element must be an object with an integer "type"
// 0..2 and a text "url"; builtin urls are canonicalised; urls containing
// "newyear/0.png" are dropped. Elements that cannot be read are skipped and
// reported in problems; the rest are kept in order.
Decoded decode(const std::string &text);

// One builtin entry per picture theme, in table order.
QList<ImageSkinItem> defaultList();

}  // namespace ImageSkinList

// A stored JSON list of texts ("localImageFolderList"): the texts it could
// read, and problems when the text was not an array of texts.
struct DecodedTextList {
    QStringList items;
    QStringList problems;
    bool malformed() const { return !problems.isEmpty(); }
};
DecodedTextList decodeTextList(const std::string &text);

// Keeps a stored value that could not be read next to the settings files as
// "<key>.corrupt-<timestamp>" and logs it. Returns the path written, or "" when
// it could not be written.
QString keepMalformedValueAside(const QString &key, const std::string &text, const QStringList &problems);
