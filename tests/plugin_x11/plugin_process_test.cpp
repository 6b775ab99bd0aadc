// The desktop widget as a process of its own under Xvfb (no window manager):
// started as the clock page's button starts it, placed from its store, its
// window states, a drag with XTest that the tracker stores, and the real
// context menu on a right click.
#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "flip_clock/clock_controls_layer.h"
#include "process/run_mode.h"
#include "plugin/plugin_settings_manager.h"
#include "settings/settings_manager.h"
#include "utils/limited_json.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include "plugin_x11/widget_process_fixture.h"  // after Qt: X11 defines macros Qt uses
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

namespace {

// Generous bounds: the sanitizer build starts slowly. Each wait ends as soon
// as what it waits for has happened.
constexpr int kStartMs = 60000;
constexpr int kEventMs = 15000;

class PluginProcess : public WidgetProcessTest {
protected:
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        WidgetProcessTest::TearDown();
    }

    QString log() const
    {
        QFile f(home.filePath("run/tavlen/tavlen.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void start(const QString &program, const QStringList &arguments)
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
        ASSERT_TRUE(TestSupport::waitFor([&] { return log().contains("Window show"); }, kStartMs));
    }

    // The mapped top-level windows of the process.
    std::vector<Window> windowsOfProcess() { return X11Windows::windowsOf(display, process.processId()); }
    QRect geometryOf(Window w) { return X11Windows::geometryOf(display, w); }
    QStringList statesOf(Window w)
    {
        QStringList out;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, w, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                               &format, &items, &after, &data) == Success &&
            data) {
            const Atom *atoms = reinterpret_cast<const Atom *>(data);
            for (unsigned long i = 0; i < items; ++i) {
                char *name = XGetAtomName(display, atoms[i]);
                out << QString::fromLatin1(name);
                XFree(name);
            }
            XFree(data);
        }
        return out;
    }
    void pointerTo(QPoint p)
    {
        XTestFakeMotionEvent(display, -1, p.x(), p.y(), CurrentTime);
        XFlush(display);
    }
    void button(unsigned int b, bool down)
    {
        XTestFakeButtonEvent(display, b, down ? True : False, CurrentTime);
        XFlush(display);
    }

    QProcess process;
};

}  // namespace

TEST_F(PluginProcess, StartedFromTheClockPageItTakesItsPlaceAndItsStates)
{
    // The clock page's button, as the main window has it.
    auto processes = FakeProcesses::install();
    processes->exePath = TAVLEN_EXECUTABLE;
    SettingsManager::init(RunMode::settings);
    QWidget page;
    page.resize(1080, 760);
    auto *layer = new ClockControlsLayer(&page, [] {}, &page);
    layer->setGeometry(page.rect());
    ClockPageFacts facts;
    facts.controlsVisible = true;
    layer->apply(facts, 1.0, false);
    QTest::mouseClick(layer->button(QStringLiteral("desktop-widget")), Qt::LeftButton);
    ASSERT_EQ(processes->starts.size(), 1u);
    QStringList arguments;
    for (const auto &a : processes->starts[0].arguments)
        arguments << QString::fromStdString(a);

    // A fresh widget, kept on top.
    writeStore(R"({"topmost":true})");
    start(QString::fromStdString(processes->starts[0].file), arguments);
    ASSERT_TRUE(TestSupport::waitFor([&] { return windowsOfProcess().size() == 1; }, kEventMs));
    const Window window = windowsOfProcess().front();
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    EXPECT_EQ(geometryOf(window), QRect(screenWidth - 400, 32, 400, 160));
    // The skip-taskbar state goes on once the window is mapped.
    EXPECT_TRUE(TestSupport::waitFor(
        [&] { return statesOf(window).contains("_NET_WM_STATE_SKIP_TASKBAR"); }, kEventMs))
        << statesOf(window).join(' ').toStdString();
    EXPECT_TRUE(statesOf(window).contains("_NET_WM_STATE_ABOVE")) << statesOf(window).join(' ').toStdString();

    // The tracker stores the place it took.
    const OrderedJson expected = {{"topmost", true}, {"dx", screenWidth - 400.0}, {"dy", 32.0}, {"width", 400.0},
                                  {"height", 160.0}};
    EXPECT_TRUE(TestSupport::waitFor([&] { return store() == expected; }, kEventMs)) << store().dump();
}

TEST_F(PluginProcess, ADragIsStoredAndARightClickOpensTheMenu)
{
    writeStore(R"({"dx":600.0,"dy":300.0,"width":400.0,"height":160.0})");
    start(TAVLEN_EXECUTABLE, {"eyJuYW1lIjoicGx1Z2luIiwicGx1Z2luX2luZGV4IjoxfQ==", "--desktop-widget"});
    ASSERT_TRUE(TestSupport::waitFor([&] { return windowsOfProcess().size() == 1; }, kEventMs));
    const Window window = windowsOfProcess().front();
    ASSERT_EQ(geometryOf(window), QRect(600, 300, 400, 160));
    EXPECT_FALSE(statesOf(window).contains("_NET_WM_STATE_ABOVE"));

    // Press inside, drag by (-250, +150) in steps, release.
    QPoint at(620, 310);
    pointerTo(at);
    button(1, true);
    for (int i = 1; i <= 10; ++i) {
        QTest::qWait(20);  // lets the process see each step as its own motion
        pointerTo(at + QPoint(-25 * i, 15 * i));
    }
    button(1, false);
    ASSERT_TRUE(TestSupport::waitFor([&] { return geometryOf(window).topLeft() == QPoint(350, 450); }, kEventMs))
        << geometryOf(window).x() << "," << geometryOf(window).y();
    EXPECT_TRUE(TestSupport::waitFor(
        [&] { return store().value("dx", 0.0) == 350.0 && store().value("dy", 0.0) == 450.0; }, kEventMs))
        << store().dump();

    // A right click opens the menu at the pointer: a second window, 180 wide.
    pointerTo(QPoint(500, 500));
    button(3, true);
    button(3, false);
    ASSERT_TRUE(TestSupport::waitFor([&] { return windowsOfProcess().size() == 2; }, kEventMs));
    Window menu = 0;
    for (Window w : windowsOfProcess())
        if (w != window)
            menu = w;
    const QRect menuRect = geometryOf(menu);
    EXPECT_EQ(menuRect.topLeft(), QPoint(500, 500));
    EXPECT_EQ(menuRect.width(), 180);
}
