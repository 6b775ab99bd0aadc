#include "user/login_widget.h"

#include "stat/stat_manager.h"

#include "design/app_segmented_control.h"
#include "design/app_theme.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "user/account_form.h"
#include "user/change_password.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"
#include "weixin/weixin_manager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr quint32 kWeChatGreen = 0xFF07C160;
constexpr char16_t kChatIcon = 0xe0b7;  // Material "chat"
constexpr char16_t kArrowBack = 0xe5c4;

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("loginTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);  // long in some languages ("Melden Sie sich bei Ihrem Konto an")
    QFont f = label->font();
    f.setPixelSize(24);
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(AppTheme::accent)));
    return label;
}

QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(AppTheme::textSecondary)));
    return label;
}

// A row of a grey line and a link after it. The catalogues' prompts carry
// their own question mark, in their language's punctuation.
QWidget *promptRow(const QString &prompt, QPushButton *link, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(greyLabel(prompt, row));
    link->setParent(row);
    h->addWidget(link);
    h->addStretch(1);
    return row;
}

// The form's submit buttons are 40 high; the theme's taller button minimum
// would otherwise win over a fixed height and push them past the form's end.
void makeFortyHigh(QPushButton *button)
{
    button->setStyleSheet(QStringLiteral("min-height: 40px; max-height: 40px;"));
    button->setFixedHeight(40);
}

int shapeOf(LoginType type, LoginState state, SignupAccountType kind)
{
    return int(type) * 100 + int(state) * 10 + int(kind);
}

}  // namespace

// ---------------------------------------------------------------------------
// Widget
// ---------------------------------------------------------------------------

LoginWidget::LoginWidget(std::function<void(int)> onCompleted_, bool showCompletionTip_, QWidget *parent)
    : QWidget(parent), onCompleted(std::move(onCompleted_)), showCompletionTip(showCompletionTip_)
{
    setObjectName(QStringLiteral("loginWidget"));
    buildSettingsPageTheme().applyTo(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 12);
    m_state = new _LoginWidgetState(this);
    m_state->build();
}

LoginWidget::~LoginWidget() = default;

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

_LoginWidgetState::_LoginWidgetState(LoginWidget *widget)
    : QObject(widget), _codeTimer(new CodeCountdown([this] { refresh(); }, this)), m_widget(widget)
{
}

_LoginWidgetState::~_LoginWidgetState() { _codeTimer->reset(); }

qint64 _LoginWidgetState::_codeCountdown() const { return _codeTimer->value(); }

bool _LoginWidgetState::_isPhoneAccount(const QString &text) { return AccountRules::isPhone(text); }
bool _LoginWidgetState::_isEmailAccount(const QString &text) { return AccountRules::isEmail(text); }

QString _LoginWidgetState::_errorText(const ErrorInfo &result, const QString &fallback)
{
    return AccountRules::errorText(result, fallback);
}

void _LoginWidgetState::build()
{
    _focusScope = m_widget;
    const int shape = shapeOf(_loginType, _loginState, _signupAccountType);
    if (shape != m_builtShape) {
        m_builtShape = shape;
        if (m_form) {
            m_form->hide();
            m_form->deleteLater();
        }
        m_form = new QWidget(m_widget);
        m_form->setObjectName(QStringLiteral("loginForm"));
        m_widget->layout()->addWidget(m_form);
        _formKey.clear();
        m_accountField = m_passwordField = m_repeatField = nullptr;
        m_codeEdit = nullptr;
        m_submit = nullptr;
        m_sendCode = nullptr;
        m_sendRing = nullptr;
        m_kind = nullptr;
        m_weixin = nullptr;
        if (_loginType == LoginType::login)
            buildLoginWidget();
        else
            buildSignupWidget();
        m_form->show();
    }
    refresh();
}

