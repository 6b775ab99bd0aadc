#pragma once
#include "settings/json_file_store.h"

#include <QFuture>
#include <QString>
#include <QtGlobal>
#include <memory>

// The settings of one desktop widget: "tavlen_plugin_<N>.json" in the
// application-support folder, opened once per process by init in the widget
// process and in its settings window's process. Code reads the fields and
// changes them only through the setters, which set the field at once and
// write that one key; the future ends with that write.
//
// The file goes through JsonFileStore, so writes are atomic and serialised,
// a failed write blocks nothing after it, and a write applies only the keys
// this process changed: the widget's position survives the settings
// window's Save and the other way round. A file that is not a JSON object is
// kept aside and the widget starts with defaults.
//
// Stored values are read tolerantly (the _read* functions): a value of
// another type or a text that does not parse keeps the field's default.
class PluginSettingsManager {
public:
    static inline int pluginIndex = 0;
    static inline bool _initialized = false;
    static inline QString _filePath;
    static inline std::shared_ptr<JsonFileStore> _prefs;
    // The last queued write; the store's writer runs writes in call order, so
    // when it has ended every earlier one has too.
    static inline QFuture<void> _writeQueue;

    static inline bool showSeconds = true;
    static inline bool paddingZero = false;
    static inline bool showDate = false;
    static inline bool enable24Hour = false;
    static inline bool voiceReport = false;
    static inline quint32 backgroundColor = 0xFF222222u;
    static inline quint32 digitColor = 0xFFCCCCCCu;
    static inline quint32 dateColor = 0xFFCCCCCCu;
    static inline int opacity = 255;  // 0..255
    static inline bool topmost = false;
    static inline bool startup = false;
    static inline bool keepTaskbar = false;
    static inline double dx = 0.0;
    static inline double dy = 0.0;
    static inline double width = 0.0;
    static inline double height = 0.0;
    static inline double scale = 100.0;  // kMinScale..kMaxScale, as the settings window offers
    static constexpr double kMinScale = 60, kMaxScale = 180;

    // Opens the store of widget `index` and loads every key. Only the first
    // call in a process has an effect.
    static void init(int index);

    static QFuture<void> setShowSeconds(bool value);
    static QFuture<void> setPaddingZero(bool value);
    static QFuture<void> setShowDate(bool value);
    static QFuture<void> setEnable24Hour(bool value);
    static QFuture<void> setVoiceReport(bool value);
    static QFuture<void> setBackgroundColor(quint32 value);
    static QFuture<void> setDigitColor(quint32 value);
    static QFuture<void> setDateColor(quint32 value);
    static QFuture<void> setOpacity(int value);
    static QFuture<void> setTopmost(bool value);
    static QFuture<void> setStartup(bool value);
    static QFuture<void> setKeepTaskbar(bool value);
    static QFuture<void> setX(double value);
    static QFuture<void> setY(double value);
    static QFuture<void> setWidth(double value);
    static QFuture<void> setHeight(double value);
    static QFuture<void> setScale(double value);

    // Queues one write of key = value; the future ends with that write.
    static QFuture<void> _setItem(const std::string &key, const OrderedJson &value);
    // Waits for every pending write, then deletes the file and closes the
    // store. The future fails when a pending write failed; a failure to
    // delete is ignored. The process ends right afterwards.
    static QFuture<void> destory();

    static QString fileNameFor(int index);

    // The tolerant readers: the value stored under a key (null when absent)
    // and the field's current value.
    static bool _readBool(const OrderedJson &stored, bool current);
    static qint64 _readInt(const OrderedJson &stored, qint64 current);
    static double _readDouble(const OrderedJson &stored, double current);
    // A colour keeps the low 32 bits of the integer (a signed form reads the same).
    static quint32 _readColor(const OrderedJson &stored, quint32 current);

    static void resetForTests();  // closed, fields at their initial values
};
