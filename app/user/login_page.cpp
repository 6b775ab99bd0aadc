#include "user/login_page.h"

#include "design/app_theme.h"
#include "design/app_icons.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "settings/force_portrait_wrapper.h"
#include "user/account_form.h"
#include "user/login_widget.h"
#include "utils/common_dialog.h"
#include "utils/page_route.h"
#include "utils/toast.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

LoginPage::LoginPage(std::function<void(int)> onCompleted_, bool showCompletionTip_, QWidget *parent)
    : QWidget(parent), onCompleted(std::move(onCompleted_)), showCompletionTip(showCompletionTip_)
{
    setObjectName(QStringLiteral("loginPage"));
    buildSettingsPageTheme().applyTo(this);
    m_form = new LoginWidget([this](int type) { _complete(type); }, false);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("loginPageCard"));
    card->setProperty("role", QStringLiteral("card"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(8, 8, 8, 8);
    cardColumn->addWidget(m_form);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    bodyColumn->addWidget(card);
    bodyColumn->addStretch(1);
    QScrollArea *scroll = AppTheme::verticalScrollArea(body);

    PageFrame::Options o;
    o.title = S::current().login();
    m_frame = new PageFrame(scroll, o);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ForcePortraitWrapper(m_frame));
}

void LoginPage::_complete(int type)
{
    if (!showCompletionTip) {
        completeLoginRoute(this, type, onCompleted);
        return;
    }
    const S &s = S::current();
    const QFuture<void> tip = showIconTips(this, type == 1 ? s.loginSuccess() : s.signupSuccess(), 1000,
                                           AppIcons::checkCircle);
    // Only while the page is still there: a page that has gone pops nothing.
    whenDone(tip, this, [this, type] { completeLoginRoute(this, type, onCompleted); });
}

void completeLoginRoute(QWidget *context, int type, const std::function<void(int)> &callback)
{
    closeCommonDialog(context, type);
    if (callback)
        callback(type);
}
