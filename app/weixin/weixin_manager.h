#pragma once
// WeChat sign-in and binding through the sign-in helper program Wendlow.
//
// The helper shows WeChat's QR page, lets the product server finish the
// sign-in and hands the server's reply back in WendlowResult.txt in the
// temporary folder. The application finds the helper beside its own
// executable, deletes a stale result file, starts the helper with five
// positional arguments (state, version, channel, platform, device id) as a
// plain process (an argument list, no shell), waits for its exit on the event
// loop, reads the reply (at most 1 MiB of UTF-8), deletes the file and applies
// it: UserManager::loginByWeixin for a sign-in, applyWeixinBindResponse for a
// binding. One attempt runs at a time; a press while the helper runs starts
// nothing.
#include <QFuture>
#include <QStringList>
#include <functional>

class QWidget;

class WeixinManager {
public:
    // Marks WeChat as initialised (no SDK on the desktop); later calls only log.
    static QFuture<void> init();
    static bool initialized() { return s_initialized; }

    // The helper's five arguments for a sign-in (state "0") or a binding
    // (state: the signed-in user's id).
    static QStringList wendlowArguments(bool bind);
    // A helper runs (an attempt is under way).
    static bool attemptRunning();
    // The largest result file that is read.
    static constexpr qint64 maxResultBytes = 1024 * 1024;

    // The television's web sign-in dialog (sign-in, or bind); empty until
    // the touch and TV screens fill it.
    static inline std::function<QFuture<bool>(QWidget *context, bool bind)> webSignIn;

    static void resetForTests();  // flag cleared; a running helper is killed

private:
    static inline bool s_initialized = false;
};

// The sign-in form's WeChat button: true when signed in and context is
// still there.
QFuture<bool> onWeixinLoginSubmit(QWidget *context);
// The account page's WeChat row: true after a binding (a tip says so).
QFuture<bool> onWeixinBindSubmit(QWidget *context);
// One run of the helper: true when its reply was applied with errcode 0. It
// shows its own failure tips on context.
QFuture<bool> _runWindowsWendlow(QWidget *context, bool bind = false);
