#include "plugin/plugin_channel.h"

#include "process/logger.h"
#include "platform/folders.h"
#include "platform/timers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPromise>
#include <QTimer>
#include <cmath>
#include <memory>

namespace PluginChannel {

namespace {

const QByteArray kOk = QByteArrayLiteral("ok\n");
const QByteArray kNo = QByteArrayLiteral("no\n");

#ifdef Q_OS_WIN
// The user's name as part of a pipe name: letters, digits, '-' and '_' kept,
// everything else as '_'.
QString userTag()
{
    QString name = qEnvironmentVariable("USERNAME");
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("user") : name;
}
#endif

Answer answerOf(const QByteArray &reply)
{
    if (reply == kOk)
        return Answer::ok;
    if (reply == kNo)
        return Answer::refused;
    return Answer::noAnswer;
}

}  // namespace

QByteArray encode(const Request &request)
{
    switch (request.kind) {
    case Request::close: return QByteArrayLiteral("close\n");
    case Request::raise: return QByteArrayLiteral("raise\n");
    case Request::scale: return "scale " + QByteArray::number(request.percent, 'g', 17) + '\n';
    }
    return {};
}

std::optional<Request> decode(const QByteArray &line)
{
    if (line.size() > kMaxRequestBytes || !line.endsWith('\n'))
        return std::nullopt;
    const QByteArray text = line.chopped(1);
    if (text == "close")
        return Request{Request::close};
    if (text == "raise")
        return Request{Request::raise};
    if (!text.startsWith("scale "))
        return std::nullopt;
    bool ok = false;
    const double percent = text.mid(6).toDouble(&ok);
    if (!ok || !std::isfinite(percent) || percent < kMinScale || percent > kMaxScale)
        return std::nullopt;
    return Request{Request::scale, percent};
}

QString serverName(int index)
{
#ifdef Q_OS_WIN
    // QLocalServer makes it \\.\pipe\<name>.
    return QStringLiteral("Tavlen_widget_%1_%2").arg(userTag()).arg(index);
#else
    return QDir(Folders::temp()).filePath(QStringLiteral("tavlen_widget_%1.socket").arg(index));
#endif
}

QString answerText(Answer answer)
{
    switch (answer) {
    case Answer::ok: return QStringLiteral("ok");
    case Answer::refused: return QStringLiteral("refused");
    case Answer::noChannel: return QStringLiteral("no channel");
    case Answer::noAnswer: return QStringLiteral("no answer");
    }
    return {};
}

QFuture<Answer> send(int index, const Request &request, int timeoutMs)
{
    auto promise = std::make_shared<QPromise<Answer>>();
    QFuture<Answer> future = promise->future();
    promise->start();
    auto *socket = new QLocalSocket(QCoreApplication::instance());
    auto reply = std::make_shared<QByteArray>();
    auto finished = std::make_shared<bool>(false);
    auto finish = [promise, socket, finished](Answer answer) {
        if (*finished)
            return;
        *finished = true;
        promise->addResult(answer);
        promise->finish();
        socket->abort();
        socket->deleteLater();
    };
    const QByteArray line = encode(request);
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, line] { socket->write(line); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, reply, finish] {
        reply->append(socket->readAll());
        if (reply->endsWith('\n') || reply->size() > 8)
            finish(answerOf(*reply));
    });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket,
                     [socket, reply, finish](QLocalSocket::LocalSocketError error) {
                         if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
                             return finish(Answer::noChannel);
                         // The widget closed the connection: whatever it said is its answer.
                         reply->append(socket->readAll());
                         finish(answerOf(*reply));
                     });
    Timers::singleShot(std::max(timeoutMs, 1), socket, [finish] { finish(Answer::noAnswer); });
    socket->connectToServer(serverName(index));
    return future;
}

