// The sign-in dialog and the binding panel against the loopback API server:
// the real account client underneath the screens.
#include "api_test_support.h"
#include "design/overlay_host.h"
#include "settings/json_file_store.h"
#include "user/account_form.h"
#include "generated/intl/s.h"
#include "user/account_security_panel.h"
#include "user/login_widget.h"
#include "user/pwdhash.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Reply = FakeApiServer::Reply;

class SignInServerTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        SettingsManager::init(RunMode::settings);
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
        OverlayLayer::setReducedMotion(false);
        ApiTest::TearDown();
    }
    QLineEdit *edit(const char *name) const { return window->findChild<QLineEdit *>(name); }
    QAbstractButton *button(const char *name) const { return window->findChild<QAbstractButton *>(name); }

    std::unique_ptr<QWidget> window;
};

TEST_F(SignInServerTest, EmailSignInThroughTheDialog)
{
    server->script("GET", "/v1/tavlen/user/login/email",
                   {Reply::json(R"({"errcode":0,"token":"srv-token","user_info":{"id":31,"email":"u@x.cn",)"
                                R"("has_password":true}})")});
    QSignalSpy signedIn(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed);
    std::vector<int> completed;
    QFuture<QVariant> closed = showLoginDialog(
        window.get(),
        [&](int type) {
            completed.push_back(type);
            OverlayHost::of(window.get())->top()->finish();  // the caller closes the dialog
        },
        false);
    QCoreApplication::processEvents();
    edit("loginAccount")->setText(" u@x.cn ");
    edit("loginPassword")->setText("secret1");
    button("loginSubmit")->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return closed.isFinished(); }));

    EXPECT_EQ(completed, std::vector<int>{1});
    EXPECT_EQ(SettingsManager::_userToken, "srv-token");
    EXPECT_EQ(UserManager::_userInfo.id, 31);
    EXPECT_FALSE(signedIn.isEmpty());
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("email"), "u@x.cn");
    EXPECT_EQ(requests[0].queryValue("password"), Pwdhash::of("secret1").toStdString());
}

TEST_F(SignInServerTest, ASignInThatCannotBeSavedLeavesTheDialogOpenWithTheFailure)
{
    server->script("GET", "/v1/tavlen/user/login/email",
                   {Reply::json(R"({"errcode":0,"token":"srv-token","user_info":{"id":31,"email":"u@x.cn"}})")});
    std::vector<int> completed;
    QFuture<QVariant> closed = showLoginDialog(
        window.get(),
        [&](int type) {
            completed.push_back(type);
            OverlayHost::of(window.get())->top()->finish();
        },
        false);
    QCoreApplication::processEvents();
    JsonFileStore::setWriteFault([](const QString &path) {
        return path.endsWith("tavlen_user.json") ? QStringLiteral("disk full") : QString();
    });
    edit("loginAccount")->setText("u@x.cn");
    edit("loginPassword")->setText("secret1");
    button("loginSubmit")->click();
    QPointer<FormField> field = qobject_cast<FormField *>(edit("loginPassword")->parentWidget());
    ASSERT_NE(field, nullptr);
    const bool ended =
        TestSupport::waitFor([&] { return closed.isFinished() || (field && !field->errorText().isEmpty()); });
    JsonFileStore::setWriteFault({});
    ASSERT_TRUE(ended);
    ASSERT_TRUE(field) << "the dialog closed";
    EXPECT_EQ(field->errorText(), S::current().saveFailed("disk full"));
    EXPECT_FALSE(closed.isFinished());
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(UserManager::isLogin());
    EXPECT_EQ(SettingsManager::_userToken, "");
}

TEST_F(SignInServerTest, PhoneBindThenTheRecordIsRefreshed)
{
    const QFuture<void> written = SettingsManager::setUserToken("bind-token");
    ASSERT_TRUE(drive([&] { return written.isFinished(); }));
    UserManager::_userInfo.id = 12;
    UserManager::_userInfo.hasPassword = false;
    server->script("POST", "/v1/tavlen/user/bind/phone", {Reply::json(R"({"errcode":0})")});
    server->script("GET", "/v1/tavlen/user/info",
                   {Reply::json(R"({"errcode":0,"user_info":{"id":12,"phone":"13800138000","has_password":true}})")});

    QFuture<QVariant> closed = showAccountSecurityPanel(window.get(), AccountSecurityMode::phone);
    QCoreApplication::processEvents();
    edit("securityAccount")->setText("13800138000");
    edit("securityCode")->setText("2468");
    edit("securityPassword")->setText("newpass1");
    edit("securityRepeat")->setText("newpass1");
    button("securitySubmit")->click();
    // No retry delay is due: the refresh's own time limit must not fire.
    ASSERT_TRUE(TestSupport::waitFor([&] { return closed.isFinished(); }));

    EXPECT_EQ(closed.result(), QVariant(true));
    EXPECT_EQ(UserManager::_userInfo.phone, "13800138000");
    EXPECT_TRUE(UserManager::_userInfo.hasPassword);
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/v1/tavlen/user/bind/phone");
    EXPECT_EQ(requests[0].header("authorization").find("bind-token") != std::string::npos, true);
    EXPECT_NE(requests[0].body.find("2468"), std::string::npos);
    EXPECT_EQ(requests[1].path, "/v1/tavlen/user/info");  // after the bind, not before
}

}  // namespace
