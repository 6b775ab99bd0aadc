// Settings files that someone (or something) made hostile: nested past the
// JSON limit, absurd numbers, temporary files of a killed writer.
#include "settings_fixture.h"

#include "settings/image_skin_item.h"
#include "utils/limited_json.h"

#include <QLockFile>

using SM = SettingsManager;

namespace {
std::string nestedArrays(int n) { return std::string(size_t(n), '[') + std::string(size_t(n), ']'); }
}  // namespace

TEST_F(SettingsTest, DeeplyNestedFileIsKeptAsideOnceAndTheNextStartIsClean)
{
    const struct {
        const char *what;
        std::string content;
    } cases[] = {
        {"deep value, then a key", "{\"x\":" + nestedArrays(100000) + ",\"showSeconds\":false}"},
        {"a key, then the deep value", "{\"showSeconds\":false,\"x\":" + nestedArrays(100000) + "}"},
        {"just past the limit", "{\"showSeconds\":false,\"x\":" + nestedArrays(kJsonMaxNesting) + "}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SM::reset();
        for (const QString &old : corruptCopies())
            QFile::remove(appSupport() + '/' + old);
        writeFile(mainPath(), c.content);

        SM::init(RunMode::settings);
        EXPECT_TRUE(SM::_showSeconds);  // the default
        ASSERT_EQ(corruptCopies().size(), 1);
        EXPECT_EQ(readText(appSupport() + '/' + corruptCopies().first()), c.content);
        EXPECT_EQ(await(SM::setShowSeconds(false)), "");
        EXPECT_EQ(readMain()["showSeconds"], false);

        restart();
        EXPECT_FALSE(SM::_showSeconds);
        EXPECT_EQ(corruptCopies().size(), 1);
    }
}

TEST_F(SettingsTest, DeeplyNestedTextsInsideTheFileTakeTheirDefaults)
{
    const std::string deep = nestedArrays(100000);
    writeFile(mainPath(), OrderedJson{{"hourlyChimeList", "{\"3\":" + deep + "}"},
                                      {"localImageFolderList", deep},
                                      {"slogan", "kept"}}
                              .dump());
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::_hourlyChimeList, SM::defaultHourlyChimeList());
    EXPECT_TRUE(SM::_localImageFolderList.isEmpty());
    EXPECT_EQ(SM::_slogan, "kept");
    EXPECT_EQ(corruptCopies().size(), 1);

    // The picture list's reader refuses the same text without a crash.
    const ImageSkinList::Decoded pictures = ImageSkinList::decode("[{\"type\":0,\"url\":" + deep + "}]");
    EXPECT_FALSE(pictures.parsed);
    EXPECT_TRUE(pictures.items.isEmpty());
    EXPECT_TRUE(decodeTextList(deep).malformed());
}

TEST_F(SettingsTest, AbsurdStoredNumbersAreClampedBeforeUse)
{
    using std::chrono::milliseconds;
    const qint64 tenYearsMs = 3650LL * 86400 * 1000;
    writeFile(mainPath(), R"({"countdownDuration":9200000000000000,"antiScreenBurnInterval":2000000000,)"
                          R"("countdownLoopInterval":1e308,"countdownLoopCount":-5,"desktopCountdownCompactX":-1e300,)"
                          R"("desktopCountdownCompactY":12.5,"digitScale":1e300,"digitTextScale":0.5,"digitSpacing":-1e9,)"
                          R"("focus_duration_seconds":2000000000,)"
                          R"("focus_break_duration_seconds":600})");
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::_countdownDuration, milliseconds(tenYearsMs));
    EXPECT_EQ(SM::_antiScreenBurnInterval, 7 * 24 * 60);
    EXPECT_EQ(SM::_countdownLoopInterval, 7 * 24 * 60);
    EXPECT_EQ(SM::_countdownLoopCount, 0);
    EXPECT_EQ(SM::_desktopCountdownCompactX, -100000.0);
    EXPECT_EQ(SM::_desktopCountdownCompactY, 12.5);  // values in range stay as stored
    EXPECT_EQ(SM::_digitScale, 20.0);
    EXPECT_EQ(SM::_digitTextScale, 0.5);
    EXPECT_EQ(SM::_digitSpacing, -1000.0);
    EXPECT_EQ(SM::_focusDurationSeconds, 7 * 24 * 3600);
    EXPECT_EQ(SM::_focusBreakDurationSeconds, 600);
    EXPECT_TRUE(corruptCopies().isEmpty());  // clamped values are not damage

    restart();
    writeFile(mainPath(), R"({"countdownDuration":5400000})");
    restart();
    EXPECT_EQ(SM::_countdownDuration, milliseconds(5400000));
}

TEST_F(SettingsTest, TemporaryFilesOfAKilledWriterAreRemovedAtOpen)
{
    const QStringList stale{"tavlen_main.json.aB3dE9", "tavlen_main.json.ZZ0000"};
    const QStringList others{"tavlen_main.json.corrupt-20260101-000000-000", "tavlen_main.json.aB3dE",
                             "tavlen_main.json.aB3dE9x", "other.json.aB3dE9", "xtavlen_main.json.aB3dE9"};
    for (const QString &name : stale + others)
        writeFile(appSupport() + '/' + name, "{\"half\":");
    auto present = [&](const QString &name) { return QFile::exists(appSupport() + '/' + name); };

    // A live writer holds the lock for the whole life of its temporary file:
    // while it does, nothing is removed.
    {
        QLockFile writer(mainPath() + QStringLiteral(".lock"));
        ASSERT_TRUE(writer.tryLock(0));
        JsonFileStore::setLockWait(0);
        JsonFileStore::open(appSupport(), QStringLiteral("tavlen_main.json"));
        for (const QString &name : stale + others)
            EXPECT_TRUE(present(name)) << name.toStdString();
    }
    JsonFileStore::resetAll();

    JsonFileStore::open(appSupport(), QStringLiteral("tavlen_main.json"));
    for (const QString &name : stale)
        EXPECT_FALSE(present(name)) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(present(name)) << name.toStdString();
}