void _LoginWidgetState::buildLoginWidget()
{
    const S &s = S::of(m_widget);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(titleLabel(s.loginYourAccount(), m_form));
    auto *toSignup = new LinkButton(s.signup());
    toSignup->setObjectName(QStringLiteral("toSignup"));
    QObject::connect(toSignup, &QPushButton::clicked, this, [this] { showSignup(); });
    column->addWidget(promptRow(s.dontHaveAccount(), toSignup, m_form));

    auto *account = new AccountLineEdit(s.enterEmailOrPhone());
    account->setObjectName(QStringLiteral("loginAccount"));
    m_accountField = new FormField(account, [this](const QString &t) { return _validateLoginAccount(t); }, m_form);
    QObject::connect(account, &QLineEdit::textChanged, this, [this](const QString &t) { _account = t; });
    QObject::connect(account, &QLineEdit::returnPressed, this, [this] { requestFocus(_submitFocusNode); });
    column->addWidget(m_accountField);

    auto *password = new AccountLineEdit(s.enterPassword());
    password->setObjectName(QStringLiteral("loginPassword"));
    password->makeSecret(false);
    m_passwordField = new FormField(password, [this](const QString &t) { return _validateLoginPassword(t); }, m_form);
    QObject::connect(password, &QLineEdit::textChanged, this, [this](const QString &t) { _password = t; });
    QObject::connect(password, &QLineEdit::returnPressed, this, [this] { onLoginSubmit(); });
    column->addWidget(m_passwordField);
    _formKey = {m_accountField, m_passwordField};
    _accountFocusNode = account;
    _passwordFocusNode = password;
    _codeFocusNode = nullptr;
    _repeatPasswordFocusNode = nullptr;

    auto *forget = new LinkButton(s.forgetPassword(), m_form);
    forget->setObjectName(QStringLiteral("forgetPassword"));
    QObject::connect(forget, &QPushButton::clicked, this, [this] { showForgotPassword(m_widget); });
    column->addWidget(forget, 0, Qt::AlignRight);
    // The TV's taller dialog keeps a fixed gap where the desktop form flexes.
    if (StatManager::isTv())
        column->addSpacing(10);
    else
        column->addStretch(1);

    m_submit = new BusyButton(s.login(), BusyButton::besideLabel, m_form);
    m_submit->setObjectName(QStringLiteral("loginSubmit"));
    makeFortyHigh(m_submit);
    QObject::connect(m_submit, &QPushButton::clicked, this, [this] { onLoginSubmit(); });
    column->addWidget(m_submit);
    _submitFocusNode = m_submit.data();

    // The WeChat sign-in only where it can run (not on a Linux desktop
    // without its helper).
    if (WeixinManager::signInAvailable()) {
        m_weixin = new QPushButton(materialIcon(kChatIcon, kWeChatGreen, 22), s.loginByWeChat(), m_form);
        m_weixin->setObjectName(QStringLiteral("weixinLogin"));
        m_weixin->setProperty("role", "text");
        m_weixin->setCursor(Qt::PointingHandCursor);
        m_weixin->setIconSize(QSize(22, 22));
        m_weixin->setStyleSheet(QStringLiteral("QPushButton { color: %1; min-height: 36px; padding: 0 12px; }")
                                    .arg(cssColor(AppTheme::listTitle)));
        QObject::connect(m_weixin, &QPushButton::clicked, this, [this] { onWeixinPressed(); });
        column->addWidget(m_weixin, 0, Qt::AlignHCenter);
    } else {
        m_weixin = nullptr;
    }
    requestFocus(account);
}

