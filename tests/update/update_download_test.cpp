// Installer downloads from the loopback server and the update dialog that
// drives them: a file appears only after a whole 200 answer, the dialog's
// buttons by state, and the installer start through a fake launcher.
#include "design/overlay_host.h"
#include "fakes/fake_api_server.h"
#include "fakes/fake_timers.h"
#include "process/process_exit.h"
#include "platform/folders.h"
#include "settings/settings_manager.h"
#include "update/installer_launcher.h"
#include "update/update_download.h"
#include "update/update_manager.h"
#include "update/update_widget.h"
#include "common/test_support.h"
#include "generated/intl/s.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Reply = FakeApiServer::Reply;

class UpdateDownloadTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        OverlayLayer::setReducedMotion(true);
        SettingsManager::init(RunMode::settings);
        UpdateManager::init();
    }
    void TearDown() override
    {
        UpdateDownload::setMaxBytesForTests(0);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the downloads' clients
        server.stop();
        IsolatedTest::TearDown();
    }

    struct Run {
        std::vector<DownloadState> states;
        std::vector<double> progress;
        bool ended() const { return states.size() > 1; }
    };

    Run download(const std::string &path, Reply reply)
    {
        server.script("GET", path, {reply});
        Run run;
        UpdateManager::startDownload(
            server.baseUrl() + QString::fromStdString(path), [&](double p) { run.progress.push_back(p); },
            [&](DownloadState s) { run.states.push_back(s); });
        EXPECT_TRUE(TestSupport::waitFor([&] { return run.ended(); }, 10000));
        return run;
    }

    // Everything in the temporary folder, files and folders.
    QStringList tempEntries() const
    {
        return QDir(Folders::temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    void clearTemp() const
    {
        for (const QFileInfo &entry : QDir(Folders::temp()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
    }
    // Where the last download put (or would put) its installer.
    static QString target() { return UpdateManager::_downloadPath; }
    // The installer sits alone in a folder of its own, below the temporary
    // folder and open to this user only.
    void expectPrivateFolder(const QString &path) const
    {
        const QFileInfo file(path);
        const QFileInfo folder(file.absolutePath());
        EXPECT_EQ(file.fileName(), "tavlen_latest.exe");
        EXPECT_EQ(QFileInfo(folder.absolutePath()).canonicalFilePath(), QFileInfo(Folders::temp()).canonicalFilePath());
        EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(QDir(folder.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"tavlen_latest.exe"});
    }

    FakeApiServer server;
    std::unique_ptr<QWidget> window;
};

const std::string kMiB(1048576, 'x');

TEST_F(UpdateDownloadTest, AFileOnlyAfterAWhole200Answer)
{
    Reply chunked(200, kMiB);
    chunked.chunked = true;
    Reply cut(200, kMiB);
    cut.cutAfter = 300000;
    Reply partial(206, kMiB);
    struct Case {
        const char *name;
        Reply reply;
        DownloadState end;
        bool knownLength;
    } cases[] = {
        {"with a length", Reply(200, kMiB), DownloadState::success, true},
        {"chunked, no length", chunked, DownloadState::success, false},
        {"206", partial, DownloadState::error, true},
        {"cut off", cut, DownloadState::error, true},
        {"404", Reply(404), DownloadState::error, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTemp();
        const Run run = download("/dl/t.exe", c.reply);
        ASSERT_EQ(run.states.size(), 2u);
        EXPECT_EQ(run.states[0], DownloadState::inProgress);
        EXPECT_EQ(run.states[1], c.end);
        if (c.end == DownloadState::success) {
            EXPECT_EQ(QFileInfo(target()).size(), qint64(kMiB.size()));
            expectPrivateFolder(target());
            ASSERT_FALSE(run.progress.empty());
            if (c.knownLength)
                EXPECT_DOUBLE_EQ(run.progress.back(), 1.0);
            else  // unknown total: no made-up fraction (Qt may learn the total once everything is in)
                for (double p : run.progress)
                    EXPECT_TRUE(p == -1.0 || p == 1.0) << p;
        } else {
            EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
        }
    }
}

TEST_F(UpdateDownloadTest, AWriteErrorOrAnotherSchemeLeavesNoFile)
{
    // The temporary folder's name is taken by a file: nothing can be written there.
    const QString temp = Folders::temp();
    const QString blocked = QDir(temp).filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Folders::setTemp(blocked);
    Run run = download("/dl/t.exe", Reply(200, kMiB));
    Folders::setTemp(temp);
    EXPECT_EQ(run.states.back(), DownloadState::error);
    EXPECT_EQ(tempEntries(), QStringList{"not-a-folder"});
    QFile::remove(blocked);

    bool failed = false;
    UpdateManager::startDownload("file:///etc/hostname", {}, [&](DownloadState s) { failed = s == DownloadState::error; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return failed; }));
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(UpdateDownloadTest, EachDownloadGetsAFreshPrivateFolder)
{
    // Something already waits at the old shared name: it is neither used nor touched.
    QFile planted(QDir(Folders::temp()).filePath("tavlen_latest.exe"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("planted");
    planted.close();
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        const Run run = download("/dl/t.exe", Reply(200, kMiB));
        ASSERT_EQ(run.states.back(), DownloadState::success);
        expectPrivateFolder(target());
        paths << target();
    }
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_NE(QFileInfo(paths[0]).absolutePath(), QFileInfo(paths[1]).absolutePath());
    ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
    EXPECT_EQ(planted.readAll(), "planted");
}

TEST_F(UpdateDownloadTest, AStalledDownloadFailsAfterThirtySecondsWithoutBytes)
{
    auto timers = FakeTimers::install();
    server.script("GET", "/dl/t.exe", {Reply::hang()});
    Run run;
    UpdateManager::startDownload(server.baseUrl() + "/dl/t.exe", {}, [&](DownloadState s) { run.states.push_back(s); });
    ASSERT_TRUE(server.waitForRequests(1));
    timers->advance(29999);
    EXPECT_FALSE(run.ended());
    timers->advance(1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return run.ended(); }, 5000));
    EXPECT_EQ(run.states.back(), DownloadState::error);
    EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
}

TEST_F(UpdateDownloadTest, ABodyOverTheCapFailsAndLeavesNoFile)
{
    UpdateDownload::setMaxBytesForTests(512 * 1024);
    Reply chunked(200, kMiB);
    chunked.chunked = true;
    Reply endless(200, std::string(64 * 1024, 'x'));
    endless.endless = true;
    Reply announcedThenStalled(200, kMiB);
    announcedThenStalled.cutAfter = 1000;
    announcedThenStalled.holdAtCut = true;  // only the announced length can tell
    struct Case {
        const char *name;
        Reply reply;
    } cases[] = {
        {"a longer length announced", Reply(200, kMiB)},
        {"a longer length announced, then silence", announcedThenStalled},
        {"no length, longer", chunked},
        {"no end", endless},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = download("/dl/t.exe", c.reply);
        ASSERT_EQ(run.states.size(), 2u);
        EXPECT_EQ(run.states.back(), DownloadState::error);
        EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
    }
    // At the cap it still arrives.
    const Run run = download("/dl/t.exe", Reply(200, std::string(512 * 1024, 'x')));
    EXPECT_EQ(run.states.back(), DownloadState::success);
}

TEST_F(UpdateDownloadTest, PlainHttpOnlyToThisMachine)
{
    // Whatever answers for another host (here the loopback server as a proxy) is never asked.
    server.setDefaultReply(Reply(200, kMiB));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(server.port())));
    Run run;
    UpdateManager::startDownload("http://dl.example.com/t.exe", {}, [&](DownloadState s) { run.states.push_back(s); });
    const bool ended = TestSupport::waitFor([&] { return run.ended(); }, 10000);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    ASSERT_TRUE(ended);
    EXPECT_EQ(run.states.back(), DownloadState::error);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
}

TEST_F(UpdateDownloadTest, PercentageOverTheBar)
{
    EXPECT_EQ(UpdateWidget::percentText(524288.0 / 1048576.0), "50.00%");
    EXPECT_EQ(UpdateWidget::percentText(1.0 / 3.0), "33.33%");
    EXPECT_EQ(UpdateWidget::percentText(-1), "");
}

class UpdateDialogTest : public UpdateDownloadTest {
protected:
    void SetUp() override
    {
        UpdateDownloadTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        InstallerLauncher::instance().available = [] { return true; };
        InstallerLauncher::instance().start = [this](const QString &path) {
            started << path;
            startedFileWasThere << QFile::exists(path);
            platform::StartResult r;
            r.ok = startSucceeds;
            r.error = startSucceeds ? "" : "declined";
            return r;
        };
        ProcessExit::setExitFunction([this](int code) { exits << code; });
    }

    UpdateWidget *widget() const { return window->findChild<UpdateWidget *>(); }
    bool closed() const
    {
        return TestSupport::waitFor([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return widget() == nullptr;
        });
    }
    OverlayLayer *layer() const
    {
        const auto layers = OverlayHost::of(window.get())->layers();
        return layers.isEmpty() ? nullptr : layers.last();
    }
    void open(bool forced, const std::string &path = "/dl/t.exe", int height = 280)
    {
        showUpdateDialog(window.get(), server.baseUrl() + QString::fromStdString(path), "v2.1.0 Faster flips", forced,
                         "A new version is detected", height);
        ASSERT_TRUE(widget());
    }
    void grab(const QString &name)
    {
        if (const QByteArray dir = qgetenv("TAVLEN_GRAB_DIR"); !dir.isEmpty())
            window->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
    }

    QStringList started;
    QList<bool> startedFileWasThere;
    QList<int> exits;
    bool startSucceeds = true;
};

TEST_F(UpdateDialogTest, ForcedOrOptionalAndTheScreensaverExit)
{
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced);
        open(forced);
        EXPECT_FALSE(SettingsManager::exitOnInputAllowed);
        EXPECT_EQ(widget()->cancelButton()->isVisible(), !forced);
        EXPECT_EQ(layer()->barrierDismissible(), !forced);
        if (!forced)
            grab("update-offered.png");
        if (forced) {
            layer()->finish();  // (only for the table: a forced one has no way out)
        } else {
            QTest::mouseClick(widget()->cancelButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(closed());
        EXPECT_TRUE(SettingsManager::exitOnInputAllowed);
    }
}

TEST_F(UpdateDialogTest, ADownloadEndsInTheInstallerStartAndExit)
{
    auto timers = FakeTimers::install();
    Reply slow(200, kMiB);
    slow.chunked = true;
    server.script("GET", "/dl/t.exe", {slow});
    open(false);
    QTest::mouseClick(widget()->upgradeButton(), Qt::LeftButton);
    EXPECT_TRUE(widget()->downloading());
    EXPECT_FALSE(widget()->cancelButton()->isVisible());
    EXPECT_EQ(widget()->upgradeButton()->text(), S::current().downloading());
    QTest::mouseClick(widget()->upgradeButton(), Qt::LeftButton);  // a second press does nothing
    ASSERT_TRUE(TestSupport::waitFor([&] { return !started.isEmpty() || timers->pending() > 0 && QFile::exists(target()); }, 10000));
    EXPECT_TRUE(started.isEmpty());
    const QString installer = target();
    timers->advance(2000);
    EXPECT_EQ(started, QStringList{installer});
    EXPECT_EQ(startedFileWasThere, QList<bool>{true});
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_EQ(server.requestsTo("/dl/t.exe").size(), 1u);
    EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();  // gone once started
}

TEST_F(UpdateDialogTest, ARefusedInstallerLeavesNoFileAndNeverTrapsTheUser)
{
    // The launcher refuses the file (an unsigned one): an optional offer
    // stays to be tried again; a forced one is then no offer at all.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        auto timers = FakeTimers::install();
        started.clear();
        startSucceeds = false;
        UpdateManager::_updateInfo.type = forced ? 2 : 1;
        server.script("GET", "/dl/t.exe", {Reply(200, "MZ unsigned")});
        open(forced);
        widget()->upgrade();
        ASSERT_TRUE(TestSupport::waitFor([&] { return timers->pending() > 0 && QFile::exists(target()); }, 10000));
        timers->advance(2000);
        EXPECT_EQ(started.size(), 1);
        EXPECT_TRUE(exits.isEmpty());
        EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
        if (forced) {
            ASSERT_TRUE(closed());
            EXPECT_TRUE(SettingsManager::exitOnInputAllowed);
            EXPECT_EQ(UpdateManager::_updateInfo.type, 0);  // nothing is offered again in this process
        } else {
            ASSERT_TRUE(widget());
            EXPECT_FALSE(widget()->downloading());
            EXPECT_FALSE(SettingsManager::exitOnInputAllowed);
            EXPECT_EQ(UpdateManager::_updateInfo.type, 1);
            for (int i = 0; i < 4 && layer(); ++i)  // the tip, then the dialog
                layer()->finish();
            ASSERT_TRUE(closed());
        }
    }
}

