// The widget settings window: its working copy and texts, the widget's
// channel, Cancel and Save over the real store file, a real channel in this
// process standing for the running widget, and fakes of the log-on list, the
// process starts and the window shell.
#include "common/test_support.h"
#include "desktop/desktop_compact_appearance.h"
#include "design/overlay_host.h"
#include "design/tv_focus.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "generated/intl/s.h"
#include "process/run_mode.h"
#include "process/logger.h"
#include "main/role_services.h"
#include "process/process_exit.h"
#include "plugin/plugin_channel.h"
#include "plugin/plugin_instance.h"
#include "plugin/plugin_settings_app.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_settings_save.h"
#include "settings/json_file_store.h"
#include "utils/color_picker.h"
#include "utils/common_dialog.h"
#include "utils/future_steps.h"
#include "utils/limited_json.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using P = PluginSettingsManager;
using PluginChannel::Answer;
using PluginChannel::Request;
using TestSupport::IsolatedTest;

namespace {

OrderedJson readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return OrderedJson();
    const QByteArray bytes = f.readAll();
    return parseLimitedJson(std::string_view(bytes.constData(), size_t(bytes.size()))).value_or(OrderedJson());
}

// What the process starts saw when each start happened: the store file and
// the log-on list as they stood then, and the requests the widget had got.
class SnoopingProcesses : public FakeProcesses {
public:
    std::function<void()> onStart;
    platform::StartResult shellExecute(const std::string &verb, const std::string &file,
                                       const std::vector<std::string> &arguments, const std::string &workingDir,
                                       int showMode) override
    {
        if (onStart)
            onStart();
        return FakeProcesses::shellExecute(verb, file, arguments, workingDir, showMode);
    }
};

class PluginSettingsWindow : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QCoreApplication::setApplicationName(QStringLiteral("Tavlen"));
        processes = std::make_shared<SnoopingProcesses>();
        platform::setProcesses(processes);
        shell = FakeWindowShell::install();
        autostart = FakeAutostart::install();
        timers = FakeTimers::install();
        OverlayLayer::setReducedMotion(true);
        ProcessExit::setExitFunction([this](int code) { exits.push_back(code); });
    }
    void TearDown() override
    {
        widget.reset();
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
    }
    QString storeFile(int index = 1) const { return QDir(appSupport()).filePath(P::fileNameFor(index)); }

    // The running widget N: a real channel in this process that records what it gets.
    void startWidget(int index = 1, bool answer = true)
    {
        widget = std::make_unique<PluginChannel::Server>(index, [this, answer](const Request &r) {
            received.push_back(r);
            return answer;
        });
        ASSERT_TRUE(widget->listen());
    }
    // Waits (on the loop) for the save to end.
    std::optional<QString> finish(QFuture<void> save)
    {
        std::optional<std::optional<QString>> outcome;
        FutureSteps::whenFinished(save, &context, [&outcome](std::optional<QString> e) { outcome = e; });
        EXPECT_TRUE(TestSupport::waitFor([&] { return outcome.has_value(); }));
        return outcome ? *outcome : std::optional<QString>(QStringLiteral("did not end"));
    }

    std::shared_ptr<SnoopingProcesses> processes;
    std::shared_ptr<FakeWindowShell> shell;
    std::shared_ptr<FakeAutostart> autostart;
    std::shared_ptr<FakeTimers> timers;
    std::unique_ptr<PluginChannel::Server> widget;
    std::vector<Request> received;
    std::vector<int> exits;
    QObject context;
};

}  // namespace

TEST(PluginSettingsTexts, SliderValuesAsPercentages)
{
    const struct {
        int opacity;
        const char *text;
    } opacities[] = {{128, "50%"}, {0, "0%"}, {255, "100%"}, {1, "0%"}, {2, "1%"}};
    for (const auto &c : opacities)
        EXPECT_EQ(PluginSettingsSave::opacityText(c.opacity), QString::fromLatin1(c.text)) << c.opacity;
    const struct {
        double scale;
        const char *text;
    } scales[] = {{87.6, "88%"}, {60, "60%"}, {180, "180%"}, {100.5, "101%"}, {99.49, "99%"}};
    for (const auto &c : scales)
        EXPECT_EQ(PluginSettingsSave::scaleText(c.scale), QString::fromLatin1(c.text)) << c.scale;
}

