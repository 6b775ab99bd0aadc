#include "weixin/weixin_dialog.h"

#include "build_config.h"
#include "design/app_icons.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_page_theme.h"
#include "design/tv_focus.h"
#include "generated/intl/s.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "settings/iso_date_time.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/account_form.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/limited_json.h"
#include "utils/loading_overlay.h"
#include "utils/toast.h"
#include "web_view.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr AppIcons::Icon kChatIcon = 0xe0b7;
constexpr quint32 kWeChatGreen = 0xFF07C160;
constexpr int kExchangeTimeoutMs = 10000;

QString &qrBaseOverride()
{
    static QString base;
    return base;
}

QString tagFor(bool bind) { return bind ? QStringLiteral("wechat_bind") : QStringLiteral("wendlow"); }

// The dialog's line: to the debug output and appended to its log file; a
// failed append is ignored.
void logLine(bool bind, const QString &message)
{
    const QString line = _MyWebViewState::logLine(tagFor(bind), message, Clock::nowMicros());
    qDebug().noquote() << line;
    QFile file(WeChatWeb::logPath(bind));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

// errcode as the reply gives it: an integer, or a text that reads as one;
// anything else (also none) is -9999.
int replyErrcode(const OrderedJson &reply)
{
    const auto it = reply.find("errcode");
    if (it == reply.end())
        return -9999;
    if (it->is_number_integer())
        return int(it->get<qint64>());
    if (it->is_string()) {
        bool ok = false;
        const int value = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
        return ok ? value : -9999;
    }
    return -9999;
}

QString replyErrmsg(const OrderedJson &reply)
{
    const auto it = reply.find("errmsg");
    if (it == reply.end() || it->is_null())
        return QString();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

}  // namespace

// --- addresses ---------------------------------------------------------------

namespace WeChatWeb {

QString callbackUrl() { return ApiConfig::baseUrl() + QStringLiteral("/v1/tavlen/user/weixin/web/callback"); }

QString qrConnectUrl(const QString &expectedState)
{
    const QString base = qrBaseOverride().isEmpty() ? QStringLiteral("https://") + QString::fromUtf8(BuildConfig::wechatOpenHost)
                                                    : qrBaseOverride();
    return base + QStringLiteral("/connect/qrconnect?appid=") + QString::fromUtf8(BuildConfig::wechatAppId)
           + QStringLiteral("&redirect_uri=") + QString::fromLatin1(QUrl::toPercentEncoding(callbackUrl()))
           + QStringLiteral("&response_type=code&scope=snsapi_login&state=")
           + QString::fromLatin1(QUrl::toPercentEncoding(expectedState)) + QStringLiteral("#wechat_redirect");
}

QString newState()
{
    QString state;
    for (int i = 0; i < 4; ++i)
        state += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return state;
}

QString serverState(bool bind) { return bind ? QString::number(UserManager::_userInfo.id) : QStringLiteral("0"); }

QString logPath(bool bind) { return Folders::temp() + QStringLiteral("/tavlen_") + tagFor(bind) + QStringLiteral("_webview.log"); }

void setQrConnectBaseForTests(const QString &base)
{
    qrBaseOverride() = base;
    WebViewHosts::addForTests(QUrl(base).host());  // the stand-in page is shown
}

}  // namespace WeChatWeb

// --- text helpers ------------------------------------------------------------

bool _isWeChatCallback(const QString &url)
{
    const QUrl a(url, QUrl::StrictMode);
    const QUrl b(WeChatWeb::callbackUrl(), QUrl::StrictMode);
    if (!a.isValid() || !b.isValid() || a.scheme().isEmpty() || b.scheme().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port() == b.port() && a.path() == b.path();
}

QString _extractWeChatPayload(const QString &body)
{
    return UserManager::_htmlReplyText(body);
}

QString _preview(const QString &text)
{
    // The token and the user record never reach the log.
    QString t = UserManager::_maskWeixinReply(text);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    t.replace(blanks, QStringLiteral(" "));
    t = t.trimmed();
    if (t.size() > 500)
        t = t.left(500) + QStringLiteral("...");
    return t;
}

QString _redactSecret(const QString &text)
{
    if (text.size() <= 8)
        return QStringLiteral("<redacted>");
    return text.left(4) + QStringLiteral("...") + text.right(4);
}

QString _redactUri(const QString &url)
{
    QUrl u(url);
    QUrlQuery query(u);
    if (!query.hasQueryItem(QStringLiteral("code")))
        return url;
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    QUrlQuery out;
    for (const auto &[key, value] : items)
        out.addQueryItem(key, key == QLatin1String("code") ? _redactSecret(value) : value);
    u.setQuery(out);
    return u.toString();
}

// --- the dialog --------------------------------------------------------------

_WeChatWebViewDialog::_WeChatWebViewDialog(QString url_, QString title_, QString expectedState_, bool bind_,
                                           QWidget *parent)
    : QWidget(parent), url(std::move(url_)), title(std::move(title_)), expectedState(std::move(expectedState_)),
      bind(bind_), serverState(WeChatWeb::serverState(bind_))
{
    setObjectName(QStringLiteral("weChatWebViewDialog"));
    buildSettingsPageTheme().applyTo(this);
    m_state = new _WeChatWebViewDialogState(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("weChatHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 4, 4, 4);
    row->setSpacing(10);
    auto *icon = new QLabel(QString(QChar(kChatIcon)));
    icon->setFont(AppIcons::font(24));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kWeChatGreen)));
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("weChatTitle"));
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(cssColor(SettingsPageTheme::listTitle)));
    auto *close = new DesktopDialogCloseButton([this] { closeCommonDialog(this, false); });
    close->setObjectName(QStringLiteral("weChatClose"));
    row->addWidget(icon);
    row->addWidget(titleLabel, 1);
    row->addWidget(close);
    column->addWidget(header);

    MyWebView::Params p;
    p.url = url;
    p.showAppBar = false;
    QPointer<_WeChatWebViewDialogState> state(m_state);
    p.onNavigation = [state](const QString &target) { return state && state->_handleNavigation(target); };
    p.diagnosticTag = tagFor(bind);
    p.showTimeoutError = true;
    p.loadTimeoutMs = 20000;
    m_webView = new MyWebView(p);
    column->addWidget(m_webView, 1);
}