void _LoginWidgetState::buildSignupWidget()
{
    const S &s = S::of(m_widget);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(titleLabel(s.signup(), m_form));
    const bool firstStep = _loginState == LoginState::intputEmail;
    _accountFocusNode = nullptr;
    _codeFocusNode = nullptr;
    _passwordFocusNode = nullptr;
    _repeatPasswordFocusNode = nullptr;
    m_codeEdit = nullptr;
    m_sendCode = nullptr;
    m_kind = nullptr;
    m_weixin = nullptr;
    if (firstStep) {
        auto *toLogin = new LinkButton(s.login());
        toLogin->setObjectName(QStringLiteral("toLogin"));
        QObject::connect(toLogin, &QPushButton::clicked, this, [this] { showLogin(); });
        column->addWidget(promptRow(s.alreadyHaveAccount(), toLogin, m_form));

        AppSegmentedControl::Options o;
        o.segments = {s.signupByEmail(), s.signupByPhone()};
        o.selected = {!_isPhoneSignup(), _isPhoneSignup()};
        o.minSegmentWidth = (m_widget->width() > 0 ? m_widget->width() - 24 : 356) / 2.0 - 1;
        o.elideLabels = true;
        o.role = AppSelectionRole::setting;
        o.onPressed = [this](int index) {
            chooseSignupKind(index == 1 ? SignupAccountType::phone : SignupAccountType::email);
        };
        m_kind = new AppSegmentedControl(o, m_form);
        m_kind->setObjectName(QStringLiteral("signupKind"));
        column->addWidget(m_kind);

        auto *account = new AccountLineEdit(_isPhoneSignup() ? s.inputPhoneNumber() : s.enterEmail());
        account->setObjectName(QStringLiteral("signupAccount"));
        account->setInputMethodHints(_isPhoneSignup() ? Qt::ImhDialableCharactersOnly : Qt::ImhEmailCharactersOnly);
        m_accountField = new FormField(account, [this](const QString &t) { return _validateSignupAccount(t); }, m_form);
        QObject::connect(account, &QLineEdit::textChanged, this, [this](const QString &t) {
            _account = t;
            _checkResult = ErrorInfo{0, {}};
            _signupResult = ErrorInfo{0, {}};
        });
        QObject::connect(account, &QLineEdit::returnPressed, this, [this] {
            if (_isPhoneSignup())
                requestFocus(_codeFocusNode);
            else
                onCheckEmailSubmit();
        });
        column->addWidget(m_accountField);
        _formKey = {m_accountField};
        _accountFocusNode = account;
        m_passwordField = nullptr;
        m_repeatField = nullptr;

        if (_isPhoneSignup()) {
            auto *row = new QWidget(m_form);
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(10);
            m_codeEdit = new AccountLineEdit(s.verificationCode(), row);
            m_codeEdit->setObjectName(QStringLiteral("signupCode"));
            m_codeEdit->setInputMethodHints(Qt::ImhDigitsOnly);
            m_codeEdit->setFixedHeight(48);
            QObject::connect(m_codeEdit, &QLineEdit::textChanged, this, [this](const QString &t) {
                _code = t;
                _signupResult = ErrorInfo{0, {}};
            });
            QObject::connect(m_codeEdit, &QLineEdit::returnPressed, this, [this] { onCheckEmailSubmit(); });
            h->addWidget(m_codeEdit, 1);
            m_sendCode = new QPushButton(row);
            m_sendCode->setObjectName(QStringLiteral("sendCode"));
            m_sendCode->setProperty("role", "outlined");
            m_sendCode->setFixedHeight(48);
            m_sendRing = new BusyRing(AppTheme::accent, 16, m_sendCode);
            m_sendRing->hide();
            QObject::connect(m_sendCode, &QPushButton::clicked, this, [this] { _sendSignupPhoneCode(); });
            h->addWidget(m_sendCode);
            column->addWidget(row);
            _codeFocusNode = m_codeEdit.data();
        }
    } else {
        auto *welcome = new QLabel(m_form);
        welcome->setObjectName(QStringLiteral("signupWelcome"));
        welcome->setTextFormat(Qt::RichText);
        welcome->setText(QStringLiteral("<span style=\"color:%1\">%2, </span><b>%3</b>")
                             .arg(cssColor(AppTheme::textSecondary), s.welcome().toHtmlEscaped(),
                                  _account.toHtmlEscaped()));
        column->addWidget(welcome);

        auto *password = new AccountLineEdit(s.enterPassword());
        password->setObjectName(QStringLiteral("signupPassword"));
        password->makeSecret(false);
        m_passwordField = new FormField(password, [this](const QString &t) { return _validateSignupPassword(t); }, m_form);
        QObject::connect(password, &QLineEdit::textChanged, this, [this](const QString &t) {
            _password = t;
            _signupResult = ErrorInfo{0, {}};
        });
        QObject::connect(password, &QLineEdit::returnPressed, this, [this] { requestFocus(_repeatPasswordFocusNode); });
        column->addWidget(m_passwordField);

        auto *repeat = new AccountLineEdit(s.repeatPassword());
        repeat->setObjectName(QStringLiteral("signupRepeat"));
        repeat->makeSecret(false);
        m_repeatField = new FormField(repeat, [this](const QString &t) { return _validateRepeatPassword(t); }, m_form);
        QObject::connect(repeat, &QLineEdit::returnPressed, this, [this] { onSignupSubmit(); });
        column->addWidget(m_repeatField);
        m_accountField = nullptr;
        _formKey = {m_passwordField, m_repeatField};
        _passwordFocusNode = password;
        _repeatPasswordFocusNode = repeat;
    }
    if (StatManager::isTv())
        column->addSpacing(16);
    else
        column->addStretch(1);

    m_submit = new BusyButton(firstStep ? s.goon() : s.createAccount(), BusyButton::besideLabel, m_form);
    m_submit->setObjectName(QStringLiteral("signupSubmit"));
    makeFortyHigh(m_submit);
    QObject::connect(m_submit, &QPushButton::clicked, this, [this] {
        if (_loginState == LoginState::intputEmail)
            onCheckEmailSubmit();
        else
            onSignupSubmit();
    });
    column->addWidget(m_submit);
    _submitFocusNode = m_submit.data();

    if (!firstStep) {
        auto *back = new QPushButton(materialIcon(AppIcons::forDirection(kArrowBack, m_widget->layoutDirection()),
                                                  AppTheme::accent, 18),
                                     s.back(), m_form);
        back->setObjectName(QStringLiteral("signupBack"));
        back->setProperty("role", "text");
        back->setCursor(Qt::PointingHandCursor);
        back->setStyleSheet(QStringLiteral("QPushButton { min-height: 28px; padding: 0 8px; }"));
        QObject::connect(back, &QPushButton::clicked, this, [this] { backToSignupAccount(); });
        column->addWidget(back, 0, Qt::AlignLeft);
        requestFocus(_passwordFocusNode);
    } else {
        requestFocus(_accountFocusNode);
    }
}

