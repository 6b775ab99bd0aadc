#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "process/run_mode.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "utils/utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using TestSupport::IsolatedTest;

namespace {
std::string b64(const char *json)
{
    return QByteArray(json).toBase64().toStdString();
}
}  // namespace

class UtilsTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        processes = FakeProcesses::install();
        shell = FakeWindowShell::install();
        screens = FakeScreens::install();
        registry = FakeRegistry::install();
        timers = FakeTimers::install();
        ProcessExit::setExitFunction([this](int code) { exits.push_back(code); });
    }
    std::shared_ptr<FakeProcesses> processes;
    std::shared_ptr<FakeWindowShell> shell;
    std::shared_ptr<FakeScreens> screens;
    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeTimers> timers;
    std::vector<int> exits;
};

TEST_F(UtilsTest, WidgetStartsCarryTheLaunchArgumentAndHostFlags)
{
    processes->exePath = "/opt/tavlen/Tavlen";
    EXPECT_TRUE(Utils::createPlugin(1).ok);
    EXPECT_TRUE(Utils::createPlugin(3, true).ok);
    EXPECT_TRUE(Utils::showPluginSettings(2, 0x1234).ok);
    ASSERT_EQ(processes->starts.size(), 3u);

    const auto &plain = processes->starts[0];
    EXPECT_EQ(plain.verb, "open");
    EXPECT_EQ(plain.file, "/opt/tavlen/Tavlen");
    EXPECT_EQ(plain.workingDir, "");
    EXPECT_EQ(plain.showMode, 5);
    EXPECT_EQ(plain.arguments, (std::vector<std::string>{
                                   b64(R"({"name":"plugin","plugin_index":1,"replace_existing":false})"),
                                   "--desktop-widget"}));
    EXPECT_EQ(processes->starts[1].arguments,
              (std::vector<std::string>{b64(R"({"name":"plugin","plugin_index":3,"replace_existing":true})"),
                                        "--desktop-widget", "--desktop-widget-replace"}));
    const auto &settings = processes->starts[2];
    EXPECT_EQ(settings.arguments,
              (std::vector<std::string>{b64(R"({"name":"plugin_settings","plugin_index":2,"window_handle":4660})")}));
    EXPECT_EQ(settings.showMode, 5);

    // What we write, the entry reads back.
    const AppEntry entry = parseArguments({QString::fromStdString(settings.arguments[0])});
    EXPECT_EQ(entry.type, AppEntryType::pluginSettings);
    EXPECT_EQ(entry.intArg("window_handle"), 0x1234);
}

TEST_F(UtilsTest, FailedStartsAreReportedAndLogged)
{
    ASSERT_TRUE(initLogger());
    processes->nextResult = {false, 2, "no such file"};
    const auto r = Utils::createPlugin(1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(Utils::openSystemScreenSaver().ok);
    QFile log(logFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("Start failed: Tavlen (2) no such file")) << text.toStdString();
    EXPECT_TRUE(text.contains("Start failed: control (2)"));
}

TEST_F(UtilsTest, SystemScreensaverSettingsCommand)
{
    Utils::openSystemScreenSaver();
    ASSERT_EQ(processes->starts.size(), 1u);
    EXPECT_EQ(processes->starts[0].verb, "open");
    EXPECT_EQ(processes->starts[0].file, "control");
    EXPECT_EQ(processes->starts[0].arguments, std::vector<std::string>{"desk.cpl,screensaver,@screensaver"});
    EXPECT_EQ(processes->starts[0].showMode, 5);
}

TEST_F(UtilsTest, RestartStartsTheExecutableOneSecondLaterThenExits)
{
    processes->exePath = "/opt/tavlen/Tavlen";
    Utils::restartSettings();
    timers->advance(999);
    EXPECT_TRUE(processes->starts.empty());
    EXPECT_TRUE(exits.empty());
    timers->advance(1);
    ASSERT_EQ(processes->starts.size(), 1u);
    const auto &s = processes->starts[0];
    EXPECT_EQ(s.verb, "open");
    EXPECT_EQ(s.file, "/opt/tavlen/Tavlen");
    EXPECT_TRUE(s.arguments.empty());
    EXPECT_EQ(s.showMode, 1);
    EXPECT_EQ(exits, std::vector<int>{0});  // exit on the next turn, driven by the same timers
}

TEST_F(UtilsTest, DelayedExitRunsPreExitHooksFirst)
{
    std::vector<std::string> order;
    ProcessExit::addPreExitHook([&] { order.push_back("flush"); });
    ProcessExit::setExitFunction([&](int code) { order.push_back("exit " + std::to_string(code)); });
    Utils::delayedExit(250);
    timers->advance(249);
    EXPECT_TRUE(order.empty());
    timers->advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"flush", "exit 0"}));
}

