#include "plugin/plugin_instance.h"

#include "main/app_window.h"
#include "main/logger.h"
#include "main/process_exit.h"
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
// same bound.
void listen(int index, int waitMs)
{
    server() = std::make_unique<PluginChannel::Server>(index, carryOut, afterAnswer);
    const QDeadlineTimer deadline(waitMs);
    while (!server()->listen()) {
        if (deadline.hasExpired()) {
            qDebug().noquote() << QStringLiteral("Widget channel: widget %1 runs without its channel").arg(index);
            return;
        }
        QThread::msleep(50);
    }
}

}  // namespace

bool claim(int index, bool replaceExisting)
{
    using PluginChannel::Answer;
    using PluginChannel::Request;
    if (replaceExisting) {
        const Answer answer = PluginChannel::sendAndWait(index, Request{Request::close});
        // Before the log opens (opening it would empty the running widget's log).
        qDebug().noquote() << QStringLiteral("Widget %1 replaces the running one: %2")
                                  .arg(index)
                                  .arg(PluginChannel::answerText(answer));
        listen(index, answer == Answer::noChannel ? 0 : PluginChannel::kAnswerTimeoutMs);
        return true;
    }
    const Answer answer = PluginChannel::sendAndWait(index, Request{Request::raise});
    if (answer == Answer::ok || answer == Answer::refused) {
        qDebug().noquote() << QStringLiteral("Widget %1 runs already: brought to the front").arg(index);
        ProcessExit::exit(0);
        return false;
    }
    listen(index, 0);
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
