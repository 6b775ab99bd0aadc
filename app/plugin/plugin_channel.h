#pragma once
// The local channel of desktop widget N. The widget process listens on a
// QLocalServer of its own user (Linux: a socket in the per-user temporary
// folder; Windows: a named pipe whose name carries the user's name), so the
// widget's settings window and a later start of the same widget reach it by
// number, without a window handle and without window messages.
//
// One request per connection: a line of at most 64 bytes, answered with
// "ok\n" once it has been carried out (or "no\n" for a request the widget
// refuses). Requests:
//   "close"        the widget hides its window, answers, then ends;
//   "scale <p>"    the widget resizes itself to the scale p (60..180 percent)
//                  with its own window's dpi;
//   "raise"        the widget comes to the front (a plain second start).
// The channel also keeps one process per widget number: a start that finds
// the channel answering either closes the running widget (a replacement) or
// raises it and ends.
#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace PluginChannel {

// How long a sender waits for the widget's answer, and how long a
// replacement waits for the old widget to go (about 2 s).
inline constexpr int kAnswerTimeoutMs = 2000;
inline constexpr int kMaxRequestBytes = 64;
// The scale range of the widget's settings window.
inline constexpr double kMinScale = 60, kMaxScale = 180;

struct Request {
    enum Kind { close, scale, raise } kind = close;
    double percent = 100;  // for `scale`
};

// The request as its line (with the newline), and back. A request that is
// not one of the three forms, a scale outside 60..180 or not finite, or a
// line over the size limit is refused (nullopt).
QByteArray encode(const Request &request);
std::optional<Request> decode(const QByteArray &line);

// The server name of widget N for this user.
QString serverName(int index);

enum class Answer {
    ok,         // the widget carried the request out
    refused,    // the widget answered "no"
    noChannel,  // nobody listens on widget N's channel
    noAnswer,   // connected, but no answer within the time given
};
QString answerText(Answer answer);

// Sends a request on the event loop; the future ends with the answer. The
// wait for the answer runs on Timers, so tests drive it with FakeTimers.
QFuture<Answer> send(int index, const Request &request, int timeoutMs = kAnswerTimeoutMs);
// The same, blocking for at most timeoutMs: for a process that has no window
// yet (a widget's start-up).
Answer sendAndWait(int index, const Request &request, int timeoutMs = kAnswerTimeoutMs);

// Whether widget N's channel has an owner that takes connections (a live
// widget, answering or not); a socket left by a widget that died has none.
inline constexpr int kProbeTimeoutMs = 1000;
bool hasLiveOwner(int index, int timeoutMs = kProbeTimeoutMs);

// The widget's end: listens on widget N's channel and hands each valid
// request to the handler, which answers true to carry it out ("ok") or false
// ("no"). A request is answered after the handler has run; `afterAnswer`
// then runs once the answer is on its way (the widget ends there on close).
class Server : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const Request &request)>;
    using AfterAnswer = std::function<void(const Request &request)>;

    Server(int index, Handler handler, AfterAnswer afterAnswer = {}, QObject *parent = nullptr);
    ~Server() override;
    // Listens; false (and a log line) when the name cannot be taken, or
    // when another widget of this number still owns it.
    bool listen();
    QString name() const { return m_name; }
    bool isListening() const;

private:
    void accept(QLocalSocket *socket);

    int m_index = 0;
    QString m_name;
    Handler m_handler;
    AfterAnswer m_afterAnswer;
    QPointer<QLocalServer> m_server;
};

}  // namespace PluginChannel
