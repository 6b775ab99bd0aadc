// The widget and its settings window as processes of their own under Xvfb,
// over the real channel and store file: a second start of the widget only
// raises it, the scale request resizes the widget, and the settings window's
// Save closes the widget and starts its replacement, which reads the saved
// store. With TAVLEN_GRAB_DIR set, the display is kept as a picture with the
// settings window beside the widget.
#include "process/run_mode.h"
#include "platform/folders.h"
#include "plugin/plugin_channel.h"
#include "plugin/plugin_settings_manager.h"
#include "utils/limited_json.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "plugin_x11/widget_process_fixture.h"  // after Qt: X11 defines macros Qt uses
#include <X11/extensions/XTest.h>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr int kStartMs = 60000;  // the sanitizer build starts slowly
constexpr int kEventMs = 15000;
constexpr quint32 kAccent = 0xFF2374D9;

class PluginSettingsProcess : public WidgetProcessTest {
protected:
    void SetUp() override
    {
        WidgetProcessTest::SetUp();
        // The channel lives in the started processes' temporary folder.
        Folders::setTemp(home.filePath("run/tavlen"));
    }
    void TearDown() override
    {
        for (QProcess *p : {&widget, &settings, &second})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        for (long long pid : strays)
            ::kill(pid_t(pid), SIGKILL);
        WidgetProcessTest::TearDown();
    }

    void start(QProcess &p, const OrderedJson &launch, const QStringList &more = {})
    {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(TAVLEN_EXECUTABLE), QStringList{encodeLaunchArgument(launch)} + more);
        ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
    }
    Window windowOf(QProcess &p)
    {
        Window w = 0;
        TestSupport::waitFor(
            [&] {
                const auto list = X11Windows::windowsOf(display, p.processId());
                w = list.empty() ? 0 : list.front();
                return w != 0;
            },
            kStartMs);
        return w;
    }
    void click(QPoint p)
    {
        XTestFakeMotionEvent(display, -1, p.x(), p.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    // The centre of the accent-coloured pixels in a rectangle (the raised Save button).
    std::optional<QPoint> accentCentre(const QRect &area)
    {
        const QImage image = X11Windows::grab(display, area);
        long long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kAccent)
                    sx += x, sy += y, ++n;
        if (n < 100)
            return std::nullopt;
        return area.topLeft() + QPoint(int(sx / n), int(sy / n));
    }
    void keepPicture(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        const int w = DisplayWidth(display, DefaultScreen(display)), h = DisplayHeight(display, DefaultScreen(display));
        X11Windows::grab(display, QRect(0, 0, w, h)).save(QDir(dir).filePath(name));
    }

    QProcess widget, settings, second;
    std::vector<long long> strays;
};

OrderedJson widgetLaunch()
{
    OrderedJson j;
    j["name"] = "plugin";
    j["plugin_index"] = 1;
    return j;
}

}  // namespace

TEST_F(PluginSettingsProcess, SettingsWindowBesideTheWidgetSavesAndReplacesIt)
{
    writeStore(R"({"dx":1300.0,"dy":120.0,"width":400.0,"height":160.0,"scale":100.0,"digitColor":4294198070})");
    start(widget, widgetLaunch(), {"--desktop-widget"});
    const Window widgetWindow = windowOf(widget);
    ASSERT_NE(widgetWindow, 0u);
    EXPECT_EQ(X11Windows::geometryOf(display, widgetWindow), QRect(1300, 120, 400, 160));

    // A plain second start brings the running widget forward and ends.
    start(second, widgetLaunch(), {"--desktop-widget"});
    ASSERT_TRUE(second.waitForFinished(kStartMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(widget.state(), QProcess::Running);

    // The scale request as the settings window's slider sends it: the widget
    // takes 600 x 240 at 96 dpi.
    ASSERT_EQ(PluginChannel::sendAndWait(1, PluginChannel::Request{PluginChannel::Request::scale, 150}),
              PluginChannel::Answer::ok);
    EXPECT_TRUE(TestSupport::waitFor(
        [&] { return X11Windows::geometryOf(display, widgetWindow).size() == QSize(600, 240); }, kEventMs));
    ASSERT_EQ(PluginChannel::sendAndWait(1, PluginChannel::Request{PluginChannel::Request::scale, 100}),
              PluginChannel::Answer::ok);

    // The settings window, started as the widget's menu starts it.
    OrderedJson launch;
    launch["name"] = "plugin_settings";
    launch["plugin_index"] = 1;
    launch["window_handle"] = static_cast<std::uint64_t>(widgetWindow);
    start(settings, launch);
    const Window settingsWindow = windowOf(settings);
    ASSERT_NE(settingsWindow, 0u);
    const QRect settingsRect = X11Windows::geometryOf(display, settingsWindow);
    EXPECT_EQ(settingsRect.size(), QSize(400, 620));
    std::optional<QPoint> save;
    ASSERT_TRUE(TestSupport::waitFor(
        [&] {
            save = accentCentre(QRect(settingsRect.x(), settingsRect.bottom() - 60, settingsRect.width(), 60));
            return save.has_value();
        },
        kEventMs))
        << "the Save button is drawn";
    keepPicture("widget-settings-beside-widget.png");

    // Save: the store is written, the widget closes, a new one starts and the
    // settings window ends.
    click(*save);
    ASSERT_TRUE(widget.waitForFinished(kEventMs)) << "the running widget closed";
    ASSERT_TRUE(settings.waitForFinished(kEventMs)) << "the settings window ended";
    EXPECT_EQ(settings.exitCode(), 0);
    const OrderedJson saved = store();
    EXPECT_EQ(saved.value("digitColor", 0u), 4294198070u);
    EXPECT_EQ(saved.value("dx", 0.0), 1300.0) << "the widget's place is kept";
    EXPECT_TRUE(saved.contains("enable24Hour") && saved.contains("opacity")) << saved.dump();

    // The replacement: a widget window of another process at the stored place.
    Window replacement = 0;
    ASSERT_TRUE(TestSupport::waitFor(
        [&] {
            for (const auto &[w, pid] : X11Windows::mappedWindows(display))
                if ((long long)pid != widget.processId() && (long long)pid != settings.processId() &&
                    X11Windows::geometryOf(display, w) == QRect(1300, 120, 400, 160)) {
                    replacement = w;
                    strays.push_back((long long)pid);
                    return true;
                }
            return false;
        },
        kStartMs))
        << "the new widget shows";
    EXPECT_EQ(PluginChannel::sendAndWait(1, PluginChannel::Request{PluginChannel::Request::close}),
              PluginChannel::Answer::ok)
        << "the new widget listens on the channel";
}