TEST(PluginChannelRequests, OnlyTheThreeFormsWithinTheirBoundsAreTaken)
{
    const struct {
        const char *line;
        std::optional<Request::Kind> kind;
        double percent;
    } cases[] = {
        {"close\n", Request::close, 0},
        {"raise\n", Request::raise, 0},
        {"scale 150\n", Request::scale, 150},
        {"scale 87.6\n", Request::scale, 87.6},
        {"scale 60\n", Request::scale, 60},
        {"scale 180\n", Request::scale, 180},
        {"scale 59.99\n", std::nullopt, 0},
        {"scale 181\n", std::nullopt, 0},
        {"scale nan\n", std::nullopt, 0},
        {"scale inf\n", std::nullopt, 0},
        {"scale \n", std::nullopt, 0},
        {"scale 100", std::nullopt, 0},  // no end of line
        {"close \n", std::nullopt, 0},
        {"CLOSE\n", std::nullopt, 0},
        {"quit\n", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const auto &c : cases) {
        const auto r = PluginChannel::decode(QByteArray(c.line));
        ASSERT_EQ(r.has_value(), c.kind.has_value()) << c.line;
        if (!r)
            continue;
        EXPECT_EQ(r->kind, *c.kind) << c.line;
        if (r->kind == Request::scale)
            EXPECT_EQ(r->percent, c.percent) << c.line;
        EXPECT_EQ(PluginChannel::decode(PluginChannel::encode(*r))->kind, r->kind) << c.line;
    }
    EXPECT_FALSE(PluginChannel::decode("scale " + QByteArray(70, '1') + "\n")) << "over the size limit";
}

TEST(PluginWidgetScale, TheWidgetSizesItselfAtItsOwnDpi)
{
    // Physical = dpi/96 x 400 x 160 x scale/100, truncated; Qt sizes in logical pixels.
    // (A screen that holds every one of them: no window outgrows the largest screen.)
    FakeScreens::install()->add(0, 0, 3840, 2160, true);
    const struct {
        double scale, dpiFactor;
        QSize logical;
    } cases[] = {
        {150, 1.0, {600, 240}},
        {100, 1.0, {400, 160}},
        {150, 2.0, {600, 240}},   // 1200 x 480 physical
        {87.6, 1.0, {350, 140}},  // 350.4 x 140.16 truncated
        {60, 1.25, {240, 96}},    // 300 x 120 physical
        {180, 1.5, {720, 288}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PluginInstance::logicalSizeForScale(c.scale, c.dpiFactor), c.logical) << c.scale << " " << c.dpiFactor;

    QWidget window;
    PluginInstance::applyScale(window, 150);
    EXPECT_EQ(window.size(), QSize(600, 240));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the widget's size stays fixed";
    platform::reset();
}

TEST_F(PluginSettingsWindow, TheChannelAnswersAndTellsAMissingOrSilentWidget)
{
    startWidget(3);
    auto ask = [](int index, Request r) {
        QFuture<Answer> f = PluginChannel::send(index, r);
        EXPECT_TRUE(TestSupport::waitFor([&] { return f.isFinished(); }));
        return f.isFinished() ? f.result() : Answer::noAnswer;
    };
    EXPECT_EQ(ask(3, Request{Request::scale, 150}), Answer::ok);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, Request::scale);
    EXPECT_EQ(received[0].percent, 150);
    EXPECT_EQ(ask(2, Request{Request::close}), Answer::noChannel) << "widget 2 does not run";

    // A widget that is connected but hung: the sender gives up at the bound.
    QLocalServer hung;
    hung.listen(PluginChannel::serverName(4));
    QFuture<Answer> f = PluginChannel::send(4, Request{Request::close});
    ASSERT_TRUE(TestSupport::waitFor([&] { return hung.hasPendingConnections(); }));
    EXPECT_FALSE(f.isFinished());
    timers->advance(PluginChannel::kAnswerTimeoutMs - 1);
    EXPECT_FALSE(f.isFinished());
    timers->advance(1);
    ASSERT_TRUE(f.isFinished());
    EXPECT_EQ(f.result(), Answer::noAnswer);
}

TEST_F(PluginSettingsWindow, AStartOfARunningWidgetRaisesItOrReplacesIt)
{
    // The running widget answers in a thread of its own: a start blocks while it asks.
    struct Case {
        bool replace;
        Request::Kind asked;
        bool goesOn;
    };
    for (const Case c : {Case{false, Request::raise, false}, Case{true, Request::close, true}}) {
        received.clear();
        exits.clear();
        QThread thread;
        std::vector<Request> got;
        std::atomic<bool> closed = false;
        PluginChannel::Server *server = nullptr;
        server = new PluginChannel::Server(
            5,
            [&got](const Request &r) {
                got.push_back(r);
                return true;
            },
            [&closed, &server](const Request &r) {
                // As a real widget, it ends after answering "close": its channel goes.
                if (r.kind == Request::close) {
                    closed = true;
                    server->deleteLater();
                }
            });
        server->moveToThread(&thread);
        thread.start();
        bool listening = false;
        QMetaObject::invokeMethod(server, [&] { listening = server->listen(); }, Qt::BlockingQueuedConnection);
        ASSERT_TRUE(listening);
        const bool goesOn = PluginInstance::claim(5, c.replace);
        if (!closed)
            QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        EXPECT_EQ(goesOn, c.goesOn) << c.replace;
        ASSERT_EQ(got.size(), 1u) << c.replace;
        EXPECT_EQ(got[0].kind, c.asked) << c.replace;
        EXPECT_EQ(exits, c.goesOn ? std::vector<int>{} : std::vector<int>{0}) << c.replace;
        PluginInstance::reset();
    }
    // Nobody runs: the start goes on and listens for the next one.
    EXPECT_TRUE(PluginInstance::claim(6, false));
    QLocalSocket probe;
    probe.connectToServer(PluginChannel::serverName(6));
    EXPECT_TRUE(probe.waitForConnected(2000));
}

TEST_F(PluginSettingsWindow, ASlowWidgetKeepsItsChannelAndNoSecondOneStarts)
{
    // Widget 8 runs but is too busy to answer: it has its channel and takes connections.
    QLocalServer slow;
    ASSERT_TRUE(slow.listen(PluginChannel::serverName(8)));
    auto stillOwned = [&slow] {
        QLocalSocket probe;
        probe.connectToServer(PluginChannel::serverName(8));
        return probe.waitForConnected(2000) && TestSupport::waitFor([&] { return slow.hasPendingConnections(); });
    };
    {
        PluginChannel::Server second(8, [](const Request &) { return true; });
        EXPECT_FALSE(second.listen()) << "a channel whose owner takes connections is not taken over";
    }
    EXPECT_TRUE(stillOwned());
    while (QLocalSocket *s = slow.nextPendingConnection())
        delete s;

    for (const bool replace : {false, true}) {
        exits.clear();
        EXPECT_FALSE(PluginInstance::claim(8, replace, 50)) << replace;
        EXPECT_EQ(exits, std::vector<int>{0}) << replace << ": the second start ends";
        EXPECT_TRUE(stillOwned()) << replace;
        while (QLocalSocket *s = slow.nextPendingConnection())
            delete s;
        PluginInstance::reset();
    }
}

#ifndef Q_OS_WIN
// A widget that died leaves its socket file behind (Windows: a pipe goes with its process).
TEST_F(PluginSettingsWindow, AChannelLeftByADeadWidgetIsTakenOver)
{
    const QByteArray path = QFile::encodeName(PluginChannel::serverName(9));
    QDir().mkpath(QFileInfo(PluginChannel::serverName(9)).path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(PluginChannel::serverName(9)));

    EXPECT_TRUE(PluginInstance::claim(9, false, 50));
    EXPECT_TRUE(exits.empty());
    QLocalSocket probe;
    probe.connectToServer(PluginChannel::serverName(9));
    EXPECT_TRUE(probe.waitForConnected(2000));
}
#endif

TEST_F(PluginSettingsWindow, CancelWritesNothingAndPutsTheWidgetsSizeBack)
{
    struct Case {
        const char *what;
        platform::WindowHandle handle;
        double newScale;
        std::vector<double> resizes;  // what the widget is asked for, in order
    };
    const Case cases[] = {
        {"scale moved, then cancelled", 77, 150, {150, 100}},
        {"scale untouched", 77, 100, {}},
        {"no widget window", 0, 150, {}},
    };
    for (const Case &c : cases) {
        P::resetForTests();
        P::init(1);
        received.clear();
        exits.clear();
        startWidget();
        P::_writeQueue.waitForFinished();
        const bool existed = QFile::exists(storeFile());
        const QByteArray before = existed ? QByteArray(readJson(storeFile()).dump().c_str()) : QByteArray();
        {
            PluginSettingsWidget form(1, c.handle, 0);
            form.switchFor("hour24")->click();
            form.opacitySlider()->setValue(10);
            if (c.newScale != 100)
                form.scaleSlider()->options().onChanged(c.newScale);
            form.cancel();
            // The process ends once the widget has its size back.
            ASSERT_TRUE(TestSupport::waitFor([&] {
                timers->advance(0);
                return !exits.empty();
            })) << c.what;
            EXPECT_EQ(exits, std::vector<int>{0}) << c.what;
            std::vector<double> resizes;
            for (const Request &r : received)
                resizes.push_back(r.percent);
            EXPECT_EQ(resizes, c.resizes) << c.what;
        }
        P::_writeQueue.waitForFinished();
        EXPECT_EQ(QFile::exists(storeFile()), existed) << c.what << ": nothing was written";
        if (existed)
            EXPECT_EQ(QByteArray(readJson(storeFile()).dump().c_str()), before) << c.what << ": nothing was written";
        widget.reset();
    }
}

TEST_F(PluginSettingsWindow, SaveAfterCancelIsRefusedAndCancelDuringSaveToo)
{
    struct Case {
        const char *what;
        double newScale;  // 100: nothing to put back, Cancel's exit is already pending
    };
    for (const Case c : {Case{"the widget's size on its way back", 150}, Case{"nothing to put back", 100}}) {
        P::resetForTests();
        P::init(1);
        P::_writeQueue.waitForFinished();
        exits.clear();
        processes->starts.clear();
        startWidget();
        const bool existed = QFile::exists(storeFile());
        const std::string before = existed ? readJson(storeFile()).dump() : std::string();
        {
            PluginSettingsWidget form(1, 77, 0);
            form.switchFor("hour24")->click();
            if (c.newScale != 100)
                form.scaleSlider()->options().onChanged(c.newScale);
            form.cancelButton()->click();
            form.saveButton()->click();
            ASSERT_TRUE(TestSupport::waitFor([&] {
                timers->advance(0);
                return !exits.empty();
            })) << c.what;
            // Whatever Save would have done has had its turn.
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                timers->advance(0);
            }
            P::_writeQueue.waitForFinished();
            EXPECT_EQ(exits, std::vector<int>{0}) << c.what;
            EXPECT_TRUE(processes->starts.empty()) << c.what << ": no replacement was started";
            EXPECT_EQ(QFile::exists(storeFile()), existed) << c.what;
            if (existed)
                EXPECT_EQ(readJson(storeFile()).dump(), before) << c.what << ": Save wrote nothing";
        }
        widget.reset();
        PluginSettingsSave::reset();
    }

    // Save first: Cancel is refused while it runs, and the process ends only after Save.
    P::resetForTests();
    P::init(1);
    exits.clear();
    processes->starts.clear();
    startWidget();
    {
        PluginSettingsWidget form(1, 77, 0);
        form.saveButton()->click();
        form.cancelButton()->click();
        ASSERT_TRUE(TestSupport::waitFor([&] { return !processes->starts.empty(); }));
        timers->advance(0);
        EXPECT_TRUE(exits.empty()) << "Cancel did not end the process in the middle of Save";
        timers->advance(1000);
        EXPECT_EQ(exits, std::vector<int>{0});
    }
    widget.reset();
}

