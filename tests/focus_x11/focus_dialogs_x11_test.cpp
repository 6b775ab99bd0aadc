// The statistics page as the main window opens it, its share button, and a
// save through the system's own file dialog, in a real window under Xvfb.
#include "focus/focus_panel_fixture.h"

#include "focus/focus_share_card.h"
#include "focus/focus_share_dialog.h"
#include "generated/intl/s.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FocusDialogsX11Test : public FocusPanelTest {};

QFileDialog *openFileDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

}  // namespace

TEST_F(FocusDialogsX11Test, StatisticsThenShareThenSaveThroughTheSystemDialog)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    signIn(7);
    UserManager::_userInfo.nickname = QStringLiteral("5byg5LiJ");  // 张三
    server->script("POST", "/v1/tavlen/focus/sync",
                   {FakeApiServer::Reply::json(
                       R"({"errcode":0,"records":[)"
                       R"({"id":"focus_1","started_at":"2026-12-17T08:00:00","ended_at":"2026-12-17T08:25:00","duration_seconds":1500,"effective_seconds":1500,"pomodoro_count":1,"round":1,"timer_mode":"timed"},)"
                       R"({"id":"focus_2","started_at":"2026-12-16T08:00:00","ended_at":"2026-12-16T08:50:00","duration_seconds":3000,"effective_seconds":3000,"pomodoro_count":2,"round":2,"timer_mode":"timed"},)"
                       R"({"id":"focus_3","started_at":"2026-12-15T20:00:00","ended_at":"2026-12-15T20:40:00","duration_seconds":2400,"effective_seconds":2400,"pomodoro_count":1,"round":1,"timer_mode":"free"}]})")});
    std::string items;
    for (int r = 1; r <= 11; ++r)
        items += (r > 1 ? "," : "") + std::string(R"({"rank":)") + std::to_string(r) + R"(,"user_id":)" +
                 std::to_string(100 + r) + R"(,"nick_name":"5byg","focus_seconds":)" + std::to_string(20000 - r * 900) +
                 R"(,"pomodoro_count":)" + std::to_string(13 - r) + R"(,"session_count":)" + std::to_string(14 - r) + "}";
    server->script("GET", "/v1/tavlen/focus/leaderboard",
                   {FakeApiServer::Reply::json(R"({"errcode":0,"items":[)" + items +
                                               R"(],"self":{"rank":15,"user_id":7,"nick_name":"5byg5LiJ","focus_seconds":6900,"pomodoro_count":4,"session_count":3}})")});

    window->resize(1080, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    showFocusStatsPage(window.get());
    EXPECT_EQ(stats, QStringList{"showFocusStats"});
    FocusStatsPanel *page = nullptr;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        page = window->findChild<FocusStatsPanel *>();
        return page && !page->showsSpinner() && page->leaderboardBody() &&
               page->leaderboardBody()->findChildren<_LeaderboardTile *>().size() == 11;
    }));
    settle();
    grab(window.get(), "focus-stats-dialog.png");

    page->findChild<QAbstractButton *>("focus-share-button")->click();
    _FocusShareDialog *share = nullptr;
    ASSERT_TRUE(TestSupport::waitFor([&] { return (share = window->findChild<_FocusShareDialog *>()) != nullptr; }));
    ASSERT_TRUE(share->card()->selfEntry().has_value());
    EXPECT_EQ(share->card()->selfEntry()->rank, 15);
    EXPECT_EQ(stats, (QStringList{"showFocusStats", "focusShare"}));
    settle();
    grab(window.get(), "focus-share-dialog.png");

    // The system's dialog: window-modal, asks for a PNG name, keeps a typed
    // name without extension as it is.
    share->saveButton()->click();
    timers->advance(FocusShareDialog::captureWaitMs);
    QFileDialog *files = nullptr;
    ASSERT_TRUE(TestSupport::waitFor([&] { return (files = openFileDialog()) != nullptr; }));
    EXPECT_EQ(files->windowModality(), Qt::WindowModal);
    EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(files->windowTitle(), S::current().focusShareDialogTitle());
    EXPECT_EQ(files->nameFilters(), QStringList{"PNG (*.png)"});
    EXPECT_TRUE(files->defaultSuffix().isEmpty());
    EXPECT_FALSE(files->testOption(QFileDialog::DontConfirmOverwrite));
    ASSERT_FALSE(files->selectedFiles().isEmpty());
    EXPECT_TRUE(files->selectedFiles().first().endsWith("tavlen_focus_20261217_093000.png"));
    EXPECT_EQ(files->parentWidget(), window.get());
    const QString typed = tempDir() + "/my focus";
    files->selectFile(typed);
    QMetaObject::invokeMethod(files, "accept");
    ASSERT_TRUE(TestSupport::waitFor([&] { return !share->state()->saving; }));
    EXPECT_EQ(AppToast::currentText(), S::current().focusShareSavedToFile());
    const QImage saved(typed, "PNG");
    EXPECT_EQ(saved.size(), QSize(1080, 1920));
    EXPECT_FALSE(QFile::exists(typed + ".png"));
    if (const QByteArray dir = qgetenv("TAVLEN_GRAB_DIR"); !dir.isEmpty())
        saved.save(QString::fromLocal8Bit(dir) + "/focus-share-saved.png");
}
