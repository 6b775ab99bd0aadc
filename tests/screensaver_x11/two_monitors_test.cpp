// Two screensaver processes on a display split into two RandR monitors (as
// `xrandr --setmonitor` splits it; monitors a client defines live as long as
// its connection, so this test defines them on its own): each process logs
// its display line and covers its own monitor. With TAVLEN_GRAB_DIR set, the
// display is kept as a picture.
#include "common/test_support.h"
#include "common/x11_windows.h"
#include "process/run_mode.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kStartMs = 60000;  // the sanitizer build starts slowly

// libXrandr's monitor calls, loaded at run time: the library comes with the
// xrandr tool, and two calls need no development package.
struct MonitorInfo {  // XRRMonitorInfo
    Atom name;
    Bool primary, automatic;
    int noutput, x, y, width, height, mwidth, mheight;
    XID *outputs;
};
using AllocateMonitor = MonitorInfo *(*)(Display *, int);
using SetMonitor = void (*)(Display *, Window, MonitorInfo *);

bool defineMonitor(Display *display, const char *name, const QRect &r)
{
    void *lib = dlopen("libXrandr.so.2", RTLD_NOW);
    if (!lib)
        return false;
    auto allocate = reinterpret_cast<AllocateMonitor>(dlsym(lib, "XRRAllocateMonitor"));
    auto set = reinterpret_cast<SetMonitor>(dlsym(lib, "XRRSetMonitor"));
    if (!allocate || !set)
        return false;
    MonitorInfo *m = allocate(display, 0);
    m->name = XInternAtom(display, name, False);
    m->x = r.x(), m->y = r.y(), m->width = r.width(), m->height = r.height();
    m->mwidth = r.width() / 4, m->mheight = r.height() / 4;
    set(display, DefaultRootWindow(display), m);
    XFree(m);
    XSync(display, False);
    return true;
}

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X display (runs under xvfb-run)";
        const int w = DisplayWidth(display, DefaultScreen(display)), h = DisplayHeight(display, DefaultScreen(display));
        left = QRect(0, 0, w / 2, h);
        right = QRect(w / 2, 0, w - w / 2, h);
        ASSERT_TRUE(defineMonitor(display, "TAVLEN-LEFT", left));
        ASSERT_TRUE(defineMonitor(display, "TAVLEN-RIGHT", right));
        ASSERT_TRUE(home.isValid());
    }
    void TearDown() override
    {
        for (auto &p : processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        if (display)
            XCloseDisplay(display);  // the monitors go with the connection
    }
    QString log(int index) const
    {
        QFile f(home.filePath(QStringLiteral("run/tavlen/tavlen%1.log").arg(index)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    Display *display = nullptr;
    QRect left, right;
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> processes;
};

}  // namespace

TEST_F(TwoMonitors, EachScreensaverProcessCoversItsOwnMonitor)
{
    QProcessEnvironment env = TestSupport::privateUserEnvironment(home);
    env.remove("QT_QPA_PLATFORM");
    for (int index : {1, 2}) {
        OrderedJson json;
        json["name"] = "screen_saver";
        json["screen_index"] = index;
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(TAVLEN_EXECUTABLE), {encodeLaunchArgument(json)});
        ASSERT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
        processes.push_back(std::move(p));
    }
    const struct {
        int index;
        QRect monitor;
    } cases[] = {{1, left}, {2, right}};
    for (const auto &c : cases) {
        const QString line = QStringLiteral("Display %1 Scale:1.0 width:%2.0 height:%3.0 dx:%4.0 dy:0.0")
                                 .arg(c.index)
                                 .arg(c.monitor.width())
                                 .arg(c.monitor.height())
                                 .arg(c.monitor.x());
        EXPECT_TRUE(TestSupport::waitFor([&] { return log(c.index).contains("Window show"); }, kStartMs)) << c.index;
        EXPECT_TRUE(log(c.index).contains(line)) << c.index << " " << log(c.index).toStdString();
        QProcess &p = *processes[size_t(c.index - 1)];
        EXPECT_TRUE(TestSupport::waitFor(
            [&] {
                const auto windows = X11Windows::windowsOf(display, p.processId());
                return windows.size() == 1 && X11Windows::geometryOf(display, windows[0]) == c.monitor;
            },
            kStartMs))
            << c.index;
    }
    const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
    if (!dir.isEmpty()) {
        // Once both clocks have drawn.
        TestSupport::waitFor([&] { return log(1).contains("First frame") && log(2).contains("First frame"); }, kStartMs);
        QDir().mkpath(dir);
        X11Windows::grab(display, left.united(right)).save(QDir(dir).filePath("screensaver-two-monitors.png"));
    }
}