TEST_F(PluginSettingsWindow, SaveWritesTheStoreAndTheLogOnEntryBeforeTheReplacementStarts)
{
    P::init(1);
    startWidget();
    OrderedJson storeAtStart;
    bool entryAtStart = false;
    size_t closesAtStart = 0;
    DesktopCompactAppearance appearanceAtStart;
    processes->onStart = [&] {
        storeAtStart = readJson(storeFile());
        entryAtStart = autostart->entries.count("Tavlen_plugin_1") == 1;
        closesAtStart = received.size();
        appearanceAtStart = DesktopCompactAppearanceStore::load();
    };

    PluginSettingsValues v = PluginSettingsValues::fromStore();
    v.startup = true;
    v.enable24Hour = true;
    v.showSeconds = false;
    v.backgroundColor = 0x80102030;
    v.opacity = 128;
    v.scale = 87.6;
    EXPECT_EQ(finish(PluginSettingsSave::save(1, 77, v, &context)), std::nullopt);

    ASSERT_EQ(processes->starts.size(), 1u);
    EXPECT_EQ(storeAtStart["enable24Hour"], true);
    EXPECT_EQ(storeAtStart["showSeconds"], false);
    EXPECT_EQ(storeAtStart["backgroundColor"], 0x80102030u);
    EXPECT_EQ(storeAtStart["opacity"], 128);
    EXPECT_EQ(storeAtStart["scale"], 87.6);
    EXPECT_EQ(storeAtStart["startup"], true);
    EXPECT_TRUE(entryAtStart) << "the log-on entry is written before the new widget starts";
    EXPECT_EQ(closesAtStart, 1u) << "the running widget was closed first";
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, Request::close);
    // The compact timer takes the colours and the opacity.
    EXPECT_EQ(appearanceAtStart.backgroundColor, 0x80102030u);
    EXPECT_EQ(appearanceAtStart.digitColor, 0xFFCCCCCCu);
    EXPECT_EQ(appearanceAtStart.opacity, 128);

    const auto &args = processes->starts[0].arguments;
    ASSERT_EQ(args.size(), 3u);
    const auto launch = decodeLaunchArgument(QString::fromStdString(args[0]));
    ASSERT_TRUE(launch);
    EXPECT_EQ((*launch)["name"], "plugin");
    EXPECT_EQ((*launch)["plugin_index"], 1);
    EXPECT_EQ((*launch)["replace_existing"], true);
    EXPECT_EQ(args[1], "--desktop-widget");
    EXPECT_EQ(args[2], "--desktop-widget-replace");

    // The process ends one second after the start.
    timers->advance(999);
    EXPECT_TRUE(exits.empty());
    timers->advance(1);
    EXPECT_EQ(exits, std::vector<int>{0});

    // Switched off again, the entry goes.
    exits.clear();
    v.startup = false;
    EXPECT_EQ(finish(PluginSettingsSave::save(1, 77, v, &context)), std::nullopt);
    EXPECT_TRUE(autostart->entries.empty());
}

