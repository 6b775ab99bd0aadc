#include "plugin/plugin_settings_manager.h"

#include "platform/folders.h"

#include <QDir>
#include <QPromise>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A text trimmed of blanks and lower-cased.
QString trimmedText(const OrderedJson &stored)
{
    return QString::fromStdString(stored.get<std::string>()).trimmed();
}

// Truncation toward zero of a real that is clamped to the 64-bit range first,
// so a huge value cannot overflow the conversion.
std::optional<qint64> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    constexpr double lo = -9223372036854774784.0;  // the largest doubles inside the range
    constexpr double hi = 9223372036854774784.0;
    return qint64(std::trunc(std::clamp(value, lo, hi)));
}

constexpr double kMaxCoordinate = 1e7;

// The scale within what the settings window offers; a value that is not a
// number keeps the current one.
double clampedScale(double value, double current)
{
    if (!std::isfinite(value))
        return current;
    return std::clamp(value, PluginSettingsManager::kMinScale, PluginSettingsManager::kMaxScale);
}

QFuture<void> completed()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

}  // namespace

QString PluginSettingsManager::fileNameFor(int index)
{
    return QStringLiteral("tavlen_plugin_%1.json").arg(index);
}

bool PluginSettingsManager::_readBool(const OrderedJson &stored, bool current)
{
    if (stored.is_boolean())
        return stored.get<bool>();
    if (stored.is_number())
        return stored.get<double>() != 0;
    if (stored.is_string()) {
        const QString t = trimmedText(stored).toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
    }
    return current;
}

qint64 PluginSettingsManager::_readInt(const OrderedJson &stored, qint64 current)
{
    if (stored.is_number_unsigned()) {
        const auto v = stored.get<std::uint64_t>();
        return v > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(v);
    }
    if (stored.is_number_integer())
        return stored.get<std::int64_t>();
    if (stored.is_number_float())
        return truncated(stored.get<double>()).value_or(current);
    if (stored.is_string()) {
        bool ok = false;
        const qint64 v = trimmedText(stored).toLongLong(&ok);
        return ok ? v : current;
    }
    return current;
}

double PluginSettingsManager::_readDouble(const OrderedJson &stored, double current)
{
    double v = current;
    if (stored.is_number()) {
        v = stored.get<double>();
    } else if (stored.is_string()) {
        bool ok = false;
        v = trimmedText(stored).toDouble(&ok);
        if (!ok)
            return current;
    }
    return std::isfinite(v) ? v : current;
}

quint32 PluginSettingsManager::_readColor(const OrderedJson &stored, quint32 current)
{
    return quint32(quint64(_readInt(stored, current)) & 0xFFFFFFFFu);
}

void PluginSettingsManager::init(int index)
{
    if (_initialized)
        return;
    _initialized = true;
    pluginIndex = index;
    const QString folder = Folders::appSupport();
    const QString name = fileNameFor(index);
    _filePath = QDir(folder).filePath(name);
    _prefs = JsonFileStore::open(folder, name);
    _writeQueue = completed();

    auto v = [](const char *key) { return _prefs->value(key); };
    showSeconds = _readBool(v("showSeconds"), showSeconds);
    paddingZero = _readBool(v("paddingZero"), paddingZero);
    showDate = _readBool(v("showDate"), showDate);
    enable24Hour = _readBool(v("enable24Hour"), enable24Hour);
    voiceReport = _readBool(v("voiceReport"), voiceReport);
    backgroundColor = _readColor(v("backgroundColor"), backgroundColor);
    digitColor = _readColor(v("digitColor"), digitColor);
    dateColor = _readColor(v("dateColor"), dateColor);
    opacity = int(std::clamp<qint64>(_readInt(v("opacity"), opacity), 0, 255));
    topmost = _readBool(v("topmost"), topmost);
    startup = _readBool(v("startup"), startup);
    keepTaskbar = _readBool(v("keepTaskbar"), keepTaskbar);
    // Places and sizes far beyond any desktop are clamped, so later sums and
    // conversions to int cannot overflow.
    dx = std::clamp(_readDouble(v("dx"), dx), -kMaxCoordinate, kMaxCoordinate);
    dy = std::clamp(_readDouble(v("dy"), dy), -kMaxCoordinate, kMaxCoordinate);
    width = std::clamp(_readDouble(v("width"), width), 0.0, kMaxCoordinate);
    height = std::clamp(_readDouble(v("height"), height), 0.0, kMaxCoordinate);
    scale = clampedScale(_readDouble(v("scale"), scale), scale);
}

