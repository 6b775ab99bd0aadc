#include "common/test_support.h"
#include "process/run_mode.h"
#include "process/logger.h"
#include "utils/limited_json.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QString arg(const OrderedJson &j) { return encodeLaunchArgument(j); }
QString raw(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }
}  // namespace

TEST(LaunchArgument, EncodesCompactJsonNameFirstAsPaddedBase64)
{
    OrderedJson j = {{"name", "plugin"}, {"plugin_index", 1}, {"replace_existing", false}};
    EXPECT_EQ(arg(j), raw(R"({"name":"plugin","plugin_index":1,"replace_existing":false})"));
    EXPECT_EQ(decodeLaunchArgument(arg(j)).value(), j);
}

TEST(LaunchArgument, StrictDecoderRejects)
{
    const QString valid = arg({{"name", "settings"}});
    const struct {
        const char *why;
        QString text;
    } cases[] = {
        {"redirect flag", "--redirect"},
        {"widget flag", "--desktop-widget"},
        {"replace flag", "--desktop-widget-replace"},
        {"report flag", "--report-install"},
        {"url", "tavlen://user/login?token=abc"},
        {"missing padding", valid.left(valid.indexOf('=') < 0 ? valid.size() : valid.indexOf('='))},
        {"url-safe alphabet", raw(R"({"name":"a?>"})").replace('+', '-').replace('/', '_')},
        {"not utf-8", raw("{\"name\":\"\xff\xfe\"}")},
        {"json array", raw(R"(["name"])")},
        {"json number", raw("12")},
        {"empty name", raw(R"({"name":""})")},
        {"name not text", raw(R"({"name":3})")},
        {"no name", raw(R"({"screen_index":2})")},
        {"empty", ""},
        {"embedded space", valid.left(4) + " " + valid.mid(4)},
    };
    for (const auto &c : cases) {
        if (c.text == valid)
            continue;  // "missing padding" when the text happens to need none
        EXPECT_FALSE(decodeLaunchArgument(c.text).has_value()) << c.why;
    }
}

TEST(ParseArguments, RoleTable)
{
    const struct {
        QStringList args;
        AppEntryType type;
        bool hasArgs;
    } cases[] = {
        {{}, AppEntryType::settings, false},
        {{"--redirect", "tavlen://user/login?token=abc"}, AppEntryType::settings, false},
        {{arg({{"name", "clock"}})}, AppEntryType::settings, true},
        {{arg({{"name", "screen_saver"}, {"screen_index", 2}})}, AppEntryType::screenSaver, true},
        {{arg({{"name", "screen_saver_preview"}})}, AppEntryType::screenSaverPreview, true},
        {{arg({{"name", "plugin"}, {"plugin_index", 1}}), "--desktop-widget"}, AppEntryType::plugin, true},
        {{arg({{"name", "plugin_settings"}})}, AppEntryType::pluginSettings, true},
        {{raw(R"({"name":""})"), arg({{"name", "plugin"}})}, AppEntryType::plugin, true},
        {{arg({{"name", "screen_saver"}}), arg({{"name", "plugin"}})}, AppEntryType::screenSaver, true},
        {{raw("[1,2]"), arg({{"name", "plugin_settings"}})}, AppEntryType::pluginSettings, true},
    };
    for (const auto &c : cases) {
        const AppEntry e = parseArguments(c.args);
        EXPECT_EQ(e.type, c.type) << c.args.join(' ').toStdString();
        EXPECT_EQ(e.args.has_value(), c.hasArgs) << c.args.join(' ').toStdString();
        EXPECT_EQ(e.runMode, RunMode::settings);
        EXPECT_EQ(e.windowSize, QSize(1080, 760));
    }
}

TEST(ParseArguments, TypedArgumentReads)
{
    const AppEntry e = parseArguments({raw(
        R"({"name":"screen_saver","screen_index":"2","audio_enabled":1,"app_version":"2.0","settings_paths":["/home/a/x","rel/dir",3,"C:relative",""]})")});
    EXPECT_FALSE(e.intArg("screen_index").has_value()) << "text is not an integer";
    EXPECT_FALSE(e.boolArg("audio_enabled").has_value()) << "1 is not a boolean";
    EXPECT_EQ(e.stringArg("app_version").value(), "2.0");
    EXPECT_EQ(e.absolutePathsArg("settings_paths"), QStringList{"/home/a/x"});
    EXPECT_EQ(toString(AppEntryType::screenSaverPreview), "AppEntryType.screenSaverPreview");
    EXPECT_EQ(toString(RunMode::pluginSettings), "RunMode.pluginSettings");
}

// A launch argument nested past the JSON limit is refused with a log line;
// one at the limit is an ordinary argument.
class LaunchArgumentNesting : public TestSupport::IsolatedTest {};

TEST_F(LaunchArgumentNesting, DeepArgumentsAreRefusedAndLogged)
{
    ASSERT_TRUE(initLogger());
    auto nested = [](int levels) {
        return std::string("{\"name\":\"clock\",\"x\":") + std::string(size_t(levels - 1), '[') +
               std::string(size_t(levels - 1), ']') + "}";
    };
    EXPECT_TRUE(decodeLaunchArgument(raw(QByteArray::fromStdString(nested(kJsonMaxNesting)))).has_value());
    for (int levels : {kJsonMaxNesting + 1, 100000}) {
        SCOPED_TRACE(levels);
        const QString deep = raw(QByteArray::fromStdString(nested(levels)));
        EXPECT_FALSE(decodeLaunchArgument(deep).has_value());
        // The next argument still counts.
        EXPECT_EQ(parseArguments({deep, arg({{"name", "screen_saver"}})}).type, AppEntryType::screenSaver);
    }
    logInfo(QStringLiteral("--"));  // the file output is buffered until an entry is written
    QFile log(logFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Launch argument refused: nested deeper than 64")), 4);
}