TEST_F(PluginSettingsWindow, SaveGoesOnWithoutAWidgetToCloseAndClosesOnlyOurOwnWindow)
{
    P::init(1);
    processes->exePath = "/opt/tavlen/Tavlen";
    shell->owners[77] = "Tavlen";
    shell->owners[88] = "notepad.exe";
    struct Case {
        const char *what;
        platform::WindowHandle handle;
        bool channel;
        std::vector<platform::WindowHandle> closed;  // windows sent a close
        size_t channelCloses;
    };
    const Case cases[] = {
        {"handle 0: nothing to close, the replacement starts all the same", 0, false, {}, 0},
        {"the channel closes the widget", 77, true, {}, 1},
        {"no channel: the window of our own executable gets the close", 77, false, {77}, 0},
        {"no channel: another program's window is left alone", 88, false, {}, 0},
        {"no channel: a stale handle is left alone", 99, false, {}, 0},
    };
    for (const Case &c : cases) {
        shell->calls.clear();
        processes->starts.clear();
        received.clear();
        if (c.channel)
            startWidget();
        EXPECT_EQ(finish(PluginSettingsSave::save(1, c.handle, PluginSettingsValues::fromStore(), &context)),
                  std::nullopt)
            << c.what;
        std::vector<platform::WindowHandle> closed;
        for (const auto &call : shell->calls)
            if (call.op == "close")
                closed.push_back(call.window);
        EXPECT_EQ(closed, c.closed) << c.what;
        EXPECT_EQ(received.size(), c.channelCloses) << c.what;
        EXPECT_EQ(processes->starts.size(), 1u) << c.what;
        widget.reset();
        timers->advance(1000);
    }
}

