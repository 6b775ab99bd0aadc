#include "desktop/desktop_compact_appearance.h"

#include "process/logger.h"
#include "platform/folders.h"
#include "utils/plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int clampOpacity(std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, 255)); }

quint32 readColor(const OrderedJson &map, const char *key, quint32 fallback)
{
    const auto it = map.find(key);
    if (it == map.end())
        return fallback;
    const std::int64_t v = DesktopCompactAppearance::_readInt(*it, fallback);
    if (v < 0 || v > std::int64_t(0xFFFFFFFFu))
        return fallback;
    return quint32(v);
}

}  // namespace

quint32 DesktopCompactAppearance::cardColor() const
{
    return (backgroundColor & 0x00FFFFFFu) | (quint32(clampOpacity(opacity)) << 24);
}

std::int64_t DesktopCompactAppearance::_readInt(const OrderedJson &value, std::int64_t fallback)
{
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::int64_t(u) : fallback;
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // 2^63 is the first double past the range; -2^63 itself fits.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return fallback;
        return std::int64_t(d);
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok, 10);
        return ok ? std::int64_t(v) : fallback;
    }
    return fallback;
}

DesktopCompactAppearance DesktopCompactAppearance::fromJson(const OrderedJson &map)
{
    DesktopCompactAppearance a;
    if (!map.is_object())
        return a;
    a.backgroundColor = readColor(map, "backgroundColor", kDefaultBackgroundColor);
    a.digitColor = readColor(map, "digitColor", kDefaultDigitColor);
    const auto it = map.find("opacity");
    a.opacity = it == map.end() ? kDefaultOpacity : clampOpacity(_readInt(*it, kDefaultOpacity));
    return a;
}

OrderedJson DesktopCompactAppearance::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["version"] = 1;
    j["backgroundColor"] = backgroundColor;
    j["digitColor"] = digitColor;
    j["opacity"] = clampOpacity(opacity);
    return j;
}

QString DesktopCompactAppearanceStore::_appearanceFile()
{
    return QDir(Folders::appSupport()).filePath(QStringLiteral("tavlen_compact_timer_appearance.json"));
}

DesktopCompactAppearance DesktopCompactAppearanceStore::load()
{
    const QString path = _appearanceFile();
    const PlainFileRead read = readPlainFile(path, kMaxFileBytes);
    if (read.status != PlainFileRead::Status::read) {
        if (read.status != PlainFileRead::Status::missing)
            logInfo(QStringLiteral("Compact timer appearance %1 could not be read (%2); using the defaults")
                        .arg(QFileInfo(path).fileName(), read.error));
        return {};
    }
    const QByteArray &bytes = read.bytes;
    const auto parsed = parseLimitedJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!parsed || !parsed->is_object())
        return {};
    return DesktopCompactAppearance::fromJson(*parsed);
}

bool DesktopCompactAppearanceStore::save(const DesktopCompactAppearance &appearance, QString *error)
{
    const QString path = _appearanceFile();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    if (!mayReplacePlainFile(path, kMaxFileBytes)) {
        if (error)
            *error = QStringLiteral("%1 is not a plain file of ours; it is left as it is").arg(path);
        return false;
    }
    const std::string text = appearance.toJson().dump();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 half = qint64(text.size()) / 2;
    bool written = file.write(text.data(), half) == half;
    if (written && _midWriteProbe)
        _midWriteProbe();
    written = written && file.write(text.data() + half, qint64(text.size()) - half) == qint64(text.size()) - half;
    if (!written) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // A text this small reaches the disk only when flushed, and commit()
    // does not report a failure of that write (a full disk): check it first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit syncs to disk and renames over the old file.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool DesktopCompactAppearanceStore::syncFromWidget(const DesktopCompactAppearance &appearance, QString *error)
{
    return save(appearance, error);
}
