// The share dialog over a window: the poster's display scale, and the save
// flow with the file dialog faked: saved, cancelled, failed, pressed twice, a
// name without extension kept, and a dialog closed while its save runs.
#include "focus_panel_fixture.h"

#include "fakes/fake_file_dialogs.h"
#include "focus/focus_share_card.h"
#include "focus/focus_share_dialog.h"
#include "generated/intl/s.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

class ShareDialogTest : public FocusPanelTest {
protected:
    void SetUp() override
    {
        FocusPanelTest::SetUp();
        files = FakeFileDialogs::install();
        window->show();
    }
    _FocusShareDialog *openDialog()
    {
        showFocusShareDialog(window.get(), boardEntry(12, 7), {focusRecord(localMicros(2026, 12, 17, 9), 1500)});
        settle();
        dialog = nullptr;
        for (auto *d : window->findChildren<_FocusShareDialog *>())
            if (d->isVisible())
                dialog = d;
        return dialog;
    }
    void save()
    {
        dialog->saveButton()->click();
        timers->advance(FocusShareDialog::captureWaitMs);
        settle();
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::shared_ptr<FakeFileDialogs> files;
    _FocusShareDialog *dialog = nullptr;
};

}  // namespace

TEST_F(ShareDialogTest, PosterScaleFollowsTheWindowWidth)
{
    const std::pair<int, double> cases[] = {{300, 0.7}, {240, 0.55}, {408, 1.0}, {1080, 1.0}};
    for (const auto &[width, scale] : cases) {
        SCOPED_TRACE(width);
        window->resize(width, 900);
        ASSERT_TRUE(openDialog());
        EXPECT_NEAR(dialog->card()->scale(), scale, 1e-9);
        EXPECT_EQ(dialog->card()->size(), QSize(int(std::ceil(360 * scale)), int(std::ceil(640 * scale))));
        EXPECT_EQ(dialog->width(), std::min(430, width - 36));
        closeCommonDialog(dialog);
        settle();
    }
}

TEST_F(ShareDialogTest, SavesThePosterAsAWholePngAndStaysOpen)
{
    ASSERT_TRUE(openDialog());
    const QString path = tempDir() + "/poster.png";
    files->answers = {{path}};
    dialog->saveButton()->click();
    EXPECT_TRUE(dialog->state()->saving);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_FALSE(dialog->closeButton()->isEnabled());
    EXPECT_TRUE(files->saveRequests.isEmpty()) << "the capture waits 20 ms first";
    timers->advance(FocusShareDialog::captureWaitMs);
    settle();
    ASSERT_EQ(files->saveRequests.size(), 1);
    EXPECT_EQ(files->saveRequests[0].title, S::current().focusShareDialogTitle());
    EXPECT_EQ(files->saveRequests[0].fileName, "tavlen_focus_20261217_093000.png");
    EXPECT_EQ(files->saveRequests[0].filter, "PNG (*.png)");
    const QImage saved = QImage::fromData(read(path), "PNG");
    EXPECT_EQ(saved.size(), QSize(1080, 1920));
    EXPECT_EQ(AppToast::currentText(), S::current().focusShareSavedToFile());
    EXPECT_FALSE(dialog->state()->saving);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->closeButton()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());

    // A second save a second later offers a name of its own time.
    clock->advanceMs(1000);
    save();
    ASSERT_EQ(files->saveRequests.size(), 2);
    EXPECT_EQ(files->saveRequests[1].fileName, "tavlen_focus_20261217_093001.png");
}

TEST_F(ShareDialogTest, EveryOutcomeEndsIdleWithItsMessage)
{
    ASSERT_TRUE(openDialog());
    QFile existing(tempDir() + "/kept.png");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old picture");
    existing.close();
    QFile blocker(tempDir() + "/afile");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        const char *name;
        QStringList answer;  // empty: cancelled
        QString toastStart;
        QString written;  // the file that holds the PNG afterwards, if any
    } cases[] = {
        {"cancelled", {}, S::current().focusShareSaveCancelled(), {}},
        {"a folder that is a file", {tempDir() + "/afile/poster.png"}, S::current().saveFailed(QString()), {}},
        {"a name without extension is kept", {tempDir() + "/myposter"}, S::current().focusShareSavedToFile(),
         tempDir() + "/myposter"},
        {"an existing file is replaced whole", {tempDir() + "/kept.png"}, S::current().focusShareSavedToFile(),
         tempDir() + "/kept.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        files->answers = c.answer.isEmpty() ? QList<QStringList>{QStringList()} : QList<QStringList>{c.answer};
        save();
        EXPECT_TRUE(AppToast::currentText().startsWith(c.toastStart)) << AppToast::currentText().toStdString();
        EXPECT_FALSE(dialog->state()->saving);
        EXPECT_TRUE(dialog->saveButton()->isEnabled());
        EXPECT_TRUE(dialog->isVisible());
        if (!c.written.isEmpty())
            EXPECT_EQ(QImage::fromData(read(c.written), "PNG").size(), QSize(1080, 1920));
    }
    EXPECT_FALSE(QFile::exists(tempDir() + "/myposter.png"));
    EXPECT_TRUE(QFileInfo(tempDir() + "/afile").isFile());
    // No temporary file is left behind by the failed or the good writes.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // afile, myposter, kept.png
}

TEST_F(ShareDialogTest, ASecondPressDuringASaveDoesNothing)
{
    ASSERT_TRUE(openDialog());
    files->hold = true;
    save();
    dialog->state()->_saveImage();  // the button is disabled; the flow refuses too
    timers->advance(FocusShareDialog::captureWaitMs);
    settle();
    EXPECT_EQ(files->saveRequests.size(), 1);
    files->answer({tempDir() + "/once.png"});
    settle();
    EXPECT_TRUE(QFile::exists(tempDir() + "/once.png"));
    EXPECT_FALSE(dialog->state()->saving);
}

TEST_F(ShareDialogTest, ClosedWhileSavingStillWritesTheFileSilently)
{
    ASSERT_TRUE(openDialog());
    files->hold = true;
    save();
    ASSERT_EQ(files->saveRequests.size(), 1);
    OverlayLayer::enclosing(dialog)->finish();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString before = AppToast::currentText();
    files->answer({tempDir() + "/late.png"});
    settle();
    EXPECT_EQ(QImage::fromData(read(tempDir() + "/late.png"), "PNG").size(), QSize(1080, 1920));
    EXPECT_EQ(AppToast::currentText(), before) << "no toast once the dialog has gone";
}

TEST_F(ShareDialogTest, ACaptureWithoutThePosterFails)
{
    ASSERT_TRUE(openDialog());
    dialog->state()->captureKey = nullptr;
    files->answers = {{tempDir() + "/never.png"}};
    save();
    EXPECT_EQ(AppToast::currentText(), S::current().saveFailed("share card is not ready"));
    EXPECT_TRUE(files->saveRequests.isEmpty());
    EXPECT_FALSE(dialog->state()->saving);
}
