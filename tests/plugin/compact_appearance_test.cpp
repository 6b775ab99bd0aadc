// The compact timer's appearance file over a real file in the test's folder.
#include "common/file_kinds.h"
#include "common/test_support.h"
#include "desktop/desktop_compact_appearance.h"
#include "main/role_services.h"
#include "platform/folders.h"
#include "plugin/plugin_settings_manager.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using A = DesktopCompactAppearance;
using Store = DesktopCompactAppearanceStore;
using TestSupport::IsolatedTest;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class CompactAppearance : public IsolatedTest {
protected:
    void TearDown() override
    {
        Store::_midWriteProbe = nullptr;
        IsolatedTest::TearDown();
    }
};

}  // namespace

TEST(CompactAppearanceReaders, ReadIntTakesEveryStoredForm)
{
    struct Case {
        const char *stored;  // nullptr: the key is missing
        std::int64_t expected;
    };
    const std::int64_t fb = 7;
    const Case cases[] = {
        {"128", 128},
        {"-5", -5},
        {"127.9", 127},
        {"-127.9", -127},
        {"\" 128 \"", 128},
        {"\"12.5\"", fb},
        {"\"abc\"", fb},
        {"\"\"", fb},
        {"true", fb},
        {"null", fb},
        {"[1]", fb},
        {"{}", fb},
        {"4280427042", 4280427042},
        {"9223372036854775807", 9223372036854775807},
        {"18446744073709551615", fb},  // past 64 bits
        {"1e300", fb},
        {"-1e300", fb},
        {"\"99999999999999999999\"", fb},
        {nullptr, fb},
    };
    for (const auto &c : cases)
        EXPECT_EQ(A::_readInt(c.stored ? OrderedJson::parse(c.stored) : OrderedJson(), fb), c.expected)
            << (c.stored ? c.stored : "missing");
}