QFuture<void> PluginSettingsManager::_setItem(const std::string &key, const OrderedJson &value)
{
    if (!_prefs) {
        // Not opened in this process: nothing to write to.
        QPromise<void> promise;
        promise.start();
        promise.setException(SettingsWriteError(QStringLiteral("the widget store is not open")));
        promise.finish();
        return promise.future();
    }
    _writeQueue = _prefs->set(key, value);
    return _writeQueue;
}

QFuture<void> PluginSettingsManager::setShowSeconds(bool value) { showSeconds = value; return _setItem("showSeconds", value); }
QFuture<void> PluginSettingsManager::setPaddingZero(bool value) { paddingZero = value; return _setItem("paddingZero", value); }
QFuture<void> PluginSettingsManager::setShowDate(bool value) { showDate = value; return _setItem("showDate", value); }
QFuture<void> PluginSettingsManager::setEnable24Hour(bool value) { enable24Hour = value; return _setItem("enable24Hour", value); }
QFuture<void> PluginSettingsManager::setVoiceReport(bool value) { voiceReport = value; return _setItem("voiceReport", value); }
QFuture<void> PluginSettingsManager::setBackgroundColor(quint32 value) { backgroundColor = value; return _setItem("backgroundColor", value); }
QFuture<void> PluginSettingsManager::setDigitColor(quint32 value) { digitColor = value; return _setItem("digitColor", value); }
QFuture<void> PluginSettingsManager::setDateColor(quint32 value) { dateColor = value; return _setItem("dateColor", value); }
QFuture<void> PluginSettingsManager::setOpacity(int value) { opacity = std::clamp(value, 0, 255); return _setItem("opacity", opacity); }
QFuture<void> PluginSettingsManager::setTopmost(bool value) { topmost = value; return _setItem("topmost", value); }
QFuture<void> PluginSettingsManager::setStartup(bool value) { startup = value; return _setItem("startup", value); }
QFuture<void> PluginSettingsManager::setKeepTaskbar(bool value) { keepTaskbar = value; return _setItem("keepTaskbar", value); }
QFuture<void> PluginSettingsManager::setX(double value) { dx = value; return _setItem("dx", value); }
QFuture<void> PluginSettingsManager::setY(double value) { dy = value; return _setItem("dy", value); }
QFuture<void> PluginSettingsManager::setWidth(double value) { width = value; return _setItem("width", value); }
QFuture<void> PluginSettingsManager::setHeight(double value) { height = value; return _setItem("height", value); }
QFuture<void> PluginSettingsManager::setScale(double value)
{
    scale = clampedScale(value, scale);
    return _setItem("scale", scale);
}

QFuture<void> PluginSettingsManager::destory()
{
    if (!_prefs)
        return completed();
    std::shared_ptr<JsonFileStore> store = _prefs;
    _prefs.reset();
    return store->closeAndDelete();  // runs after every queued write
}

void PluginSettingsManager::resetForTests()
{
    pluginIndex = 0;
    _initialized = false;
    _filePath.clear();
    _prefs.reset();
    _writeQueue = QFuture<void>();
    showSeconds = true;
    paddingZero = false;
    showDate = false;
    enable24Hour = false;
    voiceReport = false;
    backgroundColor = 0xFF222222u;
    digitColor = 0xFFCCCCCCu;
    dateColor = 0xFFCCCCCCu;
    opacity = 255;
    topmost = false;
    startup = false;
    keepTaskbar = false;
    dx = dy = width = height = 0.0;
    scale = 100.0;
}
