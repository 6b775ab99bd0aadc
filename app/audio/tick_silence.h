#pragma once
// Who holds the tick sound silent. Several flows silence the tick for a while
// (the hourly chime, the end of a countdown or focus phase, a moment playback,
// an open settings screen) and each lets go when it is done. The tick plays
// only while nobody holds it, so one owner letting go never unmutes another.
//
// SettingsManager::tickSuppressed mirrors the set: true while it is not empty.
// Hold and release through this class; a direct write of the flag is undone
// by the next owner's change.
#include <QSet>
#include <QString>

class TickSilence {
public:
    TickSilence() = delete;

    // The owners of this program.
    static inline const QString hourlyChime = QStringLiteral("hourlyChime");
    static inline const QString countdownEnd = QStringLiteral("countdownEnd");
    static inline const QString focusPhaseEnd = QStringLiteral("focusPhaseEnd");
    static inline const QString momentPlayback = QStringLiteral("momentPlayback");
    static inline const QString settingsScreen = QStringLiteral("settingsScreen");
    static inline const QString shutdown = QStringLiteral("shutdown");  // the process is ending

    // Holding twice is holding once; releasing an owner that does not hold
    // changes nothing.
    static void hold(const QString &owner);
    static void release(const QString &owner);
    static void set(const QString &owner, bool held) { held ? hold(owner) : release(owner); }

    static bool isHeld();  // someone holds the tick
    static bool isHeldBy(const QString &owner);
    static QSet<QString> owners();

    static void reset();  // tests: nobody holds it
};
