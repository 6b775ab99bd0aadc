#pragma once
// Waiting for futures on the event loop, with their failures in view. The
// settings store's writes end in a QFuture<void> that fails with
// SettingsWriteError; flows that must stop at a failed write chain their
// steps through these instead of ignoring the outcome.
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace FutureSteps {

// Calls done once future has finished, on context's thread: nullopt when it
// succeeded, else the failure's text. Nothing runs when context is gone.
void whenFinished(QFuture<void> future, QObject *context, std::function<void(std::optional<QString> error)> done);

// A step: starts its work and returns the future to wait for.
using Step = std::function<QFuture<void>()>;

// Runs the steps one after another, each once the one before succeeded. The
// returned future succeeds after the last step and fails (SettingsWriteError
// with the failure's text) at the first failed step; the later steps do not
// run. When context goes away meanwhile the rest is dropped and the future
// is cancelled.
QFuture<void> inOrder(QObject *context, std::vector<Step> steps);

// Futures that have already ended.
QFuture<void> done();
QFuture<void> failed(const QString &message);

}  // namespace FutureSteps
