#pragma once
// The account page: the signed-in user's profile and sign-in credentials,
// where the nickname is edited, phone, e-mail and WeChat are bound and
// unbound, the login password is set or changed, and the user logs out or
// deletes the account. Signed out it invites to sign in instead.
//
// The page keeps no copy of the record: every build reads
// UserManager::_userInfo. It does not follow the sign-in notifier; it builds
// again when its own flows change something (refresh, nickname, sign-in).
// Every step after a wait (a dialog, a panel, a request) goes on only while
// the page is still shown (mounted()); the delayed sign-out after a log-out
// and its onChanged run after the page has closed, by design.
//
// Names, addresses and server messages are shown as plain text.
#include "user/account_form.h"
#include "user/error_info.h"

#include <QFuture>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
struct UserInfo;
class _UserInfoPageState;

class UserInfoPage : public QWidget {
    Q_OBJECT
public:
    // inDialog: the page is the content of the dialog that showUserInfoPage
    // builds; false when it is pushed as a page of its own (touch layouts).
    explicit UserInfoPage(std::function<void()> onChanged = {}, bool inDialog = true, QWidget *parent = nullptr);
    ~UserInfoPage() override;

    const std::function<void()> onChanged;
    const bool inDialog;

    _UserInfoPageState *state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    _UserInfoPageState *m_state;
};

// The options of one credential row.
struct BindRowOptions {
    std::optional<quint32> iconColor;  // none: the accent colour
    QString value;                     // empty: the text "bound" when bound
    QString actionLabel;
    std::function<void()> onAction;  // none: no button
    bool showValue = true;
    bool destructiveAction = false;
};

class _UserInfoPageState : public QObject {
    Q_OBJECT
public:
    explicit _UserInfoPageState(UserInfoPage *page);

    bool _refreshing = false;

    // Builds the signed-in page or the signed-out prompt afresh.
    void build();

    QWidget *_sectionCard(const QList<QWidget *> &rows, const QString &title);
    QList<QWidget *> _withDividers(const QList<QWidget *> &rows);
    QWidget *_bindRow(char16_t icon, bool bound, const QString &label, const BindRowOptions &options = {});
    static QString _displayNickname(const UserInfo &record);
    QWidget *_desktopCloseAction();

    QFuture<void> _refreshUser();
    QFuture<void> _doBindEmail();
    QFuture<void> _doBindPhone();
    QFuture<void> _doBindWeixin();
    QFuture<void> _doPasswordAction();
    QFuture<void> _doUnbindEmail();
    QFuture<void> _doUnbindPhone();
    QFuture<void> _doUnbindWeixin();
    QFuture<void> _doEditNickname();
    QFuture<void> _doLogout();

    // The unbind rule: more than one of phone, e-mail and WeChat bound
    // (white space alone does not count); else the toast "keep one".
    bool _ensureCanUnbind();
    static int _boundCredentialCount(const UserInfo &record);
    // -28: "keep one"; else the message; else the fallback and "(code)".
    static QString _errorText(const ErrorInfo &result, const QString &fallback);

    // Style sheets of the page's dialog actions.
    static QString _dialogCancelButtonStyle(const QWidget *context);
    static QString _dialogPrimaryButtonStyle(const QWidget *context);
    static QString _dialogDangerButtonStyle();

    // --- sensitive actions -------------------------------------------------
    // True when the account has a login password (after offering to set one).
    QFuture<bool> _ensurePasswordForSensitiveAction();
    // The trimmed password typed, or none when cancelled.
    QFuture<std::optional<QString>> _showPasswordConfirmDialog(const QString &tip, const QString &title);
    QFuture<void> _showDeleteAccountDialog();

    // --- nickname ----------------------------------------------------------
    // true after a save, false on Cancel, none on a click outside.
    QFuture<std::optional<bool>> _showNicknameDialog(const QString &initial);
    QFuture<bool> _saveNickname(const QString &text);
    static std::optional<QString> _validateNickname(const QString &text);

    // Shown, and not in a dialog that is closing.
    bool mounted() const;
    UserInfoPage *page() const { return m_page; }
    BusyRing *refreshRing() const { return m_refreshRing; }

    // A modal question over the page: title, content, the cancelling action
    // first. The future carries the pressed action's value; a click outside
    // gives none.
    enum class ActionStyle { cancel, primary, danger };
    struct DialogAction {
        QString text;
        ActionStyle style;
        QVariant value;
        QString name;  // object name
    };
    QFuture<QVariant> showPageDialog(const QString &name, QWidget *title, QWidget *content,
                                     const QList<DialogAction> &actions);
    QFuture<QVariant> showQuestion(const QString &name, const QString &title, const QString &text,
                                   const QList<DialogAction> &actions);

private:
    QWidget *buildSignedIn();
    QWidget *buildSignedOut();
    QWidget *titleBar(const QString &title, bool withRefresh);
    void toast(const QString &text);
    void closeRoute();
    void callChanged();
    QFuture<void> unbindWithPassword(bool email);
    QFuture<void> afterUnbind(const QFuture<ErrorInfo> &request);
    QFuture<void> refreshAfterPanel(const QFuture<bool> &panel);
    QFuture<std::optional<QString>> passwordDialog(const QString &name, const QString &title, const QString &tip,
                                                   const DialogAction &submit, bool errorNotice);

    UserInfoPage *m_page;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<BusyRing> m_refreshRing;
};
