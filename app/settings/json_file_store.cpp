#include "settings/json_file_store.h"

#include "process/logger.h"
#include "platform/clock.h"
#include "utils/limited_json.h"
#include "utils/plain_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr int kLockWaitMs = 5000;
constexpr int kStaleLockMs = 15000;

struct Registry {
    std::mutex lock;
    QMap<QString, std::shared_ptr<JsonFileStore>> stores;
    std::function<QString(const QString &)> fault;
    std::function<void()> betweenChunks;
    std::function<QString(const QString &)> readFault;
    std::function<void()> retryPause;
    std::atomic<int> lockWaitMs = kLockWaitMs;
};
Registry &registry()
{
    static Registry r;
    return r;
}

// One writer for every store: writes run strictly one after another, in call
// order. It is made on first use and stopped once at exit (stopWriter), before
// anything static it uses is destroyed.
struct Writer {
    std::mutex lock;
    QThreadPool *pool = nullptr;
    std::atomic<bool> stopping{false};
};
Writer &writerState()
{
    static Writer w;
    return w;
}

QThreadPool &writer()
{
    Writer &w = writerState();
    std::lock_guard guard(w.lock);
    if (!w.pool) {
        w.pool = new QThreadPool;
        w.pool->setMaxThreadCount(1);
        w.pool->setExpiryTimeout(-1);
        // Registered after the statics the writes use: runs before they go.
        static const bool stopAtExit = [] { return std::atexit([] { JsonFileStore::stopWriter(); }) == 0; }();
        (void)stopAtExit;
    }
    return *w.pool;
}

QString currentFault(const QString &path)
{
    std::lock_guard guard(registry().lock);
    return registry().fault ? registry().fault(path) : QString();
}

// Logs from any thread: the log belongs to the UI thread.
void logFromAnyThread(const QString &message)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        logInfo(message);
        return;
    }
    QMetaObject::invokeMethod(app, [message] { logInfo(message); }, Qt::QueuedConnection);
}

// Writes the bytes to a temporary file beside path, flushes it to disk and
// renames it over path. Returns an error text, empty on success.
QString writeAtomically(const QString &path, const QByteArray &bytes, bool privateFile)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot open %1 for writing: %2").arg(path, file.errorString());
    std::function<void()> betweenChunks;
    {
        std::lock_guard guard(registry().lock);
        betweenChunks = registry().betweenChunks;
    }
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kChunk) {
        if (offset > 0 && betweenChunks)
            betweenChunks();
        const qsizetype length = std::min(kChunk, bytes.size() - offset);
        if (file.write(bytes.constData() + offset, length) != length) {
            const QString error = file.errorString();
            file.cancelWriting();
            return QStringLiteral("cannot write %1: %2").arg(path, error);
        }
    }
    // A text that fits the write buffer reaches the disk only here, and a
    // failure of that last write (a full disk) is not reported by commit():
    // flush and check first, so that a short file never replaces the old one.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    }
    if (!file.commit())
        return QStringLiteral("cannot replace %1: %2").arg(path, file.errorString());
    if (privateFile)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

constexpr int kOpenTries = 4;
constexpr int kRetryPauseMs = 100;

// The file as read for a store, tried a few times when it will not open (a
// virus scanner or a backup holds it for a moment). Nothing else is retried.
PlainFileRead readStoreFile(const QString &path, qint64 maxBytes)
{
    for (int attempt = 1;; ++attempt) {
        std::function<QString(const QString &)> fault;
        std::function<void()> pause;
        {
            std::lock_guard guard(registry().lock);
            fault = registry().readFault;
            pause = registry().retryPause;
        }
        const QString failure = fault ? fault(path) : QString();
        PlainFileRead read = failure.isEmpty()
                                 ? readPlainFile(path, maxBytes)
                                 : PlainFileRead{PlainFileRead::Status::failed, {}, QStringLiteral("cannot open: ") + failure};
        if (read.status != PlainFileRead::Status::failed || attempt == kOpenTries)
            return read;
        if (pause)
            pause();
        else
            QThread::msleep(kRetryPauseMs);
    }
}

// What reading a store's file found.
struct StoreFile {
    enum class Kind {
        object,      // object holds the file's members (a missing or empty file: none)
        damaged,     // read, but not a JSON object (or past the JSON limits): bytes hold it
        unreadable,  // could not be read at all (see why): nothing may replace it
    };
    Kind kind = Kind::object;
    OrderedJson object = OrderedJson::object();
    QByteArray bytes;
    QString why;
};

