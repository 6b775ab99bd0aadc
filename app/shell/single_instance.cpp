#include "shell/single_instance.h"

#include "process/run_mode.h"
#include "shell/app_window.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "platform/folders.h"
#include "utils/limited_json.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include "platform/windows/single_instance_win.h"
#endif

namespace {

struct State {
    QString key = QStringLiteral("Tavlen");
#ifdef Q_OS_WIN
    std::unique_ptr<platform::win::InstanceMutex> mutex;
    std::unique_ptr<platform::win::PipeServer> pipe;
#else
    std::unique_ptr<QLockFile> lock;
    QPointer<QLocalServer> server;
#endif
    SingleInstance::OnArguments onArguments;
    std::function<void()> bringToFront;
    int handOverTimeoutMs = 2000;
};
State &state()
{
    static State s;
    return s;
}

void defaultBringToFront()
{
    AppWindow *w = AppWindow::instance();
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    Utils::setForeground(static_cast<platform::WindowHandle>(w->winId()));
}

void deliver(const QByteArray &message)
{
    QString reason;
    const auto arguments = SingleInstance::decodeMessage(message, &reason);
    if (!arguments) {
        logInfo(QStringLiteral("Hand-over message dropped: ") + reason);
        return;
    }
    if (state().onArguments)
        state().onArguments(*arguments);
    if (state().bringToFront)
        state().bringToFront();
    else
        defaultBringToFront();
}

// The log is not open yet when the guard runs: its troubles go to stderr.
void reportGuardTrouble(const QString &what)
{
    std::fprintf(stderr, "single instance: %s; the main window starts without the guard\n", qPrintable(what));
    std::fflush(stderr);
}

#ifdef Q_OS_WIN

std::wstring pipeName() { return SingleInstance::socketPath().toStdWString(); }

// The pipe's reader runs on its own thread: each message goes to the UI loop.
bool listen()
{
    auto pipe = std::make_unique<platform::win::PipeServer>(pipeName(), [](const std::string &message) {
        const QByteArray bytes = QByteArray::fromStdString(message);
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [bytes] { deliver(bytes); }, Qt::QueuedConnection);
    });
    if (!pipe->start())
        return false;
    state().pipe = std::move(pipe);
    return true;
}

#else

// Reads one message per connection: everything until the client disconnects.
void acceptClient(QLocalSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    auto tooLong = std::make_shared<bool>(false);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, tooLong] {
        buffer->append(socket->readAll());
        if (buffer->size() > SingleInstance::kMaxMessageBytes) {
            *tooLong = true;
            buffer->clear();
            socket->abort();
        }
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer, tooLong] {
        buffer->append(socket->readAll());
        if (!*tooLong && buffer->size() <= SingleInstance::kMaxMessageBytes)
            deliver(*buffer);
        else
            qDebug("single instance: dropped a message over the size limit");
        socket->deleteLater();
    });
    // A client that never finishes is cut off.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
    if (socket->state() != QLocalSocket::ConnectedState)
        Q_EMIT socket->disconnected();
}

bool listen()
{
    auto *server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(255);
    QLocalServer::removeServer(SingleInstance::socketPath());  // left by a process that died
    if (!server->listen(SingleInstance::socketPath())) {
        qDebug("single instance: cannot listen: %s", qPrintable(server->errorString()));
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection())
            acceptClient(socket);
    });
    state().server = server;
    return true;
}

#endif

}  // namespace

QString SingleInstance::lockPath() { return QDir(Folders::temp()).filePath(state().key + QStringLiteral(".lock")); }

QString SingleInstance::socketPath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\pipe\\") + state().key;
#else
    return QDir(Folders::temp()).filePath(state().key + QStringLiteral(".socket"));
#endif
}

QByteArray SingleInstance::encodeMessage(const QStringList &arguments)
{
    OrderedJson list = OrderedJson::array();
    for (const QString &a : arguments)
        list.push_back(a.toStdString());
    return QByteArray::fromStdString(list.dump());
}