_WeChatWebViewDialogState::_WeChatWebViewDialogState(_WeChatWebViewDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

void _WeChatWebViewDialogState::_log(const QString &message) const { logLine(m_dialog->bind, message); }

bool _WeChatWebViewDialogState::_handleNavigation(const QString &url)
{
    if (_exchanging)
        return true;
    if (!_isWeChatCallback(url))
        return false;
    const QUrlQuery query{QUrl(url)};
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (code.isEmpty()) {
        _log(QStringLiteral("callback missing code url=") + _redactUri(url));
        AppToast::show(m_dialog, QStringLiteral("微信登录未返回授权码"));
        return true;
    }
    if (state != m_dialog->expectedState) {
        _log(QStringLiteral("state mismatch expected=") + m_dialog->expectedState + QStringLiteral(" actual=") + state
             + QStringLiteral(" url=") + _redactUri(url));
        AppToast::show(m_dialog, QStringLiteral("微信登录状态校验失败"));
        return true;
    }
    _exchanging = true;
    QPointer<_WeChatWebViewDialog> dialog(m_dialog);
    QPointer<_WeChatWebViewDialogState> self(this);
    // The server learns what it always has: "0" or the user's id.
    whenReady<bool>(_exchangeWeixinCode(code, m_dialog->serverState), this, [dialog, self](bool ok) {
        if (ok && dialog) {
            closeCommonDialog(dialog, true);
            return;
        }
        if (self)
            self->_exchanging = false;  // a later callback may try again
    });
    return true;
}

QFuture<bool> _WeChatWebViewDialogState::_exchangeWeixinCode(const QString &code, const QString &state)
{
    const bool bind = m_dialog->bind;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QPointer<QWidget> context(m_dialog->window());
    QPointer<LoadingOverlay> overlay(LoadingOverlay::start(m_dialog, bind ? QStringLiteral("绑定中...") : QStringLiteral("登录中...")));
    // The overlay goes before the result is given, on every path.
    auto finish = [promise, overlay](bool ok) {
        if (overlay)
            overlay->dismiss();
        promise->addResult(ok);
        promise->finish();
    };
    auto toast = [context](const QString &text) {
        if (context)
            AppToast::show(context, text);
    };
    logLine(bind, QStringLiteral("callback code=") + _redactSecret(code) + QStringLiteral(" state=") + state);

    ApiRequest request;
    request.shape = ApiRequest::Shape::get;
    request.path = bind ? QStringLiteral("user/bind/weixin") : QStringLiteral("user/login/weixin");
    const QString version = StatManager::_appVersion;
    request.query = {{QStringLiteral("code"), code},
                     {QStringLiteral("state"), state},
                     {QStringLiteral("version"), version.isEmpty() ? QStringLiteral("desktop") : version},
                     {QStringLiteral("device_id"), StatManager::_deviceId},
                     {QStringLiteral("channel"), SettingsManager::_channel},
                     {QStringLiteral("platform"), QString::number(StatManager::apiPlatform())},
                     {QStringLiteral("app_version"), version}};
    const QString token = SettingsManager::_userToken;
    if (bind)
        request.authorization = token;
    const QString address = ApiConfig::baseUrl() + QStringLiteral("/v1/tavlen/") + request.path + QLatin1Char('?')
                            + QString::fromLatin1(encodeQuery(request.query));
    logLine(bind, (bind ? QStringLiteral("exchange bind uri=") : QStringLiteral("exchange login uri=")) + _redactUri(address));
    RetryPolicy once;
    once.retries = 0;
    once.timeLimitMs = kExchangeTimeoutMs;
    sendApiRequest(request, once, [bind, token, finish, toast](ApiOutcome outcome) {
        if (outcome.kind != ApiOutcome::Kind::response) {
            logLine(bind, QStringLiteral("exchange error=") + (outcome.kind == ApiOutcome::Kind::timedOut
                                                                   ? QStringLiteral("timed out")
                                                                   : outcome.errorText));
            toast(QStringLiteral("操作异常"));
            return finish(false);
        }
        const QString body = decodeReplyText(outcome.body, outcome.contentType);
        logLine(bind, QStringLiteral("exchange status=") + QString::number(outcome.status) + QStringLiteral(" bytes=")
                          + QString::number(outcome.body.size()) + QStringLiteral(" body=") + _preview(body));
        if (outcome.status != 200) {
            toast(QStringLiteral("网络错误(%1)").arg(outcome.status));
            return finish(false);
        }
        const QString payload = _extractWeChatPayload(body);
        logLine(bind, QStringLiteral("exchange payload=") + _preview(payload));
        const QByteArray bytes = payload.toUtf8();
        JsonParseError error;
        const std::optional<OrderedJson> reply = parseLimitedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())), &error);
        if (!reply || !reply->is_object()) {
            logLine(bind, QStringLiteral("exchange error=") + (reply ? QStringLiteral("the reply is not an object") : error.message));
            toast(QStringLiteral("操作异常"));
            return finish(false);
        }
        const int errcode = replyErrcode(*reply);
        if (errcode != 0) {
            QString message = replyErrmsg(*reply);
            if (message.isEmpty())
                message = QStringLiteral("未知错误");
            logLine(bind, QStringLiteral("exchange errcode=") + QString::number(errcode) + QStringLiteral(" errmsg=") + message);
            toast(message);
            return finish(false);
        }
        if (bind) {
            whenReady<ErrorInfo>(UserManager::applyWeixinBindResponse(payload, token), QCoreApplication::instance(),
                                 [toast, finish](ErrorInfo result) {
                                     if (result.errcode == 0) {
                                         finish(true);
                                         return;
                                     }
                                     toast(result.errmsg.isEmpty() ? QStringLiteral("绑定失败") : result.errmsg);
                                     finish(false);
                                 });
            return;
        }
        whenReady<ErrorInfo>(UserManager::loginByWeixin(payload), QCoreApplication::instance(),
                             [bind, toast, finish](ErrorInfo result) {
                                 logLine(bind, QStringLiteral("loginByWeixin code=") + QString::number(result.errcode)
                                                   + QStringLiteral(" msg=") + result.errmsg);
                                 if (result.errcode == 0) {
                                     finish(true);
                                     return;
                                 }
                                 toast(result.errmsg.isEmpty() ? QStringLiteral("操作失败") : result.errmsg);
                                 finish(false);
                             });
    });
    // The success notice shows on the window once the result is in.
    QFuture<bool> result = promise->future();
    whenReady<bool>(result, QCoreApplication::instance(), [context, bind](bool ok) {
        if (ok && context)
            showIconTips(context, bind ? QStringLiteral("绑定成功") : QStringLiteral("登录成功"), 2000, AppIcons::checkCircle);
    });
    return result;
}

