// The screensaver window finds its monitor by the system's enumeration order.
#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "main/process_roles.h"

#include <QWidget>
#include <gtest/gtest.h>

using TestSupport::IsolatedTest;

namespace {

class ScreenSaverWindow : public IsolatedTest {};

TEST_F(ScreenSaverWindow, NumbersMonitorsInEnumerationOrder)
{
    const auto screens = FakeScreens::install();
    // Enumeration order: the primary screen is not the first one.
    screens->add(-1280, 0, 1280, 1024);
    screens->add(0, 0, 1920, 1080, true);
    screens->add(1920, -200, 1024, 768);
    const struct {
        int index;
        bool fullScreen;
        QPoint position;
    } cases[] = {
        {1, true, {-1280, 0}},
        {2, true, {0, 0}},
        {3, true, {1920, -200}},
        {4, false, {7, 9}},
        {0, false, {7, 9}},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.move(7, 9);
        initScreenSaverWindow(window, c.index);
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowFullScreen), c.fullScreen) << c.index;
        EXPECT_EQ(window.pos(), c.position) << c.index;
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.index;
    }
}

}  // namespace
