#pragma once
// Binds an e-mail address or a phone number to the signed-in account with a
// verification code sent there. An account without a login password sets
// one in the same form (the bind request carries it). The account page opens
// it from its e-mail and phone rows and reloads when it reports true.
#include "design/app_segmented_control.h"
#include "user/account_form.h"

#include <QFuture>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class AccountLineEdit;
class BusyButton;
class CodeCountdown;
class QLabel;
class QPushButton;
struct ErrorInfo;

enum class AccountSecurityMode { overview, phone, email };

class _AccountSecurityPanelState;

class _AccountSecurityPanel : public QWidget {
    Q_OBJECT
public:
    _AccountSecurityPanel(AccountSecurityMode mode, bool inDialog, QWidget *parent = nullptr);
    ~_AccountSecurityPanel() override;

    const AccountSecurityMode mode;
    const bool inDialog;

    _AccountSecurityPanelState *state() const { return m_state; }

    // Closes the dialog (or the page that holds the panel) with a value;
    // unset, the panel closes the dialog or page it sits in.
    std::function<void(const QVariant &result)> onClose;

private:
    _AccountSecurityPanelState *m_state;
};

class _AccountSecurityPanelState : public QObject {
    Q_OBJECT
public:
    explicit _AccountSecurityPanelState(_AccountSecurityPanel *panel);
    ~_AccountSecurityPanelState() override;

    AccountSecurityMode _mode;  // phone or email, fixed at the start
    AccountLineEdit *_accountController = nullptr;
    AccountLineEdit *_codeController = nullptr;
    AccountLineEdit *_passwordController = nullptr;
    AccountLineEdit *_repeatController = nullptr;
    bool _busy = false;
    CodeCountdown *_codeTimer;
    qint64 _codeCountdown() const;

    // Read afresh from the current record at every build and submit.
    bool _needPassword() const;
    bool _isPhoneMode() const { return _mode == AccountSecurityMode::phone; }
    bool _validateAccount(const QString &trimmed) const;
    void _sendCode();
    void _startCountdown();
    void _submit();
    void _showAccountExistsToast(const ErrorInfo &result, const QString &fallback);
    void build();

    QPushButton *sendButton() const { return m_send; }
    BusyButton *submitButton() const { return m_submit; }
    QWidget *closeButton() const { return m_close; }
    QWidget *backButton() const { return m_back; }
    QLabel *heading() const { return m_heading; }

private:
    void setBusy(bool busy);
    void close(const QVariant &result);
    void toast(const QString &text);

    _AccountSecurityPanel *m_panel;
    QPointer<QPushButton> m_send;
    QPointer<BusyButton> m_submit;
    QPointer<QWidget> m_close;
    QPointer<QWidget> m_back;
    QPointer<QLabel> m_heading;
    QPointer<QWidget> m_passwordRows;
};

// Opens the panel; the future carries true after a bind, false from the
// back or close button, nothing when dismissed otherwise.
QFuture<QVariant> showAccountSecurityPanel(QWidget *context, AccountSecurityMode mode);

// The page that shows the panel where no dialog fits (the touch layout, or a
// window narrower than 640): the touch and TV screens set it. Unset, a plain
// full-window page with the panel and a back arrow stands in. Its future
// carries the panel's own result.
inline std::function<QFuture<QVariant>(QWidget *context, AccountSecurityMode mode)> accountSecurityPage;
