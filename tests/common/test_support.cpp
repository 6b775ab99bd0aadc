#include "common/test_support.h"

#include "audio/hourly_chime.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_moment_video.h"
#include "focus/focus_cloud_sync_manager.h"
#include "focus/focus_stats_manager.h"
#include "audio/tick_silence.h"
#include "main/role_services.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "moment/countdown_moment_manager.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/keep_awake.h"
#include "platform/motion_preference.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "desktop/desktop_screens.h"
#include "plugin/plugin_instance.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_settings_save.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "stat/stat_manager.h"
#include "ad/ad_manager.h"
#include "update/installer_launcher.h"
#include "update/update_manager.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "utils/player_manager.h"
#include "weixin/weixin_manager.h"
#include "utils/web_picture_loader.h"
#include "web_view.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <vector>

namespace TestSupport {

namespace {
std::vector<std::function<void()>> &resets()
{
    static std::vector<std::function<void()>> r;
    return r;
}
std::unique_ptr<QTemporaryDir> &globalDir()
{
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}
}  // namespace

void Environment::SetUp()
{
    globalDir() = std::make_unique<QTemporaryDir>();
    Folders::setAppSupport(globalDir()->filePath("support"));
    Folders::setTemp(globalDir()->filePath("temp"));
    Folders::setCache(globalDir()->filePath("cache"));
    QDir().mkpath(Folders::appSupport());
    QDir().mkpath(Folders::temp());
    // As at start-up: the role services exist before any page, and fill the
    // AppServices the pages reach them through.
    RoleServices::instance();
    resetAll();
}

void Environment::TearDown()
{
    resetAll();
    globalDir().reset();
}

void addReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetAll()
{
    for (auto &r : resets())
        r();
    // The settings store is used by nearly every area: always start it afresh.
    SettingsManager::reset();
    PluginSettingsManager::resetForTests();
    PluginSettingsSave::reset();
    PluginInstance::reset();
    DesktopScreens::reset();
    CountdownMomentManager::resetForTests();
    FocusStatsManager::resetForTests();
    FocusCloudSyncManager::resetForTests();
    TickSilence::reset();
    KeepAwake::reset();
    KeepAwake::setBackend([](bool) {});  // no test asks the desktop
    SettingsServices::reset();
    // The signed-out user, no identity, the build's API address.
    UserManager::reset();
    WeixinManager::resetForTests();  // not initialised; a helper left running is ended
    StatManager::reset();
    UpdateManager::reset();
    AdManager::reset();
    InstallerLauncher::instance().reset();
    ApiConfig::reset();
    WebPictureLoader::resetForTests();
    WebViewHosts::resetForTests();
    resetLogger();
    Clock::reset();
    platform::reset();
    Timers::reset();
    // No test reaches a sound device unless it asks for one: the audio engine
    // starts afresh and plays into a recording fake.
    PlayerManager::reset();
    HourlyChime::reset();
    PlayerManager::setBackend(std::make_shared<FakeAudioBackend>());
    // Moment videos play on a recording fake, and the desktop asks for animations.
    FakeMomentVideoBackend::install();
    MotionPreference::setOverride(false);
    // A test that lets the program ask for its exit installs its own exit function.
    ProcessExit::reset();
    ProcessExit::setExitFunction([](int code) { ADD_FAILURE() << "the program asked to exit with " << code; });
}

void IsolatedTest::SetUp()
{
    resetAll();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    QDir().mkpath(m_dir->filePath("support"));
    QDir().mkpath(m_dir->filePath("temp"));
    Folders::setAppSupport(m_dir->filePath("support"));
    Folders::setTemp(m_dir->filePath("temp"));
    Folders::setCache(m_dir->filePath("cache"));
}

void IsolatedTest::TearDown()
{
    resetAll();
    m_dir.reset();
}

QString IsolatedTest::appSupport() const { return m_dir->filePath("support"); }
QString IsolatedTest::tempDir() const { return m_dir->filePath("temp"); }

bool waitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QString fixturePath(const QString &name) { return QStringLiteral(TAVLEN_TEST_FIXTURES) + '/' + name; }

QProcessEnvironment privateUserEnvironment(const QTemporaryDir &folder)
{
    for (const char *d : {"run", "home", "config", "data", "cache"})
        QDir().mkpath(folder.filePath(d));
    QFile::setPermissions(folder.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", folder.filePath("run"));
    env.insert("HOME", folder.filePath("home"));
    env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    env.insert("XDG_DATA_HOME", folder.filePath("data"));
    env.insert("XDG_CACHE_HOME", folder.filePath("cache"));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    return env;
}

}  // namespace TestSupport