StoreFile readObject(const QString &path, qint64 maxBytes)
{
    StoreFile out;
    PlainFileRead read = readStoreFile(path, maxBytes);
    switch (read.status) {
    case PlainFileRead::Status::missing: return out;
    case PlainFileRead::Status::read: break;
    case PlainFileRead::Status::notPlain:
    case PlainFileRead::Status::tooLarge:
    case PlainFileRead::Status::failed:
        out.kind = StoreFile::Kind::unreadable;
        out.why = read.error;
        return out;
    }
    out.bytes = std::move(read.bytes);
    if (out.bytes.trimmed().isEmpty())
        return out;
    JsonParseError error;
    std::optional<OrderedJson> parsed =
        parseLimitedJson(std::string_view(out.bytes.constData(), size_t(out.bytes.size())), &error);
    if (!parsed) {
        out.kind = StoreFile::Kind::damaged;
        out.why = error.message;
    } else if (!parsed->is_object()) {
        out.kind = StoreFile::Kind::damaged;
        out.why = QStringLiteral("not a JSON object");
    } else {
        out.object = std::move(*parsed);
    }
    return out;
}

// A copy of bytes that an earlier start kept beside path, or "".
QString findCopy(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QStringLiteral(".corrupt-");
    for (const QString &name : folder.entryList({prefix + '*'}, QDir::Files | QDir::Hidden)) {
        const QString candidate = folder.filePath(name);
        if (QFileInfo(candidate).size() != bytes.size())
            continue;
        const PlainFileRead existing = readPlainFile(candidate, bytes.size());
        if (existing.status == PlainFileRead::Status::read && existing.bytes == bytes)
            return candidate;
    }
    return {};
}

// A copy of bytes kept beside path as "<file>.corrupt-<timestamp>": a copy
// already there with the same content, or a new one written whole. Returns
// its path ("" when none could be made: a part-written copy is removed) and
// whether it is new.
std::pair<QString, bool> keepCopy(const QString &path, const QByteArray &bytes)
{
    if (QString found = findCopy(path, bytes); !found.isEmpty())
        return {found, false};
    const QString aside = JsonFileStore::corruptCopyPath(path);
    QFile copy(aside);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    const bool whole = copy.write(bytes) == bytes.size() && copy.flush() && copy.error() == QFileDevice::NoError;
    copy.close();
    if (whole && copy.error() == QFileDevice::NoError)
        return {aside, true};
    QFile::remove(aside);
    return {};
}

// What identifies one version of a file: its inode, size and change time
// (a rename always brings a new inode). Empty when the file is missing.
QByteArray fileStamp(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_size)) + ':' +
           QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
#else
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QByteArray::number(info.size()) + ':' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':' +
           QByteArray::number(info.birthTime().toMSecsSinceEpoch());
#endif
}

void applyChanges(OrderedJson &object, const JsonFileStore::Changes &changes)
{
    for (const auto &[key, value] : changes) {
        if (value)
            object[key] = *value;  // a present key keeps its place; a new one is appended
        else
            object.erase(key);
    }
}

void mergeChanges(JsonFileStore::Changes &into, const JsonFileStore::Changes &changes)
{
    for (const auto &change : changes) {
        auto it = std::find_if(into.begin(), into.end(), [&](const auto &c) { return c.first == change.first; });
        if (it != into.end())
            it->second = change.second;
        else
            into.push_back(change);
    }
}

}  // namespace

std::string encodeSettingsJson(const OrderedJson &object)
{
    return object.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

QString JsonFileStore::corruptCopyPath(const QString &path)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString candidate = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFile::exists(candidate); ++n)
        candidate = path + QStringLiteral(".corrupt-") + stamp + '-' + QString::number(n);
    return candidate;
}

JsonFileStore::JsonFileStore(QString folder, QString fileName, bool privateFile)
    : m_fileName(std::move(fileName)), m_path(QDir(folder).filePath(m_fileName)), m_private(privateFile)
{
}

std::shared_ptr<JsonFileStore> JsonFileStore::open(const QString &folder, const QString &fileName, bool privateFile,
                                                   qint64 maxBytes)
{
    {
        std::lock_guard guard(registry().lock);
        if (auto found = registry().stores.value(fileName))
            return found;
    }
    auto store = std::shared_ptr<JsonFileStore>(new JsonFileStore(folder, fileName, privateFile));
    store->m_maxBytes = maxBytes;
    store->load();
    std::lock_guard guard(registry().lock);
    registry().stores.insert(fileName, store);
    return store;
}

