#pragma once
// The main window as the settings role places it (1080 x 760, centred,
// frameless, see-through) with a clock page, and the X server's own input:
// pointer clicks and keys sent through XTest reach the window as a user's do,
// through the window system and Qt's own delivery to the widget under the
// pointer or with the focus.
#include "flip_clock/countdown_page_fixture.h"
#include "main/process_roles.h"

#include <QGuiApplication>
#include <QStyleHints>
// X11 after Qt: its macros (None, KeyPress...) would clash with Qt's names.
#include "common/x11_windows.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

class ClockWindowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        SettingsManager::_firstRun = false;  // no welcome dialog over the window
        // Clicks here come faster than a user's: none of them makes a double click.
        doubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
        FlipClockPageServices::instance().showWelcomeDialog = [](FlipClockPage *, std::function<void()>) {};
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
        if (display)
            XCloseDisplay(display);
        CountdownPageTest::TearDown();
    }
    // As the program starts: the native window first, then its place and look.
    AppWindow *showMainWindow()
    {
        AppWindow *window = AppWindow::instance();
        window->setPage(new FlipClockPage);
        window->winId();
        initSettingsWindow(*window, QSize(1080, 760));
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        settle();
        windowPage()->state()->build();
        settle();
        return window;
    }
    // A left click at a point of the screen, then Qt's delivery of it.
    void clickAt(QPoint global)
    {
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        pump();
    }
    void clickOn(QWidget *w, QPoint local) { clickAt(w->mapToGlobal(local)); }
    // A key pressed and released on the keyboard.
    void key(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(display, sym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
        pump();
    }
    // Lets the window system's events arrive and be handled, and the page's
    // deferred builds run (its timers are the test's).
    void pump()
    {
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(15);
            settle();
            timers->advanceWithClock(*clock, 10);
            settle();
        }
    }
    // Moves the timers on in small steps (the store's writes finish on their own thread meanwhile).
    void runSettled(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 50) {
            timers->advanceWithClock(*clock, std::min<qint64>(50, ms - done));
            settle();
        }
    }
    // What the display shows over the window (not what the widgets would draw).
    QImage onScreen(QWidget *window) { return X11Windows::grab(display, window->frameGeometry()); }
    static void keep(const QImage &image, const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(dir + QLatin1Char('/') + name);
        }
    }

    Display *display = nullptr;
    int doubleClickInterval = 400;
};