Answer sendAndWait(int index, const Request &request, int timeoutMs)
{
    QDeadlineTimer deadline(std::max(timeoutMs, 1));
    auto left = [&deadline] { return int(std::max<qint64>(deadline.remainingTime(), 1)); };
    QLocalSocket socket;
    socket.connectToServer(serverName(index));
    if (!socket.waitForConnected(left()))
        return socket.error() == QLocalSocket::SocketTimeoutError ? Answer::noAnswer : Answer::noChannel;
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(left()))
        return Answer::noAnswer;
    QByteArray reply;
    while (!reply.endsWith('\n') && reply.size() <= 8 && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(left()) && socket.bytesAvailable() == 0)
            break;
        reply.append(socket.readAll());
    }
    return answerOf(reply);
}

Server::Server(int index, Handler handler, AfterAnswer afterAnswer, QObject *parent)
    : QObject(parent), m_index(index), m_name(serverName(index)), m_handler(std::move(handler)), m_afterAnswer(std::move(afterAnswer))
{
}

Server::~Server()
{
    if (m_server)
        m_server->close();
}

bool Server::isListening() const { return m_server && m_server->isListening(); }

bool hasLiveOwner(int index, int timeoutMs)
{
    QLocalSocket probe;
    probe.connectToServer(serverName(index));
    // A pipe whose instances are all busy, or a socket whose queue is full,
    // has an owner too: the wait for it runs out instead of being refused.
    const bool live = probe.waitForConnected(std::max(timeoutMs, 1)) || probe.error() == QLocalSocket::SocketTimeoutError;
    probe.abort();
    return live;
}

bool Server::listen()
{
    if (isListening())
        return true;
    // Starts of the same widget take the name one at a time: between the
    // look for a live owner and the listen nobody else may take it.
    QDir().mkpath(Folders::temp());
    QLockFile lock(QDir(Folders::temp()).filePath(QFileInfo(m_name).fileName() + QStringLiteral(".lock")));
    if (!lock.tryLock(kAnswerTimeoutMs)) {
        logInfo(QStringLiteral("Widget channel: another start of this widget holds its lock"));
        return false;
    }
    if (hasLiveOwner(m_index, kProbeTimeoutMs)) {
        // Never take the name from a widget that still runs, however slow it is.
        logInfo(QStringLiteral("Widget channel: another widget of this number owns the channel"));
        return false;
    }
    auto *server = new QLocalServer(this);
    // Only this user may connect (a socket of mode 0700 / a pipe for the user's SID).
    server->setSocketOptions(QLocalServer::UserAccessOption);
#ifndef Q_OS_WIN
    QLocalServer::removeServer(m_name);  // left behind by a widget that died: nobody answers on it
#endif
    if (!server->listen(m_name)) {
        logInfo(QStringLiteral("Widget channel: cannot listen: ") + server->errorString());
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection())
            accept(socket);
    });
    m_server = server;
    return true;
}

void Server::accept(QLocalSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    auto handled = std::make_shared<bool>(false);
    QPointer<Server> self(this);
    connect(socket, &QLocalSocket::readyRead, socket, [self, socket, buffer, handled] {
        if (*handled)
            return;
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf('\n');
        if (end < 0 && buffer->size() <= kMaxRequestBytes)
            return;  // the rest of the line is still on its way
        *handled = true;
        const std::optional<Request> request = end < 0 ? std::nullopt : decode(buffer->left(end + 1));
        if (!request || !self) {
            logInfo(QStringLiteral("Widget channel: request refused"));
            socket->write(kNo);
            socket->disconnectFromServer();
            return;
        }
        const bool done = self->m_handler ? self->m_handler(*request) : false;
        socket->write(done ? kOk : kNo);
        socket->flush();
        const Request carried = *request;
        AfterAnswer after = done ? self->m_afterAnswer : AfterAnswer();
        socket->disconnectFromServer();
        if (after)
            after(carried);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that never sends its line is cut off.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
}

}  // namespace PluginChannel
