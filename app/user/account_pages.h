#pragma once
// The account security and password panels as full pages: what the touch
// and TV layouts show, and the desktop too when its window is narrower than
// 640 logical pixels. A title bar (centred, flat, on the page's background)
// over the panel in its page form (no close button); the panel keeps its own
// heading, so the password page shows its title twice.
#include "user/account_security_panel.h"
#include "user/change_password.h"

#include <QWidget>

class PageFrame;

class _AccountSecurityPage : public QWidget {
    Q_OBJECT
public:
    explicit _AccountSecurityPage(AccountSecurityMode mode, QWidget *parent = nullptr);
    const AccountSecurityMode mode;
    _AccountSecurityPanel *panel() const { return m_panel; }
    PageFrame *frame() const { return m_frame; }

private:
    _AccountSecurityPanel *m_panel;
    PageFrame *m_frame;
};

class _PasswordResetPage : public QWidget {
    Q_OBJECT
public:
    _PasswordResetPage(const QString &title, _PwdMode initialMode, bool hasPassword, QWidget *parent = nullptr);
    const QString title;
    const _PwdMode initialMode;
    const bool hasPassword;
    _PasswordResetPanel *panel() const { return m_panel; }
    PageFrame *frame() const { return m_frame; }

private:
    _PasswordResetPanel *m_panel;
    PageFrame *m_frame;
};
