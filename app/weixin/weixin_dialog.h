#pragma once
// The TV platform's WeChat sign-in and binding: WeChat's QR-connect page in
// the in-app web view, inside a dialog. When the page navigates to the
// product's callback address, the dialog takes the authorization code,
// checks the state it sent (one of its own, random, for each sign-in, kept
// only in memory), exchanges the code with the API server itself
// (one GET, 10 s, no retry; Authorization only on a bind) and applies the
// reply through UserManager, as the Wendlow sign-in does.
//
// The navigation is answered at once (the engine cannot wait): the callback
// is never loaded; the exchange runs after the answer.
//
// Diagnostics go to the web view's log file in the temporary folder
// (tavlen_wendlow_webview.log, tavlen_wechat_bind_webview.log): codes are
// redacted, tokens and user records masked.
#include <QFuture>
#include <QWidget>
#include <optional>

class MyWebView;
class _WeChatWebViewDialogState;

// true after a sign-in or binding, false from the close button (or a bind
// without a signed-in user), none when dismissed otherwise.
QFuture<std::optional<bool>> showWeChatDialog(QWidget *context, bool bind = false);

class _WeChatWebViewDialog : public QWidget {
    Q_OBJECT
public:
    _WeChatWebViewDialog(QString url, QString title, QString expectedState, bool bind, QWidget *parent = nullptr);
    const QString url;
    const QString title;
    const QString expectedState;  // sent to WeChat, and only it is taken back
    const bool bind;
    // What the server is told as "state": the user's id when binding, "0" when signing in.
    const QString serverState;
    _WeChatWebViewDialogState *state() const { return m_state; }
    MyWebView *webView() const { return m_webView; }

private:
    _WeChatWebViewDialogState *m_state;
    MyWebView *m_webView = nullptr;
};

class _WeChatWebViewDialogState : public QObject {
    Q_OBJECT
public:
    explicit _WeChatWebViewDialogState(_WeChatWebViewDialog *dialog);
    bool _exchanging = false;

    // Asked before each navigation; true: handled here, not loaded.
    bool _handleNavigation(const QString &url);
    QFuture<bool> _exchangeWeixinCode(const QString &code, const QString &state);
    void _log(const QString &message) const;

private:
    _WeChatWebViewDialog *m_dialog;
};

namespace WeChatWeb {

// The QR-connect page's address for a state, and the callback address.
QString qrConnectUrl(const QString &expectedState);
QString callbackUrl();
// A fresh state for one sign-in: 32 random hexadecimal digits, so a
// callback from another sign-in (or one made up) does not match it.
QString newState();
// What the exchange tells the server: "0" when signing in, the signed-in
// user's id when binding.
QString serverState(bool bind);
// The dialog's log file ("wendlow" or "wechat_bind" tag).
QString logPath(bool bind);
// Tests point the QR-connect page at the loopback server ("http://127.0.0.1:port");
// empty: https and the build's WeChat open host.
void setQrConnectBaseForTests(const QString &base);

}  // namespace WeChatWeb

bool _isWeChatCallback(const QString &url);
QString _extractWeChatPayload(const QString &body);
QString _preview(const QString &text);
QString _redactUri(const QString &url);
QString _redactSecret(const QString &text);
