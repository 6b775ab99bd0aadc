#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "platform/linux/linux_platform.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using TestSupport::IsolatedTest;

class LinuxRegistryTest : public IsolatedTest {};

TEST_F(LinuxRegistryTest, ValuesRoundTripThroughTheIniFile)
{
    const QString ini = tempDir() + "/cfg/registry.ini";
    const std::string run = R"(Software\Microsoft\Windows\CurrentVersion\Run)";
    {
        LinuxRegistry reg(ini);
        EXPECT_FALSE(reg.getString(run, "Tavlen"));
        EXPECT_TRUE(reg.setString(run, "Tavlen", "\"/opt/tavlen/Tavlen\" --autostart"));
        EXPECT_TRUE(reg.setString(R"(Software\Classes\tavlen)", "", "URL:tavlen, protocol"));
        EXPECT_TRUE(reg.setString("Software\\cn.kenmora.tavlen", "a/b\\c%", "中文"));
    }
    ASSERT_TRUE(QFile::exists(ini));
    LinuxRegistry again(ini);  // a second reader sees what the first wrote
    EXPECT_EQ(again.getString(run, "Tavlen"), "\"/opt/tavlen/Tavlen\" --autostart");
    EXPECT_EQ(again.getString(R"(Software\Classes\tavlen)", ""), "URL:tavlen, protocol");
    EXPECT_EQ(again.getString("Software\\cn.kenmora.tavlen", "a/b\\c%"), "中文");
    EXPECT_FALSE(again.getString(run, "Other"));
    EXPECT_FALSE(again.getString(R"(Software\Microsoft)", "Tavlen"));  // groups do not leak upwards

    EXPECT_TRUE(again.remove(run, "Tavlen"));
    EXPECT_FALSE(again.getString(run, "Tavlen"));
    EXPECT_TRUE(again.remove(run, "Tavlen"));  // removing what is gone is fine
    EXPECT_EQ(again.getString(R"(Software\Classes\tavlen)", ""), "URL:tavlen, protocol");
}

TEST(LinuxRegistryPath, LivesInTheUsersConfigFolder)
{
    EXPECT_TRUE(LinuxRegistry::defaultPath().endsWith("/cn.kenmora.tavlen/registry.ini"));
}

class LinuxProcessesTest : public IsolatedTest {};

TEST_F(LinuxProcessesTest, StartsAProgramDetachedWithItsArgumentsAndFolder)
{
    LinuxProcesses p;
    const QString out = tempDir() + "/out.txt";
    auto r = p.shellExecute("open", "/bin/sh", {"-c", "pwd > \"$0\"", out.toStdString()}, tempDir().toStdString(), 1);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(TestSupport::waitFor([&] { return QFile(out).size() > 0; }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromUtf8(f.readAll()).trimmed()).canonicalPath(), QDir(tempDir()).canonicalPath());
}

TEST_F(LinuxProcessesTest, ReportsStartsThatCannotHappen)
{
    LinuxProcesses p;
    struct Case {
        std::string file;
        std::vector<std::string> args;
        std::string dir;
    };
    const std::vector<Case> cases = {
        {tempDir().toStdString() + "/missing-program", {}, ""},
        {"tavlen-no-such-program-on-path", {}, ""},
        {tempDir().toStdString(), {}, ""},  // a folder is not a program
        {"/bin/sh", {"-c", "true"}, tempDir().toStdString() + "/no-such-folder"},
        {"control", {"desk.cpl,,@screensaver"}, ""},
        {"explorer.exe", {}, ""},
    };
    for (const auto &c : cases) {
        auto r = p.shellExecute("", c.file, c.args, c.dir, 1);
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_NE(r.code, 0) << c.file;
        EXPECT_FALSE(r.error.empty()) << c.file;
    }
}

TEST_F(LinuxProcessesTest, KnowsItsOwnExecutableAndProcess)
{
    LinuxProcesses p;
    const std::string exe = p.executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(exe)).isAbsolute());
    const std::string name = QFileInfo(QString::fromStdString(exe)).fileName().toStdString();
    EXPECT_TRUE(p.processRunsExecutable(p.currentProcessId(), name));
    EXPECT_FALSE(p.processRunsExecutable(p.currentProcessId(), "Tavlen.exe"));
    EXPECT_FALSE(p.processRunsExecutable(0, name));
}

class LinuxWindowShellTest : public IsolatedTest {};

TEST_F(LinuxWindowShellTest, ActsOnOwnWindowsOnly)
{
    LinuxWindowShell shell;
    QWidget w;
    w.resize(200, 100);
    w.show();
    const auto handle = static_cast<WindowHandle>(w.winId());

    EXPECT_TRUE(shell.setSize(handle, 320, 240));
    EXPECT_EQ(w.size(), QSize(320, 240));
    EXPECT_TRUE(shell.setTopmost(handle, true));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(shell.setTopmost(handle, false));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shell.setForeground(handle));

    for (WindowHandle other : {WindowHandle(0), WindowHandle(0x7fff1234)}) {
        EXPECT_FALSE(shell.setSize(other, 10, 10));
        EXPECT_FALSE(shell.setTopmost(other, true));
        EXPECT_FALSE(shell.setForeground(other));
        EXPECT_FALSE(shell.close(other));
        EXPECT_FALSE(shell.windowBelongsToExecutable(other, "Tavlen"));
    }

    EXPECT_TRUE(shell.close(handle));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !w.isVisible(); }));
}

TEST(LinuxScreens, ListsThePlatformScreens)
{
    const auto list = LinuxScreens().screens();
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(list.front().frame.right > list.front().frame.left);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto &s) { return s.primary; }), 1);
}

class PlatformInstancesTest : public IsolatedTest {};

TEST_F(PlatformInstancesTest, FakesReplaceTheRealOnesUntilReset)
{
    auto reg = FakeRegistry::install();
    platform::registry().setString("k", "n", "v");
    EXPECT_EQ(reg->values.at({"k", "n"}), "v");
    auto procs = FakeProcesses::install();
    EXPECT_EQ(platform::processes().executablePath(), "/opt/tavlen/Tavlen");
    platform::reset();
    EXPECT_EQ(dynamic_cast<FakeRegistry *>(&platform::registry()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeProcesses *>(&platform::processes()), nullptr);
}
