// The Tavlen executable as a user starts it: each role writes its own log in
// the per-user temporary folder ($XDG_RUNTIME_DIR/tavlen).
#include "common/test_support.h"
#include "process/run_mode.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_environment = TestSupport::privateUserEnvironment(m_home);
    }
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void start(const QStringList &arguments)
    {
        m_process.setProcessEnvironment(m_environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TAVLEN_EXECUTABLE), arguments);
        ASSERT_TRUE(m_process.waitForStarted(10000)) << m_process.errorString().toStdString();
    }

    QString logPath(const QString &index) const { return m_home.filePath("run/tavlen/tavlen" + index + ".log"); }

    QString log(const QString &index) const
    {
        QFile f(logPath(index));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Waits until the log holds every line (the process is slow under the sanitizers).
    bool logHas(const QString &index, const QStringList &lines)
    {
        return TestSupport::waitFor(
            [&] {
                const QString text = log(index);
                return std::all_of(lines.begin(), lines.end(), [&](const QString &l) { return text.contains(l); });
            },
            60000);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_process;
};

TEST_F(HostTest, NoArgumentRunsTheMainWindow)
{
    start({});
    EXPECT_TRUE(logHas("", {"Startup with settings mode", "Window show"})) << log("").toStdString();
    EXPECT_EQ(m_process.state(), QProcess::Running);
}

TEST_F(HostTest, ScreenSaverOfMonitorTwoWritesItsOwnLog)
{
    OrderedJson json;
    json["name"] = "screen_saver";
    json["screen_index"] = 2;
    start({encodeLaunchArgument(json)});
    EXPECT_TRUE(logHas("2", {"Startup with screenSaver mode", "Window show"})) << log("2").toStdString();
    EXPECT_FALSE(QFile::exists(logPath("")));
}

TEST_F(HostTest, InstallerReportRunEndsByItself)
{
    start({"--report-install", "--install-method=setup"});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(logPath("_stat")));
    EXPECT_FALSE(QFile::exists(logPath("")));
}

TEST_F(HostTest, SecondMainInstanceHandsOverAndExits)
{
    start({});
    ASSERT_TRUE(logHas("", {"Window show"}));
    QProcess second;
    second.setProcessEnvironment(m_process.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QStringLiteral(TAVLEN_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(m_process.state(), QProcess::Running);
    EXPECT_EQ(log("").count("Startup with settings mode"), 1);  // the log is still the first one's
}

TEST_F(HostTest, RedirectReachesTheRunningInstanceChecked)
{
    start({});
    ASSERT_TRUE(logHas("", {"Window show"}));
    const QString token = QStringLiteral("HandedOverToken-1234567890");
    QProcess second;
    second.setProcessEnvironment(m_process.processEnvironment());
    second.start(QStringLiteral(TAVLEN_EXECUTABLE), {"--redirect", "tavlen://user/login?token=" + token});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    // The running instance got it over the socket and asked the account
    // server, without logging the token. The dev build's account server is
    // 127.0.0.1:8790: usually nothing answers there and the token is turned
    // down (or, with nothing listening, not checked), but the demo server
    // (tavlen_fake_api) a developer may run by hand
    // on this machine says yes. Either way the token is stored only once the
    // check said yes.
    ASSERT_TRUE(logHas("", {"Sign-in redirect received"})) << log("").toStdString();
    ASSERT_TRUE(TestSupport::waitFor(
        [&] {
            const QString text = log("");
            return text.contains("Sign-in redirect rejected") || text.contains("Sign-in redirect not checked") ||
                   text.contains("Sign-in redirect accepted");
        },
        60000))
        << log("").toStdString();
    EXPECT_FALSE(log("").contains(token));
    const bool accepted = log("").contains("Sign-in redirect accepted");
    const auto stored = [&] {
        QFile user(m_home.filePath("data/cn.kenmora.tavlen/tavlen_user.json"));
        return user.open(QIODevice::ReadOnly) && user.readAll().contains("dp1:");
    };
    if (accepted)
        EXPECT_TRUE(TestSupport::waitFor(stored, 60000)) << "the checked token is stored";
    else
        EXPECT_FALSE(stored()) << "no token stored";
}

TEST_F(HostTest, RedirectStartsTheMainRole)
{
    const QString token = QStringLiteral("FreshStartToken-1234567890");
    start({"--redirect", "tavlen://user/login?token=" + token});
    EXPECT_TRUE(logHas("", {"Startup with settings mode", "Sign-in redirect received", "Window show"}))
        << log("").toStdString();
    EXPECT_FALSE(log("").contains(token));
}

TEST_F(HostTest, WithTheTemporaryFolderUnusableTheMainWindowStillStarts)
{
    // $XDG_RUNTIME_DIR/tavlen is a plain file: no lock, no socket, no log.
    QFile blocker(m_home.filePath("run/tavlen"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setProcessEnvironment(m_environment);
    m_process.start(QStringLiteral(TAVLEN_EXECUTABLE), {});
    ASSERT_TRUE(m_process.waitForStarted(10000));
    QByteArray errors;
    EXPECT_TRUE(TestSupport::waitFor(
        [&] {
            errors += m_process.readAllStandardError();
            return errors.contains("starts without the guard");
        },
        60000))
        << errors.toStdString();
    // Its window appears (xdotool finds it by the process id).
    EXPECT_TRUE(TestSupport::waitFor(
        [&] {
            QProcess search;
            search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_process.processId())});
            search.waitForFinished(10000);
            return !search.readAllStandardOutput().trimmed().isEmpty();
        },
        60000));
    EXPECT_EQ(m_process.state(), QProcess::Running);
}

TEST_F(HostTest, ThreeStartsWithAWrongTypedKeyLeaveOneCopyAndARepairedFile)
{
    const QString folder = m_home.filePath("data/cn.kenmora.tavlen");
    QDir().mkpath(folder);
    QFile main(folder + "/tavlen_main.json");
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write(R"({"showSeconds":"no","enable24Hour":false})");
    main.close();
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(logPath(""));
        start({});
        ASSERT_TRUE(logHas("", {"Window show"})) << log("").toStdString();
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    const QStringList copies = QDir(folder).entryList({"tavlen_main.json.corrupt-*"}, QDir::Files);
    EXPECT_EQ(copies.size(), 1) << copies.join(", ").toStdString();
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    const OrderedJson repaired = OrderedJson::parse(main.readAll().toStdString());
    EXPECT_EQ(repaired["showSeconds"], true);
    EXPECT_EQ(repaired["enable24Hour"], false);
}

TEST(HostExports, NativeScreenSaverEntryIsExportedByName)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", QStringLiteral(TAVLEN_EXECUTABLE)});
    ASSERT_TRUE(nm.waitForFinished(60000));
    const QStringList symbols = QString::fromLatin1(nm.readAllStandardOutput()).split('\n');
    EXPECT_TRUE(std::any_of(symbols.begin(), symbols.end(), [](const QString &l) { return l.endsWith(" T screenSaverMain"); }));
}

}  // namespace
