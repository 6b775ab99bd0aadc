#pragma once
#include <QException>
#include <QFuture>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using OrderedJson = nlohmann::ordered_json;

// The error a failed settings write hands to its caller.
class SettingsWriteError : public QException {
public:
    explicit SettingsWriteError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    void raise() const override { throw *this; }
    SettingsWriteError *clone() const override { return new SettingsWriteError(*this); }
    const char *what() const noexcept override { return m_utf8.constData(); }
    QString message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// One JSON settings file: a compact JSON object kept in memory and rewritten
// on every change.
//
// - Reads come from memory only; the file is read once, when the store opens.
// - Every change is written by one background writer that runs the writes of
//   all stores strictly in call order; each caller's future carries the
//   result of its own write, and a failed write blocks nothing after it.
// - A write takes the lock file "<file>.lock", rereads the file and applies
//   only the keys this process changed (plus those of its earlier writes that
//   failed), so another process's keys survive. Memory keeps what this
//   process loaded and changed.
// - The new text goes to a temporary file in the same folder, is flushed and
//   renamed over the old file: a crash leaves the old or the new file.
// - Only a plain file of at most maxBytes is read. A file that was read and
//   is not a JSON object (or lies past the JSON limits) is kept aside as
//   "<file>.corrupt-<timestamp>" (once per content: an identical copy is not
//   made again) and the store starts empty. A file that cannot be read (it
//   will not open after a few tries, is no plain file, or is too large) may
//   be fine and only out of reach for now: it is left as it is, the store
//   runs on an empty map, and its writes fail instead of replacing it.
// - A write counts only once every byte has reached the file: a full disk
//   fails the write and leaves the old file.
// - Opening removes the temporary files "<file>.XXXXXX" that a killed writer
//   left behind. It does so under the lock, which every writer holds for the
//   whole life of its temporary file, so a live writer's file is never touched.
class JsonFileStore : public std::enable_shared_from_this<JsonFileStore> {
public:
    // A change list: key and new value, or no value to remove the key.
    using Changes = std::vector<std::pair<std::string, std::optional<OrderedJson>>>;

    // The store of this file name, opened from folder on first use; a second
    // call with the same name returns the same store, whatever the folder.
    // privateFile restricts the file to the user (user token).
    // maxBytes: a larger file is not read (see readable()).
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
    static std::shared_ptr<JsonFileStore> open(const QString &folder, const QString &fileName, bool privateFile = false,
                                               qint64 maxBytes = kMaxFileBytes);

    QString path() const { return m_path; }
    QString fileName() const { return m_fileName; }

    // False when the file was there but could not be read at open (it would
    // not open, is no plain file, or is larger than the limit). The store
    // then runs on an empty map for this process and never writes over the
    // file: every write fails.
    bool readable() const { return m_readable; }

    // The copy of the file that this process kept aside (at open, or through
    // keepCopyAside), or "" when it made none; a copy of the same content
    // that an earlier start kept does not count.
    QString newCopy() const { return m_newCopy; }

    // Memory reads (the UI thread).
    const OrderedJson &data() const { return m_data; }
    bool contains(const std::string &key) const { return m_data.contains(key); }
    OrderedJson value(const std::string &key) const;  // null when absent

    // Memory takes the change at once; the returned future ends with the write.
    QFuture<void> set(const std::string &key, const OrderedJson &value);
    QFuture<void> remove(const std::string &key);
    QFuture<void> apply(const Changes &changes);

    // After every write queued before it, deletes the file (under the lock
    // file) and forgets this store, so a later open starts afresh. A file
    // that cannot be deleted is logged; the future still ends normally.
    QFuture<void> closeAndDelete();

    // Keeps the file as it was when the store opened as "<file>.corrupt-<timestamp>";
    // used when the load found values it could not use. Returns the copy's path
    // ("" when none could be written whole; a part-written copy is removed).
    // One copy per store: later calls return the first copy. One copy per
    // content: a copy of the same bytes that is there already is returned
    // (*isNew false) instead of a second one.
    QString keepCopyAside(const QString &reason, bool *isNew = nullptr);

    // Waits, at most timeoutMs, until every queued write of every store has
    // ended. Returns whether they all did.
    static bool flushAll(int timeoutMs = 1000);

    // At exit, after the bounded flush: a write still queued is dropped (its
    // future fails), a running one is waited for, and the writer thread ends.
    // Later writes fail at once. Also registered with atexit, so no write
    // outlives the statics it uses.
    static void stopWriter();
    static bool stopping();

    // Tests: a fault called before each write; a non-empty text fails that
    // write with it. Empty = no fault.
    static void setWriteFault(std::function<QString(const QString &path)> fault);

    // Tests: called between the 64 KiB pieces of one file's text as it is
    // written (a slow disk, so that a kill lands in the middle of a write).
    static void setBetweenChunksHook(std::function<void()> hook);

    // Tests: a fault called before each try to open a file for reading; a
    // non-empty text fails that try with it.
    static void setReadFault(std::function<QString(const QString &path)> fault);

    // Tests: the pause between tries to open a file that would not open
    // (default: a short sleep).
    static void setRetryPause(std::function<void()> pause);

    // Tests: how long opening and writing wait for the lock file (default 5 s).
    static void setLockWait(int ms);

    // Tests: waits for pending writes and forgets every open store.
    static void resetAll();

    // The name a kept-aside copy of a file gets (timestamp from the clock seam).
    static QString corruptCopyPath(const QString &path);

private:
    JsonFileStore(QString folder, QString fileName, bool privateFile);
    void load();
    void removeStaleTemporaryFiles();  // call with the lock held
    void runWrite(const Changes &changes);

    QString m_fileName;
    QString m_path;
    bool m_private = false;
    qint64 m_maxBytes = kMaxFileBytes;
    bool m_readable = true;
    QString m_unreadable;  // why, when not readable
    QString m_newCopy;
    OrderedJson m_data = OrderedJson::object();
    QByteArray m_loadedBytes;  // the file's content when the store opened
    QString m_keptAside;       // the copy keepCopyAside made, if any
    mutable std::mutex m_dataMutex;  // the writer copies m_data under it; the UI thread writes under it
    Changes m_failed;                // writer thread only: changes of failed writes, retried with the next
    // Writer thread only: what this store last wrote, and the file's stamp
    // right after; while the stamp holds, no other process has replaced the
    // file and the reread can use this copy instead of parsing the file again.
    std::optional<OrderedJson> m_lastWritten;
    QByteArray m_lastStamp;
};

// Encodes a JSON object as this store writes it: compact, UTF-8 unescaped,
// invalid UTF-8 replaced.
std::string encodeSettingsJson(const OrderedJson &object);