TEST_F(PluginSettingsWindow, AFailedWriteOrStartKeepsTheWindowOpen)
{
    initLogger();
    const S &s = S::current();
    struct Case {
        const char *what;
        bool failOpacity, failScale, failAppearance, startFails, failEntry;
        std::optional<QString> error;
        bool starts;
    };
    const Case cases[] = {
        {"the opacity cannot be written", true, false, false, false, false, s.saveFailed("disk full"), false},
        {"the scale cannot be written: ignored", false, true, false, false, false, std::nullopt, true},
        {"the compact timer's file cannot be written: ignored", false, false, true, false, false, std::nullopt, true},
        {"the new widget does not start", false, false, false, true, false, s.widgetRestartFailed(), true},
        {"the log-on entry cannot be written", false, false, false, false, true,
         s.saveFailed(QString::fromStdString(FakeAutostart::kFailure)), false},
    };
    for (const Case &c : cases) {
        P::resetForTests();
        P::init(1);
        processes->starts.clear();
        exits.clear();
        autostart->fail = c.failEntry;
        startWidget();
        received.clear();
        processes->nextResult = c.startFails ? platform::StartResult{false, 2, "not found"} : platform::StartResult{true, 0, {}};
        // A folder where the compact timer's file goes cannot be replaced by a file.
        const QString appearanceFile = DesktopCompactAppearanceStore::_appearanceFile();
        QFile::remove(appearanceFile);
        QDir().rmdir(appearanceFile);
        if (c.failAppearance)
            ASSERT_TRUE(QDir().mkpath(appearanceFile));
        PluginSettingsValues v = PluginSettingsValues::fromStore();
        v.opacity = 100;
        v.scale = 120;
        // The setters run one after another, each awaited: while a write runs
        // the fields of the later ones still hold their old values.
        JsonFileStore::setWriteFault([c](const QString &) {
            const bool opacityWrite = P::opacity == 100 && P::scale != 120;
            const bool scaleWrite = P::scale == 120;
            return (c.failOpacity && opacityWrite) || (c.failScale && scaleWrite) ? QStringLiteral("disk full")
                                                                                  : QString();
        });
        EXPECT_EQ(finish(PluginSettingsSave::save(1, 77, v, &context)), c.error) << c.what;
        EXPECT_EQ(processes->starts.size(), c.starts ? 1u : 0u) << c.what;
        if (!c.starts)
            EXPECT_TRUE(received.empty()) << c.what << ": the running widget is left alone";
        timers->advance(5000);
        EXPECT_EQ(exits.empty(), c.error.has_value()) << c.what << ": the window stays only after a failure";
        JsonFileStore::setWriteFault({});
        widget.reset();
    }
}