void _LoginWidgetState::refresh()
{
    if (m_submit)
        m_submit->setBusy(_isSubmitting);
    if (m_kind)
        m_kind->setOnPressed(_isSubmitting ? std::function<void(int)>() : [this](int index) {
            chooseSignupKind(index == 1 ? SignupAccountType::phone : SignupAccountType::email);
        });
    if (m_sendCode) {
        const S &s = S::of(m_widget);
        const qint64 left = _codeCountdown();
        m_sendCode->setEnabled(!_isSendingCode && left <= 0);
        m_sendCode->setText(_isSendingCode ? QString() : left > 0 ? s.resendSeconds(int(left)) : s.sendVerificationCode());
        m_sendCode->setMinimumWidth(std::max(96, m_sendCode->fontMetrics().horizontalAdvance(s.resendSeconds(60)) + 32));
        if (m_sendRing) {
            m_sendRing->move((m_sendCode->width() - m_sendRing->width()) / 2, (m_sendCode->height() - m_sendRing->height()) / 2);
            m_sendRing->setVisible(_isSendingCode);
        }
    }
}

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

QString _LoginWidgetState::_validateLoginAccount(const QString &text) const
{
    const S &s = S::of(m_widget);
    const QString t = text.trimmed();
    if (t.isEmpty())
        return s.accountEmpty();
    if (!_isEmailAccount(t) && !_isPhoneAccount(t))
        return s.invalidEmailOrPhone();
    if (_loginResult.errcode == -2)
        return s.accountNotExists();
    return {};
}

QString _LoginWidgetState::_validateLoginPassword(const QString &text) const
{
    // Blanks count: a stored password of this length must stay usable.
    const S &s = S::of(m_widget);
    if (text.isEmpty())
        return s.passwordEmpty();
    if (!AccountRules::passwordLengthOk(text))
        return s.passwordLengthError();
    if (_loginResult.errcode == 0 || _loginResult.errcode == -2)
        return {};
    if (_loginResult.errcode == -3)
        return s.incorrectPassword();
    return _loginResult.errmsg.isEmpty() ? s.unknownError() : _loginResult.errmsg;
}

QString _LoginWidgetState::_validateSignupAccount(const QString &text) const
{
    const S &s = S::of(m_widget);
    const QString t = text.trimmed();
    if (_isPhoneSignup()) {
        if (!_isPhoneAccount(t))
            return s.invalidPhoneNumber();
        if (_checkResult.errcode == -16)
            return s.phoneAlreadyExists();
    } else {
        if (t.isEmpty())
            return s.emailEmpty();
        if (!_isEmailAccount(t))
            return s.invalidEmail();
        if (_checkResult.errcode == -5)
            return s.emailAlreadyExists();
    }
    if (_checkResult.errcode == 0)
        return {};
    return _checkResult.errmsg.isEmpty() ? s.unknownError() : _checkResult.errmsg;
}