void JsonFileStore::load()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    const bool locked = lock.tryLock(registry().lockWaitMs);

    if (locked)
        removeStaleTemporaryFiles();

    StoreFile file = readObject(m_path, m_maxBytes);
    switch (file.kind) {
    case StoreFile::Kind::object:
        m_data = std::move(file.object);
        m_loadedBytes = std::move(file.bytes);
        break;
    case StoreFile::Kind::unreadable:
        // Perhaps only for now (a scanner, a wrong permission): what it holds
        // may be fine, so it is neither set aside nor written over.
        m_readable = false;
        m_unreadable = file.why;
        logInfo(QStringLiteral("Settings file %1 could not be read (%2); this process runs on defaults and leaves "
                               "the file as it is")
                    .arg(m_fileName, file.why));
        break;
    case StoreFile::Kind::damaged: {
        // Read, and it does not parse: set it aside (renamed, which needs no
        // room on the disk; or dropped when an earlier start kept the same
        // bytes) and start afresh.
        QString aside = findCopy(m_path, file.bytes);
        bool removed = false;
        if (!aside.isEmpty()) {
            removed = QFile::remove(m_path);
        } else {
            aside = corruptCopyPath(m_path);
            removed = QFile::rename(m_path, aside);
            if (removed)
                m_newCopy = aside;
        }
        if (!removed) {
            m_readable = false;
            m_unreadable = QStringLiteral("damaged, and it could not be set aside");
        }
        logInfo(QStringLiteral("Settings file %1 is unreadable (%2); %3; starting with defaults")
                    .arg(m_fileName, file.why,
                         removed ? QStringLiteral("kept as ") + QFileInfo(aside).fileName()
                                 : QStringLiteral("it could not be set aside and is left as it is")));
        break;
    }
    }

    // A missing, empty or set-aside file starts as an empty object on disk.
    if (m_readable && (!QFile::exists(m_path) || QFileInfo(m_path).size() == 0)) {
        const QString error = writeAtomically(m_path, QByteArrayLiteral("{}"), m_private);
        if (!error.isEmpty())
            logInfo(QStringLiteral("Settings file %1 could not be created: %2").arg(m_fileName, error));
    }
    if (locked)
        lock.unlock();
}

void JsonFileStore::removeStaleTemporaryFiles()
{
    // QSaveFile names its temporary file "<file>.XXXXXX" (six letters or digits).
    const QFileInfo info(m_path);
    const QRegularExpression pattern(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
        if (!pattern.match(name).hasMatch())
            continue;
        const bool removed = folder.remove(name);
        logInfo(QStringLiteral("Settings: %1 temporary file %2 left by an interrupted write")
                    .arg(removed ? QStringLiteral("removed the") : QStringLiteral("could not remove the"), name));
    }
}

OrderedJson JsonFileStore::value(const std::string &key) const
{
    auto it = m_data.find(key);
    return it == m_data.end() ? OrderedJson() : *it;
}

QFuture<void> JsonFileStore::set(const std::string &key, const OrderedJson &value)
{
    return apply({{key, value}});
}

QFuture<void> JsonFileStore::remove(const std::string &key)
{
    return apply({{key, std::nullopt}});
}

QFuture<void> JsonFileStore::apply(const Changes &changes)
{
    {
        std::lock_guard guard(m_dataMutex);
        applyChanges(m_data, changes);
    }
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    auto dropped = [](QPromise<void> &p) {
        p.setException(SettingsWriteError(QStringLiteral("not written: the program is ending")));
        p.finish();
    };
    if (stopping()) {
        dropped(*promise);
        return future;
    }
    writer().start([self = shared_from_this(), changes, promise, dropped] {
        if (stopping()) {  // queued when the exit came: not started, dropped
            dropped(*promise);
            return;
        }
        try {
            self->runWrite(changes);
        } catch (const SettingsWriteError &error) {
            promise->setException(error);
        }
        promise->finish();
    });
    return future;
}

void JsonFileStore::runWrite(const Changes &changes)
{
    Changes pending = m_failed;
    mergeChanges(pending, changes);
    auto fail = [&](const QString &message) {
        m_failed = pending;
        throw SettingsWriteError(message);
    };

    if (!m_readable)
        fail(QStringLiteral("not written: %1 could not be read when the program started (%2); it is left as it is")
                 .arg(m_path, m_unreadable));

    const QString fault = currentFault(m_path);
    if (!fault.isEmpty())
        fail(fault);

    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(registry().lockWaitMs))
        fail(QStringLiteral("cannot lock %1").arg(m_path));

    std::optional<OrderedJson> base;
    const QByteArray stamp = fileStamp(m_path);
    if (m_lastWritten && !stamp.isEmpty() && stamp == m_lastStamp) {
        base = std::move(m_lastWritten);  // the file is still the one this store wrote
    } else {
        StoreFile file = readObject(m_path, m_maxBytes);
        if (file.kind == StoreFile::Kind::unreadable)
            fail(QStringLiteral("not written: %1 could not be read (%2); it is left as it is").arg(m_path, file.why));
        if (file.kind == StoreFile::Kind::damaged) {
            // Someone left a damaged file: keep it and write what this process holds.
            const auto [aside, isNew] = keepCopy(m_path, file.bytes);
            if (aside.isEmpty())
                fail(QStringLiteral("not written: %1 is damaged (%2) and no copy of it could be kept")
                         .arg(m_path, file.why));
            logFromAnyThread(QStringLiteral("Settings file %1 is unreadable (%2); kept as %3 and rewritten")
                                 .arg(m_fileName, file.why, QFileInfo(aside).fileName()));
            std::lock_guard guard(m_dataMutex);
            base = m_data;
        } else {
            base = std::move(file.object);
        }
    }
    m_lastWritten.reset();
    applyChanges(*base, pending);
    const std::string text = encodeSettingsJson(*base);
    const QString error = writeAtomically(m_path, QByteArray::fromStdString(text), m_private);
    if (!error.isEmpty())
        fail(error);
    m_failed.clear();
    m_lastStamp = fileStamp(m_path);
    m_lastWritten = std::move(*base);
}

