#include "user/account_security_panel.h"

#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "user/account_form.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

_AccountSecurityPanel::_AccountSecurityPanel(AccountSecurityMode mode_, bool inDialog_, QWidget *parent)
    : QWidget(parent), mode(mode_), inDialog(inDialog_)
{
    setObjectName(QStringLiteral("accountSecurityPanel"));
    buildSettingsPageTheme().applyTo(this);
    m_state = new _AccountSecurityPanelState(this);
}

_AccountSecurityPanel::~_AccountSecurityPanel() = default;

_AccountSecurityPanelState::_AccountSecurityPanelState(_AccountSecurityPanel *panel)
    : QObject(panel), _codeTimer(new CodeCountdown([this] { build(); }, this)), m_panel(panel)
{
    _mode = panel->mode != AccountSecurityMode::overview ? panel->mode
            : UserManager::_userInfo.phone.isEmpty()     ? AccountSecurityMode::phone
                                                         : AccountSecurityMode::email;
    const S &s = S::of(panel);
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(panel->inDialog ? 20 : 12, 16, panel->inDialog ? 20 : 12, 20);
    outer->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *back = new DesktopDialogIconButton(AppIcons::forDirection(AppIcons::arrowBack, panel->layoutDirection()),
                                             s.back(), [this] { close(false); });
    back->setObjectName(QStringLiteral("securityBack"));
    m_back = back;
    header->addWidget(back);
    m_heading = new QLabel(_isPhoneMode() ? s.bindPhone() : s.bindEmail());
    m_heading->setObjectName(QStringLiteral("securityHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    QFont f = m_heading->font();
    f.setPixelSize(18);
    f.setBold(true);
    m_heading->setFont(f);
    header->addWidget(m_heading, 1);
    if (panel->inDialog) {
        auto *close = new DesktopDialogCloseButton([this] { this->close(false); });
        close->setObjectName(QStringLiteral("securityClose"));
        header->addWidget(close);
        m_close = close;
    }
    outer->addLayout(header);

    _accountController = new AccountLineEdit(_isPhoneMode() ? s.inputPhoneNumber() : s.enterEmail(), panel);
    _accountController->setObjectName(QStringLiteral("securityAccount"));
    _accountController->setInputMethodHints(_isPhoneMode() ? Qt::ImhDialableCharactersOnly : Qt::ImhEmailCharactersOnly);
    outer->addWidget(_accountController);

    auto *codeRow = new QWidget(panel);
    auto *h = new QHBoxLayout(codeRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    _codeController = new AccountLineEdit(s.verificationCode(), codeRow);
    _codeController->setObjectName(QStringLiteral("securityCode"));
    _codeController->setInputMethodHints(Qt::ImhDigitsOnly);
    h->addWidget(_codeController, 1);
    m_send = new QPushButton(codeRow);
    m_send->setObjectName(QStringLiteral("sendCode"));
    m_send->setProperty("role", "outlined");
    m_send->setMinimumWidth(std::max(96, m_send->fontMetrics().horizontalAdvance(s.resendSeconds(60)) + 32));
    QObject::connect(m_send, &QPushButton::clicked, this, [this] { _sendCode(); });
    h->addWidget(m_send);
    outer->addWidget(codeRow);

    auto *passwords = new QWidget(panel);
    auto *v = new QVBoxLayout(passwords);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    _passwordController = new AccountLineEdit(s.setLoginPasswordHint(), passwords);
    _passwordController->setObjectName(QStringLiteral("securityPassword"));
    _passwordController->makeSecret(true);
    v->addWidget(_passwordController);
    _repeatController = new AccountLineEdit(s.repeatPassword(), passwords);
    _repeatController->setObjectName(QStringLiteral("securityRepeat"));
    _repeatController->makeSecret(true);
    v->addWidget(_repeatController);
    m_passwordRows = passwords;
    outer->addWidget(passwords);

    m_submit = new BusyButton(QString(), BusyButton::insteadOfLabel, panel);
    m_submit->setObjectName(QStringLiteral("securitySubmit"));
    QObject::connect(m_submit, &QPushButton::clicked, this, [this] { _submit(); });
    outer->addWidget(m_submit);
    outer->addStretch(1);
    build();
}

_AccountSecurityPanelState::~_AccountSecurityPanelState() { _codeTimer->reset(); }

qint64 _AccountSecurityPanelState::_codeCountdown() const { return _codeTimer->value(); }

bool _AccountSecurityPanelState::_needPassword() const { return !UserManager::_userInfo.hasPassword; }

bool _AccountSecurityPanelState::_validateAccount(const QString &trimmed) const
{
    return _isPhoneMode() ? AccountRules::isPhone(trimmed) : AccountRules::isBindEmail(trimmed);
}

void _AccountSecurityPanelState::build()
{
    const S &s = S::of(m_panel);
    const bool needPassword = _needPassword();
    m_passwordRows->setVisible(needPassword);
    m_submit->setLabel(needPassword ? s.setPasswordAndBind() : s.confirmBind());
    m_submit->setBusy(_busy);
    const qint64 left = _codeCountdown();
    m_send->setEnabled(!_busy && left == 0);
    m_send->setText(left < 1 ? s.sendVerificationCode() : s.resendSeconds(int(left)));
    for (QWidget *field : {static_cast<QWidget *>(_accountController), static_cast<QWidget *>(_codeController),
                           static_cast<QWidget *>(_passwordController), static_cast<QWidget *>(_repeatController)})
        field->setEnabled(!_busy);
}

void _AccountSecurityPanelState::setBusy(bool busy)
{
    _busy = busy;
    build();
}

void _AccountSecurityPanelState::close(const QVariant &result)
{
    if (m_panel->onClose)
        m_panel->onClose(result);
    else
        closeCommonDialog(m_panel, result);
}

void _AccountSecurityPanelState::toast(const QString &text) { AppToast::show(m_panel->window(), text); }

void _AccountSecurityPanelState::_showAccountExistsToast(const ErrorInfo &result, const QString &fallback)
{
    const S &s = S::of(m_panel);
    if (_isPhoneMode() && result.errcode == -16)
        toast(s.phoneAlreadyExists());
    else if (!_isPhoneMode() && result.errcode == -5)
        toast(s.emailAlreadyExists());
    else
        toast(AccountRules::errorText(result, fallback));
}

void _AccountSecurityPanelState::_startCountdown() { _codeTimer->start(); }

void _AccountSecurityPanelState::_sendCode()
{
    if (_busy || _codeCountdown() >= 1)
        return;
    const S &s = S::of(m_panel);
    const QString account = _accountController->text().trimmed();
    if (!_validateAccount(account))
        return toast(_isPhoneMode() ? s.invalidPhoneNumber() : s.invalidEmail());
    setBusy(true);
    const bool phone = _isPhoneMode();
    const QFuture<ErrorInfo> check = phone ? UserManager::checkPhone(account) : UserManager::checkEmail(account);
    whenReady<ErrorInfo>(check, this, [this, phone, account](ErrorInfo free) {
        if (!free.ok()) {
            _showAccountExistsToast(free, S::of(m_panel).sendFailed());
            return setBusy(false);
        }
        const QFuture<ErrorInfo> sent = phone ? UserManager::sendSmsCode(account, CodePurpose::bind)
                                              : UserManager::sendEmailCode(account, CodePurpose::bind);
        whenReady<ErrorInfo>(sent, this, [this](ErrorInfo result) {
            if (!result.ok()) {
                _showAccountExistsToast(result, S::of(m_panel).sendFailed());
            } else {
                toast(S::of(m_panel).verificationCodeSent());
                _startCountdown();
            }
            setBusy(false);
        });
    });
}

void _AccountSecurityPanelState::_submit()
{
    if (_busy)
        return;
    const S &s = S::of(m_panel);
    const QString account = _accountController->text().trimmed();
    const QString code = _codeController->text().trimmed();
    if (!_validateAccount(account))
        return toast(_isPhoneMode() ? s.invalidPhoneNumber() : s.invalidEmail());
    if (code.isEmpty())
        return toast(s.inputVerificationCode());
    std::optional<QString> password;
    if (_needPassword()) {
        const QString newPassword = _passwordController->text().trimmed();
        if (!AccountRules::passwordLengthOk(newPassword))
            return toast(s.passwordLengthError());
        if (newPassword != _repeatController->text().trimmed())
            return toast(s.repeatPasswordInconsistency());
        password = newPassword;
    }
    setBusy(true);
    const QString token = SettingsManager::_userToken;
    const QFuture<ErrorInfo> bind = _isPhoneMode() ? UserManager::bindPhoneWithCode(account, code, password, token)
                                                   : UserManager::bindEmailWithCode(account, code, password, token);
    whenReady<ErrorInfo>(bind, this, [this, token](ErrorInfo result) {
        if (!result.ok()) {
            toast(AccountRules::errorText(result, S::of(m_panel).bindFailed()));
            return setBusy(false);
        }
        // The record (and its password flag) is current before the panel reports success.
        whenReady<ErrorInfo>(UserManager::requestUserInfo(token), this, [this](ErrorInfo) {
            toast(S::of(m_panel).bindSuccess());
            setBusy(false);
            close(true);
        });
    });
}

QFuture<QVariant> showAccountSecurityPanel(QWidget *context, AccountSecurityMode mode)
{
    if (accountPanelInDialog(context)) {
        auto *panel = new _AccountSecurityPanel(mode, true);
        return showAccountPanelDialog(context, panel, 440, QMarginsF(120, 64, 120, 64));
    }
    if (accountSecurityPage)
        return accountSecurityPage(context, mode);
    auto *panel = new _AccountSecurityPanel(mode, false);
    return showAccountPanelPage(context, panel, false);
}
