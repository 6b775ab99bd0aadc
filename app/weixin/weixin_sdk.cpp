// WeixinManager's handling of the WeChat SDK's answers (mobile builds): the
// authorization code is exchanged with the API server and applied through
// UserManager, as the other WeChat sign-ins do; listeners learn the outcome.
// This desktop program has no SDK bridge, so nothing arrives here outside
// the tests.
#include "weixin/weixin_manager.h"

#include "design/app_icons.h"
#include "design/overlay_host.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/account_form.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "utils/loading_overlay.h"
#include "utils/toast.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QPromise>
#include <exception>
#include <memory>

namespace {

constexpr int kRequestTimeoutMs = 10000;

// Where the SDK path's messages show: the window in front.
QWidget *uiContext()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return w;
    return nullptr;
}

void toast(const QString &text)
{
    if (QWidget *context = uiContext())
        AppToast::show(context, text);
}

bool loadingOverlayShown()
{
    QWidget *context = uiContext();
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        return false;
    for (OverlayLayer *layer : host->layers())
        if (qobject_cast<LoadingOverlay *>(layer))
            return true;
    return false;
}

QPointer<LoadingOverlay> startOverlay(const QString &text)
{
    QWidget *context = uiContext();
    return context ? QPointer<LoadingOverlay>(LoadingOverlay::start(context, text)) : QPointer<LoadingOverlay>();
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QFuture<std::optional<QString>> requestCode(bool bind, const QString &code, const QString &deviceId)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    ApiRequest request;
    request.shape = ApiRequest::Shape::get;
    request.path = bind ? QStringLiteral("user/bind/weixin") : QStringLiteral("user/login/weixin_app");
    request.query = {{QStringLiteral("code"), code},
                     {QStringLiteral("device_id"), deviceId},
                     {QStringLiteral("channel"), SettingsManager::_channel},
                     {QStringLiteral("platform"), QString::number(StatManager::apiPlatform())},
                     {QStringLiteral("app_version"), StatManager::_appVersion}};
    if (bind)
        request.authorization = SettingsManager::_userToken;  // only a binding carries it
    RetryPolicy once;
    once.retries = 0;
    once.timeLimitMs = kRequestTimeoutMs;
    sendApiRequest(request, once, [promise, bind](ApiOutcome outcome) {
        std::optional<QString> body;
        if (outcome.kind == ApiOutcome::Kind::response) {
            if (outcome.status == 200)
                body = decodeReplyText(outcome.body, outcome.contentType);
        } else {
            const QString error = outcome.kind == ApiOutcome::Kind::timedOut ? QStringLiteral("timed out") : outcome.errorText;
            qDebug().noquote() << (bind ? QStringLiteral("微信绑定请求失败: ") : QStringLiteral("微信登录请求失败: ")) + error;
        }
        promise->addResult(body);
        promise->finish();
    });
    return promise->future();
}

}  // namespace

WeChatSdkBridge *WeixinManager::weChatSdk() { return s_bridge.get(); }

void WeixinManager::setWeChatSdkForTests(std::shared_ptr<WeChatSdkBridge> bridge)
{
    s_bridge = std::move(bridge);
    if (s_bridge)
        s_bridge->setResponseListener([](const WeChatResponse &response) { _onWeChatResponse(response); });
}

void WeixinManager::addLoginSuccessListener(SuccessListener listener) { _loginSuccessListeners.append(std::move(listener)); }
void WeixinManager::addLoginErrorListener(ErrorListener listener) { _loginErrorListeners.append(std::move(listener)); }
void WeixinManager::removeLoginSuccessListener(const SuccessListener &listener) { _loginSuccessListeners.removeAll(listener); }
void WeixinManager::removeLoginErrorListener(const ErrorListener &listener) { _loginErrorListeners.removeAll(listener); }

void WeixinManager::_notifyLoginSuccess()
{
    const QList<SuccessListener> listeners = _loginSuccessListeners;
    for (const SuccessListener &listener : listeners) {
        try {
            if (listener && *listener)
                (*listener)();
        } catch (...) {
            qDebug().noquote() << QStringLiteral("登录成功监听器异常: ") + describe(std::current_exception());
        }
    }
}

void WeixinManager::_notifyLoginError(const std::optional<QString> &message)
{
    const QList<ErrorListener> listeners = _loginErrorListeners;
    for (const ErrorListener &listener : listeners) {
        try {
            if (listener && *listener)
                (*listener)(message);
        } catch (...) {
            qDebug().noquote() << QStringLiteral("登录失败监听器异常: ") + describe(std::current_exception());
        }
    }
}

