#include "plugin/plugin_settings_save.h"

#include "desktop/desktop_compact_appearance.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "plugin/plugin_channel.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "settings/json_file_store.h"
#include "utils/future_steps.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <cmath>
#include <memory>

using P = PluginSettingsManager;

PluginSettingsValues PluginSettingsValues::fromStore()
{
    PluginSettingsValues v;
    v.startup = P::startup;
    v.keepTaskbar = P::keepTaskbar;
    v.enable24Hour = P::enable24Hour;
    v.showSeconds = P::showSeconds;
    v.showDate = P::showDate;
    v.paddingZero = P::paddingZero;
    v.backgroundColor = P::backgroundColor;
    v.digitColor = P::digitColor;
    v.dateColor = P::dateColor;
    v.opacity = P::opacity;
    v.scale = P::scale;
    return v;
}

namespace PluginSettingsSave {

namespace {

// Step 4: the compact countdown timer's appearance file.
QFuture<void> saveCompactAppearance(const PluginSettingsValues &v)
{
    DesktopCompactAppearance appearance;
    appearance.backgroundColor = v.backgroundColor;
    appearance.digitColor = v.digitColor;
    appearance.opacity = v.opacity;
    QString error;
    if (!DesktopCompactAppearanceStore::save(appearance, &error))
        return FutureSteps::failed(error);
    return FutureSteps::done();
}

// A step whose failure is logged and does not stop the chain.
QFuture<void> ignoringFailure(QFuture<void> future, QObject *context, const QString &what)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(future, context, [promise, what](std::optional<QString> error) {
        if (error)
            logInfo(QStringLiteral("Widget settings: %1 failed (ignored): %2").arg(what, *error));
        promise->finish();
    });
    return promise->future();
}

QString ownExecutableName()
{
    return QFileInfo(QString::fromStdString(platform::processes().executablePath())).fileName();
}

// Step 6: the running widget closes before this step ends. Never fails.
QFuture<void> closeRunningWidget(int index, platform::WindowHandle handle, QObject *context)
{
    if (handle == 0) {
        logInfo(QStringLiteral("Widget settings: no widget window to close"));
        return FutureSteps::done();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto *watcher = new QFutureWatcher<PluginChannel::Answer>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, promise, handle] {
        watcher->deleteLater();
        const PluginChannel::Answer answer = watcher->future().result();
        if (answer == PluginChannel::Answer::ok) {
            logInfo(QStringLiteral("Widget settings: the widget closed"));
        } else if (!platform::windowShell().windowBelongsToExecutable(handle, ownExecutableName().toStdString())) {
            // A stale handle, or a window of another program: it gets no message.
            logInfo(QStringLiteral("Widget settings: the widget's channel gave %1; the window handle is not ours")
                        .arg(PluginChannel::answerText(answer)));
        } else {
            const bool closed = platform::windowShell().close(handle);
            logInfo(QStringLiteral("Widget settings: the widget's channel gave %1; closing its window %2")
                        .arg(PluginChannel::answerText(answer), closed ? QStringLiteral("done")
                                                                       : QStringLiteral("failed")));
        }
        promise->finish();
    });
    watcher->setFuture(PluginChannel::send(index, PluginChannel::Request{PluginChannel::Request::close}));
    return promise->future();
}

}  // namespace

QString opacityText(int opacity) { return QString::number(std::lround(opacity * 100.0 / 255.0)) + QLatin1Char('%'); }

QString scaleText(double scale) { return QString::number(std::lround(scale)) + QLatin1Char('%'); }