TEST_F(UpdateDialogTest, AStalledForcedDownloadEndsInDownloadFailed)
{
    auto timers = FakeTimers::install();
    server.script("GET", "/dl/t.exe", {Reply::hang()});
    open(true);
    widget()->upgrade();
    ASSERT_TRUE(server.waitForRequests(1));
    timers->advance(30000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !widget()->downloading(); }, 5000));
    EXPECT_EQ(widget()->upgradeButton()->text(), S::current().upgradeNow());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
    layer()->finish();
}

TEST_F(UpdateDialogTest, ClosingMidDownloadAbortsAndLeavesNoFile)
{
    Reply hang = Reply::hang();
    server.script("GET", "/dl/t.exe", {hang});
    open(false);
    widget()->upgrade();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(widget()->progressBar()->isVisible());
    grab("update-downloading.png");
    layer()->finish();
    ASSERT_TRUE(closed());
    EXPECT_TRUE(tempEntries().isEmpty());
    EXPECT_TRUE(SettingsManager::exitOnInputAllowed);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(UpdateDialogTest, ProgressShowsAsAPercentageOrIndeterminate)
{
    server.script("GET", "/dl/t.exe", {Reply::hang()});
    open(false);
    widget()->upgrade();
    // As the download reports it.
    for (const auto &[progress, format, max] : {std::tuple{0.5, "50.00%", 10000}, std::tuple{-1.0, "", 0}}) {
        widget()->setProgress(progress);
        EXPECT_EQ(widget()->progressBar()->format(), format);
        EXPECT_EQ(widget()->progressBar()->maximum(), max);
        grab(progress < 0 ? "update-downloading-no-length.png" : "update-downloading-half.png");
    }
    layer()->finish();
}

TEST_F(UpdateDialogTest, NoDownloadOfferWithoutAnInstallerLauncher)
{
    InstallerLauncher::instance().reset();
    UpdateInfo info;
    info.type = 2;
    info.url = "https://dl.example.com/t.exe";
    EXPECT_FALSE(showUpdateOffer(window.get(), info, true, 280));
    EXPECT_EQ(widget(), nullptr);
    info.urlType = 1;  // a web page still opens
    EXPECT_TRUE(showUpdateOffer(window.get(), info, true, 280));
    EXPECT_NE(widget(), nullptr);
    layer()->finish();
}

}  // namespace