TEST(CompactAppearanceReaders, FromJsonClampsOpacityAndKeepsColoursInRange)
{
    struct Case {
        const char *json;
        A expected;
    };
    const Case cases[] = {
        {R"({"opacity":300})", {0xFF222222u, 0xFFCCCCCCu, 255}},
        {R"({"opacity":-5})", {0xFF222222u, 0xFFCCCCCCu, 0}},
        {R"({"opacity":"128"})", {0xFF222222u, 0xFFCCCCCCu, 128}},
        {R"({"opacity":127.9})", {0xFF222222u, 0xFFCCCCCCu, 127}},
        {R"({"digitColor":"white"})", {0xFF222222u, 0xFFCCCCCCu, 255}},
        {R"({"digitColor":4278190335,"version":7,"extra":[1]})", {0xFF222222u, 0xFF0000FFu, 255}},
        {R"({"backgroundColor":0})", {0u, 0xFFCCCCCCu, 255}},
        {R"({"backgroundColor":4294967296})", {0xFF222222u, 0xFFCCCCCCu, 255}},  // past 32 bits
        {R"({"backgroundColor":-1})", {0xFF222222u, 0xFFCCCCCCu, 255}},
        {R"({"backgroundColor":" 4278190080 "})", {0xFF000000u, 0xFFCCCCCCu, 255}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(A::fromJson(OrderedJson::parse(c.json)), c.expected) << c.json;
}

TEST(CompactAppearanceReaders, CardColourTakesTheOpacityAsAlpha)
{
    EXPECT_EQ((A{0xFF222222u, 0xFFCCCCCCu, 128}).cardColor(), 0x80222222u);
    EXPECT_EQ((A{0x10ABCDEFu, 0xFFCCCCCCu, 255}).cardColor(), 0xFFABCDEFu);
}

TEST_F(CompactAppearance, DefaultsAreWrittenAsExactBytes)
{
    ASSERT_TRUE(Store::save(A{}));
    EXPECT_EQ(readAll(Store::_appearanceFile()),
              QByteArray(R"({"version":1,"backgroundColor":4280427042,"digitColor":4291611852,"opacity":255})"));
    EXPECT_EQ(Store::_appearanceFile(), QDir(appSupport()).filePath("tavlen_compact_timer_appearance.json"));
}

TEST_F(CompactAppearance, SaveClampsOpacityCreatesTheFolderAndLoadsBack)
{
    const QString nested = QDir(appSupport()).filePath("a/b");
    Folders::setAppSupport(nested);
    ASSERT_TRUE(Store::syncFromWidget(A{0x80102030u, 0xFFFFFFFFu, 400}));
    EXPECT_EQ(readAll(QDir(nested).filePath("tavlen_compact_timer_appearance.json")),
              QByteArray(R"({"version":1,"backgroundColor":2148540464,"digitColor":4294967295,"opacity":255})"));
    EXPECT_EQ(Store::load(), (A{0x80102030u, 0xFFFFFFFFu, 255}));
}

TEST_F(CompactAppearance, UnusableFilesLoadAsDefaults)
{
    EXPECT_EQ(Store::load(), A{}) << "no file";
    for (const char *text : {"[1,2]", "42", "", "{\"opacity\":", "\"text\"", "null"}) {
        writeFile(Store::_appearanceFile(), text);
        EXPECT_EQ(Store::load(), A{}) << text;
    }
    writeFile(Store::_appearanceFile(), QByteArray(200, '[') + QByteArray(200, ']'));
    EXPECT_EQ(Store::load(), A{}) << "nested past the JSON limit";
}

// Only a plain file within the limit is read; anything else gives the
// defaults at once, without blocking, crashing or reading without end.
TEST_F(CompactAppearance, OnlyAPlainFileWithinTheLimitIsRead)
{
    const QString path = Store::_appearanceFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto padded = [](qint64 size) {
        const QByteArray head = R"({"opacity":10)";
        return head + QByteArray(size - head.size() - 1, ' ') + '}';
    };
    struct Row {
        FileKinds::Kind kind;
        int opacity;
    };
    std::vector<Row> rows{
        {{"file at the limit", [&](const QString &p) { return FileKinds::writeBytes(p, padded(Store::kMaxFileBytes)); }},
         10},
        {{"file over the limit",
          [&](const QString &p) { return FileKinds::writeBytes(p, padded(Store::kMaxFileBytes + 1)); }},
         A::kDefaultOpacity},
    };
    for (const FileKinds::Kind &kind : FileKinds::hostileKinds())
        rows.push_back({kind, A::kDefaultOpacity});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind.what);
        FileKinds::clear(path);
        ASSERT_TRUE(row.kind.make(path));
        EXPECT_EQ(Store::load().opacity, row.opacity);
        FileKinds::clear(path);
    }
}

TEST_F(CompactAppearance, AWriterCutOffMidWriteLeavesTheOldFileWhole)
{
    ASSERT_TRUE(Store::save(A{0xFF000000u, 0xFF00FF00u, 10}));
    static QByteArray seen;
    seen.clear();
    Store::_midWriteProbe = [] { seen = readAll(Store::_appearanceFile()); };
    ASSERT_TRUE(Store::save(A{0xFF111111u, 0xFF222222u, 20}));
    EXPECT_EQ(A::fromJson(OrderedJson::parse(seen.toStdString())), (A{0xFF000000u, 0xFF00FF00u, 10}))
        << "a reader during the write finds the old file: " << seen.toStdString();
    EXPECT_EQ(Store::load(), (A{0xFF111111u, 0xFF222222u, 20}));
}

TEST_F(CompactAppearance, AFailedSaveReachesTheCaller)
{
    const QString blocked = QDir(appSupport()).filePath("file");
    writeFile(blocked, "x");
    Folders::setAppSupport(QDir(blocked).filePath("sub"));  // a folder inside a file
    QString error;
    EXPECT_FALSE(Store::save(A{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The widget's start copies its stored colours into the file.
TEST_F(CompactAppearance, TheWidgetStartCopiesItsColours)
{
    PluginSettingsManager::backgroundColor = 0xFF102030u;
    PluginSettingsManager::digitColor = 0xFFF0E0D0u;
    PluginSettingsManager::opacity = 128;
    QString error;
    ASSERT_TRUE(RoleServices::instance().syncCompactAppearance(1, &error)) << error.toStdString();
    EXPECT_EQ(Store::load(), (A{0xFF102030u, 0xFFF0E0D0u, 128}));
}
