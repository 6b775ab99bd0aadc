#pragma once
// The account page's fixture: the sign-in fixture with a signed-in user, the
// page opened the way the account button opens it, and helpers for its rows
// and dialogs.
#include "sign_in_fixture.h"

#include "design/elided_label.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "stat/stat_manager.h"
#include "user/user_info_page.h"
#include "user/user_manager.h"

#include <QPushButton>

class AccountPageTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        PageContents::instance().reset();
        StatManager::overrideLayoutForTests(std::nullopt);
    }
    void TearDown() override
    {
        StatManager::overrideLayoutForTests(std::nullopt);
        SignInTest::TearDown();
    }

    static UserInfo user(const QString &phone, const QString &email, const QString &weixin, bool hasPassword = true)
    {
        UserInfo u;
        u.id = 42;
        u.nickname = QStringLiteral("5byg5LiJ");  // 张三
        u.phone = phone;
        u.email = email;
        u.weixinId = weixin;
        u.hasPassword = hasPassword;
        return u;
    }
    void signIn(const UserInfo &u)
    {
        UserManager::_userInfo = u;
        SettingsManager::_userToken = QStringLiteral("tok");
    }

public:
    using SignInTest::press;

    // Opens the page as the account button does; changes counts onChanged.
    UserInfoPage *open()
    {
        closed = showUserInfoPage(window.get(), [this] { ++changes; });
        settle();
        return page();
    }
    UserInfoPage *page() const { return find<UserInfoPage>(QStringLiteral("userInfoPage")); }
    _UserInfoPageState *state() const { return page() ? page()->state() : nullptr; }
    QWidget *row(const char *name) const { return page() ? page()->findChild<QWidget *>(QLatin1String(name)) : nullptr; }
    QPushButton *rowAction(const char *name) const
    {
        QWidget *r = row(name);
        return r ? r->findChild<QPushButton *>(QStringLiteral("rowAction")) : nullptr;
    }
    QString rowValue(const char *name) const
    {
        QWidget *r = row(name);
        auto *v = r ? r->findChild<ElidedLabel *>(QStringLiteral("rowValue")) : nullptr;
        return v ? v->text() : QStringLiteral("(none)");
    }
    void pressRow(const char *name)
    {
        QPushButton *b = rowAction(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        settle();
    }
    // The top layer's card when it is one of the page's own dialogs.
    QWidget *dialogContent() const
    {
        auto *dialog = qobject_cast<CommonDialog *>(top());
        return dialog ? dialog->content() : nullptr;
    }
    QWidget *dialogNamed(const QString &name) const
    {
        QWidget *content = dialogContent();
        return content && content->objectName() == name ? content : nullptr;
    }
    void pressInDialog(const QString &button)
    {
        OverlayLayer *layer = top();
        ASSERT_TRUE(layer && layer->card());
        auto *b = layer->card()->findChild<QPushButton *>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
        settle();
    }
    void clickOutside()
    {
        QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(3, 3));
        settle();
    }
    QString tipText() const
    {
        auto *tip = qobject_cast<IconTip *>(top());
        return tip ? tip->text() : QString();
    }

protected:
    QFuture<void> closed;
    int changes = 0;
};
