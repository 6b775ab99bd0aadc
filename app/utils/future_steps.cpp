#include "utils/future_steps.h"

#include "settings/json_file_store.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <exception>
#include <memory>

namespace FutureSteps {

namespace {

std::optional<QString> outcome(QFuture<void> &future)
{
    try {
        future.waitForFinished();
    } catch (const SettingsWriteError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    if (future.isCanceled())
        return QStringLiteral("cancelled");
    return std::nullopt;
}

struct Chain {
    std::vector<Step> steps;
    size_t next = 0;
    QPromise<void> promise;
};

void runNext(const std::shared_ptr<Chain> &chain, QObject *context)
{
    if (chain->next >= chain->steps.size()) {
        chain->promise.finish();
        return;
    }
    QFuture<void> step = chain->steps[chain->next++]();
    whenFinished(step, context, [chain, guard = QPointer<QObject>(context)](std::optional<QString> error) {
        if (error) {
            chain->promise.setException(SettingsWriteError(*error));
            chain->promise.finish();
            return;
        }
        if (guard)
            runNext(chain, guard);
    });
}

}  // namespace

void whenFinished(QFuture<void> future, QObject *context, std::function<void(std::optional<QString> error)> done)
{
    QPointer<QObject> guard = context;
    if (future.isFinished()) {
        if (guard && done)
            done(outcome(future));
        return;
    }
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [watcher, guard, done] {
        watcher->deleteLater();
        QFuture<void> f = watcher->future();
        if (guard && done)
            done(outcome(f));
    });
    watcher->setFuture(future);
}

QFuture<void> inOrder(QObject *context, std::vector<Step> steps)
{
    auto chain = std::make_shared<Chain>();
    chain->steps = std::move(steps);
    chain->promise.start();
    QFuture<void> result = chain->promise.future();
    runNext(chain, context);
    return result;
}

QFuture<void> done()
{
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

QFuture<void> failed(const QString &message)
{
    QPromise<void> p;
    p.start();
    p.setException(SettingsWriteError(message));
    p.finish();
    return p.future();
}

}  // namespace FutureSteps
