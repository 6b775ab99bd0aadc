#include "common/test_support.h"
#include "flip_clock/background_carousel_controller.h"
#include "settings/background_carousel.h"
#include "settings/settings_manager.h"

#include <gtest/gtest.h>

#include <QSet>

#include <climits>

using namespace BackgroundCarousel;

TEST(CarouselModel, NextPositionRule)
{
    using O = BackgroundCarouselOrder;
    struct Case {
        int current, count;
        O order;
        qint64 r;
        int expected;
    };
    const Case cases[] = {
        {2, 5, O::random, 0, 0},     {2, 5, O::random, 1, 1},       {2, 5, O::random, 2, 3},
        {2, 5, O::random, 3, 4},     {2, 5, O::random, -7, 4},      {-1, 5, O::random, 12, 2},
        {7, 5, O::random, 12, 2},    {4, 5, O::sequential, 99, 0},  {-1, 5, O::sequential, 3, 0},
        {1, 5, O::sequential, 0, 2}, {0, 1, O::random, 5, 0},       {0, 1, O::sequential, 5, 0},
        {-1, 0, O::random, 5, 0},    {0, 2, O::random, 0, 1},       {1, 2, O::random, 99, 0},
        // The smallest integers have no positive twin; their magnitude is still taken.
        {0, 3, O::random, INT_MIN, 1},  // 2^31 mod 2 = 0 -> 0 >= 0 -> 1
        {-1, 3, O::random, INT_MIN, 2},  // 2^31 mod 3 = 2
        {-1, 7, O::random, LLONG_MIN, 1},  // 2^63 mod 7 = 1
        {INT_MAX, INT_MAX, O::sequential, 0, 1},  // (current + 1) mod count, without overflow
        {INT_MAX - 1, INT_MAX, O::sequential, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nextCarouselPosition(c.current, c.count, c.order, c.r), c.expected)
            << c.current << " " << c.count << " " << int(c.order) << " " << c.r;
}

TEST(CarouselModel, RandomNeverRepeatsAndReachesEveryOtherPosition)
{
    for (int current = 0; current < 6; ++current) {
        QList<int> hits(6, 0);
        for (int r = 0; r < 50; ++r)
            ++hits[nextCarouselPosition(current, 6, BackgroundCarouselOrder::random, r)];
        EXPECT_EQ(hits[current], 0);
        for (int p = 0; p < 6; ++p) {
            if (p != current)
                EXPECT_EQ(hits[p], 10) << current << " " << p;
        }
    }
}

TEST(CarouselModel, StepsByDirection)
{
    EXPECT_EQ(stepCarouselPosition(-1, 4, 1), 0);
    EXPECT_EQ(stepCarouselPosition(-1, 4, -1), 3);
    EXPECT_EQ(stepCarouselPosition(3, 4, 1), 0);
    EXPECT_EQ(stepCarouselPosition(0, 4, -1), 3);
    EXPECT_EQ(stepCarouselPosition(0, 1, -1), 0);
    EXPECT_EQ(stepCarouselPosition(INT_MAX - 1, INT_MAX, 1), 0);
}

TEST(CarouselModel, StoredValuesAreClamped)
{
    EXPECT_EQ(modeFromIndex(5), BackgroundCarouselMode::myImages);
    EXPECT_EQ(modeFromIndex(-3), BackgroundCarouselMode::theme);
    EXPECT_EQ(orderFromIndex(2), BackgroundCarouselOrder::sequential);
    EXPECT_EQ(scopeFromIndex(-1), ThemeCarouselScope::currentCategory);
    EXPECT_EQ(scopeFromIndex(9), ThemeCarouselScope::customCategories);
    EXPECT_EQ(categoryFromIndex(9), ThemeCategory::atmosphere);
    EXPECT_EQ(clampFreqIndex(12), 7);
    EXPECT_EQ(clampFreqIndex(-2), 0);
    EXPECT_EQ(categoriesFromMask(0, ThemeCategory::ocean), std::set<ThemeCategory>({ThemeCategory::ocean}));
    EXPECT_EQ(categoriesFromMask(1 << 9, ThemeCategory::ocean), std::set<ThemeCategory>({ThemeCategory::ocean}));
    EXPECT_EQ(categoriesFromMask(0b0100001, ThemeCategory::ocean),
              std::set<ThemeCategory>({ThemeCategory::scenery, ThemeCategory::solid}));
    EXPECT_EQ(maskFromCategories({ThemeCategory::scenery, ThemeCategory::solid}), 0b0100001);
    EXPECT_EQ(maskFromCategories({}), 0);
    EXPECT_EQ(backgroundCarouselOrderText(BackgroundCarouselOrder::random), "BackgroundCarouselOrder.random");
}

TEST(CarouselModel, IntervalList)
{
    const auto list = getBackgroundImageFreqList();
    ASSERT_EQ(list.size(), 8);
    const int minutes[] = {1, 5, 10, 15, 30, 60, 180, 360};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list[i].minutes, minutes[i]);
    EXPECT_EQ(list[0].desc, "1 min");
    EXPECT_EQ(list[7].desc, "6 hours");
    TimeDescItem item;
    EXPECT_FALSE(getBackgroundImageFreqByIndex(8, &item));
    EXPECT_FALSE(getBackgroundImageFreqByIndex(-1, &item));
    ASSERT_TRUE(getBackgroundImageFreqByIndex(4, &item));
    EXPECT_EQ(item.minutes, 30);

    setLabelLookup([](const char *key) { return QString("<%1>").arg(key); });
    EXPECT_EQ(getBackgroundImageFreqList()[5].desc, "<hour1>");
    setLabelLookup({});
}

