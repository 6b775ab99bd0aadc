#pragma once
// The account button of the clock page's bar. Signed out it is a person
// outline in the clock's date colour ("Log in") that opens the sign-in
// dialog; signed in it is the user's round head image (the same outline when
// the image cannot be had), the nickname as its tooltip, and it opens the
// account page. It follows userStatusChangeNotifier while it lives.
//
// The first account button of a process also asks the server for the
// signed-in record once (_requestUserInfoOnce): at most 5 seconds are waited
// for, then onChanged runs (the clock page rebuilds). A refresh that ends
// later still lands in the record under the account client's own rules, but
// onChanged is not called for it.
#include <QAbstractButton>
#include <QPointer>
#include <functional>

#include "user/network_avatar.h"
class _AvatarWidgetState;

class AvatarWidget : public QAbstractButton {
    Q_OBJECT
public:
    // onChanged runs after the first-build refresh and after the account
    // page the button opened has closed. focusNode: the remote's focus
    // target on a television (none here).
    explicit AvatarWidget(std::function<void()> onChanged, QWidget *focusNode = nullptr, QWidget *parent = nullptr);
    ~AvatarWidget() override;

    const std::function<void()> onChanged;
    QWidget *const focusNode;

    _AvatarWidgetState *state() const { return m_state; }

    QSize sizeHint() const override { return {64, 36}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    _AvatarWidgetState *m_state;
    bool m_hovered = false;
};

class _AvatarWidgetState : public QObject {
    Q_OBJECT
public:
    explicit _AvatarWidgetState(AvatarWidget *widget);

    // Set by the first button of the process; never cleared (tests reset it).
    static inline bool _requested = false;
    static constexpr int refreshCapMs = 5000;

    // Builds the form the notifier's value asks for.
    void build();
    bool isLoginForm() const { return m_loginForm; }
    void buildHasLoginWidget();
    void buildNoLoginWidget();
    // The head image (24 x 24, round), the outline when it cannot be had.
    NetworkAvatar *_buildUserAvatarIcon();
    static void _buildDesktopFallbackIcon(QPainter &painter, const QRectF &rect);
    void _requestUserInfoOnce();
    void onPressed();

    NetworkAvatar *avatar() const { return m_avatar; }
    // The tooltip of the signed-in form for a stored nickname.
    static QString tooltipFor(const QString &storedNickname);

private:
    AvatarWidget *m_widget;
    QPointer<NetworkAvatar> m_avatar;
    bool m_loginForm = false;
};
