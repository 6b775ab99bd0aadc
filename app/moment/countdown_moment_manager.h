#pragma once
// The moment store and trigger engine: keeps the list of moments, loads it
// from and saves it to "countdown_moments" of the main settings file, keeps
// the built-in New Year moment in shape, and decides on every value of the
// clock page's time stream which moments are reached. It has no timer.
//
// Only the main window and the screensaver roles use it; the screensaver role
// never writes.
//
// The stored item is the compact JSON text of an array of records (the list
// is encoded twice: the settings file holds it as a string). Loading:
// - blank, absent or not text: a first run, the built-in moment is created
//   and saved (a non-text value is kept aside first);
// - not JSON, or not an array: the list stays empty for the process, nothing
//   is saved, and the text is kept aside before a later save replaces it;
// - a bad record (wrong types, bad dates, a recurrence out of range, an id
//   that is empty, repeated, or holds anything but letters, digits and "-")
//   is skipped with a log line, the good ones load, and the whole text is
//   kept aside before a save replaces it. One bad record never empties the
//   list.
// Copies kept aside are "countdown_moments.corrupt-<timestamp>.json" beside
// the settings file, written only in the main window's role.
//
// Trigger check: each value of the stream is checked against the display
// time (SettingsManager::getCurrentDisplayTime), not against the value
// itself: a paused countdown or focus round repeats a frozen value and a
// countdown's end clamps to its target, which must not stop moments. In time
// mode the two agree to the second. A moment is reached by a check that lies
// 0..1500 ms after its trigger time; an occurrence is named by its key
// (id "_" trigger milliseconds), which is "playing" until the page reports
// the celebration's end and "completed" for 6.5 s after the trigger time.
//
// A moment is also announced once ahead, by the first check that lies within
// kPrepareLeadMillis before its trigger time (onMomentUpcoming): the page
// loads its video then, so that the video starts on the trigger's own second
// (the New Year video's 3-2-1 ends with the clock's midnight) instead of
// after the load.
#include "moment/countdown_moment.h"

#include <QFuture>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TimeStream;

class CountdownMomentManager {
public:
    using MomentReached = std::function<void(const CountdownMomentRef &moment, qint64 triggerMillis)>;

    static constexpr qint64 kGraceMillis = 1500;
    static constexpr qint64 kCompletedKeepMillis = 5000;  // beyond the grace
    static constexpr qint64 kPrepareLeadMillis = 5000;
    static inline const char *const kStorageKey = "countdown_moments";

    static CountdownMomentManager &instance();

    // Loads the list in the main window and screensaver roles (empties it
    // in the others). The future ends with the save the load made, if any.
    QFuture<void> init();

    void subscribeToTimeStream(TimeStream *stream);
    void stopTimer();
    void dispose();
    bool isListening() const { return !m_stream.isNull(); }
    bool isListeningTo(const TimeStream *stream) const;

    void markAsCompleted(const QString &id, qint64 triggerMillis);
    void clearPlayingKeys();

    // A copy of the list; the records are the store's own.
    std::vector<CountdownMomentRef> getMoments() const;

    // Each changes the list at once and ends when the settings write ends
    // (a failed write fails the future; the change in memory stays, except
    // for an addition, which a failed write takes back out of the list).
    QFuture<void> addMoment(const CountdownMoment &moment);
    QFuture<void> updateMoment(const CountdownMoment &moment);
    QFuture<void> deleteMoment(const QString &id);
    QFuture<void> toggleEnabled(const QString &id);

    MomentReached onMomentReached;
    MomentReached onMomentUpcoming;  // the same arguments, before the trigger time

    // The steps, open for tests.
    QFuture<void> _loadFromStorage();
    bool _migrateBuiltInNewYearMoment();
    CountdownMoment _normalizeMomentForPersistence(const CountdownMoment &moment,
                                                   const CountdownMoment *existing = nullptr) const;
    QFuture<void> _save();
    void _checkMoments(qint64 tickMicros);
    void _pruneCompletedKeys(qint64 nowMillis, qint64 graceMillis);
    static QString _momentKey(const QString &id, qint64 triggerMillis);
    static CountdownMoment _createBuiltInNewYearMoment();

    // Keys of occurrences being celebrated, and of those that ended.
    QSet<QString> playingKeys;
    QSet<QString> completedKeys;
    QSet<QString> announcedKeys;  // announced ahead; kept as long as completed keys

    // Tests: a fresh instance's state.
    static void resetForTests();

private:
    CountdownMomentManager() = default;
    void keepAside(const std::string &raw, const QString &reason);
    void writePendingCopy();

    std::vector<std::shared_ptr<CountdownMoment>> m_moments;
    QPointer<TimeStream> m_stream;
    int m_listenHandle = 0;
    bool m_isInitializing = false;
    // The stored text that could not be read in full, written aside before
    // the first save that replaces it.
    std::optional<std::string> m_pendingCopy;
};
