#include "fakes/fake_platform.h"
#include "stat/stat_manager.h"
#include "user/login_widget.h"
#include "user/sign_in_fixture.h"
#include "user/user_manager.h"
#include "utils/utils.h"
#include "weixin/weixin_manager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kNotFound = "Wendlow.exe not found. Please rebuild the Windows helper first.";
const QString kFailed = "WeChat login failed.";
const QByteArray kGoodReply = R"({"errcode":0,"token":"tk-9","user_info":{"id":9,"nick_name":"n"}})";

// Runs the helper's stand-in: the program pretends to run from the folder
// the stand-in was built in, and the stand-in writes the reply it is given.
class WendlowRunTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        processes = FakeProcesses::install();
        processes->exePath = FAKE_WENDLOW_DIR "/Tavlen";
        ASSERT_TRUE(scratch.isValid());
        StatManager::_platform = PlatformType::windows;
        StatManager::_appVersion = "2.1.0";
        StatManager::_deviceId = "dev-1";
        SettingsManager::_channel = "store";
        qputenv("FAKE_WENDLOW_ARGS", argsFile().toLocal8Bit());
        qputenv("FAKE_WENDLOW_RESULT", Utils::getWendlowResultFile().toLocal8Bit());
        qunsetenv("FAKE_WENDLOW_REPLY");
        qunsetenv("FAKE_WENDLOW_EXIT");
    }
    void TearDown() override
    {
        WeixinManager::resetForTests();
        for (const char *name : {"FAKE_WENDLOW_ARGS", "FAKE_WENDLOW_RESULT", "FAKE_WENDLOW_REPLY", "FAKE_WENDLOW_EXIT"})
            qunsetenv(name);
        SignInTest::TearDown();
    }

    QString argsFile() const { return scratch.filePath("args.txt"); }
    QStringList arguments() const
    {
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }
    void reply(const QByteArray &bytes)
    {
        QFile f(scratch.filePath("reply.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        qputenv("FAKE_WENDLOW_REPLY", f.fileName().toLocal8Bit());
    }
    std::optional<bool> run(bool bind = false)
    {
        QFuture<bool> f = bind ? onWeixinBindSubmit(window.get()) : onWeixinLoginSubmit(window.get());
        if (!TestSupport::waitFor([&] { return f.isFinished(); }, 20000))
            return std::nullopt;
        settle();
        return f.result();
    }
    // The tip on screen, if any; each tip is let run out.
    QString tip()
    {
        auto *t = qobject_cast<IconTip *>(top());
        const QString text = t ? t->text() : QString();
        timers->advance(2000);
        settle();
        return text;
    }
    bool resultFileExists() const { return QFile::exists(Utils::getWendlowResultFile()); }

    std::shared_ptr<FakeProcesses> processes;
    QTemporaryDir scratch;
};

TEST_F(WendlowRunTest, FiveArgumentsForSignInAndBinding)
{
    EXPECT_EQ(run(), false);  // no reply: closed by the user
    EXPECT_EQ(arguments(), QStringList({"5", "0", "2.1.0", "store", "1", "dev-1"}));
    StatManager::_appVersion.clear();
    UserManager::_userInfo.id = 1234;
    EXPECT_EQ(run(true), false);
    EXPECT_EQ(arguments(), QStringList({"5", "1234", "desktop", "store", "1", "dev-1"}));
    EXPECT_EQ(tip(), "");
}

TEST_F(WendlowRunTest, HelperOutcomes)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> reply;  // none: the helper writes no file
        const char *exitCode;
        bool stale;                       // a file from an earlier attempt lies there
        bool result;
        QString tip;
        bool fileLeft;
    };
    const QByteArray huge = QByteArray(" ", 1) + QByteArray(WeixinManager::maxResultBytes, ' ');
    const Case cases[] = {
        {"signed in", kGoodReply, "0", false, true, "", false},
        {"stale file, no reply", std::nullopt, "0", true, false, "", false},
        {"blank reply", QByteArray(" \r\n\t"), "0", false, false, "", false},
        {"non-zero exit keeps the file", kGoodReply, "3", false, false, S::current().wendlowFailed(3), true},
        {"server code", R"({"errcode":40029})", "0", false, false, S::current().wendlowFailed(40029), false},
        {"no errcode", R"({"token":"x"})", "0", false, false, S::current().wendlowFailed(-1), false},
        {"HTML page", "<html><body>{\"errcode\":0}</body></html>", "0", false, false, S::current().wendlowFailed(1), false},
        {"errcode as text", R"({"errcode":"0","token":"x"})", "0", false, false, S::current().wendlowFailed(1), false},
        {"token of the wrong type", R"({"errcode":0,"token":["x"]})", "0", false, false, S::current().wendlowFailed(1), false},
        {"not UTF-8", QByteArray("{\"errcode\":0,\"token\":\"\xff\xfe\"}"), "0", false, false, kFailed, false},
        {"larger than 1 MiB", huge, "0", false, false, kFailed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::_userInfo = UserInfo{};
        SettingsManager::_userToken.clear();
        QFile::remove(Utils::getWendlowResultFile());
        if (c.stale) {
            QFile f(Utils::getWendlowResultFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kGoodReply);
        }
        if (c.reply)
            reply(*c.reply);
        else
            qunsetenv("FAKE_WENDLOW_REPLY");
        qputenv("FAKE_WENDLOW_EXIT", c.exitCode);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(resultFileExists(), c.fileLeft);
        EXPECT_EQ(SettingsManager::_userToken, c.result ? "tk-9" : "");
        EXPECT_EQ(UserManager::_userInfo.id, c.result ? 9 : 0);
    }
}