namespace {

// The resize requests go out one at a time, so the widget takes them in the
// order the slider moved; while one is on its way only the latest of the
// next ones is kept.
struct Resizes {
    bool busy = false;
    std::optional<double> next;
    std::vector<std::function<void()>> whenIdle;
};
Resizes &resizes()
{
    static Resizes r;
    return r;
}

void sendNextResize(int index)
{
    Resizes &r = resizes();
    if (r.busy)
        return;
    if (!r.next) {
        auto waiting = std::move(r.whenIdle);
        r.whenIdle.clear();
        for (auto &task : waiting)
            task();
        return;
    }
    r.busy = true;
    const double scale = *r.next;
    r.next.reset();
    auto *watcher = new QFutureWatcher<PluginChannel::Answer>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, index] {
        watcher->deleteLater();
        resizes().busy = false;
        sendNextResize(index);
    });
    // The widget sizes itself at its own window's dpi.
    watcher->setFuture(PluginChannel::send(index, PluginChannel::Request{PluginChannel::Request::scale, scale}));
}

// Runs task once every resize asked for has been answered (or given up).
void afterResizes(std::function<void()> task)
{
    if (!resizes().busy && !resizes().next)
        return task();
    resizes().whenIdle.push_back(std::move(task));
}

}  // namespace

void resizeWidget(int index, platform::WindowHandle handle, double scale)
{
    if (handle == 0)
        return;
    resizes().next = scale;
    sendNextResize(index);
}

void cancel(int index, platform::WindowHandle handle, const PluginSettingsValues &values)
{
    if (values.scale != P::scale)
        resizeWidget(index, handle, P::scale);
    // The widget has its size back (or did not answer in time) before the process ends.
    afterResizes([] { Utils::delayedExit(0); });
}

QFuture<void> save(int index, platform::WindowHandle handle, const PluginSettingsValues &v, QObject *context)
{
    using FutureSteps::Step;
    const std::vector<Step> writes = {
        [v] { return P::setEnable24Hour(v.enable24Hour); },
        [v] { return P::setShowSeconds(v.showSeconds); },
        [v] { return P::setShowDate(v.showDate); },
        [v] { return P::setPaddingZero(v.paddingZero); },
        [v] { return P::setKeepTaskbar(v.keepTaskbar); },
        [v] { return P::setBackgroundColor(v.backgroundColor); },
        [v] { return P::setDigitColor(v.digitColor); },
        [v] { return P::setDateColor(v.dateColor); },
        [v] { return P::setStartup(v.startup); },
        [v] { return P::setOpacity(v.opacity); },
        [v, context] { return ignoringFailure(P::setScale(v.scale), context, QStringLiteral("the scale")); },
        // Every write of this process has ended; each failure was its own
        // setter's (and the scale's is ignored).
        [context] { return ignoringFailure(P::_writeQueue, context, QStringLiteral("a pending write")); },
    };
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto fail = [promise](const QString &text) {
        promise->setException(SettingsWriteError(text));
        promise->finish();
    };
    FutureSteps::whenFinished(FutureSteps::inOrder(context, writes), context, [=](std::optional<QString> error) {
        if (error) {
            logInfo(QStringLiteral("Widget settings: Save stopped: ") + *error);
            return fail(S::current().saveFailed(*error));
        }
        const QFuture<void> appearance = ignoringFailure(saveCompactAppearance(v),
                                                         context, QStringLiteral("the compact timer's appearance"));
        FutureSteps::whenFinished(appearance, context, [=](std::optional<QString>) {
            QString entryError;
            if (!PluginStartupManager::setEnabled(v.startup, index, {}, &entryError)) {
                // The store holds the new values, but the widget keeps running as it is.
                logInfo(QStringLiteral("Widget settings: Save stopped at the log-on entry: ") + entryError);
                return fail(S::current().saveFailed(entryError));
            }
            FutureSteps::whenFinished(closeRunningWidget(index, handle, context), context, [=](std::optional<QString>) {
                const platform::StartResult started = Utils::createPlugin(index, true);
                if (!started.ok) {
                    logInfo(QStringLiteral("Widget settings: the new widget did not start; the window stays"));
                    return fail(S::current().widgetRestartFailed());
                }
                Utils::delayedExit(1000);
                promise->finish();
            });
        });
    });
    return promise->future();
}

void reset() { resizes() = Resizes(); }

}  // namespace PluginSettingsSave
