#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "settings/local_image_store.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

using SM = SettingsManager;

// A settings folder of its own per test; the main file written before the
// load, read back after the writes.
class ThemeSettingsTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        clean();
        registry = FakeRegistry::install();
        processes = FakeProcesses::install();
    }
    void TearDown() override
    {
        SM::flush(5000);
        clean();
        IsolatedTest::TearDown();
    }
    static void clean()
    {
        SM::reset();
        SettingsServices::reset();
        BackgroundCarouselRevision::instance().reset();
    }

    QString mainPath() const { return appSupport() + "/tavlen_main.json"; }
    void writeMain(const OrderedJson &json)
    {
        QFile f(mainPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(json.dump()));
    }
    OrderedJson readMain()
    {
        EXPECT_TRUE(SM::flush(5000));
        QFile f(mainPath());
        if (!f.open(QIODevice::ReadOnly))
            return OrderedJson::object();
        return OrderedJson::parse(f.readAll().toStdString());
    }
    void start(RunMode mode = RunMode::settings)
    {
        SM::installThemeServices();
        SM::init(mode);
    }
    void restart(RunMode mode = RunMode::settings)
    {
        ASSERT_TRUE(SM::flush(5000));
        clean();
        start(mode);
    }
    // The stored picture list: a JSON text inside the settings file (paths
    // with backslashes escaped, as Windows paths need).
    static OrderedJson skinList(std::initializer_list<std::pair<int, QString>> entries)
    {
        OrderedJson list = OrderedJson::array();
        for (const auto &[type, url] : entries)
            list.push_back({{"type", type}, {"url", url.toStdString()}});
        return list.dump();
    }
    QString picture(const QString &relative, const QByteArray &bytes = "jpeg")
    {
        const QString path = QDir(tempDir()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return LocalImageStore::normalizePath(path);
    }
    static QStringList urls(const QList<ImageSkinItem> &list)
    {
        QStringList out;
        for (const auto &item : list)
            out << item.url;
        return out;
    }
    static ImageSkinList::Decoded storedList(const OrderedJson &main)
    {
        return ImageSkinList::decode(main.value("imageSkinList", std::string()));
    }

    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeProcesses> processes;
};

}  // namespace

// ---- themes ---------------------------------------------------------------

TEST_F(ThemeSettingsTest, ApplyThemeStoresEveryValueAndResetsTheDigitGeometry)
{
    writeMain({{"digitScale", 1.6}, {"digitTextScale", 0.7}, {"digitSpacing", 12.0}, {"backgroundImageIndex", 3},
               {"backgroundImagePlay", true}, {"enableFlipClockTexture", true}});
    start();
    SM::applyTheme(*SM::getThemeItem(51)).waitForFinished();
    OrderedJson main = readMain();
    EXPECT_EQ(main["themeIndex"], 51);
    EXPECT_EQ(main["backgroundColor"], 0xFF2A0B16u);
    EXPECT_EQ(main["digitBackgroundColor"], 0xFF211118u);
    EXPECT_EQ(main["digitBackgroundOpacity"], 232);
    EXPECT_EQ(main["digitColor"], 0xFFFFE6D3u);
    EXPECT_EQ(main["dateColor"], 0xFFFFD7BEu);
    EXPECT_EQ(main["sloganColor"], 0xFFFFC77Du);
    EXPECT_EQ(main["batteryColor"], 0xFFFFD7BEu);
    EXPECT_EQ(main["digitScale"], 1.0);
    EXPECT_EQ(main["digitTextScale"], 1.0);
    EXPECT_EQ(main["digitSpacing"], 40.0);
    EXPECT_EQ(main["enableTextShadow"], true);
    EXPECT_EQ(main["backgroundImageIndex"], -1);
    EXPECT_EQ(main["backgroundImagePlay"], true);  // left as it was
    EXPECT_EQ(main["enableFlipClockTexture"], true);
    EXPECT_EQ(SM::getCurrentThemeAtmosphereId(), "birthday");

    SM::applyTheme(*SM::getThemeItem(0)).waitForFinished();
    EXPECT_EQ(readMain()["enableTextShadow"], false);
    EXPECT_FALSE(SM::_enableTextShadow);
}