QString _LoginWidgetState::_validateSignupPassword(const QString &text) const
{
    // A new password is measured without its surrounding blanks: that is what is sent.
    const S &s = S::of(m_widget);
    if (text.isEmpty())
        return s.passwordEmpty();
    if (!AccountRules::passwordLengthOk(text.trimmed()))
        return s.passwordLengthError();
    return {};
}

QString _LoginWidgetState::_validateRepeatPassword(const QString &text) const
{
    const S &s = S::of(m_widget);
    if (text.isEmpty())
        return s.repeatPasswordEmpty();
    const QString password = m_passwordField ? m_passwordField->edit()->text() : QString();
    if (text != password)
        return s.repeatPasswordInconsistency();
    if (_signupResult.errcode == 0)
        return {};
    return _signupResult.errmsg.isEmpty() ? s.unknownError() : _signupResult.errmsg;
}

// ---------------------------------------------------------------------------
// Submissions
// ---------------------------------------------------------------------------

void _LoginWidgetState::requestFocus(QWidget *node)
{
    if (_focusScope && node && node->isEnabled())
        node->setFocus(Qt::OtherFocusReason);
}

void _LoginWidgetState::validateForm()
{
    for (const auto &field : std::as_const(_formKey))
        if (field)
            field->validate();
}

bool _LoginWidgetState::preCheck()
{
    for (QWidget *node : {_accountFocusNode.data(), _codeFocusNode.data(), _passwordFocusNode.data(),
                          _submitFocusNode.data()})
        if (node && node->hasFocus())
            node->clearFocus();
    // Save: the stored texts become the trimmed field texts.
    if (m_accountField)
        _account = m_accountField->edit()->text().trimmed();
    if (m_passwordField)
        _password = m_passwordField->edit()->text().trimmed();
    if (m_codeEdit)
        _code = m_codeEdit->text().trimmed();
    bool valid = true;
    for (const auto &field : std::as_const(_formKey))
        if (field && !field->validate())
            valid = false;
    return valid;
}

void _LoginWidgetState::logOutcome(const char *operation, const ErrorInfo &result) const
{
    accountDebug(QStringLiteral("%1 account:%2 errcode:%3 errmsg:%4")
                     .arg(QLatin1String(operation), AccountRules::maskAccount(_account))
                     .arg(result.errcode)
                     .arg(result.errmsg));
}

void _LoginWidgetState::onLoginSubmit()
{
    if (_isSubmitting || m_completed)
        return;  // one request at a time
    _loginResult.errcode = 0;
    if (!preCheck())
        return;
    _isSubmitting = true;
    refresh();
    const QFuture<ErrorInfo> request =
        _isPhoneAccount(_account) ? UserManager::loginByPhone(_account, _password) : UserManager::login(_account, _password);
    whenReady<ErrorInfo>(request, this, [this](ErrorInfo result) {
        _loginResult = result;
        logOutcome("onLoginSubmit", result);
        _isSubmitting = false;
        if (result.ok()) {
            refresh();
            _completeAuthentication(1);
            return;
        }
        validateForm();
        refresh();
    });
}

void _LoginWidgetState::onCheckEmailSubmit()
{
    if (_isSubmitting || m_completed || _loginState != LoginState::intputEmail)
        return;
    _checkResult.errcode = 0;
    if (!preCheck())
        return;
    if (_isPhoneSignup() && _code.trimmed().isEmpty()) {
        AppToast::show(m_widget, S::of(m_widget).inputVerificationCode());
        return;
    }
    _isSubmitting = true;
    refresh();
    const QFuture<ErrorInfo> request = _isPhoneSignup() ? UserManager::checkPhone(_account) : UserManager::checkEmail(_account);
    whenReady<ErrorInfo>(request, this, [this](ErrorInfo result) {
        _checkResult = result;
        logOutcome("onCheckEmailSubmit", result);
        _isSubmitting = false;
        if (result.ok()) {
            _loginState = LoginState::intputPassword;
            build();
            return;
        }
        validateForm();
        refresh();
    });
}

