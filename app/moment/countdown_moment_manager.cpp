#include "moment/countdown_moment_manager.h"

#include "flip_clock/time_stream.h"
#include "generated/intl/localization_scope.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "moment/moment_list_codec.h"
#include "platform/clock.h"
#include "settings/json_file_store.h"
#include "settings/settings_manager.h"
#include "utils/future_steps.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>
#include <QFileInfo>
#include <QSaveFile>
#include <QFuture>

namespace {

bool engineRole()
{
    return SettingsManager::_runMode == RunMode::settings || SettingsManager::_runMode == RunMode::screenSaver;
}
bool screenSaverRole() { return SettingsManager::_runMode == RunMode::screenSaver; }

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

QString happyNewYearText()
{
    return intl::hasCurrentAccessor() ? S::current().happyNewYear() : QStringLiteral("Happy New Year");
}

}  // namespace

CountdownMomentManager &CountdownMomentManager::instance()
{
    static CountdownMomentManager manager;
    return manager;
}

void CountdownMomentManager::resetForTests()
{
    CountdownMomentManager &m = instance();
    m.stopTimer();
    m.m_moments.clear();
    m.m_isInitializing = false;
    m.playingKeys.clear();
    m.completedKeys.clear();
    m.m_pendingCopy.reset();
    m.onMomentReached = nullptr;
}

// --- loading ---------------------------------------------------------------------

QFuture<void> CountdownMomentManager::init()
{
    if (m_isInitializing)
        return done();
    m_isInitializing = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{m_isInitializing};
    if (engineRole())
        return _loadFromStorage();
    stopTimer();
    m_moments.clear();
    playingKeys.clear();
    completedKeys.clear();
    onMomentReached = nullptr;
    return done();
}

QFuture<void> CountdownMomentManager::_loadFromStorage()
{
    m_moments.clear();
    m_pendingCopy.reset();
    const OrderedJson raw = SettingsManager::getItem(QString::fromLatin1(kStorageKey));
    if (raw.is_string() && !QString::fromStdString(raw.get<std::string>()).trimmed().isEmpty()) {
        const std::string &text = raw.get_ref<const std::string &>();
        DecodedMomentList decoded = decodeMomentList(text);
        if (!decoded.readable) {
            logInfo(QStringLiteral("Moments: the stored list is unreadable (%1); no moments this time")
                        .arg(decoded.unreadableReason));
            keepAside(text, decoded.unreadableReason);
            return done();
        }
        for (const QString &line : std::as_const(decoded.skipped))
            logInfo(QStringLiteral("Moments: %1 skipped").arg(line));
        for (CountdownMoment &moment : decoded.moments)
            m_moments.push_back(std::make_shared<CountdownMoment>(std::move(moment)));
        if (!decoded.skipped.isEmpty())
            keepAside(text, QStringLiteral("%1 records unreadable").arg(decoded.skipped.size()));
        if (_migrateBuiltInNewYearMoment())
            return _save();
        return done();
    }
    // Absent, blank or not a text: a first run.
    if (!raw.is_null() && !raw.is_string())
        keepAside(raw.dump(-1, ' ', false, OrderedJson::error_handler_t::replace), QStringLiteral("not a text"));
    m_moments = {std::make_shared<CountdownMoment>(_createBuiltInNewYearMoment())};
    return _save();
}

void CountdownMomentManager::keepAside(const std::string &raw, const QString &reason)
{
    if (SettingsManager::_runMode != RunMode::settings || !SettingsManager::_prefs)
        return;  // only the main window writes
    m_pendingCopy = raw;
    logInfo(QStringLiteral("Moments: the stored list (%1) is kept aside before the next save").arg(reason));
}

void CountdownMomentManager::writePendingCopy()
{
    if (!m_pendingCopy || !SettingsManager::_prefs)
        return;
    const QString base = QFileInfo(SettingsManager::_prefs->path()).absolutePath() + QLatin1Char('/') +
                         QString::fromLatin1(kStorageKey);
    const QString path = JsonFileStore::corruptCopyPath(base) + QStringLiteral(".json");
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(m_pendingCopy->data(), qint64(m_pendingCopy->size())) ==
                             qint64(m_pendingCopy->size()) &&
                         file.commit();
    logInfo(written ? QStringLiteral("Moments: the unreadable stored list was kept as %1").arg(QFileInfo(path).fileName())
                    : QStringLiteral("Moments: the unreadable stored list could not be kept aside: %1")
                          .arg(file.errorString()));
    m_pendingCopy.reset();
}