TEST_F(PluginSettingsWindow, AWidgetMovedWhileTheWindowWasOpenKeepsItsPlace)
{
    // The settings window loads the store; then the widget (another process)
    // stores its new place; then Save.
    QFile seed(storeFile());
    QDir().mkpath(appSupport());
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(R"({"dx":10.0,"dy":20.0,"width":400.0,"height":160.0,"scale":100.0})");
    seed.close();
    P::init(1);
    {
        // The widget process rewrites the whole file with its new place.
        QFile moved(storeFile());
        ASSERT_TRUE(moved.open(QIODevice::WriteOnly | QIODevice::Truncate));
        moved.write(R"({"dx":700.0,"dy":300.0,"width":400.0,"height":160.0,"scale":100.0})");
    }
    PluginSettingsValues v = PluginSettingsValues::fromStore();
    v.paddingZero = true;
    EXPECT_EQ(finish(PluginSettingsSave::save(1, 0, v, &context)), std::nullopt);
    const OrderedJson stored = readJson(storeFile());
    EXPECT_EQ(stored["dx"], 700.0);
    EXPECT_EQ(stored["dy"], 300.0);
    EXPECT_EQ(stored["paddingZero"], true);
    timers->advance(1000);
}

TEST_F(PluginSettingsWindow, TheFormEditsItsCopyAndResizesTheWidgetAsTheSliderMoves)
{
    P::init(1);
    P::opacity = 128;
    startWidget();
    // This process starts no analytics client: its first layout reports the settings action.
    std::vector<QString> reports;
    RoleServices &services = RoleServices::instance();
    services.initScreenSize = [first = std::make_shared<bool>(true)] { return std::exchange(*first, false); };
    services.statAction = [&reports](const QString &action) { reports.push_back(action); };
    struct Restore {
        ~Restore() { RoleServices::instance().reset(); }
    } restore;
    PluginSettingsApp app(1, 77, 0);
    app.resize(400, 620);
    app.show();
    app.resize(400, 621);
    EXPECT_EQ(reports, std::vector<QString>{"settings"});
    PluginSettingsWidget *form = app.form();
    EXPECT_EQ(form->opacityText(), "50%");
    EXPECT_EQ(form->scaleText(), "100%");
    EXPECT_EQ(form->findChild<QWidget *>("plugin-settings-actions") != nullptr, true);
    auto *scroll = form->findChild<QScrollArea *>("plugin-settings-scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    for (const char *key : {"autoRun", "keepTaskbar", "hour24", "displaySeconds", "displayDate", "paddingZero"})
        ASSERT_NE(form->switchFor(key), nullptr) << key;
    form->switchFor("autoRun")->click();
    form->switchFor("displaySeconds")->click();
    EXPECT_TRUE(form->values.startup);
    EXPECT_FALSE(form->values.showSeconds);
    EXPECT_FALSE(P::startup) << "nothing is stored before Save";

    // The sliders at their ends, and in between.
    const struct {
        double opacity;
        int value;
        const char *text;
    } opacities[] = {{0, 0, "0%"}, {255, 255, "100%"}, {128.9, 128, "50%"}};
    for (const auto &c : opacities) {
        form->opacitySlider()->options().onChanged(c.opacity);
        EXPECT_EQ(form->values.opacity, c.value);
        EXPECT_EQ(form->opacityText(), c.text);
    }
    EXPECT_EQ(form->scaleSlider()->options().min, 60);
    EXPECT_EQ(form->scaleSlider()->options().max, 180);
    form->scaleSlider()->options().onChanged(87.6);
    EXPECT_EQ(form->scaleText(), "88%");
    ASSERT_TRUE(TestSupport::waitFor([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].kind, Request::scale);
    EXPECT_EQ(received[0].percent, 87.6);
    if (const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR"); !dir.isEmpty()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QDir().mkpath(dir);
        app.grab().save(QDir(dir).filePath("widget-settings-scrolled.png"));
    }

    // A colour row opens the picker on the working colour; OK takes the choice.
    const quint32 before = form->values.digitColor;
    form->colorRow("digitColor")->click();
    auto *picker = app.findChild<ColorPickerWidget *>("color-picker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->color(), before);
    QTest::mouseClick(picker->swatchGrid(), Qt::LeftButton, {}, picker->swatchCentre(3));
    const quint32 chosen = picker->color();
    EXPECT_NE(chosen, before);
    auto *dialog = qobject_cast<CommonDialog *>(OverlayHost::of(form)->top());
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return form->values.digitColor == chosen; }));
    EXPECT_EQ(P::digitColor, before) << "nothing is stored before Save";
}
