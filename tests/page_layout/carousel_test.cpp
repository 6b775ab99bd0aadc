#include "page_layout_fixture.h"

#include "flip_clock/background_carousel_controller.h"

#include <QFile>
#include <nlohmann/json.hpp>
#include <set>

namespace {

constexpr qint64 kMinute = 60 * 1000;

class CarouselTest : public PageLayoutTest {
protected:
    void SetUp() override
    {
        PageLayoutTest::SetUp();
        carousel = std::make_unique<BackgroundCarouselController>();
        carousel->setRebuild([this] { ++rebuilds; });
    }
    void TearDown() override
    {
        carousel.reset();
        PageLayoutTest::TearDown();
    }
    // The theme carousel over one category, in the given order, every `minutes`.
    void themeCarousel(BackgroundCarouselOrder order, int freqIndex = 0)
    {
        SettingsManager::_backgroundImagePlay = true;
        SettingsManager::_backgroundCarouselMode = int(BackgroundCarouselMode::theme);
        SettingsManager::_backgroundCarouselOrder = int(order);
        SettingsManager::_backgroundCarouselThemeScope = int(ThemeCarouselScope::currentCategory);
        SettingsManager::_backgroundCarouselThemeCategory = int(ThemeCategory::scenery);
        SettingsManager::_backgroundImageFreqIndex = freqIndex;
        scenery = SettingsManager::getBackgroundCarouselThemes();
        ASSERT_GE(scenery.size(), 3);
    }
    void pictureCarousel(const QList<ImageSkinItem> &images, BackgroundCarouselOrder order)
    {
        SettingsManager::_imageSkinList = images;
        SettingsManager::_imageSkinNonFolderList = images;
        SettingsManager::_backgroundImagePlay = true;
        SettingsManager::_backgroundCarouselMode = int(BackgroundCarouselMode::myImages);
        SettingsManager::_backgroundCarouselOrder = int(order);
        SettingsManager::_backgroundImageFreqIndex = 0;  // 1 minute
    }
    nlohmann::ordered_json storedMain()
    {
        EXPECT_TRUE(SettingsManager::flush(5000));
        QFile file(appSupport() + QStringLiteral("/tavlen_main.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return nlohmann::ordered_json::parse(file.readAll().toStdString());
    }
    static ImageSkinItem web(const char *url) { return ImageSkinItem{SkinType::web, QString::fromLatin1(url)}; }

    std::unique_ptr<BackgroundCarouselController> carousel;
    QList<ThemeItem> scenery;
    int rebuilds = 0;
};

TEST_F(CarouselTest, OffRunsNoTimerAndForgetsThePicture)
{
    SettingsManager::_backgroundImagePlay = false;
    SettingsManager::_carouselCustomImage = web("https://example.invalid/a.jpg");
    carousel->playBackgroundImage();
    EXPECT_FALSE(carousel->timerActive());
    EXPECT_FALSE(SettingsManager::_carouselCustomImage);
    timers->advance(7 * 60 * kMinute);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(CarouselTest, SequentialThemesStepEveryIntervalAndWrapInTheMainWindow)
{
    themeCarousel(BackgroundCarouselOrder::sequential, 1);  // 5 minutes
    SettingsManager::_themeIndex = scenery.last().index;
    carousel->playBackgroundImage();
    EXPECT_EQ(carousel->periodMs(), 5 * kMinute);
    timers->advance(5 * kMinute - 1);
    EXPECT_EQ(SettingsManager::_themeIndex, scenery.last().index);  // a full interval first
    timers->advance(1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return rebuilds == 1; }));
    EXPECT_EQ(SettingsManager::_themeIndex, scenery.first().index);  // wrapped
    timers->advance(5 * kMinute);
    ASSERT_TRUE(TestSupport::waitFor([&] { return rebuilds == 2; }));
    EXPECT_EQ(SettingsManager::_themeIndex, scenery[1].index);
    EXPECT_EQ(SettingsManager::_backgroundColor, scenery[1].backgroundColor);
    EXPECT_EQ(storedMain().value("themeIndex", -1), scenery[1].index);  // the main window stores it
}

TEST_F(CarouselTest, AScreensaverChangesTheThemeInMemoryOnly)
{
    themeCarousel(BackgroundCarouselOrder::sequential);
    SettingsManager::setThemeIndex(scenery.first().index);
    const auto before = storedMain();
    SettingsManager::_runMode = RunMode::screenSaver;
    carousel->playBackgroundImage();
    timers->advance(kMinute);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(SettingsManager::_themeIndex, scenery[1].index);
    EXPECT_EQ(SettingsManager::_dateColor, scenery[1].dateColor);
    EXPECT_TRUE(SettingsManager::_backgroundImagePlay);  // the carousel goes on
    EXPECT_TRUE(carousel->timerActive());
    EXPECT_EQ(storedMain(), before);
    timers->advance(kMinute);
    EXPECT_EQ(SettingsManager::_themeIndex, scenery[2].index);
}

TEST_F(CarouselTest, RandomNeverRepeatsAndFollowsTheSeed)
{
    auto run = [&](quint32 seed) {
        BackgroundCarousel::RandomSource::seed(seed);
        SettingsManager::_runMode = RunMode::screenSaver;  // memory only: no writes to wait for
        SettingsManager::_themeIndex = scenery.first().index;
        carousel->playBackgroundImage();
        QList<int> seen;
        for (int i = 0; i < 12; ++i) {
            const int before = SettingsManager::_themeIndex;
            timers->advance(kMinute);
            EXPECT_NE(SettingsManager::_themeIndex, before);
            seen.append(SettingsManager::_themeIndex);
        }
        return seen;
    };
    themeCarousel(BackgroundCarouselOrder::random);
    const QList<int> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 2u);