QFuture<void> JsonFileStore::closeAndDelete()
{
    {
        std::lock_guard guard(registry().lock);
        auto it = registry().stores.find(m_fileName);
        if (it != registry().stores.end() && it->get() == this)
            registry().stores.erase(it);
    }
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    writer().start([self = shared_from_this(), promise] {
        QLockFile lock(self->m_path + QStringLiteral(".lock"));
        lock.setStaleLockTime(kStaleLockMs);
        const bool locked = lock.tryLock(kLockWaitMs);
        if (QFile::exists(self->m_path) && !QFile::remove(self->m_path))
            logFromAnyThread(QStringLiteral("Settings file %1 could not be deleted").arg(self->m_fileName));
        if (locked)
            lock.unlock();
        promise->finish();
    });
    return future;
}

QString JsonFileStore::keepCopyAside(const QString &reason, bool *isNew)
{
    if (isNew)
        *isNew = false;
    if (!m_keptAside.isEmpty()) {  // one copy of the loaded file is enough
        logInfo(QStringLiteral("Settings file %1 holds values that cannot be used (%2); a copy is kept as %3")
                    .arg(m_fileName, reason, QFileInfo(m_keptAside).fileName()));
        return m_keptAside;
    }
    // A copy of the same content kept by an earlier start (whose repair could
    // not be written) serves again.
    const auto [aside, fresh] = keepCopy(m_path, m_loadedBytes);
    logInfo(QStringLiteral("Settings file %1 holds values that cannot be used (%2); %3")
                .arg(m_fileName, reason,
                     aside.isEmpty() ? QStringLiteral("no copy could be kept")
                                     : (fresh ? QStringLiteral("kept a copy as ") : QStringLiteral("a copy is kept as ")) +
                                           QFileInfo(aside).fileName()));
    m_keptAside = aside;
    if (fresh)
        m_newCopy = aside;
    if (isNew)
        *isNew = fresh;
    return m_keptAside;
}

bool JsonFileStore::flushAll(int timeoutMs)
{
    Writer &w = writerState();
    std::lock_guard guard(w.lock);
    return !w.pool || w.pool->waitForDone(timeoutMs);
}

void JsonFileStore::stopWriter()
{
    Writer &w = writerState();
    w.stopping = true;
    QThreadPool *pool = nullptr;
    {
        std::lock_guard guard(w.lock);
        pool = std::exchange(w.pool, nullptr);
    }
    if (pool) {
        pool->waitForDone(-1);  // the running write ends; queued ones drop out at once
        delete pool;            // and its thread with it
    }
}

bool JsonFileStore::stopping() { return writerState().stopping; }

void JsonFileStore::setWriteFault(std::function<QString(const QString &)> fault)
{
    std::lock_guard guard(registry().lock);
    registry().fault = std::move(fault);
}

void JsonFileStore::setBetweenChunksHook(std::function<void()> hook)
{
    std::lock_guard guard(registry().lock);
    registry().betweenChunks = std::move(hook);
}

void JsonFileStore::setReadFault(std::function<QString(const QString &)> fault)
{
    std::lock_guard guard(registry().lock);
    registry().readFault = std::move(fault);
}

void JsonFileStore::setRetryPause(std::function<void()> pause)
{
    std::lock_guard guard(registry().lock);
    registry().retryPause = std::move(pause);
}

void JsonFileStore::setLockWait(int ms) { registry().lockWaitMs = ms; }

void JsonFileStore::resetAll()
{
    flushAll(10000);
    writerState().stopping = false;
    registry().lockWaitMs = kLockWaitMs;
    std::lock_guard guard(registry().lock);
    registry().stores.clear();
    registry().fault = nullptr;
    registry().betweenChunks = nullptr;
    registry().readFault = nullptr;
    registry().retryPause = nullptr;
}
