// The screensaver role of the built executable under Xvfb: once its page is
// ready for input, a pointer move or a key press anywhere on the display
// ends the process with code 0.
#include "common/test_support.h"
#include "process/run_mode.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

class ScreensaverProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X display (runs under xvfb-run)";
        ASSERT_TRUE(home.isValid());

        OrderedJson json;
        json["name"] = "screen_saver";
        json["screen_index"] = 1;
        QProcessEnvironment env = TestSupport::privateUserEnvironment(home);
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TAVLEN_EXECUTABLE), {encodeLaunchArgument(json)});
        ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (display)
            XCloseDisplay(display);
    }

    QString log() const
    {
        QFile f(home.filePath("run/tavlen/tavlen1.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The page sets its ready flag 500 ms after its first build and logs it
    // (slow under the sanitizers, so the wait is generous).
    bool becomesReady()
    {
        return TestSupport::waitFor([&] { return log().contains("Screensaver ready for input"); }, 60000);
    }

    bool endsWithCodeZero()
    {
        if (!TestSupport::waitFor([&] { return process.state() == QProcess::NotRunning; }, 30000))
            return false;
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QPoint pointer()
    {
        Window root, child;
        int x = 0, y = 0, wx, wy;
        unsigned int mask;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
        return {x, y};
    }

    Display *display = nullptr;
    QTemporaryDir home;
    QProcess process;
};

}  // namespace

TEST_F(ScreensaverProcess, PointerMoveEndsItWithCodeZero)
{
    ASSERT_TRUE(becomesReady()) << log().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    const QPoint p = pointer();
    XTestFakeMotionEvent(display, -1, (p.x() + 37) % 1900, (p.y() + 23) % 1000, 0);
    XSync(display, False);
    EXPECT_TRUE(endsWithCodeZero()) << process.exitCode() << "\n" << log().toStdString();
}

TEST_F(ScreensaverProcess, KeyPressEndsItWithCodeZero)
{
    ASSERT_TRUE(becomesReady()) << log().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    XTestFakeKeyEvent(display, space, True, 0);
    XTestFakeKeyEvent(display, space, False, 0);
    XSync(display, False);
    EXPECT_TRUE(endsWithCodeZero()) << process.exitCode() << "\n" << log().toStdString();
    EXPECT_TRUE(log().contains("keyEvent vkCode:32 vkName:null")) << log().toStdString();
}
