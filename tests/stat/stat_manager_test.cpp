#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "settings/settings_manager.h"
#include "stat/device_id_windows.h"
#include "stat/stat_manager.h"
#include "utils/utils.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using SM = SettingsManager;

class StatManagerTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SM::init(RunMode::settings);
        queries = FakeHardwareQueries::install();
        screens = FakeScreens::install();
    }

    // Runs init and waits for its completion (a first start asks the hardware on a worker).
    void initAndWait(bool screenSize = true)
    {
        bool done = false;
        StatManager::init(screenSize, [&] { done = true; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return done; }));
    }

    QString storedDeviceId()
    {
        SM::flush(2000);
        SM::reset();
        SM::init(RunMode::settings);
        return SM::_deviceId;
    }

    std::shared_ptr<FakeHardwareQueries> queries;
    std::shared_ptr<FakeScreens> screens;
};

const QRegularExpression kUuid4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

TEST_F(StatManagerTest, IdentityAndLayoutBeforeAndAfterInit)
{
    EXPECT_EQ(StatManager::apiPlatform(), 0);
    EXPECT_EQ(StatManager::_platform, PlatformType::unkown);
    SM::_channel = "store-x";
    SM::setDeviceId("stored-id");
    initAndWait();
    EXPECT_EQ(StatManager::_platform, PlatformType::windows);
    EXPECT_EQ(StatManager::apiPlatform(), 1);
    EXPECT_EQ(StatManager::_channel, "store-x");
    EXPECT_EQ(StatManager::_deviceId, "stored-id");
    EXPECT_FALSE(StatManager::_appVersion.isEmpty());
    EXPECT_TRUE(StatManager::_initialized);
    EXPECT_FALSE(StatManager::isTv());
    EXPECT_FALSE(StatManager::usesTouchMobileLayout());
    EXPECT_TRUE(StatManager::usesDialogLayout());
    EXPECT_TRUE(queries->queries().empty());  // a stored identifier is never derived again

    StatManager::overrideLayoutForTests(StatManager::Layout{true, true, false});
    EXPECT_TRUE(StatManager::isTv());
    EXPECT_EQ(StatManager::apiPlatform(), 4);
    EXPECT_TRUE(StatManager::usesTouchMobileLayout());
    EXPECT_FALSE(StatManager::usesDialogLayout());
}

TEST(PlatformTypeCodes, BothColumns)
{
    struct Row {
        PlatformType type;
        int stat, api;
    };
    for (const Row &r : {Row{PlatformType::unkown, 0, 0}, Row{PlatformType::windows, 0, 1}, Row{PlatformType::macOS, 1, 2},
                         Row{PlatformType::linux, 2, 3}, Row{PlatformType::android, 3, 4}, Row{PlatformType::iPhone, 4, 5},
                         Row{PlatformType::androidPad, 5, 6}, Row{PlatformType::iPad, 6, 7}, Row{PlatformType::tv, 7, 4},
                         Row{PlatformType::windowsGlobal, 0, 9}}) {
        EXPECT_EQ(statPlatformCode(r.type), r.stat) << int(r.type);
        EXPECT_EQ(apiPlatformCode(r.type), r.api) << int(r.type);
    }
}

TEST_F(StatManagerTest, StoredIdentifierKeepsItsBlanksAndIsNotWrittenAgain)
{
    SM::setDeviceId("  spaced  ");
    SM::flush(2000);
    const auto before = QFileInfo(appSupport() + "/tavlen_main.json").lastModified();
    initAndWait();
    EXPECT_EQ(StatManager::_deviceId, "  spaced  ");
    SM::flush(2000);
    EXPECT_EQ(QFileInfo(appSupport() + "/tavlen_main.json").lastModified(), before);
}

TEST_F(StatManagerTest, WithoutWmicARandomUuidIsStoredOnce)
{
    initAndWait();
    EXPECT_TRUE(kUuid4.match(StatManager::_deviceId).hasMatch()) << StatManager::_deviceId.toStdString();
    EXPECT_EQ(queries->queries().size(), 5u);
    EXPECT_EQ(storedDeviceId(), StatManager::_deviceId);
}

