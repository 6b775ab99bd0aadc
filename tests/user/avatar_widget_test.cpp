// The account button (its two forms, the first-build refresh and what a
// press opens), the clock page's bar with it, and the round head images of
// the button and the header card served by the loopback server.
#include "account_page_fixture.h"

#include "fakes/fake_api_server.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_hooks.h"
#include "user/avatar_widget.h"
#include "user/network_avatar.h"
#include "user/user_header_card.h"
#include "utils/web_picture_loader.h"

#include <QBuffer>
#include <QImage>

namespace {

using Reply = FakeApiServer::Reply;

class AvatarWidgetTest : public AccountPageTest {
protected:
    void SetUp() override
    {
        AccountPageTest::SetUp();
        _AvatarWidgetState::_requested = false;
    }
    void TearDown() override
    {
        m_widgets.clear();
        WebPictureLoader::resetForTests();
        server.reset();
        AccountPageTest::TearDown();
    }
    AvatarWidget *button()
    {
        auto *w = new AvatarWidget([this] { ++avatarChanges; }, nullptr, window.get());
        w->setGeometry(20, 20, 64, 36);
        w->show();
        m_widgets.emplace_back(w);
        return w;
    }
    void notify(bool value)
    {
        userStatusChangeNotifier().update(value);
        settle();
    }
    // The loopback server with a PNG, a slow picture and broken bytes.
    QString serve()
    {
        server = std::make_unique<FakeApiServer>();
        QImage image(90, 90, QImage::Format_RGB32);
        image.fill(QColor(0x2e, 0x7d, 0x32));
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        Reply ok(200, png.toStdString());
        ok.contentType = "image/png";
        Reply slow = ok;
        slow.chunked = true;
        slow.delayMs = 400;
        Reply broken(200, "\x89PNG\r\n\x1a\nthis is not a picture");
        broken.contentType = "image/png";
        server->script("GET", "/head.png", {ok});
        server->script("GET", "/slow.png", {slow});
        server->script("GET", "/broken.png", {broken});
        return server->baseUrl();
    }
    static bool settled(NetworkAvatar *a)
    {
        return TestSupport::waitFor([a] { return a->state() != NetworkAvatar::State::loading; }, 10000);
    }

    int avatarChanges = 0;
    std::unique_ptr<FakeApiServer> server;

private:
    std::vector<QPointer<AvatarWidget>> m_widgets;
};

// What a tooltip shows: rich text rendered, plain text as it is.
QString shownTooltip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

TEST_F(AvatarWidgetTest, FormsFollowTheNotifier)
{
    AvatarWidget *w = button();
    EXPECT_FALSE(w->state()->isLoginForm());
    EXPECT_EQ(w->toolTip(), s().login());
    EXPECT_EQ(w->state()->avatar(), nullptr);

    struct Case {
        const char *nickname, *tooltip;
    } cases[] = {{"5byg5LiJ", "张三"}, {"not base64!", "not base64!"}, {"", "Log in"}, {"ICAg", "   "},
                 // A nickname is plain text, never markup.
                 {"PGI+Qm9sZDwvYj4gJiA8aT54PC9pPg==", "<b>Bold</b> & <i>x</i>"}, {"<img src=x>", "<img src=x>"}};
    for (const Case &c : cases) {
        UserInfo u = user("13800138000", "", "");
        u.nickname = QString::fromUtf8(c.nickname);
        signIn(u);
        notify(true);
        EXPECT_TRUE(w->state()->isLoginForm());
        EXPECT_EQ(shownTooltip(w->toolTip()), QString::fromUtf8(c.tooltip)) << c.nickname;
        ASSERT_NE(w->state()->avatar(), nullptr);
    }
    notify(false);
    EXPECT_FALSE(w->state()->isLoginForm());
    EXPECT_EQ(w->toolTip(), s().login());
}

TEST_F(AvatarWidgetTest, FirstBuildRefresh)
{
    // No token: nothing is sent, the flag is set all the same.
    UserManager::_userInfo = user("13800138000", "", "");
    button();
    EXPECT_TRUE(_AvatarWidgetState::_requested);
    EXPECT_TRUE(backend->calls.empty());

    // A refresh that ends with an error still counts as done: onChanged once.
    _AvatarWidgetState::_requested = false;
    signIn(user("13800138000", "", ""));
    backend->results["requestUserInfo"] = {401, "expired"};
    button();
    settle();
    EXPECT_EQ(callNames(), std::vector<std::string>{"requestUserInfo"});
    EXPECT_EQ(backend->calls[0].arguments, QStringList{"tok"});
    EXPECT_EQ(avatarChanges, 1);
    timers->advance(5000);
    EXPECT_EQ(avatarChanges, 1);

    // Later buttons of the process do not ask again.
    button();
    settle();
    EXPECT_EQ(backend->calls.size(), 1u);

    // No answer within 5 s: onChanged is not called, not even when it comes later.
    _AvatarWidgetState::_requested = false;
    backend->held.insert("requestUserInfo");
    button();
    timers->advance(4999);
    settle();
    EXPECT_EQ(avatarChanges, 1);
    timers->advance(1);
    backend->release("requestUserInfo");
    settle();
    EXPECT_EQ(avatarChanges, 1);

    // A button gone before the answer is not called either.
    _AvatarWidgetState::_requested = false;
    backend->held.insert("requestUserInfo");
    delete button();
    backend->release("requestUserInfo");
    settle();
    EXPECT_EQ(avatarChanges, 1);
}

TEST_F(AvatarWidgetTest, PressOpensSignInOrTheAccountPage)
{
    int signIns = 0;
    PageContents::instance().showLoginDialog = [&](QWidget *context, std::function<void(int)>, bool tip) {
        EXPECT_TRUE(tip);
        ++signIns;
        return showCommonDialog(context, new QWidget);
    };
    AvatarWidget *w = button();
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
    EXPECT_EQ(signIns, 1);
    top()->finish();
    settle();
    EXPECT_EQ(avatarChanges, 0);

    signIn(user("13800138000", "", ""));
    notify(true);
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(avatarChanges, 0);
    page()->findChild<QAbstractButton *>("accountClose")->click();
    settle();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(avatarChanges, 1) << "after the account page has closed";
}

TEST_F(AvatarWidgetTest, TheClockBarCarriesTheButton)
{
    installPageOpeners();
    ASSERT_TRUE(ClockPageHooks::instance().accountWidget);
    int rebuilds = 0;
    auto *layer = new ClockControlsLayer(window.get(), [&] { ++rebuilds; }, window.get());
    layer->setGeometry(window->rect());
    layer->show();
    ClockPageFacts facts;
    facts.controlsVisible = true;
    layer->apply(facts, 1.0, false);
    auto *account = qobject_cast<AvatarWidget *>(layer->button("action-account"));
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->isEnabled());
    EXPECT_EQ(account->toolTip(), s().login());
}