TEST(CarouselModel, ThemeListsByScope)
{
    auto indices = [](const QList<ThemeItem> &list) {
        QList<int> out;
        for (const auto &t : list)
            out << t.index;
        return out;
    };
    const std::set<ThemeCategory> sceneryAndSolid = {ThemeCategory::solid, ThemeCategory::scenery};
    EXPECT_EQ(indices(getThemeCarouselList(ThemeCategory::ocean, sceneryAndSolid, ThemeCarouselScope::currentCategory)),
              QList<int>({30, 38, 39, 47, 48, 69, 70, 71}));
    const auto custom = getThemeCarouselList(ThemeCategory::ocean, sceneryAndSolid, ThemeCarouselScope::customCategories);
    ASSERT_EQ(custom.size(), 34);
    EXPECT_EQ(indices(custom.mid(0, 8)), QList<int>({32, 34, 44, 45, 63, 64, 65, 66}));
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(custom[8 + i].index, i);
    EXPECT_EQ(getThemeCarouselList(ThemeCategory::ocean, {}, ThemeCarouselScope::customCategories).size(), 8);
    EXPECT_EQ(getThemeCarouselList(ThemeCategory::ocean, {}, ThemeCarouselScope::allThemes).size(), 78);
    EXPECT_EQ(getThemeCarouselList(ThemeCategory::ocean, {}, ThemeCarouselScope::allThemes).first().index, 32);
}

// The steps as the clock page's carousel takes them: its controller, in a
// screensaver process (memory only), stepping on its timer.
class CarouselStepTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SettingsManager::_runMode = RunMode::screenSaver;
        SettingsManager::_backgroundImagePlay = true;
    }
    void TearDown() override
    {
        RandomSource::reset();
        IsolatedTest::TearDown();
    }
    void useOrder(BackgroundCarouselOrder order) { SettingsManager::_backgroundCarouselOrder = int(order); }
    // One automatic step; the theme shown afterwards.
    int stepTheme()
    {
        controller._advanceBackgroundCarousel();
        return SettingsManager::_themeIndex;
    }
    ImageSkinItem stepPicture()
    {
        controller._advanceBackgroundCarousel();
        return *SettingsManager::_carouselCustomImage;
    }

    BackgroundCarouselController controller{nullptr, false};
};

