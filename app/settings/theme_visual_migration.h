#pragma once
#include <QStringList>
#include <QtGlobal>

// The seven appearance values that a picture theme sets.
struct ThemeAppearance {
    quint32 backgroundColor = 0;
    quint32 digitBackgroundColor = 0;
    int digitBackgroundOpacity = 0;
    quint32 digitColor = 0;
    quint32 dateColor = 0;
    quint32 sloganColor = 0;
    quint32 batteryColor = 0;

    bool operator==(const ThemeAppearance &) const = default;
};

// Moves users of a picture theme from the colours that theme had in earlier
// versions to the table's current colours. Pure: the caller writes the keys.
namespace ThemeVisualMigration {

inline constexpr int kRevision = 4;

struct Result {
    ThemeAppearance appearance;  // the values after the migration
    QStringList changedKeys;     // the settings keys to write, in write order
};

// themeIndex: the current theme; current: the stored appearance.
Result migrate(int themeIndex, const ThemeAppearance &current);

}  // namespace ThemeVisualMigration