TEST_F(StatManagerTest, WithWmicTheCleanedUuidAnswerIsTheIdentifierAndTheDigestIsCached)
{
    queries->answers = {
        {"baseboard", {"SerialNumber  \r\r\n", "ABC 123\r\r\n"}},
        {"csproduct", {"UUID\r\r\n4C4C4544-0042-3510 -8057-B4C04F4D3132  \r\r\n\r\r\n"}},
        {"cpu", {"ProcessorId\r\nBFEBFBFF000906EA\r\n"}},
        {"diskdrive", {"SerialNumber\r\n", " S3Z9NB0K \r\n"}},
        {"os", {"SerialNumber\r\n00330-80000-00000-AA123\r\n"}},
    };
    initAndWait();
    EXPECT_EQ(StatManager::_deviceId, "4c4c4544-0042-3510-8057-b4c04f4d3132");
    EXPECT_EQ(storedDeviceId(), "4c4c4544-0042-3510-8057-b4c04f4d3132");
    const std::vector<std::vector<std::string>> expected{{"baseboard", "get", "serialnumber"},
                                                         {"csproduct", "get", "uuid"},
                                                         {"cpu", "get", "processorid"},
                                                         {"diskdrive", "get", "serialnumber"},
                                                         {"os", "get", "serialnumber"}};
    EXPECT_EQ(queries->queries(), expected);

    // A second call in the process answers the digest of the five answers.
    QString second;
    DeviceIdWindows::uniqueIdentifier([&](const QString &id) { second = id; });
    EXPECT_EQ(second, Utils::md5String("abc123" "4c4c4544-0042-3510-8057-b4c04f4d3132" "bfebfbff000906ea" "s3z9nb0k"
                                       "00330-80000-00000-aa123"));
}

TEST(FetchWinId, CleansEachPieceOnItsOwn)
{
    struct Case {
        const char *name;
        std::vector<std::string> pieces;
        const char *field;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"heading and serial", {"SerialNumber\r\nABC 123\r\n"}, "serialnumber", QString("abc123")},
        {"tabs and blanks", {"\tUUID \t\r\n", "a-b c\t"}, "uuid", QString("a-bc")},
        {"field name anywhere in a piece", {"xserialnumbery"}, "serialnumber", QString("xy")},
        {"field name split between pieces stays", {"serial", "number"}, "serialnumber", QString("serialnumber")},
        {"empty pieces", {"", "\r\n", ""}, "uuid", QString("")},
        {"no output", {}, "uuid", QString("")},
        {"character split between pieces", {"\xc3", "\xa9T\xc3\xa9"}, "uuid", QString::fromUtf8("\xc3\xa9t\xc3\xa9")},
        {"not UTF-8", {"ABC\xff"}, "uuid", std::nullopt},
        {"truncated UTF-8", {"ABC\xc3"}, "uuid", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceIdWindows::_cleanPieces(c.pieces, c.field), c.expected) << c.name;
}

TEST_F(StatManagerTest, FetchWinIdIsEmptyWhenTheQueryCannotRunOrIsNotUtf8)
{
    queries->answers = {{"cpu", {"ProcessorId\r\n\xff\xfe"}}};
    EXPECT_EQ(DeviceIdWindows::_fetchWinID("cpu", "get", "processorid", "processorid"), "");
    EXPECT_EQ(DeviceIdWindows::_fetchWinID("os", "get", "serialnumber", "serialnumber"), "");
}

TEST_F(StatManagerTest, ScreenSize)
{
    SM::setDeviceId("id");
    initAndWait(false);
    EXPECT_EQ(StatManager::_screenSize, "");  // the installer run measures no screen

    initAndWait(true);
    EXPECT_EQ(StatManager::_screenSize, "0x0");  // no screen yet

    screens->add(-1920, 0, 1920, 1080);
    screens->add(0, 0, 2560, 1440, true);
    initAndWait(true);
    EXPECT_EQ(StatManager::_screenSize, "2560x1440");

    // The root learns it only while it is unknown; whole parts, truncated.
    QWidget root;
    root.resize(1536, 864);
    EXPECT_FALSE(StatManager::initScreenSize(&root));
    StatManager::_screenWidth = 0;
    EXPECT_TRUE(StatManager::initScreenSize(&root));
    EXPECT_EQ(StatManager::_screenSize, "1536x864");
    EXPECT_FALSE(StatManager::initScreenSize(&root));

    screens->list.clear();
    screens->add(0, 0, 1536.4, 864.9, true);
    initAndWait(true);
    EXPECT_EQ(StatManager::_screenSize, "1536x864");
}

TEST_F(StatManagerTest, VersionOverrideOnlyWhenThePackageReportsNone)
{
    SM::setDeviceId("id");
    StatManager::setAppVersionOverride("2.0.0");
    StatManager::setAppVersionOverride("");  // keeps the earlier one
    StatManager::packageVersion = [] { return QStringLiteral("1.2.3"); };
    initAndWait();
    EXPECT_EQ(StatManager::_appVersion, "1.2.3");
    StatManager::packageVersion = [] { return QString(); };
    initAndWait();
    EXPECT_EQ(StatManager::_appVersion, "2.0.0");
}

TEST_F(StatManagerTest, InitEndsWithTheReportReplay)
{
    SM::setDeviceId("id");
    bool initializedWhenReplayed = false;
    StatManager::_sendPendingReports = [&] { initializedWhenReplayed = StatManager::_initialized; };
    initAndWait();
    EXPECT_TRUE(initializedWhenReplayed);
}

}  // namespace