    // From a theme outside the scope any entry can come.
    SettingsManager::_themeIndex = 0;  // a colour theme
    timers->advance(kMinute);
    EXPECT_NE(BackgroundCarousel::themePosition(scenery, SettingsManager::_themeIndex), -1);
}

TEST_F(CarouselTest, PicturesStartAtTheSelectionAndGoInOrder)
{
    const QList<ImageSkinItem> images = {web("https://example.invalid/a.jpg"), web("https://example.invalid/b.jpg"),
                                         web("https://example.invalid/c.jpg")};
    pictureCarousel(images, BackgroundCarouselOrder::sequential);
    SettingsManager::_backgroundImageIndex = 1;
    carousel->playBackgroundImage();
    ASSERT_TRUE(SettingsManager::_carouselCustomImage);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[1]);
    EXPECT_EQ(rebuilds, 0);  // starting does not rebuild
    timers->advance(kMinute);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[2]);
    timers->advance(kMinute);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[0]);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(SettingsManager::getBackgroundImageSkin(), images[0]);

    // A restart keeps the current picture while the list holds it.
    carousel->playBackgroundImage();
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[0]);

    // One usable picture: shown, and kept at every expiry.
    pictureCarousel({images[2]}, BackgroundCarouselOrder::random);
    carousel->playBackgroundImage();
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[2]);
    timers->advance(kMinute);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[2]);
}

TEST_F(CarouselTest, ASettingsChangeRestartsTheWait)
{
    const QList<ImageSkinItem> images = {web("https://example.invalid/a.jpg"), web("https://example.invalid/b.jpg")};
    pictureCarousel(images, BackgroundCarouselOrder::sequential);
    SettingsManager::_backgroundImageFreqIndex = 4;  // 30 minutes
    carousel->playBackgroundImage();
    timers->advance(29 * kMinute);
    SettingsManager::setBackgroundImagePlay(true);  // bumps the revision
    EXPECT_EQ(rebuilds, 1);                         // redrawn at once
    timers->advance(29 * kMinute);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[0]);
    timers->advance(kMinute);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[1]);

    // After the page's dispose nothing runs.
    carousel->dispose();
    SettingsManager::setBackgroundImagePlay(true);
    timers->advance(60 * kMinute);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[1]);
}

TEST_F(CarouselTest, SwipesOnlyInTheTouchLayout)
{
    const QList<ImageSkinItem> images = {web("https://example.invalid/a.jpg"), web("https://example.invalid/b.jpg"),
                                         web("https://example.invalid/c.jpg")};
    pictureCarousel(images, BackgroundCarouselOrder::sequential);
    carousel->playBackgroundImage();
    ASSERT_EQ(*SettingsManager::_carouselCustomImage, images[0]);
    struct Drag {
        double distance;
        std::optional<double> velocity;
        bool touch;
        int expected;
    } drags[] = {
        {-60, std::nullopt, false, 0},  // the desktop layout ignores drags
        {-60, std::nullopt, true, 1},   // left: forward
        {-30, 100.0, true, 1},          // slow and short: nothing
        {30, 800.0, true, 0},           // a fast fling to the right: backward
        {30, 800.0, true, 2},           // backward wraps
    };
    for (const Drag &d : drags) {
        carousel->onDragStart();
        carousel->onDragUpdate(d.distance);
        carousel->onDragEnd(d.velocity, d.touch);
        EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[d.expected]) << d.distance;
    }
    // A switch by direction restarts the interval.
    timers->advance(kMinute - 1);
    carousel->onDragStart();
    carousel->onDragUpdate(-60);
    carousel->onDragEnd(std::nullopt, true);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[0]);
    timers->advance(kMinute - 1);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[0]);
    timers->advance(1);
    EXPECT_EQ(*SettingsManager::_carouselCustomImage, images[1]);
}

}  // namespace