void _LoginWidgetState::_sendSignupPhoneCode()
{
    if (_isSendingCode || _codeCountdown() > 0 || !_isPhoneSignup())
        return;
    const S &s = S::of(m_widget);
    const QString phone = _account.trimmed();
    if (!_isPhoneAccount(phone)) {
        AppToast::show(m_widget, s.invalidPhoneNumber());
        return;
    }
    _isSendingCode = true;
    refresh();
    whenReady<ErrorInfo>(UserManager::checkPhone(phone), this, [this, phone](ErrorInfo check) {
        if (!check.ok()) {
            _isSendingCode = false;
            _checkResult = check;
            validateForm();
            refresh();
            return;
        }
        whenReady<ErrorInfo>(UserManager::sendSmsCode(phone, CodePurpose::signup), this, [this](ErrorInfo sent) {
            const S &s = S::of(m_widget);
            _isSendingCode = false;
            if (!sent.ok()) {
                AppToast::show(m_widget, sent.errcode == -16 ? s.phoneAlreadyExists() : _errorText(sent, s.sendFailed()));
                refresh();
                return;
            }
            AppToast::show(m_widget, s.verificationCodeSent());
            _startCodeCountdown();
            requestFocus(_codeFocusNode);
        });
    });
}

void _LoginWidgetState::onSignupSubmit()
{
    if (_isSubmitting || m_completed || _loginState != LoginState::intputPassword)
        return;
    _signupResult.errcode = 0;
    if (!preCheck())
        return;
    _isSubmitting = true;
    refresh();
    const QFuture<ErrorInfo> request = _isPhoneSignup() ? UserManager::signupByPhone(_account, _code, _password)
                                                        : UserManager::signup(_account, _password);
    whenReady<ErrorInfo>(request, this, [this](ErrorInfo result) {
        _signupResult = result;
        logOutcome("onSignupSubmit", result);
        _isSubmitting = false;
        if (result.ok()) {
            refresh();
            _completeAuthentication(2);
            return;
        }
        validateForm();
        refresh();
    });
}

void _LoginWidgetState::onWeixinPressed()
{
    whenReady<bool>(onWeixinLoginSubmit(m_widget), this, [this](bool signedIn) {
        if (signedIn)
            _completeAuthentication(1);
    });
}

void _LoginWidgetState::_startCodeCountdown() { _codeTimer->start(); }

void _LoginWidgetState::_resetSignupInput()
{
    _account.clear();
    _code.clear();
    _checkResult = ErrorInfo{0, {}};
    _signupResult = ErrorInfo{0, {}};
    _codeTimer->reset();
}

void _LoginWidgetState::_completeAuthentication(int type)
{
    if (m_completed)
        return;  // the form completes once
    m_completed = true;
    auto call = [this, type] {
        if (m_widget->onCompleted)
            m_widget->onCompleted(type);
    };
    if (!m_widget->showCompletionTip) {
        call();
        return;
    }
    const S &s = S::of(m_widget);
    whenDone(showIconTips(m_widget, type == 1 ? s.loginSuccess() : s.signupSuccess(), 1000, AppIcons::checkCircle), this,
             call);
}

// ---------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------

void _LoginWidgetState::showSignup()
{
    _loginType = LoginType::signup;
    _loginState = LoginState::intputEmail;
    build();
    requestFocus(_accountFocusNode);
}

void _LoginWidgetState::showLogin()
{
    _loginType = LoginType::login;
    _loginState = LoginState::intputEmail;
    build();
    requestFocus(_accountFocusNode);
}

void _LoginWidgetState::backToSignupAccount()
{
    _loginState = LoginState::intputEmail;
    build();
}

void _LoginWidgetState::chooseSignupKind(SignupAccountType kind)
{
    if (_isSubmitting || kind == _signupAccountType)
        return;
    _signupAccountType = kind;
    _resetSignupInput();
    build();
    requestFocus(_accountFocusNode);
}

// ---------------------------------------------------------------------------
// Dialog
// ---------------------------------------------------------------------------

QFuture<QVariant> showLoginDialog(QWidget *context, std::function<void(int)> onCompleted, bool showCompletionTip)
{
    CommonDialogOptions o;
    o.title = S::of(context).login();
    o.showClose = true;
    // The TV platform's dialog is larger.
    o.width = StatManager::isTv() ? 460 : 380;
    o.height = StatManager::isTv() ? 440 : 390;
    o.barrierDismissible = false;
    o.showActions = false;
    o.actionHeight = 0;
    auto *form = new LoginWidget(std::move(onCompleted), showCompletionTip);
    return showCommonDialog(context, form, std::move(o));
}