TEST_F(AvatarWidgetTest, HeadImagesLoadOrFallBack)
{
    const QString base = serve();
    struct Case {
        QString url;
        NetworkAvatar::State end;
    } cases[] = {
        {base + "/head.png", NetworkAvatar::State::loaded},
        {base + "/broken.png", NetworkAvatar::State::failed},
        {base + "/missing.png", NetworkAvatar::State::failed},
        {QStringLiteral("ftp://127.0.0.1/head.png"), NetworkAvatar::State::failed},
        {QString(), NetworkAvatar::State::failed},
    };
    AvatarWidget *w = button();
    for (const Case &c : cases) {
        UserInfo u = user("13800138000", "", "");
        u.headimg = c.url;
        signIn(u);
        notify(true);
        NetworkAvatar *a = w->state()->avatar();
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(settled(a)) << c.url.toStdString();
        EXPECT_EQ(a->state(), c.end) << c.url.toStdString();
    }
    // No token goes with the picture.
    for (const auto &r : server->requests())
        EXPECT_FALSE(r.hasHeader("authorization")) << r.target;

    // The header card: the ring while the slow picture comes, then the picture.
    UserInfo u = user("13800138000", "", "");
    u.headimg = " " + base + "/slow.png ";
    signIn(u);
    UserHeaderCard card;
    card.resize(400, 92);
    card.show();
    NetworkAvatar *a = card.networkAvatar();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->url(), base + "/slow.png") << "trimmed";
    EXPECT_EQ(a->state(), NetworkAvatar::State::loading);
    EXPECT_TRUE(a->spinning()) << "no length known yet";
    if (const QString path = grabPath("header-card-loading"); !path.isEmpty())
        card.grab().save(path);
    ASSERT_TRUE(settled(a));
    EXPECT_EQ(a->state(), NetworkAvatar::State::loaded);
    EXPECT_FALSE(a->spinning());
    EXPECT_EQ(card.nameText(), QString::fromUtf8("张三"));

    // A scheme in capitals or another scheme: the default avatar, no download.
    for (const char *url : {"HTTP://127.0.0.1/head.png", "file:///tmp/head.png"}) {
        u.headimg = QString::fromLatin1(url);
        signIn(u);
        UserHeaderCard other;
        EXPECT_EQ(other.networkAvatar(), nullptr) << url;
        EXPECT_EQ(other.avatarBox()->objectName(), "defaultAvatar");
    }
}

TEST_F(AvatarWidgetTest, HeaderCardSignedOutAndTapped)
{
    UserHeaderCard plain;
    EXPECT_EQ(plain.nameText(), s().loginRegister());
    EXPECT_NE(plain.findChild<QWidget *>("headerHint"), nullptr);
    EXPECT_EQ(plain.findChild<QWidget *>("headerChevron"), nullptr);
    EXPECT_EQ(plain.avatarBox()->objectName(), "defaultAvatar");

    int taps = 0;
    UserHeaderCard tappable([&] { ++taps; });
    tappable.resize(400, 92);
    tappable.show();
    EXPECT_NE(tappable.findChild<QWidget *>("headerChevron"), nullptr);
    QTest::mouseClick(&tappable, Qt::LeftButton, {}, QPoint(390, 10));  // an empty corner
    QTest::mouseClick(tappable.avatarBox(), Qt::LeftButton);
    EXPECT_EQ(taps, 2);

    QPalette dark = tappable.palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    tappable.setPalette(dark);
    EXPECT_TRUE(tappable.isDark());
    const QImage picture = tappable.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(300, 84)).name(), "#252525") << "the dark card's fill";
    if (const QString path = grabPath("header-card-dark"); !path.isEmpty())
        picture.save(path);
}

}  // namespace
