#include "plugin/plugin_instance.h"

#include "shell/app_window.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "plugin/plugin_channel.h"
#include "plugin/plugin_window_placement.h"
#include "utils/utils.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <cmath>
#include <memory>

namespace PluginInstance {

namespace {

constexpr int kClosingWidgetWaitFactor = 5;

std::unique_ptr<PluginChannel::Server> &server()
{
    static std::unique_ptr<PluginChannel::Server> s;
    return s;
}

bool carryOut(const PluginChannel::Request &request)
{
    QWidget *window = AppWindow::instance();
    switch (request.kind) {
    case PluginChannel::Request::close:
        logInfo(QStringLiteral("Widget channel: close"));
        window->hide();
        return true;
    case PluginChannel::Request::scale:
        logInfo(QStringLiteral("Widget channel: scale %1").arg(request.percent));
        applyScale(*window, request.percent);
        return true;
    case PluginChannel::Request::raise:
        logInfo(QStringLiteral("Widget channel: raise"));
        window->show();
        window->raise();
        Utils::setForeground(platform::WindowHandle(window->winId()));
        return true;
    }
    return false;
}

void afterAnswer(const PluginChannel::Request &request)
{
    if (request.kind == PluginChannel::Request::close)
        ProcessExit::exit(0);
}

// Listens; a replaced widget may still hold the name for a moment (a pipe
// lives until its process ends), so the replacement tries again within the
// bound. False when another widget of this number still owns the channel
// at the end: this start must not run beside it.
bool listen(int index, int waitMs)
{
    server() = std::make_unique<PluginChannel::Server>(index, carryOut, afterAnswer);
    const QDeadlineTimer deadline(waitMs);
    while (!server()->listen()) {
        if (deadline.hasExpired()) {
            if (PluginChannel::hasLiveOwner(index)) {
                server().reset();
                return false;
            }
            qDebug().noquote() << QStringLiteral("Widget channel: widget %1 runs without its channel").arg(index);
            return true;
        }
        QThread::msleep(50);
    }
    return true;
}

// Another widget of this number goes on running; this start ends.
bool endThisStart(int index, const QString &why)
{
    qDebug().noquote() << QStringLiteral("Widget %1 runs already (%2): this start ends").arg(index).arg(why);
    ProcessExit::exit(0);
    return false;
}

}  // namespace

bool claim(int index, bool replaceExisting, int answerTimeoutMs)
{
    using PluginChannel::Answer;
    using PluginChannel::Request;
    if (replaceExisting) {
        const Answer answer = PluginChannel::sendAndWait(index, Request{Request::close}, answerTimeoutMs);
        // Before the log opens (opening it would empty the running widget's log).
        qDebug().noquote() << QStringLiteral("Widget %1 replaces the running one: %2")
                                  .arg(index)
                                  .arg(PluginChannel::answerText(answer));
        // A widget that agreed to close is on its way out: it gets longer to go
        // than one that did not answer at all.
        const int waitMs = answer == Answer::noChannel ? 0
                           : answer == Answer::ok      ? kClosingWidgetWaitFactor * answerTimeoutMs
                                                       : answerTimeoutMs;
        if (!listen(index, waitMs))
            return endThisStart(index, QStringLiteral("it did not close"));
        return true;
    }
    const Answer answer = PluginChannel::sendAndWait(index, Request{Request::raise}, answerTimeoutMs);
    if (answer == Answer::ok || answer == Answer::refused) {
        qDebug().noquote() << QStringLiteral("Widget %1 runs already: brought to the front").arg(index);
        ProcessExit::exit(0);
        return false;
    }
    // No answer in time: a slow widget still owns its channel and keeps it.
    if (answer == Answer::noAnswer || !listen(index, 0))
        return endThisStart(index, PluginChannel::answerText(answer));
    return true;
}

QSize logicalSizeForScale(double scale, double dpiFactor)
{
    const double f = std::isfinite(dpiFactor) && dpiFactor > 0 ? dpiFactor : 1.0;
    const QSize physical = pluginWindowPhysicalSize(scale, f);
    return QSize(int(std::lround(physical.width() / f)), int(std::lround(physical.height() / f)));
}

void applyScale(QWidget &window, double scale)
{
    const QSize size = logicalSizeForScale(scale, window.devicePixelRatioF());
    window.setMinimumSize(size);
    window.setMaximumSize(size);
    window.resize(size);
}

void reset() { server().reset(); }

}  // namespace PluginInstance