bool CountdownMomentManager::_migrateBuiltInNewYearMoment()
{
    bool changed = false;
    const QString title = happyNewYearText();
    for (const auto &m : m_moments) {
        if (m->id != CountdownMoment::kBuiltInId)
            continue;
        if (m->titleKey != CountdownMoment::kHappyNewYearKey) {
            m->titleKey = CountdownMoment::kHappyNewYearKey;
            changed = true;
        }
        if (m->title != title) {
            m->title = title;
            changed = true;
        }
        if (m->targetDateTime || m->recurrence != CountdownRecurrence::newYearsEve) {
            m->targetDateTime.reset();
            m->recurrence = CountdownRecurrence::newYearsEve;
            changed = true;
        }
        if (!screenSaverRole() && m->videoPath != CountdownMoment::kDefaultVideoPath) {
            m->videoPath = CountdownMoment::kDefaultVideoPath;
            changed = true;
        }
        if (m->templateId != CountdownMoment::kNewYearTemplateId) {
            m->templateId = CountdownMoment::kNewYearTemplateId;
            changed = true;
        }
    }
    return changed;
}

CountdownMoment CountdownMomentManager::_createBuiltInNewYearMoment()
{
    CountdownMoment m;
    m.id = CountdownMoment::kBuiltInId;
    m.title = happyNewYearText();
    m.titleKey = CountdownMoment::kHappyNewYearKey;
    m.recurrence = CountdownRecurrence::newYearsEve;
    m.videoPath = CountdownMoment::kDefaultVideoPath;
    m.templateId = CountdownMoment::kNewYearTemplateId;
    m.createdAt = Clock::nowMicros();
    m.setSloganMode(MomentSloganMode::hidden);
    return m;
}

CountdownMoment CountdownMomentManager::_normalizeMomentForPersistence(const CountdownMoment &moment,
                                                                       const CountdownMoment *existing) const
{
    if (moment.id != CountdownMoment::kBuiltInId)
        return moment;
    CountdownMoment m = _createBuiltInNewYearMoment();
    m.enabled = moment.enabled;
    m.clockOpacity = moment.clockOpacity;
    m.showClock = moment.showClock;
    m.videoVolume = moment.videoVolume;
    m.showDate = moment.showDate;
    m.slogan = moment.slogan;
    m.setSloganMode(moment.sloganMode);
    m.effectDurationSeconds = moment.effectDurationSeconds;
    m.keepBimSound = moment.keepBimSound;
    const CountdownMoment &kept = existing ? *existing : moment;
    m.createdAt = kept.createdAt;
    m.loopCount = kept.loopCount;
    return m;
}

// --- saving and the list's operations ---------------------------------------------------

QFuture<void> CountdownMomentManager::_save()
{
    if (screenSaverRole())
        return done();
    if (!SettingsManager::_prefs) {
        logInfo(QStringLiteral("Moments: the settings store is not open; the list is not saved"));
        return done();
    }
    writePendingCopy();
    return SettingsManager::_prefs->set(kStorageKey, OrderedJson(encodeMomentList(m_moments)));
}

std::vector<CountdownMomentRef> CountdownMomentManager::getMoments() const
{
    return std::vector<CountdownMomentRef>(m_moments.begin(), m_moments.end());
}