TEST_F(ThemeSettingsTest, CurrentThemeGettersGiveWayToTheCarouselPicture)
{
    start();
    SM::_themeIndex = 40;
    EXPECT_EQ(SM::getCurrentThemeBackgroundImage(), "assets/images/themes/starry_highland_arch.jpg");
    SM::_backgroundImagePlay = true;
    SM::_backgroundCarouselMode = int(BackgroundCarouselMode::myImages);
    SM::_carouselCustomImage = ImageSkinItem{SkinType::web, "https://example.org/a.jpg"};
    EXPECT_EQ(SM::getCurrentThemeBackgroundImage(), "");
    EXPECT_EQ(SM::getBackgroundImageSkin()->url, "https://example.org/a.jpg");
    SM::_backgroundImagePlay = false;
    SM::_themeIndex = -1;
    EXPECT_EQ(SM::getCurrentThemeBackgroundImage(), "");
    EXPECT_EQ(SM::getCurrentThemeAtmosphereId(), "");
}

TEST_F(ThemeSettingsTest, TextShadowIsSettledAtTheFirstLoad)
{
    struct Case {
        OrderedJson main;
        bool expected;
    };
    const Case cases[] = {
        {OrderedJson::object(), false},
        {{{"themeIndex", 30}}, true},
        {{{"themeIndex", 57}}, true},
        {{{"themeIndex", -1}, {"backgroundImageIndex", 0}}, true},
        {{{"themeIndex", 5}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.main.dump());
        clean();
        writeMain(c.main);
        start();
        EXPECT_EQ(SM::_enableTextShadow, c.expected);
        EXPECT_EQ(readMain()["enableTextShadow"], c.expected);
    }
}

// ---- picture list -----------------------------------------------------------

TEST_F(ThemeSettingsTest, AddingPicturesKeepsOneOfEach)
{
    start();
    QSignalSpy revision(&BackgroundCarouselRevision::instance(), &BackgroundCarouselRevision::changed);
    EXPECT_EQ(SM::addImageSkins({{SkinType::builtin, "assets/images/wallpaper/0.jpg"}}), 0);
    EXPECT_EQ(revision.count(), 0);
    EXPECT_FALSE(readMain().contains("imageSkinList"));

    const QString a = picture("p/A.jpg");
    EXPECT_EQ(SM::addImageSkins({{SkinType::local, a}, {SkinType::local, a}}), 1);
    EXPECT_EQ(SM::addImageSkins({{SkinType::local, a.toLower()}}), 1);  // another text, another picture
    EXPECT_EQ(revision.count(), 2);
    EXPECT_TRUE(SM::containsImageSkin({SkinType::local, a}));
    EXPECT_TRUE(SM::containsImageSkin({SkinType::builtin, "assets/images/wallpaper/4.jpg"}));
    EXPECT_FALSE(SM::containsImageSkin({SkinType::web, a}));
    const auto stored = storedList(readMain());
    ASSERT_EQ(stored.items.size(), 42);
    EXPECT_EQ(stored.items[40], (ImageSkinItem{SkinType::local, a}));
    EXPECT_EQ(SM::_imageSkinNonFolderList, SM::_imageSkinList);
}

TEST_F(ThemeSettingsTest, RemovingPicturesDeletesOnlyPoolCopies)
{
    start();
    const auto copies = LocalImageStore::cacheFiles({picture("mine.jpg")});
    const QString outside = picture("elsewhere/theirs.jpg");
    SM::addImageSkins({{SkinType::local, copies.cached[0].path}, {SkinType::local, outside}});
    ASSERT_EQ(SM::_imageSkinList.size(), 42);

    const OrderedJson before = readMain();
    SM::removeImageSkinByIndex(42).waitForFinished();  // one past the end: nothing happens
    EXPECT_EQ(readMain(), before);

    SM::removeImageSkinByIndex(41).waitForFinished();
    EXPECT_TRUE(QFileInfo::exists(outside));  // not ours: left alone
    SM::removeImageSkinByIndex(40).waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(copies.cached[0].path));
    EXPECT_EQ(storedList(readMain()).items.size(), 40);
    EXPECT_EQ(SM::_imageSkinNonFolderList.size(), 40);
}

