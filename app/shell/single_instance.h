#pragma once
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

// One main instance per user. The first start holds a lock and listens; a
// later start sends its whole argument list (a JSON array of texts, UTF-8, at
// most 16,384 bytes, one message per connection) and ends with exit code 0.
// Linux: QLockFile + QLocalServer in the per-user temporary folder (mode 0700,
// socket user-only). Windows: named mutex + pipe \\.\pipe\Tavlen
// (platform/windows/single_instance_win.h).
class SingleInstance {
public:
    using OnArguments = std::function<void(const QStringList &arguments)>;
    static constexpr int kMaxMessageBytes = 16384;

    // True in the first instance (which then listens). In a later instance the
    // arguments are handed over, the process exit is asked for, and the
    // answer is false: the caller starts nothing further. Only a lock that a
    // live instance holds means "later instance": when the lock cannot be
    // taken for another reason (full disk, unusable folder) that goes to
    // stderr and the answer is true, without the guard.
    static bool guard(const QStringList &arguments, OnArguments onArguments);

    // Gives up the main-instance role (before a restart starts the replacement).
    static void release();
    // The callback the held role hands arguments to (empty when not held).
    static OnArguments onArguments();
    static bool isHeld();

    // The key (tests use their own); default "Tavlen".
    static void setKey(const QString &key);
    static QString key();
    // Brings the main window to the front after a hand-over; replaceable for tests.
    static void setBringToFront(std::function<void()> bringToFront);
    static void reset();  // release and restore the defaults (tests)

    static QByteArray encodeMessage(const QStringList &arguments);
    // Strict UTF-8, a JSON array nested at most kJsonMaxNesting levels, at
    // most kMaxMessageBytes; texts stay texts, other elements become their
    // JSON text. Nothing (and the reason) when the message is refused.
    static std::optional<QStringList> decodeMessage(const QByteArray &message, QString *reason = nullptr);

    // The client end: delivers one message to the running instance. False when
    // nobody listens or the message could not be written.
    static bool sendToRunningInstance(const QStringList &arguments, int timeoutMs);
    static bool sendToRunningInstance(const QStringList &arguments);  // with the hand-over time-out
    // How long a later instance tries to reach the first (default 2000 ms).
    static void setHandOverTimeout(int ms);

    static QString lockPath();
    static QString socketPath();
};

// The main role's guard with the default key: the only instance goes on.
bool SingleInstanceGuard(const QStringList &arguments, SingleInstance::OnArguments onArguments);