void WeixinManager::_onWeChatResponse(const WeChatResponse &response)
{
    qDebug().noquote() << QStringLiteral("收到微信响应: ") + response.kindName;
    if (response.kind == WeChatResponse::Kind::auth)
        _handleAuthResponse(response);
}

void WeixinManager::_handleAuthResponse(const WeChatResponse &response)
{
    const QString state = response.state.value_or(QString());
    // The code itself is never written.
    qDebug().noquote() << QStringLiteral("微信授权响应: errCode=%1, state=%2").arg(response.errCode).arg(state);
    if (response.errCode != 0) {
        QString message;
        if (response.errCode == -2)
            message = QStringLiteral("已取消");
        else if (response.errCode == -4)
            message = QStringLiteral("已拒绝授权");
        else
            message = QStringLiteral("授权失败(%1)").arg(response.errCode);
        _notifyLoginError(message);
        if (!loadingOverlayShown())
            toast(message);
        return;
    }
    const QString code = response.code.value_or(QString());
    if (code.isEmpty()) {
        _notifyLoginError(QStringLiteral("授权码为空"));
        toast(QStringLiteral("授权码为空"));
        return;
    }
    // The states this program sends are fixed words, so they are guessable;
    // the server checks the code.
    if (state == QLatin1String("login"))
        _handleWeixinLogin(code);
    else if (state == QLatin1String("bind"))
        _handleWeixinBind(code);
    else
        qDebug().noquote() << QStringLiteral("未知的 state: ") + state;
}


QFuture<std::optional<QString>> WeixinManager::_requestWeixinLogin(const QString &code, const QString &deviceId)
{
    return requestCode(false, code, deviceId);
}

QFuture<std::optional<QString>> WeixinManager::_requestWeixinBind(const QString &code, const QString &deviceId)
{
    return requestCode(true, code, deviceId);
}

QFuture<void> WeixinManager::_handleWeixinLogin(const QString &code)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QPointer<LoadingOverlay> overlay = startOverlay(QStringLiteral("微信登录中..."));
    auto finish = [promise, overlay] {
        if (overlay)
            overlay->dismiss();
        promise->finish();
    };
    whenReady<std::optional<QString>>(_requestWeixinLogin(code, StatManager::_deviceId), QCoreApplication::instance(),
        [finish](std::optional<QString> body) {
            if (!body) {
                toast(QStringLiteral("网络异常"));
                _notifyLoginError(QStringLiteral("网络异常"));
                return finish();
            }
            whenReady<ErrorInfo>(UserManager::loginByWeixin(*body), QCoreApplication::instance(), [finish](ErrorInfo result) {
                if (result.errcode != 0) {
                    toast(result.errmsg.isEmpty() ? QStringLiteral("登录失败") : result.errmsg);
                    _notifyLoginError(result.errmsg);
                } else {
                    _notifyLoginSuccess();
                }
                finish();
            });
        },
        [finish] {
            qDebug().noquote() << QStringLiteral("微信登录异常: the request failed");
            toast(QStringLiteral("登录异常"));
            _notifyLoginError(QStringLiteral("登录异常: the request failed"));
            finish();
        });
    return promise->future();
}

QFuture<void> WeixinManager::_handleWeixinBind(const QString &code)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    if (!UserManager::isLogin()) {
        toast(QStringLiteral("请先登录账号"));
        promise->finish();
        return promise->future();
    }
    QPointer<LoadingOverlay> overlay = startOverlay(QStringLiteral("微信绑定中..."));
    auto finish = [promise, overlay] {
        if (overlay)
            overlay->dismiss();
        promise->finish();
    };
    const QString token = SettingsManager::_userToken;
    whenReady<std::optional<QString>>(_requestWeixinBind(code, StatManager::_deviceId), QCoreApplication::instance(),
        [finish, token](std::optional<QString> body) {
            if (!body) {
                toast(QStringLiteral("网络异常"));  // the listeners are not told
                return finish();
            }
            whenReady<ErrorInfo>(UserManager::applyWeixinBindResponse(*body, token), QCoreApplication::instance(),
                                 [finish](ErrorInfo result) {
                                     if (result.errcode == 0) {
                                         if (QWidget *context = uiContext())
                                             showIconTips(context, QStringLiteral("绑定成功"), 2000, AppIcons::checkCircle);
                                         _notifyLoginSuccess();
                                     } else {
                                         toast(result.errmsg.isEmpty() ? QStringLiteral("绑定失败") : result.errmsg);
                                         _notifyLoginError(result.errmsg);
                                     }
                                     finish();
                                 });
        },
        [finish] {
            qDebug().noquote() << QStringLiteral("微信绑定异常: the request failed");
            toast(QStringLiteral("绑定异常"));
            _notifyLoginError(QStringLiteral("绑定异常: the request failed"));
            finish();
        });
    return promise->future();
}