TEST_F(ThemeSettingsTest, RemovingAPictureMayStopThePictureCarousel)
{
    writeMain({{"imageSkinList", R"([{"type":2,"url":"https://a"},{"type":2,"url":"https://b"},{"type":2,"url":"https://c"}])"},
               {"imageSkinCatalogRevision", 2}});
    start();
    SM::_backgroundImagePlay = true;
    SM::_backgroundCarouselMode = int(BackgroundCarouselMode::myImages);
    SM::_carouselCustomImage = ImageSkinItem{SkinType::web, "https://a"};
    QSignalSpy revision(&BackgroundCarouselRevision::instance(), &BackgroundCarouselRevision::changed);

    SM::removeImageSkinByIndex(0).waitForFinished();  // three usable: stays on
    EXPECT_TRUE(SM::_backgroundImagePlay);
    EXPECT_FALSE(SM::_carouselCustomImage.has_value());  // it showed the removed picture
    EXPECT_EQ(revision.count(), 1);

    SM::removeImageSkinByIndex(0).waitForFinished();  // two usable: one remains, so off
    EXPECT_FALSE(SM::_backgroundImagePlay);
    EXPECT_EQ(readMain()["backgroundImagePlay"], false);
    EXPECT_EQ(revision.count(), 2);
}

TEST_F(ThemeSettingsTest, AMissingSelectionFallsBackToThemeZero)
{
    const QString local = picture("gone.jpg");
    writeMain({{"imageSkinList", skinList({{1, local}, {2, "https://w"}})},
               {"imageSkinCatalogRevision", 2},
               {"themeIndex", -1},
               {"backgroundImageIndex", 1},
               {"backgroundImagePlay", true}});
    start();
    EXPECT_EQ(SM::getBackgroundImageSkin()->url, "https://w");  // a web picture is never missing

    QFile::remove(local);
    SM::_backgroundImageIndex = 0;
    EXPECT_TRUE(SM::_backgroundImageSelectionIsMissing());
    SM::_backgroundImageIndex = 2;  // one past the end
    EXPECT_FALSE(SM::getBackgroundImageSkin().has_value());
    // In memory at once, on disk after the writes.
    EXPECT_EQ(SM::_themeIndex, 0);
    EXPECT_EQ(SM::_backgroundImageIndex, -1);
    EXPECT_FALSE(SM::_backgroundImagePlay);
    const OrderedJson main = readMain();
    EXPECT_EQ(main["themeIndex"], 0);
    EXPECT_EQ(main["backgroundImagePlay"], false);
    EXPECT_EQ(main["backgroundImageIndex"], -1);
}

TEST_F(ThemeSettingsTest, SelectedCarouselPictureAndActiveBackground)
{
    const QString local = picture("sel.jpg");
    writeMain({{"imageSkinList", skinList({{0, "assets/images/wallpaper/4.jpg"}, {1, local}})},
               {"imageSkinCatalogRevision", 2},
               {"themeIndex", 30},
               {"backgroundImageIndex", 1}});
    start();
    EXPECT_EQ(SM::getSelectedCarouselCustomImage()->url, local);
    QFile::remove(local);
    EXPECT_EQ(SM::getSelectedCarouselCustomImage()->url, "assets/images/themes/ocean_sunset_shore.jpg");
    EXPECT_EQ(SM::getCarouselCustomImages().size(), 1);
    EXPECT_TRUE(SM::hasActiveBackgroundImage());
    SM::_themeIndex = 3;
    EXPECT_TRUE(SM::hasActiveBackgroundImage());  // the index is in range; the file is not tested
    SM::_backgroundImageIndex = -1;
    EXPECT_FALSE(SM::hasActiveBackgroundImage());
}

// ---- carousel settings ----------------------------------------------------------

TEST_F(ThemeSettingsTest, CarouselSettersCheckTheirValues)
{
    start();
    QSignalSpy revision(&BackgroundCarouselRevision::instance(), &BackgroundCarouselRevision::changed);
    SM::setBackgroundImageFreqIndex(12);
    SM::setBackgroundCarouselThemeCategory(9);
    SM::setBackgroundCarouselThemeCategories({ThemeCategory::ocean, ThemeCategory::space});
    SM::setBackgroundCarouselThemeCategories({});
    SM::setBackgroundCarouselMode(1);
    EXPECT_EQ(revision.count(), 0);
    SM::_carouselCustomImage = ImageSkinItem{SkinType::web, "https://a"};
    SM::setBackgroundImagePlay(true);
    EXPECT_TRUE(SM::_carouselCustomImage.has_value());
    SM::setBackgroundImagePlay(false);
    EXPECT_FALSE(SM::_carouselCustomImage.has_value());
    SM::setBackgroundImagePlay(false);  // unchanged, still counted
    EXPECT_EQ(revision.count(), 3);

    const OrderedJson main = readMain();
    EXPECT_EQ(main["backgroundImageFreqIndex"], 7);
    EXPECT_FALSE(main.contains("backgroundCarouselThemeCategory"));
    EXPECT_EQ(main["backgroundCarouselThemeCategoriesMask"], (1 << 2) | (1 << 4));
    EXPECT_EQ(SM::backgroundCarouselThemeCategories(), std::set<ThemeCategory>({ThemeCategory::ocean, ThemeCategory::space}));
    EXPECT_FALSE(SM::getBackgroundImageFreqByIndex(8).has_value());
    EXPECT_EQ(SM::getBackgroundImageFreqByIndex(SM::backgroundImageFreqIndex())->minutes, 360);

    SM::_backgroundCarouselThemeScope = int(ThemeCarouselScope::customCategories);
    const auto themes = SM::getBackgroundCarouselThemes();
    ASSERT_EQ(themes.size(), 16);
    EXPECT_EQ(themes.first().category, ThemeCategory::ocean);
    EXPECT_EQ(themes.last().category, ThemeCategory::space);
}

// ---- migrations ---------------------------------------------------------------

TEST_F(ThemeSettingsTest, ThemeColoursMigrateOnce)
{
    // Theme 29 as earlier versions stored it, with the digit colour changed by the user.
    writeMain({{"themeIndex", 29}, {"backgroundColor", 0xFF6C8897u}, {"digitBackgroundColor", 0xFFDCEAF0u},
               {"digitBackgroundOpacity", 80}, {"digitColor", 0xFF123456u}, {"dateColor", 0xFF17344Au},
               {"sloganColor", 0xFFFFF4D8u}, {"batteryColor", 0xFF17344Au}});
    start();
    const ThemeItem &t = *SM::getThemeItem(29);
    OrderedJson main = readMain();
    EXPECT_EQ(main["imageThemeVisualRevision"], 4);
    EXPECT_EQ(main["digitBackgroundOpacity"], t.digitBackgroundOpacity);
    EXPECT_EQ(main["dateColor"], t.dateColor);
    EXPECT_EQ(main["sloganColor"], t.sloganColor);
    EXPECT_EQ(main["batteryColor"], t.batteryColor);
    EXPECT_EQ(main["digitColor"], 0xFF123456u);
    EXPECT_EQ(main["digitBackgroundColor"], 0xFFDCEAF0u);

    // A second start finds revision 4 and changes nothing, even over old values.
    SM::flush(5000);
    main["dateColor"] = 0xFF17344Au;
    writeMain(main);
    restart();
    EXPECT_EQ(SM::_dateColor, 0xFF17344Au);
}

TEST_F(ThemeSettingsTest, OlderListsGainTheThemePicturesOnce)
{
    struct Case {
        std::string stored;
        int expectedLength;
    };
    const Case cases[] = {
        {R"([{"type":2,"url":"https://a"},{"type":1,"url":"/x/y.jpg"}])", 42},
        {R"([{"type":0,"url":"assets/images/wallpaper/4.jpg"},{"type":2,"url":"https://newyear/0.png"}])", 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        clean();
        writeMain({{"imageSkinList", c.stored}});
        start();
        OrderedJson main = readMain();
        EXPECT_EQ(main["imageSkinCatalogRevision"], 2);
        const auto list = storedList(main);
        EXPECT_EQ(list.items.size(), c.expectedLength);
        EXPECT_EQ(SM::_imageSkinList.size(), c.expectedLength);
        EXPECT_EQ(SM::_imageSkinNonFolderList, SM::_imageSkinList);
        // Appended only once: the next start reads the list as it is.
        restart();
        EXPECT_EQ(SM::_imageSkinList.size(), c.expectedLength);
    }
    // No stored list: the default list, and the key stays absent.
    clean();
    QFile::remove(mainPath());
    start();
    EXPECT_EQ(SM::_imageSkinList.size(), 40);
    EXPECT_FALSE(readMain().contains("imageSkinList"));
}

TEST_F(ThemeSettingsTest, AMalformedListIsKeptAsideAndTheReadableEntriesStay)
{
    writeMain({{"imageSkinList", R"([{"type":2,"url":"https://a"},{"type":7,"url":"b"},"junk",{"type":1,"url":"/c.jpg"}])"},
               {"imageSkinCatalogRevision", 2}});
    start();
    EXPECT_EQ(urls(SM::_imageSkinList).mid(0, 2), QStringList({"https://a", "/c.jpg"}));
    EXPECT_FALSE(QDir(appSupport()).entryList({"*.corrupt-*"}, QDir::Files).isEmpty());
    const auto healed = storedList(readMain());
    EXPECT_FALSE(healed.malformed());
    EXPECT_EQ(healed.items.size(), SM::_imageSkinList.size());

    clean();
    writeMain({{"imageSkinList", "{not json"}});
    start();
    EXPECT_EQ(SM::_imageSkinList.size(), 40);  // nothing readable: the built-in pictures
}

TEST_F(ThemeSettingsTest, LegacyFolderBecomesPoolCopies)
{
    const QString folder = QDir(tempDir()).filePath("old");
    for (const char *name : {"old/a.jpg", "old/b.png", "old/sub/c.bmp", "old/notes.txt"})
        picture(name);
    writeMain({{"localImageFolder", folder.toStdString()}, {"backgroundImageIndex", -1}, {"themeIndex", 12}});
    start();
    // The scanner's order is the platform's; the selection follows the picture, not its position.
    const int n = SM::_imageSkinList.size();
    ASSERT_EQ(n, 43);
    for (int i = 40; i < n; ++i) {
        EXPECT_EQ(SM::_imageSkinList[i].type, SkinType::local);
        EXPECT_TRUE(LocalImageStore::isInsidePool(SM::_imageSkinList[i].url));
    }
    EXPECT_EQ(SM::_backgroundImageIndex, 40);  // no old selection: the first copy
    EXPECT_EQ(SM::_themeIndex, -1);
    const OrderedJson main = readMain();
    EXPECT_EQ(main["localImageFolder"], "");
    EXPECT_EQ(main["localImageFolderList"], "[]");
    EXPECT_FALSE(main.contains("legacyImageFolderSelectedPath"));
    EXPECT_EQ(main["backgroundImageIndex"], 40);
    EXPECT_EQ(main["themeIndex"], -1);
    EXPECT_EQ(storedList(main).items.size(), 43);
}

TEST_F(ThemeSettingsTest, LegacyFileListKeepsItsSelectionAndRetriesFailures)
{
    const QString a = picture("old/a.jpg"), b = picture("old/b.jpg");
    const QString unreadable = QDir(tempDir()).filePath("old/c.jpg");  // a folder: exists, cannot be copied
    QDir().mkpath(unreadable);
    const OrderedJson files = OrderedJson::array({a.toStdString(), b.toStdString(), unreadable.toStdString()});
    writeMain({{"localImageFolderList", files.dump()}, {"backgroundImageIndex", 1}});
    start();
    ASSERT_EQ(SM::_imageSkinList.size(), 42);
    const ImageSkinItem selected = SM::_imageSkinList[SM::_backgroundImageIndex];
    EXPECT_TRUE(selected.url.endsWith("_b.jpg"));
    OrderedJson main = readMain();
    EXPECT_EQ(main["localImageFolderList"], files.dump());  // stays for another try
    EXPECT_EQ(main["legacyImageFolderSelectedPath"], b.toStdString());

    // The user picks a theme; the next start retries, adds nothing twice and
    // leaves the user's choice alone.
    SM::applyTheme(*SM::getThemeItem(7)).waitForFinished();
    restart();
    EXPECT_EQ(SM::_imageSkinList.size(), 42);
    EXPECT_EQ(SM::_themeIndex, 7);
    EXPECT_EQ(SM::_backgroundImageIndex, -1);

    // Once the last file can be copied, the setting is done.
    QDir(unreadable).removeRecursively();
    picture("old/c.jpg");
    restart();
    EXPECT_EQ(SM::_imageSkinList.size(), 43);
    EXPECT_EQ(SM::_themeIndex, 7);
    main = readMain();
    EXPECT_EQ(main["localImageFolderList"], "[]");
}

TEST_F(ThemeSettingsTest, VanishedLegacySourcesFallBackOnlyOnTheFirstRun)
{
    const std::string gone = QDir(tempDir()).filePath("nowhere").toStdString();
    // First run: nothing to bring over, so theme 0 and done.
    writeMain({{"localImageFolder", gone}, {"themeIndex", -1}, {"backgroundImageIndex", 2}});
    start();
    EXPECT_EQ(SM::_themeIndex, 0);
    OrderedJson main = readMain();
    EXPECT_EQ(main["localImageFolder"], "");
    EXPECT_EQ(main["themeIndex"], 0);

    // A later run (the first one recorded its selection) whose files have gone:
    // done, and the user's theme stays.
    clean();
    const OrderedJson files = OrderedJson::array({gone + "/x.jpg"});
    writeMain({{"localImageFolderList", files.dump()}, {"legacyImageFolderSelectedPath", gone + "/x.jpg"},
               {"themeIndex", 9}});
    start();
    EXPECT_EQ(SM::_themeIndex, 9);
    main = readMain();
    EXPECT_EQ(main["localImageFolderList"], "[]");
    EXPECT_FALSE(main.contains("legacyImageFolderSelectedPath"));
}

TEST_F(ThemeSettingsTest, LegacyMigrationWaitsWhenThePoolCannotBeMade)
{
    const QString a = picture("old/a.jpg");
    QFile blocker(LocalImageStore::managedDirectory());  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const OrderedJson files = OrderedJson::array({a.toStdString()});
    writeMain({{"localImageFolderList", files.dump()}, {"themeIndex", 5}});
    start();
    EXPECT_EQ(SM::_themeIndex, 5);
    EXPECT_EQ(SM::_imageSkinList.size(), 40);
    EXPECT_EQ(readMain()["localImageFolderList"], files.dump());

    QFile::remove(LocalImageStore::managedDirectory());
    restart();
    EXPECT_EQ(SM::_imageSkinList.size(), 41);
    EXPECT_EQ(SM::_backgroundImageIndex, 40);  // brought over now: selected
}

TEST_F(ThemeSettingsTest, OtherRolesLeaveTheLegacyKeysAlone)
{
    const QString a = picture("old/a.jpg");
    const OrderedJson files = OrderedJson::array({a.toStdString()});
    for (RunMode mode : {RunMode::screenSaver, RunMode::plugin, RunMode::pluginSettings}) {
        clean();
        writeMain({{"localImageFolderList", files.dump()}});
        start(mode);
        EXPECT_EQ(SM::_imageSkinList.size(), 40);
        EXPECT_EQ(readMain()["localImageFolderList"], files.dump());
    }
}