TEST_F(CarouselStepTest, ThemeModeForEachOrderAndScope)
{
    SettingsManager::_backgroundCarouselMode = int(BackgroundCarouselMode::theme);
    SettingsManager::_backgroundCarouselThemeCategory = int(ThemeCategory::scenery);
    SettingsManager::_backgroundCarouselThemeCategoriesMask =
        maskFromCategories({ThemeCategory::space, ThemeCategory::atmosphere});
    for (ThemeCarouselScope scope :
         {ThemeCarouselScope::currentCategory, ThemeCarouselScope::allThemes, ThemeCarouselScope::customCategories}) {
        SCOPED_TRACE(int(scope));
        SettingsManager::_backgroundCarouselThemeScope = int(scope);
        const QList<ThemeItem> list = SettingsManager::getBackgroundCarouselThemes();
        ASSERT_GT(list.size(), 1);
        // Sequential: in order, wrapping, starting at the first entry from outside the list.
        useOrder(BackgroundCarouselOrder::sequential);
        SettingsManager::_themeIndex = themePosition(list, 2) >= 0 ? -1 : 2;
        EXPECT_EQ(stepTheme(), list.first().index);
        for (int step = 1; step <= list.size(); ++step)
            EXPECT_EQ(stepTheme(), list[step % list.size()].index);
        // Random with a seeded source: never the showing theme, always in the list.
        useOrder(BackgroundCarouselOrder::random);
        RandomSource::seed(42);
        QSet<int> seen;
        for (int step = 0; step < 2000; ++step) {
            const int showing = SettingsManager::_themeIndex;
            const int next = stepTheme();
            EXPECT_NE(next, showing);
            EXPECT_GE(themePosition(list, next), 0);
            seen.insert(next);
        }
        EXPECT_EQ(seen.size(), list.size());
    }
    // The same seed gives the same sequence.
    SettingsManager::_backgroundCarouselThemeScope = int(ThemeCarouselScope::currentCategory);
    auto run = [&] {
        RandomSource::seed(7);
        SettingsManager::_themeIndex = 32;
        QList<int> out;
        for (int i = 0; i < 10; ++i)
            out << stepTheme();
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(CarouselStepTest, PictureModeForEachOrder)
{
    SettingsManager::_backgroundCarouselMode = int(BackgroundCarouselMode::myImages);
    const QList<ImageSkinItem> images = {{SkinType::builtin, "assets/images/themes/ocean_moonlit.jpg"},
                                         {SkinType::web, "https://example.org/a.jpg"},
                                         {SkinType::web, "https://example.org/b.jpg"}};
    SettingsManager::_imageSkinNonFolderList = images;
    useOrder(BackgroundCarouselOrder::sequential);
    // A picture that is no longer in the list: the first one is next.
    SettingsManager::_carouselCustomImage = ImageSkinItem{SkinType::local, "/pool/gone.jpg"};
    EXPECT_EQ(stepPicture().url, images[0].url);
    EXPECT_EQ(stepPicture().url, images[1].url);
    EXPECT_EQ(stepPicture().url, images[2].url);
    EXPECT_EQ(stepPicture().url, images[0].url);
    // Same url, other type: not the same picture.
    SettingsManager::_carouselCustomImage = ImageSkinItem{SkinType::builtin, "https://example.org/a.jpg"};
    EXPECT_EQ(stepPicture().url, images[0].url);

    useOrder(BackgroundCarouselOrder::random);
    RandomSource::seed(3);
    for (int i = 0; i < 100; ++i) {
        SettingsManager::_carouselCustomImage = images[1];
        const ImageSkinItem next = stepPicture();
        EXPECT_TRUE(sameImageSkin(next, images[0]) || sameImageSkin(next, images[2]));
    }
    SettingsManager::_imageSkinNonFolderList = images.mid(0, 1);
    EXPECT_EQ(stepPicture().url, images[0].url);
}
