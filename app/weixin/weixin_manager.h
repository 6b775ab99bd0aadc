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
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// An answer the WeChat app returns through the WeChat SDK (mobile builds).
struct WeChatResponse {
    enum class Kind { auth, other };
    Kind kind = Kind::auth;
    QString kindName = QStringLiteral("SendAuthResponse");  // what the debug output calls it
    int errCode = 0;                                         // 0: granted
    std::optional<QString> code;
    std::optional<QString> state;  // missing counts as empty
};

// The WeChat SDK of a mobile build: sends the authorization request and hands
// every answer to the listener. This desktop program has no implementation.
class WeChatSdkBridge {
public:
    virtual ~WeChatSdkBridge() = default;
    // state "login" for a sign-in, "bind" for a binding.
    virtual void sendAuthRequest(const QString &state) = 0;
    virtual void setResponseListener(std::function<void(const WeChatResponse &)> listener) = 0;
};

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
    // Whether a WeChat sign-in can run here: through the helper on Windows,
    // through the web dialog on the TV platform; elsewhere only with a helper
    // program beside the executable (a Linux install has none).
    static bool signInAvailable();
    // The largest result file that is read.
    static constexpr qint64 maxResultBytes = 1024 * 1024;

    static void resetForTests();  // flag cleared; a running helper is killed, no listeners, no SDK bridge

    // --- the WeChat SDK's answers (mobile builds; nothing reaches them here) ---
    // The process's bridge: none in this desktop program; tests install one.
    static WeChatSdkBridge *weChatSdk();
    static void setWeChatSdkForTests(std::shared_ptr<WeChatSdkBridge> bridge);

    // Listeners, removed by identity (the pointer). A flow that waits for the
    // outcome adds both before it sends the request and removes them when it ends.
    using SuccessListener = std::shared_ptr<std::function<void()>>;
    using ErrorListener = std::shared_ptr<std::function<void(const std::optional<QString> &message)>>;
    static void addLoginSuccessListener(SuccessListener listener);
    static void addLoginErrorListener(ErrorListener listener);
    static void removeLoginSuccessListener(const SuccessListener &listener);
    static void removeLoginErrorListener(const ErrorListener &listener);

    // Every answer of the bridge.
    static void _onWeChatResponse(const WeChatResponse &response);
    static void _handleAuthResponse(const WeChatResponse &response);
    static QFuture<void> _handleWeixinLogin(const QString &code);
    static QFuture<void> _handleWeixinBind(const QString &code);
    // One GET each (10 s, no retry): the reply's body on status 200, else none.
    static QFuture<std::optional<QString>> _requestWeixinLogin(const QString &code, const QString &deviceId);
    static QFuture<std::optional<QString>> _requestWeixinBind(const QString &code, const QString &deviceId);
    // Over a copy of the list: a listener may remove itself; one that throws
    // is reported and the others still run.
    static void _notifyLoginSuccess();
    static void _notifyLoginError(const std::optional<QString> &message);

private:
    static inline bool s_initialized = false;
    static inline QList<SuccessListener> _loginSuccessListeners;
    static inline QList<ErrorListener> _loginErrorListeners;
    static inline std::shared_ptr<WeChatSdkBridge> s_bridge;
};

// The sign-in form's WeChat button: true when signed in and context is
// still there.
QFuture<bool> onWeixinLoginSubmit(QWidget *context);
// The account page's WeChat row: true after a binding (a tip says so).
QFuture<bool> onWeixinBindSubmit(QWidget *context);
// One run of the helper: true when its reply was applied with errcode 0. It
// shows its own failure tips on context.
QFuture<bool> _runWindowsWendlow(QWidget *context, bool bind = false);
