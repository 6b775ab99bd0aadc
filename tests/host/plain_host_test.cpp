// A native screen-saver host as such a host is: plain C++ that has no Qt
// application of its own. It calls the exported entry and then runs the loop
// the entry made.
#include "shell/app_window.h"
#include "main/native_screen_saver.h"
#include "platform/folders.h"
#include "settings/settings_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PlainHost, TheNativeScreenSaverEntryStartsWithoutAnApplication)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, folder.path().toUtf8());
    Folders::setAppSupport(folder.filePath("data"));
    Folders::setTemp(folder.filePath("temp"));

    char screenSaver[] = "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjoyfQ==";  // {"name":"screen_saver","screen_index":2}
    char *argv[] = {screenSaver, nullptr};
    screenSaverMain(1, argv);

    ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr) << "the entry made the application";
    // The start-up goes on on the loop: the screen-saver role with its page.
    const QDeadlineTimer deadline(60000);
    while (!AppWindow::instance()->page() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_NE(AppWindow::instance()->page(), nullptr);
    EXPECT_TRUE(SettingsManager::isInitialized());
    EXPECT_EQ(SettingsManager::_runMode, RunMode::screenSaver);
    EXPECT_EQ(SettingsManager::_screenIndex, 2);

    AppWindow::destroyInstance();
}
