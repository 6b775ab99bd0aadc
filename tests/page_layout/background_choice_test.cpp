#include "page_layout_fixture.h"

#include "fakes/fake_api_server.h"
#include "flip_clock/clock_background_view.h"
#include "utils/web_picture_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace {

using Kind = BackgroundChoice::Kind;

class BackgroundChoiceTest : public PageLayoutTest {};

// What the background shows, in the order the page looks: the theme's
// picture, a selected picture, the theme's atmosphere, the colour.
TEST_F(BackgroundChoiceTest, IdentityByWhatIsBehindTheClock)
{
    int atmosphereTheme = -1;
    for (const ThemeItem &t : SettingsManager::themeList())
        if (t.hasAtmosphereBackground()) {
            atmosphereTheme = t.index;
            break;
        }
    ASSERT_GE(atmosphereTheme, 0);
    const ThemeItem *pictureTheme = SettingsManager::getThemeItem(26);
    ASSERT_TRUE(pictureTheme && !pictureTheme->backgroundImage.isEmpty());

    struct Case {
        const char *name;
        std::function<void()> setUp;
        Kind kind;
        QString identity;
    } cases[] = {
        {"theme picture", [&] { SettingsManager::_themeIndex = 26; }, Kind::themeImage,
         QStringLiteral("theme-image:26:") + pictureTheme->backgroundImage},
        {"selected web picture",
         [] {
             SettingsManager::_themeIndex = 3;
             SettingsManager::_imageSkinList = {ImageSkinItem{SkinType::web, QStringLiteral("https://example.invalid/p.jpg")}};
             SettingsManager::_backgroundImageIndex = 0;
         },
         Kind::web, QStringLiteral("image-skin:web:https://example.invalid/p.jpg")},
        {"selected built-in picture",
         [&] {
             SettingsManager::_themeIndex = 3;
             SettingsManager::_imageSkinList = {ImageSkinItem{SkinType::builtin, pictureTheme->backgroundImage}};
             SettingsManager::_backgroundImageIndex = 0;
         },
         Kind::builtin, QStringLiteral("image-skin:builtin:") + pictureTheme->backgroundImage},
        {"atmosphere", [&] { SettingsManager::_themeIndex = atmosphereTheme; }, Kind::atmosphere,
         QStringLiteral("atmosphere:%1:%2").arg(atmosphereTheme).arg(SettingsManager::getThemeAtmosphereId(atmosphereTheme))},
        {"plain colour",
         [] {
             SettingsManager::_themeIndex = 3;
             SettingsManager::_backgroundColor = 0xFF102030u;
         },
         Kind::solid, QStringLiteral("solid:3:%1").arg(0xFF102030u)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsManager::_backgroundImageIndex = -1;
        SettingsManager::_imageSkinList.clear();
        c.setUp();
        const BackgroundChoice choice = ClockBackgroundView::choose();
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.identity, c.identity);
    }
}

// A chosen web picture comes through the loader and covers the page; one that
// fails leaves the colour; one that comes after the choice changed is dropped.
TEST_F(BackgroundChoiceTest, AWebPictureShowsWhenItComesAndOnlyWhileItIsStillChosen)
{
    auto server = std::make_unique<FakeApiServer>();
    QImage source(400, 300, QImage::Format_RGB32);
    source.fill(Qt::magenta);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&out, "JPG"));
    FakeApiServer::Reply picture(200, jpeg.toStdString());
    picture.contentType = "application/octet-stream";
    FakeApiServer::Reply late = picture;
    late.delayMs = 200;
    server->script("GET", "/a.jpg", {picture});
    server->script("GET", "/late.jpg", {late});
    server->script("GET", "/gone.jpg", {FakeApiServer::Reply(404, "")});
    const auto choose = [&](const char *path) {
        SettingsManager::_themeIndex = 3;
        SettingsManager::_imageSkinList = {ImageSkinItem{SkinType::web, server->baseUrl() + path}};
        SettingsManager::_backgroundImageIndex = 0;
    };
    {
        ClockBackgroundView view;
        view.resize(160, 90);
        choose("/a.jpg");
        view.refresh();
        ASSERT_TRUE(TestSupport::waitFor([&] { return view.hasPicture(); }));
        EXPECT_EQ(view.grab().toImage().pixelColor(80, 45).red(), 255);

        choose("/gone.jpg");
        view.refresh();
        EXPECT_FALSE(view.hasPicture());
        ASSERT_TRUE(server->waitForRequests(2));
        QTest::qWait(50);
        EXPECT_FALSE(view.hasPicture());

        choose("/late.jpg");
        view.refresh();
        ASSERT_TRUE(server->waitForRequests(3));
        SettingsManager::_backgroundImageIndex = -1;
        view.refresh();
        QTest::qWait(400);
        EXPECT_FALSE(view.hasPicture());
        EXPECT_EQ(WebPictureLoader::instance().runningDownloads(), 0);
    }
    WebPictureLoader::resetForTests();  // the kept-alive connection goes before the server
}

TEST(BackgroundDecode, APictureIsDecodedJustLargeEnoughToCoverThePage)
{
    // A download or a file far larger than the page: only the covering size
    // is ever decoded. A smaller one keeps its own size (the paint scales it).
    struct Case {
        QSize picture, page, decoded;
    };
    const Case cases[] = {
        {{4000, 3000}, {1920, 1080}, {1920, 1440}},  // wider page: the width decides
        {{3000, 4000}, {1920, 1080}, {1920, 2560}},
        {{8000, 2000}, {1280, 800}, {3200, 800}},    // a panorama: the height decides
        {{640, 480}, {1920, 1080}, {640, 480}},
    };
    for (const Case &c : cases) {
        QImage source(c.picture, QImage::Format_RGB32);
        source.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.save(&out, "JPG"));
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in);
        EXPECT_EQ(ClockBackgroundView::decodeToCover(reader, c.page).size(), c.decoded)
            << c.picture.width() << "x" << c.picture.height();
    }
}

}  // namespace
