// The account page against the loopback API server: the real account client
// under the page for refresh (a new record, an expired sign-in), unbinding,
// nickname and deletion.
#include "api_test_support.h"
#include "design/elided_label.h"
#include "design/overlay_host.h"
#include "generated/intl/s.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "user/account_form.h"
#include "user/edit_nickname.h"
#include "user/user_info_page.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Reply = FakeApiServer::Reply;

class AccountPageServerTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        SettingsManager::init(RunMode::settings);
        S::load(QLocale(QLocale::English));
        PageContents::instance().reset();
        OverlayLayer::setReducedMotion(true);
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
        const QFuture<void> written = SettingsManager::setUserToken("page-token");
        EXPECT_TRUE(TestSupport::waitFor([&] { return written.isFinished(); }));
        UserInfo u;
        u.id = 12;
        u.nickname = QStringLiteral("5byg5LiJ");
        u.phone = QStringLiteral("13800138000");
        u.email = QStringLiteral("a@b.cn");
        u.hasPassword = true;
        UserManager::_userInfo = u;
        closed = showUserInfoPage(window.get(), [this] { ++changes; });
        settle();
    }
    void TearDown() override
    {
        window.reset();
        settle();
        OverlayLayer::setReducedMotion(false);
        ApiTest::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    UserInfoPage *page() const { return window->findChild<UserInfoPage *>(); }
    QPushButton *rowAction(const char *row) const
    {
        QWidget *r = page()->findChild<QWidget *>(row);
        return r ? r->findChild<QPushButton *>("rowAction") : nullptr;
    }
    QWidget *card() const { return OverlayHost::of(window.get())->top()->card(); }
    void pressInDialog(const char *name)
    {
        card()->findChild<QPushButton *>(name)->click();
        settle();
    }
    bool waitForRequests(std::size_t n)
    {
        return TestSupport::waitFor([&] { return server->requests().size() >= n; });
    }

    std::unique_ptr<QWidget> window;
    QFuture<void> closed;
    int changes = 0;
};

TEST_F(AccountPageServerTest, RefreshShowsTheNewRecordAndAnExpiredSignInTurnsThePageSignedOut)
{
    server->script("GET", "/v1/tavlen/user/info",
                   {Reply::json(R"({"errcode":0,"user_info":{"id":12,"nick_name":"5byg5LiJ","phone":"13900139000",)"
                                R"("email":"a@b.cn","has_password":true}})"),
                    Reply(401, R"({"errcode":401,"errmsg":"expired"})")});
    page()->findChild<QAbstractButton *>("refreshButton")->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return changes == 1; }));
    settle();
    auto *value = page()->findChild<QWidget *>("phoneRow")->findChild<ElidedLabel *>("rowValue");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text(), "13900139000");
    EXPECT_EQ(server->requests()[0].header("authorization").find("page-token") != std::string::npos, true);

    page()->findChild<QAbstractButton *>("refreshButton")->click();
    ASSERT_TRUE(TestSupport::waitFor([&] {
        timers->advance(50);  // the sign-out's notification
        return changes == 2;
    }));
    settle();
    EXPECT_FALSE(UserManager::isLogin());
    EXPECT_NE(page()->findChild<QWidget *>("accountSignedOut"), nullptr) << "the same page, signed out";
}

TEST_F(AccountPageServerTest, UnbindSendsTheHashedPasswordThenRefreshes)
{
    server->script("POST", "/v1/tavlen/user/unbind/email", {Reply::json(R"({"errcode":0})")});
    server->script("GET", "/v1/tavlen/user/info",
                   {Reply::json(R"({"errcode":0,"user_info":{"id":12,"phone":"13800138000","has_password":true}})")});
    rowAction("emailRow")->click();
    settle();
    card()->findChild<QLineEdit *>("confirmPassword")->setText(" secret-pass ");
    pressInDialog("dialogConfirm");
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(TestSupport::waitFor([&] { return changes == 1; }));
    const auto requests = server->requests();
    EXPECT_EQ(requests[0].path, "/v1/tavlen/user/unbind/email");
    EXPECT_EQ(requests[0].body.find("secret-pass"), std::string::npos) << "never the password itself";
    EXPECT_EQ(requests[1].path, "/v1/tavlen/user/info");
    settle();
    auto *value = page()->findChild<QWidget *>("emailRow")->findChild<ElidedLabel *>("rowValue");
    EXPECT_EQ(value->text(), S::current().notBound());
}

