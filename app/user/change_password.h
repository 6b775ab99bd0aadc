#pragma once
// One panel for three jobs: a signed-out user who forgot the password sets a
// new one with a code sent to a phone or e-mail address (forgot); the
// signed-in user changes it with the current password or a code sent to the
// bound phone or e-mail (change); an account without a password sets one
// (set). The panel reaches the server only through UserManager's password
// requests and the record refresh.
#include "design/app_segmented_control.h"
#include "user/account_form.h"

#include <QFuture>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class AccountLineEdit;
class AppSegmentedControl;
class BusyButton;
class CodeCountdown;
class QLabel;
class QPushButton;

enum class _PwdMode { loggedIn, phoneReset, emailReset };

class _PasswordResetPanelState;

// The panel. Its state is the object itself: the fields below.
class _PasswordResetPanel : public QWidget {
    Q_OBJECT
public:
    _PasswordResetPanel(const QString &title, _PwdMode initialMode, bool hasPassword, bool inDialog,
                        QWidget *parent = nullptr);
    ~_PasswordResetPanel() override;

    const QString title;
    const _PwdMode initialMode;
    const bool hasPassword;
    const bool inDialog;

    _PasswordResetPanelState *state() const { return m_state; }

    // Closes the dialog (or page) with a value; none = no value.
    std::function<void(const QVariant &result)> onClose;

private:
    _PasswordResetPanelState *m_state;
};

class _PasswordResetPanelState : public QObject {
    Q_OBJECT
public:
    explicit _PasswordResetPanelState(_PasswordResetPanel *panel);
    ~_PasswordResetPanelState() override;

    _PwdMode _mode;
    AccountLineEdit *_currentController = nullptr;
    AccountLineEdit *_accountController = nullptr;
    AccountLineEdit *_codeController = nullptr;
    AccountLineEdit *_newPasswordController = nullptr;
    AccountLineEdit *_repeatController = nullptr;
    bool _busy = false;
    CodeCountdown *_codeTimer;
    qint64 _codeCountdown() const;

    QList<_PwdMode> _availableModes() const;
    void _prefillAccount();
    void _switchMode(_PwdMode mode);
    void _sendCode();
    void _startCountdown();
    void _submit();

    // Widgets for the tests.
    AppSegmentedControl *modeSwitcher() const { return m_switcher; }
    QPushButton *sendButton() const { return m_send; }
    BusyButton *confirmButton() const { return m_confirm; }
    QWidget *closeButton() const { return m_close; }
    QLabel *description() const { return m_description; }
    void rebuild();
    // The height of the panel in its tallest mode (the dialog keeps it while
    // the mode changes).
    int tallestHeight();

private:
    void build();
    void setBusy(bool busy);
    void close(const QVariant &result);
    void toast(const QString &text);

    _PasswordResetPanel *m_panel;
    QPointer<AppSegmentedControl> m_switcher;
    QPointer<QPushButton> m_send;
    QPointer<BusyButton> m_confirm;
    QPointer<QWidget> m_close;
    QPointer<QLabel> m_description;
    QPointer<QWidget> m_currentRow;
    QPointer<QWidget> m_accountRow;
    QPointer<QWidget> m_codeRow;
};

// Forgot password (signed out): phone or e-mail reset. The future carries
// true after a reset, nothing when the panel was closed otherwise.
QFuture<QVariant> showForgotPassword(QWidget *context);
// Change or set the password of the signed-in user; true after a change.
QFuture<QVariant> showChangePassword(QWidget *context);
QFuture<QVariant> _showPasswordPanel(QWidget *context, bool hasPassword, _PwdMode initialMode, const QString &title);

// The page that shows the panel where no dialog fits (the touch layout, or a
// window narrower than 640): the touch and TV screens set it. Unset, a plain
// full-window page with the panel and a back arrow stands in. Its future
// carries the panel's own result.
inline std::function<QFuture<QVariant>(QWidget *context, const QString &title, _PwdMode initialMode, bool hasPassword)>
    passwordResetPage;