QFuture<void> CountdownMomentManager::addMoment(const CountdownMoment &moment)
{
    auto added = std::make_shared<CountdownMoment>(_normalizeMomentForPersistence(moment));
    m_moments.push_back(added);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(_save(), QCoreApplication::instance(), [this, added, promise](std::optional<QString> error) {
        if (error) {
            // A failed add leaves the list as it was: the page's Cancel leaves
            // nothing behind and its next Save adds the moment once. The list
            // is written again so that the store's memory loses it too.
            const std::size_t before = m_moments.size();
            std::erase(m_moments, added);
            if (m_moments.size() != before)
                FutureSteps::whenFinished(_save(), QCoreApplication::instance(), [](std::optional<QString> again) {
                    if (again)
                        logInfo(QStringLiteral("Moments: the list without a failed addition was not saved: ") + *again);
                });
            promise->setException(SettingsWriteError(*error));
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<void> CountdownMomentManager::updateMoment(const CountdownMoment &moment)
{
    for (auto &m : m_moments) {
        if (m->id == moment.id) {
            // A new record: holders of the old one keep what they were given.
            m = std::make_shared<CountdownMoment>(_normalizeMomentForPersistence(moment, m.get()));
            return _save();
        }
    }
    return done();
}

QFuture<void> CountdownMomentManager::deleteMoment(const QString &id)
{
    if (id == CountdownMoment::kBuiltInId)
        return done();
    std::erase_if(m_moments, [&](const auto &m) { return m->id == id; });
    return _save();
}

QFuture<void> CountdownMomentManager::toggleEnabled(const QString &id)
{
    for (auto &m : m_moments) {
        if (m->id == id) {
            m->enabled = !m->enabled;  // in place: every holder sees it
            return _save();
        }
    }
    return done();
}

// --- the trigger engine -------------------------------------------------------------------

void CountdownMomentManager::subscribeToTimeStream(TimeStream *stream)
{
    stopTimer();
    if (!engineRole() || !stream)
        return;
    m_stream = stream;
    // The display time, not the value: a paused flow repeats a frozen value.
    m_listenHandle = stream->listen([this](const QDateTime &) { _checkMoments(CountdownMoment::displayNowMicros()); });
}

void CountdownMomentManager::stopTimer()
{
    if (m_stream)
        m_stream->cancel(m_listenHandle);
    m_stream = nullptr;
    m_listenHandle = 0;
}

bool CountdownMomentManager::isListeningTo(const TimeStream *stream) const
{
    return m_stream && m_stream.data() == stream;
}

void CountdownMomentManager::dispose()
{
    stopTimer();
    playingKeys.clear();
    completedKeys.clear();
    announcedKeys.clear();
}

void CountdownMomentManager::markAsCompleted(const QString &id, qint64 triggerMillis)
{
    const QString key = _momentKey(id, triggerMillis);
    playingKeys.remove(key);
    completedKeys.insert(key);
}

void CountdownMomentManager::clearPlayingKeys()
{
    const qsizetype count = playingKeys.size() + completedKeys.size();
    playingKeys.clear();
    completedKeys.clear();
    announcedKeys.clear();
    qDebug().noquote() << QStringLiteral("CountdownMomentManager: cleared %1 moment marks").arg(count);
}

QString CountdownMomentManager::_momentKey(const QString &id, qint64 triggerMillis)
{
    return id + QLatin1Char('_') + QString::number(triggerMillis);
}

void CountdownMomentManager::_pruneCompletedKeys(qint64 nowMillis, qint64 graceMillis)
{
    const qint64 cutoff = nowMillis - graceMillis - kCompletedKeepMillis;
    for (QSet<QString> *keys : {&completedKeys, &announcedKeys}) {
        for (auto it = keys->begin(); it != keys->end();) {
            const qsizetype underscore = it->lastIndexOf(QLatin1Char('_'));
            bool ok = false;
            const qint64 millis = underscore < 0 ? 0 : it->mid(underscore + 1).toLongLong(&ok);
            if (!ok || millis < cutoff)
                it = keys->erase(it);
            else
                ++it;
        }
    }
}

void CountdownMomentManager::_checkMoments(qint64 tickMicros)
{
    if (!engineRole())
        return;
    const qint64 nowMillis = tickMicros / 1000;
    _pruneCompletedKeys(nowMillis, kGraceMillis);
    const std::vector<CountdownMomentRef> moments = getMoments();  // the pass sees one list
    for (const CountdownMomentRef &moment : moments) {
        if (!moment->enabled)
            continue;
        const std::optional<qint64> trigger =
            moment->targetDateTime ? moment->targetDateTime : moment->getNextExecutionTime(tickMicros);
        if (!trigger)
            continue;
        const qint64 triggerMillis = *trigger / 1000;
        const qint64 delta = nowMillis - triggerMillis;
        if (delta < 0 && -delta <= kPrepareLeadMillis) {
            const QString key = _momentKey(moment->id, triggerMillis);
            if (!announcedKeys.contains(key) && !completedKeys.contains(key) && !playingKeys.contains(key)) {
                announcedKeys.insert(key);
                if (const MomentReached upcoming = onMomentUpcoming)
                    upcoming(moment, triggerMillis);
            }
            continue;
        }
        if (delta < 0 || delta > kGraceMillis)
            continue;
        const QString key = _momentKey(moment->id, triggerMillis);
        if (completedKeys.contains(key) || playingKeys.contains(key))
            continue;
        playingKeys.insert(key);
        if (const MomentReached reached = onMomentReached)
            reached(moment, triggerMillis);
    }
}
