#pragma once
// The sign-in dialog and its form. LoginWidget shows either the sign-in form
// (e-mail or phone with a password, WeChat, forgotten password) or the
// two-step sign-up form (by e-mail, or by phone with an SMS code). It does no
// networking of its own: it validates, calls UserManager's requests, shows
// their failures below the fields or in a toast, and on success shows a short
// tip and calls onCompleted. The requests store the token and the record.
//
// The state lives in _LoginWidgetState, a child object of the widget, which
// owns the countdown and the focus targets; every answer that arrives after
// the widget has gone is dropped (the "still mounted" rule).
#include "design/app_segmented_control.h"
#include "user/account_form.h"
#include "user/error_info.h"

#include <QFuture>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class AccountLineEdit;
class AppSegmentedControl;
class BusyButton;
class CodeCountdown;
class FormField;
class QPushButton;
class QVBoxLayout;

enum class LoginType { login, signup };
enum class LoginState { intputEmail, intputPassword };
enum class SignupAccountType { email, phone };

class _LoginWidgetState;

class LoginWidget : public QWidget {
    Q_OBJECT
public:
    // onCompleted(1) after a sign-in (password or WeChat), (2) after a
    // sign-up; the caller closes the dialog in it. Called at most once.
    LoginWidget(std::function<void(int type)> onCompleted, bool showCompletionTip = true, QWidget *parent = nullptr);
    ~LoginWidget() override;

    const std::function<void(int type)> onCompleted;
    const bool showCompletionTip;

    _LoginWidgetState *state() const { return m_state; }

private:
    _LoginWidgetState *m_state;
};

class _LoginWidgetState : public QObject {
    Q_OBJECT
public:
    explicit _LoginWidgetState(LoginWidget *widget);
    ~_LoginWidgetState() override;  // the countdown stops with it

    LoginWidget *widget() const { return m_widget; }

    QString _account;
    QString _password;
    QString _code;
    LoginState _loginState = LoginState::intputEmail;
    LoginType _loginType = LoginType::login;
    SignupAccountType _signupAccountType = SignupAccountType::email;
    bool _isSubmitting = false;
    bool _isSendingCode = false;
    CodeCountdown *_codeTimer;
    qint64 _codeCountdown() const;
    ErrorInfo _checkResult{1, {}};
    ErrorInfo _loginResult{1, {}};
    ErrorInfo _signupResult{1, {}};
    QPointer<QWidget> _accountFocusNode;
    QPointer<QWidget> _codeFocusNode;
    QPointer<QWidget> _passwordFocusNode;
    QPointer<QWidget> _repeatPasswordFocusNode;
    QPointer<QWidget> _submitFocusNode;
    QPointer<QWidget> _focusScope;
    QList<QPointer<FormField>> _formKey;  // the fields present, in order

    // Makes the form for the current type and step (afresh when they, or the
    // sign-up kind, changed) and brings buttons and labels up to date.
    void build();
    bool preCheck();
    void onLoginSubmit();
    void onCheckEmailSubmit();
    void onSignupSubmit();
    void _sendSignupPhoneCode();
    void onWeixinPressed();
    void _startCodeCountdown();
    void _completeAuthentication(int type);
    static QString _errorText(const ErrorInfo &result, const QString &fallback);
    void _resetSignupInput();
    bool _isPhoneSignup() const { return _signupAccountType == SignupAccountType::phone; }
    static bool _isPhoneAccount(const QString &text);
    static bool _isEmailAccount(const QString &text);
    QString _validateLoginAccount(const QString &text) const;
    QString _validateLoginPassword(const QString &text) const;
    QString _validateSignupAccount(const QString &text) const;
    QString _validateSignupPassword(const QString &text) const;
    QString _validateRepeatPassword(const QString &text) const;

    // Switches between the forms and steps as the links do.
    void showSignup();
    void showLogin();
    void backToSignupAccount();
    void chooseSignupKind(SignupAccountType kind);
    void requestFocus(QWidget *node);

    // The widgets of the current form (null when not shown).
    FormField *accountField() const { return m_accountField; }
    FormField *passwordField() const { return m_passwordField; }
    FormField *repeatField() const { return m_repeatField; }
    AccountLineEdit *codeEdit() const { return m_codeEdit; }
    BusyButton *submitButton() const { return m_submit; }
    QPushButton *sendCodeButton() const { return m_sendCode; }
    AppSegmentedControl *kindControl() const { return m_kind; }
    QPushButton *weixinButton() const { return m_weixin; }
    bool completed() const { return m_completed; }

private:
    void buildLoginWidget();
    void buildSignupWidget();
    void refresh();
    void validateForm();
    void logOutcome(const char *operation, const ErrorInfo &result) const;

    LoginWidget *m_widget;
    QWidget *m_form = nullptr;
    int m_builtShape = -1;
    QPointer<FormField> m_accountField;
    QPointer<FormField> m_passwordField;
    QPointer<FormField> m_repeatField;
    QPointer<AccountLineEdit> m_codeEdit;
    QPointer<BusyButton> m_submit;
    QPointer<QPushButton> m_sendCode;
    QPointer<QWidget> m_sendRing;
    QPointer<AppSegmentedControl> m_kind;
    QPointer<QPushButton> m_weixin;
    bool m_completed = false;  // onCompleted is on its way
};

// Opens the sign-in dialog over context's window: title "Log in", close
// button, 380 by 390 (460 by 440 on the TV platform), not closed by a click
// outside, no action row. The
// future completes when the dialog has closed, whether onCompleted closed it
// or the close button did (then onCompleted was not called).
QFuture<QVariant> showLoginDialog(QWidget *context, std::function<void(int type)> onCompleted,
                                  bool showCompletionTip = true);