std::optional<QStringList> SingleInstance::decodeMessage(const QByteArray &message, QString *reason)
{
    if (message.size() > kMaxMessageBytes) {
        if (reason)
            *reason = QStringLiteral("over %1 bytes").arg(kMaxMessageBytes);
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(message);
    if (utf8.hasError()) {
        if (reason)
            *reason = QStringLiteral("not UTF-8");
        return std::nullopt;
    }
    JsonParseError why;
    const std::optional<OrderedJson> json = parseLimitedJson(std::string_view(message.constData(), size_t(message.size())), &why);
    if (!json || !json->is_array()) {
        if (reason)
            *reason = json ? QStringLiteral("not a JSON array") : why.message;
        return std::nullopt;
    }
    QStringList out;
    for (const auto &element : *json)
        out << QString::fromStdString(element.is_string() ? element.get<std::string>() : element.dump());
    return out;
}

bool SingleInstance::sendToRunningInstance(const QStringList &arguments, int timeoutMs)
{
    const QByteArray message = encodeMessage(arguments);
    if (message.size() > kMaxMessageBytes)
        return false;
#ifdef Q_OS_WIN
    return platform::win::sendPipeMessage(pipeName(), message.toStdString(), unsigned(std::max(timeoutMs, 1)));
#else
    QDeadlineTimer deadline(timeoutMs);
    // The instance that holds the lock may not listen yet: try again briefly.
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(socketPath(), QIODevice::WriteOnly);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(message);
            bool ok = true;
            while (socket.bytesToWrite() > 0 && ok)
                ok = socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)));
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(500);
            return ok;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
#endif
}

bool SingleInstance::sendToRunningInstance(const QStringList &arguments)
{
    return sendToRunningInstance(arguments, state().handOverTimeoutMs);
}

void SingleInstance::setHandOverTimeout(int ms) { state().handOverTimeoutMs = ms; }

// A later instance hands its arguments over and ends.
static bool handOver(const QStringList &arguments)
{
    if (!SingleInstance::sendToRunningInstance(arguments))
        qDebug("single instance: the running instance could not be reached");
    ProcessExit::exit(0);
    return false;
}

bool SingleInstance::guard(const QStringList &arguments, OnArguments onArguments)
{
    if (isHeld())
        return true;
#ifdef Q_OS_WIN
    auto mutex = std::make_unique<platform::win::InstanceMutex>(state().key.toStdWString());
    if (mutex->heldByAnother())
        return handOver(arguments);
    if (!mutex->isOnlyInstance()) {
        reportGuardTrouble(QStringLiteral("the instance mutex cannot be made (error %1)").arg(mutex->error()));
        return true;
    }
    state().mutex = std::move(mutex);
#else
    QDir().mkpath(Folders::temp());
    auto lock = std::make_unique<QLockFile>(lockPath());
    if (!lock->tryLock(0)) {
        // Only a lock that a live instance holds means "another instance";
        // a full disk or an unusable folder is no reason to end.
        if (lock->error() == QLockFile::LockFailedError)
            return handOver(arguments);
        reportGuardTrouble(QStringLiteral("the lock %1 cannot be taken (%2)")
                               .arg(lockPath(), lock->error() == QLockFile::PermissionError
                                                    ? QStringLiteral("no permission")
                                                    : QStringLiteral("unknown error")));
        return true;
    }
    state().lock = std::move(lock);
#endif
    state().onArguments = std::move(onArguments);
    if (!listen())
        qDebug("single instance: the main window runs without a listener");
    return true;
}

void SingleInstance::release()
{
#ifdef Q_OS_WIN
    if (state().pipe)
        state().pipe->stop();
    state().pipe.reset();
    state().mutex.reset();
#else
    if (state().server) {
        state().server->close();
        delete state().server.data();
    }
    state().server = nullptr;
    if (state().lock)
        state().lock->unlock();
    state().lock.reset();
#endif
    state().onArguments = nullptr;
}

SingleInstance::OnArguments SingleInstance::onArguments() { return state().onArguments; }

bool SingleInstance::isHeld()
{
#ifdef Q_OS_WIN
    return state().mutex && state().mutex->isOnlyInstance();
#else
    return state().lock && state().lock->isLocked();
#endif
}
void SingleInstance::setKey(const QString &key) { state().key = key; }
QString SingleInstance::key() { return state().key; }
void SingleInstance::setBringToFront(std::function<void()> bringToFront) { state().bringToFront = std::move(bringToFront); }

void SingleInstance::reset()
{
    release();
    state().key = QStringLiteral("Tavlen");
    state().bringToFront = nullptr;
    state().handOverTimeoutMs = 2000;
}

bool SingleInstanceGuard(const QStringList &arguments, SingleInstance::OnArguments onArguments)
{
    return SingleInstance::guard(arguments, std::move(onArguments));
}
