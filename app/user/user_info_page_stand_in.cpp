#include "user/user_info_page_stand_in.h"

#include "design/settings_page_theme.h"
#include "user/user_manager.h"

#include <QLabel>
#include <QVBoxLayout>

_UserInfoPageStandIn::_UserInfoPageStandIn(std::function<void()> onChanged_, QWidget *parent)
    : QWidget(parent), onChanged(std::move(onChanged_))
{
    setObjectName(QStringLiteral("userInfoPageStandIn"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    const QString who = UserManager::isLogin() ? QStringLiteral("ID %1").arg(UserManager::_userInfo.id) : QString();
    auto *label = new QLabel(who);
    label->setObjectName(QStringLiteral("userInfoStandInId"));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(cssColor(SettingsPageTheme::listTitle)));
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