TEST_F(WendlowRunTest, MissingOrUnstartableHelper)
{
    processes->exePath = scratch.filePath("Tavlen").toStdString();  // no helper beside it
    EXPECT_EQ(run(), false);
    EXPECT_EQ(tip(), kNotFound);
    processes->exePath = FAKE_WENDLOW_DIR "/Renamed";  // a renamed program never looks for one
    EXPECT_EQ(run(), false);
    EXPECT_EQ(tip(), kNotFound);

    QFile helper(scratch.filePath("Wendlow"));
    ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
    helper.write("not a program");
    helper.close();
    helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    processes->exePath = scratch.filePath("Tavlen").toStdString();
    EXPECT_EQ(run(), false);
    EXPECT_EQ(tip(), kFailed);
}

TEST_F(WendlowRunTest, BindingTipAndFailure)
{
    UserManager::_userInfo.id = 77;
    reply(R"(<body>{&quot;errcode&quot;:0,&quot;user_info&quot;:{&quot;weixin_id&quot;:&quot;wx-1&quot;}}</body>)");
    EXPECT_EQ(run(true), true);
    EXPECT_EQ(tip(), S::current().wechatBindSuccess());
    EXPECT_EQ(UserManager::_userInfo.weixinId, "wx-1");

    reply(R"({"errcode":12,"msg":"already bound"})");
    EXPECT_EQ(run(true), false);
    EXPECT_EQ(tip(), "already bound");
    reply("<body>{broken</body>");
    EXPECT_EQ(run(true), false);
    EXPECT_EQ(tip(), "绑定失败");
}

TEST_F(WendlowRunTest, HelperThatNeverEndsBlocksASecondAttemptButNotTheDialog)
{
    qputenv("FAKE_WENDLOW_EXIT", "never");
    int completed = 0;
    QFuture<QVariant> closed = showLoginDialog(window.get(), [&](int) { ++completed; });
    settle();
    auto *form = window->findChild<LoginWidget *>();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->state()->weixinButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return QFile::exists(argsFile()); }));
    EXPECT_TRUE(WeixinManager::attemptRunning());
    QFile::remove(argsFile());

    // A second press while the helper runs starts nothing.
    QFuture<bool> second = onWeixinLoginSubmit(window.get());
    EXPECT_TRUE(second.isFinished());
    EXPECT_FALSE(second.result());
    settle();
    EXPECT_FALSE(QFile::exists(argsFile()));

    auto *dialog = qobject_cast<CommonDialog *>(top());
    ASSERT_NE(dialog, nullptr);
    dialog->closeButton()->click();
    settle();
    EXPECT_TRUE(closed.isFinished());
    EXPECT_EQ(completed, 0);
}

TEST_F(WendlowRunTest, WeChatButtonSignsInOnce)
{
    reply(kGoodReply);
    std::vector<int> completions;
    auto *form = new LoginWidget([&](int type) { completions.push_back(type); }, false, window.get());
    form->show();
    settle();
    QTest::mouseClick(form->state()->weixinButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !completions.empty(); }, 20000));
    EXPECT_EQ(completions, std::vector<int>{1});
    EXPECT_EQ(SettingsManager::_userToken, "tk-9");
}

}  // namespace
