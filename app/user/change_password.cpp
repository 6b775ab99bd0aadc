#include "user/change_password.h"

#include "design/app_segmented_control.h"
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

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDialogWidth = 420;

// The padding beside each label that lets all the mode segments fit the
// panel's width (three of them do not at the usual padding), between 4 and
// the usual 12.
double segmentPaddingToFit(const QStringList &labels, int width)
{
    const QFontMetricsF metrics(AppTheme::font(14, 500));
    double text = 0;
    for (const QString &label : labels)
        text += std::ceil(metrics.horizontalAdvance(label));
    const double padding = std::floor((width - text) / (2.0 * std::max<qsizetype>(1, labels.size())));
    return std::clamp(padding, 4.0, 12.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Panel
// ---------------------------------------------------------------------------

_PasswordResetPanel::_PasswordResetPanel(const QString &title_, _PwdMode initialMode_, bool hasPassword_,
                                         bool inDialog_, QWidget *parent)
    : QWidget(parent), title(title_), initialMode(initialMode_), hasPassword(hasPassword_), inDialog(inDialog_)
{
    setObjectName(QStringLiteral("passwordPanel"));
    buildSettingsPageTheme().applyTo(this);
    m_state = new _PasswordResetPanelState(this);
}

_PasswordResetPanel::~_PasswordResetPanel() = default;

_PasswordResetPanelState::_PasswordResetPanelState(_PasswordResetPanel *panel)
    : QObject(panel), _mode(panel->initialMode), _codeTimer(new CodeCountdown([this] { rebuild(); }, this)),
      m_panel(panel)
{
    build();
    _prefillAccount();
    rebuild();
}

_PasswordResetPanelState::~_PasswordResetPanelState() { _codeTimer->reset(); }

qint64 _PasswordResetPanelState::_codeCountdown() const { return _codeTimer->value(); }

QList<_PwdMode> _PasswordResetPanelState::_availableModes() const
{
    QList<_PwdMode> modes;
    if (m_panel->hasPassword)
        modes << _PwdMode::loggedIn;
    if (m_panel->initialMode == _PwdMode::loggedIn && m_panel->hasPassword) {
        if (!UserManager::_userInfo.phone.isEmpty())
            modes << _PwdMode::phoneReset;
        if (!UserManager::_userInfo.email.isEmpty())
            modes << _PwdMode::emailReset;
    } else if (m_panel->initialMode != _PwdMode::loggedIn) {
        modes << _PwdMode::phoneReset << _PwdMode::emailReset;
    }
    return modes;
}

void _PasswordResetPanelState::build()
{
    const S &s = S::of(m_panel);
    auto *outer = new QVBoxLayout(m_panel);
    const int margin = m_panel->inDialog ? 24 : 16;
    outer->setContentsMargins(margin, m_panel->inDialog ? 20 : 8, margin, 20);
    outer->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(m_panel->title);
    heading->setObjectName(QStringLiteral("panelTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont f = heading->font();
    f.setPixelSize(18);
    f.setBold(true);
    heading->setFont(f);
    header->addWidget(heading, 1);
    if (m_panel->inDialog) {
        auto *close = new DesktopDialogCloseButton([this] { this->close(QVariant()); });
        close->setObjectName(QStringLiteral("panelClose"));
        header->addWidget(close, 0, Qt::AlignTop);
        m_close = close;
    }
    outer->addLayout(header);

    m_description = new QLabel(m_panel);
    m_description->setObjectName(QStringLiteral("panelDescription"));
    m_description->setWordWrap(true);
    m_description->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(AppTheme::textSecondary)));
    outer->addWidget(m_description);

    const QList<_PwdMode> modes = _availableModes();
    if (modes.size() > 1) {
        AppSegmentedControl::Options o;
        for (_PwdMode m : modes)
            o.segments << (m == _PwdMode::loggedIn     ? s.currentPassword()
                           : m == _PwdMode::phoneReset ? s.phoneVerification()
                                                       : s.emailVerification());
        for (_PwdMode m : modes)
            o.selected << (m == _mode);
        o.minSegmentWidth = 44;
        o.segmentPadding = segmentPaddingToFit(o.segments, kDialogWidth - 2 * margin);
        o.role = AppSelectionRole::setting;
        o.onPressed = [this, modes](int index) { _switchMode(modes.value(index)); };
        m_switcher = new AppSegmentedControl(o, m_panel);
        m_switcher->setObjectName(QStringLiteral("passwordModes"));
        outer->addWidget(m_switcher);
    }

    _currentController = new AccountLineEdit(s.currentPassword(), m_panel);
    _currentController->setObjectName(QStringLiteral("currentPassword"));
    _currentController->makeSecret(true);
    m_currentRow = _currentController;
    outer->addWidget(_currentController);

    _accountController = new AccountLineEdit(QString(), m_panel);
    _accountController->setObjectName(QStringLiteral("resetAccount"));
    m_accountRow = _accountController;
    outer->addWidget(_accountController);

    auto *codeRow = new QWidget(m_panel);
    auto *h = new QHBoxLayout(codeRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    _codeController = new AccountLineEdit(s.verificationCode(), codeRow);
    _codeController->setObjectName(QStringLiteral("resetCode"));
    _codeController->setInputMethodHints(Qt::ImhDigitsOnly);
    h->addWidget(_codeController, 1);
    m_send = new QPushButton(codeRow);
    m_send->setObjectName(QStringLiteral("sendCode"));
    m_send->setProperty("role", "outlined");
    m_send->setMinimumWidth(std::max(96, m_send->fontMetrics().horizontalAdvance(s.resendSeconds(60)) + 32));
    QObject::connect(m_send, &QPushButton::clicked, this, [this] { _sendCode(); });
    h->addWidget(m_send);
    m_codeRow = codeRow;
    outer->addWidget(codeRow);

    _newPasswordController = new AccountLineEdit(s.inputNewPassword(), m_panel);
    _newPasswordController->setObjectName(QStringLiteral("newPassword"));
    _newPasswordController->makeSecret(true);
    outer->addWidget(_newPasswordController);
    _repeatController = new AccountLineEdit(s.inputRepeatNewPassword(), m_panel);
    _repeatController->setObjectName(QStringLiteral("repeatNewPassword"));
    _repeatController->makeSecret(true);
    outer->addWidget(_repeatController);

    m_confirm = new BusyButton(s.confirm(), BusyButton::insteadOfLabel, m_panel);
    m_confirm->setObjectName(QStringLiteral("passwordConfirm"));
    QObject::connect(m_confirm, &QPushButton::clicked, this, [this] { _submit(); });
    outer->addWidget(m_confirm);
    outer->addStretch(1);
}

void _PasswordResetPanelState::rebuild()
{
    const S &s = S::of(m_panel);
    const bool currentForm = _mode == _PwdMode::loggedIn && m_panel->hasPassword;
    if (m_description)
        m_description->setText(_mode != _PwdMode::loggedIn ? s.resetPasswordByCodeDesc()
                               : m_panel->hasPassword     ? s.changePasswordDesc()
                                                          : s.setPasswordDesc());
    if (m_switcher) {
        QList<bool> selected;
        for (_PwdMode m : _availableModes())
            selected << (m == _mode);
        m_switcher->setSelected(selected);
    }
    m_currentRow->setVisible(currentForm);
    m_accountRow->setVisible(!currentForm);
    m_codeRow->setVisible(!currentForm);
    _accountController->setPlaceholderText(_mode == _PwdMode::phoneReset ? s.phoneNumber() : s.email());
    _accountController->setInputMethodHints(_mode == _PwdMode::phoneReset ? Qt::ImhDialableCharactersOnly
                                                                          : Qt::ImhEmailCharactersOnly);
    const bool locked = m_panel->initialMode == _PwdMode::loggedIn && _mode != _PwdMode::loggedIn;
    _accountController->setReadOnly(locked);
    _accountController->setLockShown(locked);
    const qint64 left = _codeCountdown();
    m_send->setEnabled(!_busy && left == 0);
    m_send->setText(left < 1 ? s.sendVerificationCode() : s.resendSeconds(int(left)));
    m_confirm->setBusy(_busy);
}

int _PasswordResetPanelState::tallestHeight()
{
    const bool several = _availableModes().size() > 1;
    if (several) {
        m_currentRow->setVisible(true);
        m_accountRow->setVisible(true);
        m_codeRow->setVisible(true);
    }
    const int height = m_panel->sizeHint().height();
    rebuild();
    if (!several)
        return height;
    // One of the current-password row and the account and code rows shows at a time.
    return height - std::min(m_currentRow->sizeHint().height(), m_codeRow->sizeHint().height()) -
           m_panel->layout()->spacing();
}

void _PasswordResetPanelState::_prefillAccount()
{
    const UserInfo &user = UserManager::_userInfo;
    if (_mode == _PwdMode::phoneReset && !user.phone.isEmpty())
        _accountController->setText(user.phone);
    else if (_mode == _PwdMode::emailReset && !user.email.isEmpty())
        _accountController->setText(user.email);
    else
        _accountController->clear();
    _codeController->clear();
    _codeTimer->reset();
}

void _PasswordResetPanelState::_switchMode(_PwdMode mode)
{
    _mode = mode;
    _prefillAccount();
    rebuild();
}

void _PasswordResetPanelState::setBusy(bool busy)
{
    _busy = busy;
    rebuild();
}

void _PasswordResetPanelState::toast(const QString &text)
{
    // Toasts of an answer that comes after the panel closed still show.
    QWidget *window = m_panel->window();
    AppToast::show(window, text);
}

void _PasswordResetPanelState::close(const QVariant &result)
{
    if (m_panel->onClose)
        m_panel->onClose(result);
    else
        closeCommonDialog(m_panel, result);
}

void _PasswordResetPanelState::_startCountdown() { _codeTimer->start(); }

void _PasswordResetPanelState::_sendCode()
{
    if (_busy || _codeCountdown() >= 1)
        return;
    const S &s = S::of(m_panel);
    const QString account = _accountController->text().trimmed();
    const _PwdMode mode = _mode;
    if (account.isEmpty()) {
        toast(mode == _PwdMode::phoneReset ? s.inputPhoneNumber() : s.enterEmail());
        return;
    }
    setBusy(true);
    const QFuture<ErrorInfo> sent = mode == _PwdMode::phoneReset
                                        ? UserManager::sendSmsCode(account, CodePurpose::resetPassword)
                                        : UserManager::sendEmailCode(account, CodePurpose::resetPassword);
    QPointer<QWidget> window = m_panel->window();
    QPointer<_PasswordResetPanelState> self = this;
    whenReady<ErrorInfo>(sent, QCoreApplication::instance(), [self, window](ErrorInfo result) {
        const S &s = S::current();
        const QString text = result.ok() ? s.verificationCodeSent() : AccountRules::errorText(result, s.sendFailed());
        if (window)
            AppToast::show(window, text);
        if (!self)
            return;
        if (result.ok())
            self->_startCountdown();
        self->setBusy(false);
    });
}

void _PasswordResetPanelState::_submit()
{
    if (_busy)
        return;
    const S &s = S::of(m_panel);
    const QString newPassword = _newPasswordController->text().trimmed();
    const QString repeat = _repeatController->text().trimmed();
    if (!AccountRules::passwordLengthOk(newPassword))
        return toast(s.passwordLengthError());
    if (newPassword != repeat)
        return toast(s.repeatPasswordInconsistency());
    setBusy(true);

    const QString token = SettingsManager::_userToken;
    QFuture<ErrorInfo> request;
    switch (_mode) {
    case _PwdMode::loggedIn: {
        const QString current = m_currentRow->isVisibleTo(m_panel) ? _currentController->text().trimmed() : QString();
        if (m_panel->hasPassword && current.isEmpty()) {
            toast(s.inputCurrentPassword());
            return setBusy(false);
        }
        request = UserManager::updatePassword(current, newPassword, token);
        break;
    }
    case _PwdMode::phoneReset:
    case _PwdMode::emailReset: {
        const bool phone = _mode == _PwdMode::phoneReset;
        const QString account = _accountController->text().trimmed();
        const QString code = _codeController->text().trimmed();
        if (account.isEmpty() || code.isEmpty()) {
            toast(phone ? s.inputPhoneAndCode() : s.inputEmailAndCode());
            return setBusy(false);
        }
        request = phone ? UserManager::resetPasswordByPhone(account, code, newPassword)
                        : UserManager::resetPasswordByEmail(account, code, newPassword);
        break;
    }
    }

    QPointer<QWidget> window = m_panel->window();
    QPointer<_PasswordResetPanelState> self = this;
    const bool signedInChange = m_panel->initialMode == _PwdMode::loggedIn && !token.isEmpty();
    auto show = [window](const QString &text) {
        if (window)
            AppToast::show(window, text);
    };
    auto finish = [self](bool closeWithTrue) {
        if (!self)
            return;
        self->setBusy(false);
        if (closeWithTrue)
            self->close(true);
    };
    auto networkError = [show, finish] {
        show(S::current().networkErrorPleaseRetry());
        finish(false);
    };
    whenReady<ErrorInfo>(
        request, QCoreApplication::instance(),
        [show, finish, signedInChange, token, networkError](ErrorInfo result) {
            const S &s = S::current();
            if (!result.ok()) {
                show(AccountRules::errorText(result, s.modifyFailed()));
                return finish(false);
            }
            if (!signedInChange) {
                show(s.passwordResetSuccess());
                return finish(true);
            }
            whenReady<ErrorInfo>(
                UserManager::requestUserInfo(token), QCoreApplication::instance(),
                [show, finish](ErrorInfo) {
                    show(S::current().passwordChanged());
                    finish(true);
                },
                networkError);
        },
        networkError);
}

// ---------------------------------------------------------------------------
// Openers
// ---------------------------------------------------------------------------

QFuture<QVariant> _showPasswordPanel(QWidget *context, bool hasPassword, _PwdMode initialMode, const QString &title)
{
    if (accountPanelInDialog(context)) {
        auto *panel = new _PasswordResetPanel(title, initialMode, hasPassword, true);
        panel->setMinimumHeight(panel->state()->tallestHeight());
        return showAccountPanelDialog(context, tvOnlyScrollable(panel), kDialogWidth, QMarginsF(96, 64, 96, 64));
    }
    if (passwordResetPage)
        return passwordResetPage(context, title, initialMode, hasPassword);
    auto *panel = new _PasswordResetPanel(title, initialMode, hasPassword, false);
    return showAccountPanelPage(context, panel, QVariant());
}

QFuture<QVariant> showForgotPassword(QWidget *context)
{
    return _showPasswordPanel(context, false, _PwdMode::phoneReset, S::of(context).forgetPassword());
}

QFuture<QVariant> showChangePassword(QWidget *context)
{
    const bool hasPassword = UserManager::_userInfo.hasPassword;
    const S &s = S::of(context);
    return _showPasswordPanel(context, hasPassword, _PwdMode::loggedIn,
                              hasPassword ? s.modifyPassword() : s.setPassword());
}