// --- opener ------------------------------------------------------------------

QFuture<std::optional<bool>> showWeChatDialog(QWidget *context, bool bind)
{
    auto promise = std::make_shared<QPromise<std::optional<bool>>>();
    promise->start();
    if (bind && UserManager::_userInfo.id < 1) {
        if (context)
            AppToast::show(context, QStringLiteral("请先登录账号"));
        promise->addResult(false);
        promise->finish();
        return promise->future();
    }
    const QString state = WeChatWeb::newState();
    const S &s = S::current();
    auto *body = new _WeChatWebViewDialog(WeChatWeb::qrConnectUrl(state), bind ? s.bindWeChat() : s.loginByWeChat(),
                                          state, bind);
    const QMarginsF inset(56, 56, 56, 56);
    const DialogConstraints limits = constrainedDialogConstraints(context, 600, 520, true, inset);
    const QFuture<QVariant> dialog =
        showFramedDialog(context, new TvFocusScope(body), QSizeF(limits.maxWidth, limits.maxHeight), true, inset);
    auto *watcher = new QFutureWatcher<QVariant>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, promise] {
        const QFuture<QVariant> f = watcher->future();
        if (f.resultCount() > 0)
            promise->addResult(std::optional<bool>(f.result().toBool()));
        else
            promise->addResult(std::optional<bool>());
        promise->finish();
        watcher->deleteLater();
    });
    watcher->setFuture(dialog);
    return promise->future();
}
