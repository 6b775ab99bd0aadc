#include "channels/binary_messenger.h"
#include "channels/standard_codec.h"
#include "common/test_support.h"
#include "fakes/fake_timers.h"
#include "process/run_mode.h"
#include "shell/app_window.h"
#include "process/logger.h"
#include "main/native_screen_saver.h"
#include "main/role_services.h"
#include "settings/settings_manager.h"

#include <QFile>
#include <gtest/gtest.h>

using channels::EncodableMap;
using channels::EncodableValue;
using TestSupport::IsolatedTest;

namespace {

class NativeScreenSaverTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        timers = FakeTimers::install();
        NativeScreenSaverServices::resetState();
        auto &n = NativeScreenSaverServices::instance();
        n.reset();
        n.audioInitialized = [] { return true; };
        n.stopAllPlayers = [this](std::function<void()> done) {
            steps.push_back("stopAll");
            if (answerStop)
                done();
        };
        n.disposeAudio = [this] { steps.push_back("dispose"); };
        n.keepAwakeOff = [this](std::function<void()> done) {
            steps.push_back("keepAwakeOff");
            done();
        };
        auto &r = RoleServices::instance();
        r.reset();
        r.initSettings = [](RunMode) {};
        r.setScreenIndex = [this](int i) { screenIndex = i; };
        r.setScreenSaverAudioEnabled = [this](bool a) { audio = a; };
        r.makeScreenSaverApp = [this](bool p) -> QWidget * {
            preview = p;
            ++roots;
            return new QWidget;
        };
    }
    void TearDown() override
    {
        NativeScreenSaverServices::resetState();
        NativeScreenSaverServices::instance().reset();
        RoleServices::instance().reset();
        AppWindow::destroyInstance();
        IsolatedTest::TearDown();
    }

    // Calls the lifecycle channel as the host does; the decoded answer, or nothing yet.
    std::shared_ptr<std::optional<channels::MethodEnvelope>> call(const std::string &method, EncodableValue args = {})
    {
        const auto &codec = channels::StandardMethodCodec::instance();
        const auto msg = codec.encodeMethodCall({method, args});
        auto answer = std::make_shared<std::optional<channels::MethodEnvelope>>();
        BinaryMessenger::instance().sendToApplication(
            kScreenSaverLifecycleChannel, QByteArray(reinterpret_cast<const char *>(msg.data()), qsizetype(msg.size())),
            [answer](const QByteArray &reply) {
                *answer = channels::StandardMethodCodec::instance().decodeEnvelope(
                    reinterpret_cast<const uint8_t *>(reply.constData()), size_t(reply.size()));
            });
        return answer;
    }

    std::shared_ptr<FakeTimers> timers;
    std::vector<std::string> steps;
    bool answerStop = true;
    int screenIndex = -1;
    bool audio = false;
    bool preview = false;
    int roots = 0;
};

TEST_F(NativeScreenSaverTest, StartsTheScreenSaverRoleWhateverTheName)
{
    OrderedJson json;
    json["name"] = "settings";
    json["screen_index"] = 2;
    json["settings_paths"] = {"/a", "", "/b", "/a", 7, "relative/dir", "/c"};
    app::screenSaverMain({encodeLaunchArgument(json)});
    EXPECT_EQ(roots, 0);  // returns at once
    timers->runDue();
    EXPECT_EQ(roots, 1);
    EXPECT_FALSE(preview);
    EXPECT_EQ(screenIndex, 2);
    EXPECT_FALSE(audio);
    EXPECT_EQ(SettingsManager::_applicationSupportDirectoryCandidates, (QStringList{"/a", "/b", "/c"}));
    EXPECT_TRUE(QFile::exists(logFilePath("2")));
}

TEST_F(NativeScreenSaverTest, WithoutArgumentsMonitorOneWithSound)
{
    app::screenSaverMain({});
    timers->runDue();
    EXPECT_EQ(screenIndex, 1);
    EXPECT_TRUE(audio);
    EXPECT_EQ(AppWindow::instance()->isVisible(), false);  // the host owns the window
}

TEST_F(NativeScreenSaverTest, WillStopCleansUpOnceAndAlwaysAnswersTrue)
{
    installNativeScreenSaverLifecycleHandler();
    SettingsManager::screenSaverAudioEnabled = true;
    auto first = call("willStop");  // no arguments: the reason is empty
    ASSERT_TRUE(first->has_value());
    EXPECT_TRUE((*first)->success);
    EXPECT_EQ((*first)->result, EncodableValue(true));
    EXPECT_EQ(steps, (std::vector<std::string>{"stopAll", "dispose", "keepAwakeOff"}));
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    EXPECT_FALSE(SettingsManager::screenSaverAudioEnabled);
    EXPECT_TRUE(nativeScreenSaverStopped());

    auto second = call("willStop", EncodableMap{{EncodableValue(std::string("reason")), EncodableValue(3)}});
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ((*second)->result, EncodableValue(true));
    EXPECT_EQ(steps.size(), 3u);  // no second clean-up

    // Stopped: a later start starts nothing.
    app::screenSaverMain({});
    timers->runDue();
    EXPECT_EQ(roots, 0);
}

TEST_F(NativeScreenSaverTest, AnAudioEngineThatDoesNotStopDelaysTheAnswerAtMostTheBounds)
{
    installNativeScreenSaverLifecycleHandler();
    answerStop = false;
    NativeScreenSaverServices::instance().keepAwakeOff = [this](std::function<void()>) { steps.push_back("keepAwakeOff"); };
    auto answer = call("willStop", EncodableMap{{EncodableValue(std::string("reason")), EncodableValue(std::string("user"))}});
    timers->advance(kStopPlayersBoundMs - 1);
    EXPECT_FALSE(answer->has_value());
    timers->advance(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"stopAll", "dispose", "keepAwakeOff"}));
    EXPECT_FALSE(answer->has_value());
    timers->advance(kKeepAwakeBoundMs);
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->result, EncodableValue(true));
}

TEST_F(NativeScreenSaverTest, WithoutAudioOnlyKeepAwakeIsSwitchedOff)
{
    NativeScreenSaverServices::instance().audioInitialized = [] { return false; };
    bool done = false;
    cleanupNativeScreenSaverResources("x", [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(steps, std::vector<std::string>{"keepAwakeOff"});
}

TEST_F(NativeScreenSaverTest, OtherMethodsAreNotImplemented)
{
    installNativeScreenSaverLifecycleHandler();
    auto answer = call("pause");
    ASSERT_TRUE(answer->has_value());
    EXPECT_FALSE((*answer)->success);
    EXPECT_EQ((*answer)->errorCode, "notImplemented");
    EXPECT_NE((*answer)->errorMessage.find("pause"), std::string::npos);
    EXPECT_TRUE(steps.empty());
}

TEST(NativeScreenSaverPaths, CandidatesKeepFirstOccurrences)
{
    EXPECT_EQ(applicationSupportDirectoryCandidates({"", "/x", "/y", "/x", "", "/z"}), (QStringList{"/x", "/y", "/z"}));
    EXPECT_EQ(applicationSupportDirectoryCandidates({}), QStringList{});
}

}  // namespace
