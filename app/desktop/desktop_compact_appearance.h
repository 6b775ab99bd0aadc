#pragma once
// The look of the main window's compact timer: card colour, digit colour and
// card opacity, copied from the desktop widget. The widget keeps them in its
// own store, which the main process never opens; instead every widget start
// and every Save in the widget settings write them to a small JSON file,
// "tavlen_compact_timer_appearance.json" in the application-support folder,
// which the main window reads at every compact entry.
//
// The file is replaced whole and atomically (QSaveFile): a writer killed
// mid-write leaves the old or the new file, never a torn one, and a write
// that did not reach the disk whole fails. The reader reads only a plain
// file of at most kMaxFileBytes and turns anything it cannot use (no file,
// something else at the path, not an object, broken JSON) into the default
// appearance; a writer never replaces something that is not such a file.
#include "utils/limited_json.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

struct DesktopCompactAppearance {
    static constexpr quint32 kDefaultBackgroundColor = 0xFF222222u;
    static constexpr quint32 kDefaultDigitColor = 0xFFCCCCCCu;
    static constexpr int kDefaultOpacity = 255;

    quint32 backgroundColor = kDefaultBackgroundColor;  // ARGB
    quint32 digitColor = kDefaultDigitColor;            // ARGB
    int opacity = kDefaultOpacity;                      // 0..255

    bool operator==(const DesktopCompactAppearance &) const = default;

    // The card colour the compact view draws: backgroundColor with its alpha
    // replaced by the opacity.
    quint32 cardColor() const;

    // Reads the three values; "version" and unknown keys are ignored. A
    // colour that is missing, unreadable or outside 0..0xFFFFFFFF is the
    // default colour; the opacity is clamped to 0..255.
    static DesktopCompactAppearance fromJson(const OrderedJson &map);
    // {"version":1,"backgroundColor":..,"digitColor":..,"opacity":..} in that
    // order, the opacity clamped to 0..255.
    OrderedJson toJson() const;

    // One stored number: an integer as it is, another finite number truncated
    // toward zero, a text trimmed and parsed as a decimal integer; anything
    // else (a missing key, a number that is not finite or does not fit in 64
    // bits, a text that is no integer) gives the fallback.
    static std::int64_t _readInt(const OrderedJson &value, std::int64_t fallback);
};

class DesktopCompactAppearanceStore {
public:
    // A larger file is not read (the real one is under 100 bytes).
    static constexpr qint64 kMaxFileBytes = 64 * 1024;
    // The stored appearance, or the default one; never fails.
    static DesktopCompactAppearance load();
    // Creates the folder when missing, then replaces the file with the
    // appearance and flushes it to disk. False (with a reason in *error) when
    // that failed, or when something other than a plain file within the
    // limit is at the path; the old file is then untouched.
    static bool save(const DesktopCompactAppearance &appearance, QString *error = nullptr);
    // What the widget process calls at every start: save under another name.
    static bool syncFromWidget(const DesktopCompactAppearance &appearance, QString *error = nullptr);
    // The file's path: application-support folder + file name.
    static QString _appearanceFile();

    // Tests: runs between the two halves of a save's write, so a test can
    // look at the file a reader would find while a writer is cut off there.
    static inline void (*_midWriteProbe)() = nullptr;
};
