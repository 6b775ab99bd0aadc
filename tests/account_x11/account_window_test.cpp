// The account button in the main window's clock page and the account page it
// opens, signed out and signed in, in a real window under Xvfb. The head
// image comes from the loopback server.
#include "fakes/fake_api_server.h"
#include "fakes/fake_user_backend.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/countdown_page_fixture.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "user/avatar_widget.h"
#include "user/network_avatar.h"
#include "user/user_info_page.h"
#include "user/user_manager.h"
#include "utils/web_picture_loader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

class AccountWindowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        users = FakeUserBackend::install();
        _AvatarWidgetState::_requested = true;  // no first-build refresh here
        PageContents::instance().reset();
        installPageOpeners();
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        WebPictureLoader::resetForTests();
        server.reset();
        CountdownPageTest::TearDown();
    }
    AvatarWidget *accountButton() const
    {
        return qobject_cast<AvatarWidget *>(
            AppWindow::instance()->findChild<QAbstractButton *>(QStringLiteral("action-account")));
    }
    // A round portrait: an orange face on blue.
    QString serveHeadImage()
    {
        server = std::make_unique<FakeApiServer>();
        QImage image(96, 96, QImage::Format_RGB32);
        image.fill(QColor(0x19, 0x76, 0xd2));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xff, 0xb7, 0x4d));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(24, 16, 48, 48));
        p.drawEllipse(QRectF(12, 66, 72, 60));
        p.end();
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        FakeApiServer::Reply reply(200, png.toStdString());
        reply.contentType = "image/png";
        server->script("GET", "/head.png", {reply});
        return server->baseUrl() + "/head.png";
    }

    std::shared_ptr<FakeUserBackend> users;
    std::unique_ptr<FakeApiServer> server;
};

TEST_F(AccountWindowTest, ButtonAndPageSignedOutThenSignedIn)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    AppWindow *window = showClockWindow();
    ASSERT_TRUE(window);
    AvatarWidget *button = accountButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "Log in");
    grab(window, QStringLiteral("clock-account-signed-out.png"));

    // The account page while signed out.
    showUserInfoPage(window);
    settle();
    auto *page = window->findChild<UserInfoPage *>();
    ASSERT_TRUE(page);
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("accountSignedOut")), nullptr);
    grab(window, QStringLiteral("account-page-signed-out.png"));
    OverlayHost::of(window)->top()->finish();
    settle();

    // Signed in: the head image in the bar, the account page from the button.
    UserInfo u;
    u.id = 7;
    u.nickname = QStringLiteral("5byg5LiJ");
    u.phone = QStringLiteral("13800138000");
    u.email = QStringLiteral("zhang@example.com");
    u.qq = QStringLiteral("10001");
    u.hasPassword = true;
    u.headimg = serveHeadImage();
    UserManager::_userInfo = u;
    SettingsManager::_userToken = QStringLiteral("tok");
    userStatusChangeNotifier().update(true);
    settle();
    button = accountButton();
    ASSERT_TRUE(button);
    NetworkAvatar *avatar = button->state()->avatar();
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(TestSupport::waitFor([&] { return avatar->state() == NetworkAvatar::State::loaded; }, 10000));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("张三"));
    settle();
    grab(window, QStringLiteral("clock-account-signed-in.png"));

    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    page = window->findChild<UserInfoPage *>();
    ASSERT_TRUE(page);
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("accountSignedIn")), nullptr);
    auto *headAvatar = page->findChild<NetworkAvatar *>(QStringLiteral("networkAvatar"));
    ASSERT_TRUE(headAvatar);
    ASSERT_TRUE(TestSupport::waitFor([&] { return headAvatar->state() == NetworkAvatar::State::loaded; }, 10000));
    settle();
    grab(window, QStringLiteral("account-page-signed-in.png"));
    EXPECT_TRUE(users->calls.empty()) << "opening the page asks the server for nothing";
}

}  // namespace