TEST_F(UtilsTest, PreExitHooksRunOnceAndSurviveAThrowingHook)
{
    int flushes = 0;
    ProcessExit::addPreExitHook([] { throw std::runtime_error("disk full"); });
    const int removed = ProcessExit::addPreExitHook([&] { flushes += 100; });
    ProcessExit::addPreExitHook([&] { ++flushes; });
    ProcessExit::removePreExitHook(removed);
    ProcessExit::exit(0);
    ProcessExit::exit(0);
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(exits, (std::vector<int>{0, 0}));
}

TEST(UtilsSiblings, ReplaceOnlyTheFileNameOfOurOwnExecutable)
{
    struct Case {
        const char *exe;
        const char *own;
        Qt::CaseSensitivity cs;
        const char *sibling;
        const char *expected;
    };
    const Case cases[] = {
        {R"(C:\Program Files\Tavlen\Tavlen.exe)", "Tavlen.exe", Qt::CaseInsensitive, "Tavlen.scr",
         R"(C:\Program Files\Tavlen\Tavlen.scr)"},
        {R"(C:\Apps\tavlen.exe)", "Tavlen.exe", Qt::CaseInsensitive, "Tavlen.scr", R"(C:\Apps\Tavlen.scr)"},
        {R"(C:\Apps\TAVLEN.EXE)", "Tavlen.exe", Qt::CaseInsensitive, "Wendlow.exe", R"(C:\Apps\Wendlow.exe)"},
        {"C:/Apps/Tavlen.exe", "Tavlen.exe", Qt::CaseInsensitive, "Wendlow.exe", "C:/Apps/Wendlow.exe"},
        // a folder carrying our name is left alone
        {R"(D:\Tavlen.exe\Tavlen.exe)", "Tavlen.exe", Qt::CaseInsensitive, "Tavlen.scr", R"(D:\Tavlen.exe\Tavlen.scr)"},
        {R"(D:\Tavlen.exe\bin\Clock.exe)", "Tavlen.exe", Qt::CaseInsensitive, "Tavlen.scr", ""},
        // a renamed executable has no siblings (it never starts itself as one)
        {R"(C:\Apps\MyTavlen.exe)", "Tavlen.exe", Qt::CaseInsensitive, "Wendlow.exe", ""},
        {R"(C:\Apps\Tavlen.exe.bak)", "Tavlen.exe", Qt::CaseInsensitive, "Wendlow.exe", ""},
        {"/opt/tavlen/Tavlen", "Tavlen", Qt::CaseSensitive, "Wendlow", "/opt/tavlen/Wendlow"},
        {"/opt/Tavlen/tavlen", "Tavlen", Qt::CaseSensitive, "Wendlow", ""},
        {"/home/u/Tavlen/bin/clock", "Tavlen", Qt::CaseSensitive, "Wendlow", ""},
        {"/opt/a\\Tavlen", "Tavlen", Qt::CaseSensitive, "Wendlow", ""},  // '\' is a name character on Linux
        {"Tavlen", "Tavlen", Qt::CaseSensitive, "Wendlow", "Wendlow"},
        {"", "Tavlen", Qt::CaseSensitive, "Wendlow", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::siblingPath(c.exe, c.own, c.sibling, c.cs), QString(c.expected)) << c.exe << " " << c.sibling;
}

TEST_F(UtilsTest, LinuxHasNoScreensaverFileButFindsItsHelper)
{
    processes->exePath = "/opt/tavlen/Tavlen";
    EXPECT_EQ(Utils::getWendlowExeFile(), "/opt/tavlen/Wendlow");
    processes->exePath = "/opt/tavlen/clock-renamed";
    EXPECT_EQ(Utils::getWendlowExeFile(), "");
    processes->exePath = "/opt/tavlen/Tavlen";
    EXPECT_EQ(Utils::screenSaverFile(), "");

    const QString scr = tempDir() + "/Tavlen.scr";
    QFile(scr).open(QIODevice::WriteOnly);
    registry->values[{"Control Panel\\Desktop", "SCRNSAVE.EXE"}] = scr.toStdString();
    EXPECT_FALSE(Utils::isScreensaverInstalled());
    const platform::StartResult located = Utils::locateScreenSaver();
    EXPECT_FALSE(located.ok);
    EXPECT_FALSE(located.error.empty());
    EXPECT_TRUE(processes->starts.empty());
    EXPECT_EQ(Utils::getWendlowResultFile(), tempDir() + "/WendlowResult.txt");
}

TEST_F(UtilsTest, OnLinuxTheScreensaverStartsAsTheProgramsOwnRoleOnEveryMonitor)
{
    // What the screensaver file does on Windows: one screensaver process per
    // monitor, numbered from 1.
    struct Case {
        int monitors;
        int processes;
    } cases[] = {{2, 2}, {1, 1}, {0, 1}};
    for (const Case &c : cases) {
        processes->starts.clear();
        screens->list.clear();
        for (int i = 0; i < c.monitors; ++i)
            screens->add(1920.0 * i, 0, 1920, 1080, i == 0);
        const platform::StartResult r = Utils::executeScreenSaver();
        EXPECT_TRUE(r.ok) << c.monitors;
        ASSERT_EQ(int(processes->starts.size()), c.processes) << c.monitors;
        for (int i = 0; i < c.processes; ++i) {
            const FakeProcesses::Start &start = processes->starts[size_t(i)];
            EXPECT_EQ(start.file, "/opt/tavlen/Tavlen");
            ASSERT_EQ(start.arguments.size(), 1u);
            const auto json = decodeLaunchArgument(QString::fromStdString(start.arguments[0]));
            ASSERT_TRUE(json);
            EXPECT_EQ(json->dump(), R"({"name":"screen_saver","screen_index":)" + std::to_string(i + 1) + "}");
        }
    }
    // A start that fails is reported, not taken for a started screensaver.
    processes->starts.clear();
    processes->nextResult = {false, 2, "no such file"};
    EXPECT_FALSE(Utils::executeScreenSaver().ok);
}

TEST_F(UtilsTest, RegisteredScreensaverRule)
{
    QDir(tempDir()).mkpath("System32");
    const QString upper = tempDir() + "/System32/TAVLEN.SCR";
    const QString other = tempDir() + "/System32/Bubbles.scr";
    for (const QString &f : {upper, other})
        QFile(f).open(QIODevice::WriteOnly);
    struct Case {
        std::optional<std::string> value;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {"", false},
        {upper.toStdString(), true},
        {other.toStdString(), false},
        {(tempDir() + "/gone/Tavlen.scr").toStdString(), false},
        {(tempDir() + "/System32").toStdString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::registeredValueIsOurScreensaver(c.value), c.expected) << c.value.value_or("<none>");
}

TEST_F(UtilsTest, WindowHelpersSkipTheNullHandleAndTruncateSizes)
{
    EXPECT_FALSE(Utils::setWindowTopmost(0, true));
    EXPECT_FALSE(Utils::setWindowSize(0, {10, 10}));
    EXPECT_FALSE(Utils::setForeground(0));
    EXPECT_TRUE(shell->calls.empty());

    EXPECT_TRUE(Utils::setWindowTopmost(7, true));
    EXPECT_TRUE(Utils::setWindowSize(7, {399.9, 159.5}));
    EXPECT_FALSE(Utils::setWindowSize(7, {std::nan(""), 10}));
    EXPECT_TRUE(Utils::setForeground(7));
    ASSERT_EQ(shell->calls.size(), 3u);
    EXPECT_EQ(shell->calls[0].op, "topmost");
    EXPECT_EQ(shell->calls[0].a, 1);
    EXPECT_EQ(shell->calls[1].op, "size");
    EXPECT_EQ(shell->calls[1].a, 399);
    EXPECT_EQ(shell->calls[1].b, 159);
    EXPECT_EQ(shell->calls[2].op, "foreground");
}

TEST_F(UtilsTest, IsOutScreen)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(Utils::isOutScreen({0, 0, 10, 10}));  // no screens at all
    screens->add(0, 0, 1920, 1080, true);
    screens->add(1920, 0, 1280, 1024);
    struct Case {
        platform::Rect rect;
        bool out;
    };
    const Case cases[] = {
        {{100, 100, 500, 400}, false},
        {{1900, 100, 2000, 200}, false},    // across the two screens
        {{3000, 900, 3400, 1100}, false},   // partly on the second
        {{-400, -300, -1, -1}, true},       // above and left of everything
        {{-400, 100, 0, 300}, false},       // its bottom-right corner lies on the first screen's left edge
        {{-400, 100, 0, 1080}, true},       // ... but not when that corner is below the screen
        {{3200, 100, 3500, 300}, true},     // left edge equals the second screen's right
        {{100, 1080, 300, 1200}, true},     // top edge on the first screen's bottom
        {{0, 0, 1, 1}, false},              // the first pixel
        {{500, 500, 500, 600}, true},       // empty width
        {{500, 600, 700, 500}, true},       // upside down
        {{std::nan(""), 0, 10, 10}, true},
        {{0, 0, inf, 10}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::isOutScreen(c.rect), c.out)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
}

TEST(UtilsMd5, KnownVectors)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Utils::md5String(QString::fromUtf8(in)), QString(out)) << in;
    // UTF-8 bytes, not UTF-16: "é" is c3 a9
    EXPECT_EQ(Utils::md5String(QString::fromUtf8("é")),
              QString::fromLatin1(QCryptographicHash::hash("\xc3\xa9", QCryptographicHash::Md5).toHex()));
}
