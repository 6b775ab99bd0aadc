#include "user/account_pages.h"

#include "design/app_theme.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "utils/page_route.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

PageFrame *framed(QWidget *page, const QString &title, QWidget *body)
{
    buildSettingsPageTheme().applyTo(page);
    PageFrame::Options o;
    o.title = title;
    o.transparentBar = true;
    auto *frame = new PageFrame(body, o);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return frame;
}

}  // namespace

_AccountSecurityPage::_AccountSecurityPage(AccountSecurityMode mode_, QWidget *parent) : QWidget(parent), mode(mode_)
{
    setObjectName(QStringLiteral("accountSecurityPage"));
    m_panel = new _AccountSecurityPanel(mode, false);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 16);
    column->addWidget(m_panel);
    column->addStretch(1);
    m_frame = framed(this, S::current().accountSecurity(), body);
}

_PasswordResetPage::_PasswordResetPage(const QString &title_, _PwdMode initialMode_, bool hasPassword_, QWidget *parent)
    : QWidget(parent), title(title_), initialMode(initialMode_), hasPassword(hasPassword_)
{
    setObjectName(QStringLiteral("passwordResetPage"));
    m_panel = new _PasswordResetPanel(title, initialMode, hasPassword, false);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 16);
    column->addWidget(m_panel);
    column->addStretch(1);
    QScrollArea *scroll = AppTheme::verticalScrollArea(body);
    scroll->setObjectName(QStringLiteral("passwordResetScroll"));
    m_frame = framed(this, title, scroll);
}