TEST_F(AccountPageServerTest, NicknameGoesAsTypedAndTheRecordFollows)
{
    server->script("POST", "/v1/tavlen/user/update/nickname", {Reply::json(R"({"errcode":0})")});
    rowAction("nicknameRow")->click();
    settle();
    auto *field = card()->findChild<NicknameField *>();
    field->edit()->setText("  Amy <b>x</b> ");
    pressInDialog("dialogConfirm");
    ASSERT_TRUE(TestSupport::waitFor([&] { return changes == 2; }));
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u) << "no refresh after a saved nickname";
    EXPECT_NE(requests[0].body.find(R"("nick_name":"Amy <b>x</b>")"), std::string::npos) << requests[0].body;
    EXPECT_EQ(UserManager::_userInfo.nickname, QString::fromLatin1(QByteArray("Amy <b>x</b>").toBase64()))
        << "stored in the server's form";
    settle();
    auto *value = page()->findChild<QWidget *>("nicknameRow")->findChild<ElidedLabel *>("rowValue");
    EXPECT_EQ(value->text(), "Amy <b>x</b>") << "shown as plain text";
}

TEST_F(AccountPageServerTest, AnExpiredSignInOnANicknameSaveTurnsThePageSignedOut)
{
    server->script("POST", "/v1/tavlen/user/update/nickname", {Reply(401, R"({"errcode":401})")});
    rowAction("nicknameRow")->click();
    settle();
    card()->findChild<NicknameField *>()->edit()->setText("Amy");
    pressInDialog("dialogConfirm");
    ASSERT_TRUE(TestSupport::waitFor([&] {
        timers->advance(50);  // the sign-out's notification
        return !UserManager::isLogin() && changes >= 1;
    }));
    settle();
    EXPECT_EQ(SettingsManager::_userToken, "");
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page()->findChild<QWidget *>("accountSignedOut"), nullptr) << "the same page, signed out";
    EXPECT_EQ(page()->findChild<QWidget *>("nicknameRow"), nullptr);
    EXPECT_EQ(window->findChild<NicknameField *>(), nullptr) << "the nickname dialog has gone";
}

TEST_F(AccountPageServerTest, DeletionSignsOutAndClosesThePageASecondLater)
{
    server->script("POST", "/v1/tavlen/user/delete",
                   {Reply::json(R"({"errcode":1002,"errmsg":"bad"})"), Reply::json(R"({"errcode":0})")});
    for (int attempt = 0; attempt < 2; ++attempt) {
        page()->findChild<QPushButton *>("deleteAccountButton")->click();
        settle();
        pressInDialog("dialogConfirm");
        card()->findChild<QLineEdit *>("confirmPassword")->setText("secret-pass");
        pressInDialog("dialogConfirm");
        ASSERT_TRUE(waitForRequests(std::size_t(attempt) + 1));
        ASSERT_TRUE(TestSupport::waitFor([&] {
            auto *tip = qobject_cast<IconTip *>(OverlayHost::of(window.get())->top());
            return tip != nullptr;
        }));
        auto *tip = qobject_cast<IconTip *>(OverlayHost::of(window.get())->top());
        if (attempt == 0) {
            EXPECT_EQ(tip->text(), S::current().invalidPassword());
            EXPECT_TRUE(UserManager::isLogin());
            timers->advance(2000);
            settle();
        } else {
            EXPECT_EQ(tip->text(), S::current().deleteAccountSuccess());
        }
    }
    EXPECT_FALSE(UserManager::isLogin());
    EXPECT_EQ(server->requests()[1].queryValue("password").find("secret"), std::string::npos);
    EXPECT_FALSE(closed.isFinished());
    timers->advance(1000);
    settle();
    EXPECT_TRUE(closed.isFinished());
    EXPECT_EQ(changes, 1);
}

}  // namespace
