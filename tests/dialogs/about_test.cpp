// The about page: the version row by what the update check found, the
// manual check's answers (a failed check is no "latest"), the site's links
// as recorded starts, and the back button as the only way out.
#include "dialogs_fixture.h"

#include "build_config.h"
#include "settings/about_widget.h"
#include "update/installer_launcher.h"
#include "update/update_manager.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

class AboutTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        openWindow();
        // A build that can start an installer (the Windows program with its publisher).
        InstallerLauncher::instance().available = [] { return true; };
        PageContents::instance().showUpdateDialog = [this](QWidget *, const QString &url, const QString &text,
                                                           bool forced, const QString &title, int height) {
            calls << QStringLiteral("update %1 | %2 | %3 | %4 | %5").arg(url, text).arg(forced).arg(title).arg(height);
        };
    }
    AboutWidget *about() const { return top() ? top()->findChild<AboutWidget *>() : nullptr; }
    // The text of the icon tip on top, or empty.
    QString tip() const
    {
        auto *tip = qobject_cast<IconTip *>(top());
        return tip ? tip->text() : QString();
    }
    QPointer<OverlayLayer> aboutLayer;
};

TEST_F(AboutTest, VersionRowReadsWhatTheUpdateCheckFound)
{
    struct Case {
        int type;
        QString newVersion, current;
        bool checked;
        QString row;
    } cases[] = {
        {0, "", "2.4.1", true, "v2.4.1 latest"},
        {0, "", "", true, "latest"},
        {1, "2.5.0", "2.4.1", true, "2.5.0 available"},
        {3, "2.5.0", "", true, "2.5.0 available"},
        {2, "", "2.4.1", true, "available"},
        // No answered check (none yet, running or failed): no claim.
        {0, "", "2.4.1", false, "v2.4.1"},
        {0, "", "", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AboutWidget::versionRowText(c.type, c.newVersion, c.current, c.checked), c.row)
            << c.type << " " << c.current.toStdString() << " " << c.checked;

    PageContents::instance().updateInfo = [] {
        UpdateInfo info;
        info.version = "3.0.0";
        return info;
    };
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        PageContents::instance().updateChecked = [checked] { return checked; };
        showAboutPage(window.get());
        ASSERT_TRUE(about());
        EXPECT_EQ(about()->versionText()->text(), checked ? "v3.0.0 latest" : "v3.0.0");
        grab(dialog(), checked ? "about-page.png" : "about-page-unchecked.png");
        top()->finish();
        settle();
    }
}

TEST_F(AboutTest, AFailedUpdateCheckLeavesTheRowWithoutALatestClaim)
{
    // The program's own answer: a check that started and failed (or still
    // waits) has not answered.
    PageContents::instance().reset();
    UpdateManager::reset();
    UpdateManager::_version = "3.0.0";
    UpdateManager::_checkStarted = true;
    showAboutPage(window.get());
    ASSERT_TRUE(about());
    EXPECT_EQ(about()->versionText()->text(), "v3.0.0");
    EXPECT_FALSE(about()->versionText()->text().contains("latest"));
    UpdateManager::reset();
}

TEST_F(AboutTest, ManualCheckAnswersWithATipOrTheUpdateDialog)
{
    std::optional<UpdateInfo> answer;
    int checks = 0;
    PageContents::instance().checkUpdate = [&](auto done) {
        ++checks;
        done(answer);
    };
    UpdateInfo none;
    UpdateInfo found;
    found.type = 1;
    found.newVersion = "2.5.0";
    found.logs = "Faster flips";
    found.url = "https://tavlen.example.com/Tavlen-2.5.0.exe";
    struct Case {
        const char *name;
        std::optional<UpdateInfo> answer;
        QString tip, call;
    } cases[] = {
        {"failed", std::nullopt, "Network error, please try again later", ""},
        {"latest", none, "Already the latest version", ""},
        {"newer", found, "",
         "update https://tavlen.example.com/Tavlen-2.5.0.exe | v2.5.0 Faster flips | 0 | A new version is detected | 280"},
    };
    showAboutPage(window.get());
    aboutLayer = top();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        calls.clear();
        QTest::mouseClick(aboutLayer->findChild<AboutWidget *>()->versionRow(), Qt::LeftButton);
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(calls.join(""), c.call);
        if (top() != aboutLayer)
            top()->finish();
        settle();
    }
    EXPECT_EQ(checks, 3);
}

TEST_F(AboutTest, AnInstallerThisBuildCannotStartIsNotOffered)
{
    // Linux, or Windows without a publisher: no installer launcher.
    InstallerLauncher::instance().reset();
    ASSERT_FALSE(InstallerLauncher::instance().available());
    UpdateInfo offer;
    offer.type = 2;
    offer.newVersion = "2.5.0";
    offer.version = "2.4.1";
    offer.logs = "Faster flips";
    int checks = 0;
    PageContents::instance().checkUpdate = [&](auto done) {
        ++checks;
        done(std::optional<UpdateInfo>(UpdateManager::_updateInfo));
    };
    struct Case {
        const char *name;
        QString url;
        int urlType;
        QString row, tip, call;
    } cases[] = {
        {"an installer", "https://tavlen.example.com/Tavlen-2.5.0.exe", 0, "v2.4.1 latest", "Already the latest version", ""},
        {"a web page", "https://tavlen.example.com/download", 1, "2.5.0 available", "",
         "update https://tavlen.example.com/download | v2.5.0 Faster flips | 0 | A new version is detected | 280"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer.url = c.url;
        offer.urlType = c.urlType;
        UpdateManager::_updateInfo = offer;
        UpdateManager::_checkAnswered = true;  // the offer came from a check that answered
        calls.clear();
        showAboutPage(window.get());
        aboutLayer = top();
        ASSERT_TRUE(about());
        EXPECT_EQ(about()->versionText()->text(), c.row);
        QTest::mouseClick(about()->versionRow(), Qt::LeftButton);
        // A tap always answers: a tip or the offer.
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(calls.join(""), c.call);
        for (int i = 0; i < 4 && top(); ++i) {
            top()->finish();
            settle();
        }
    }
    EXPECT_EQ(checks, 2);
}

TEST_F(AboutTest, LinksOpenTheSitePagesInTheBrowserAndThePageStays)
{
    const QString base = QString::fromUtf8(BuildConfig::siteBase);
    EXPECT_TRUE(base.startsWith("https://")) << "a secure address";
    showAboutPage(window.get());
    processes->nextResult = {false, 2, "no browser"};  // a browser that does not start changes nothing
    for (const char *key : {"homepage", "faq", "agreement", "privacy"})
        QTest::mouseClick(about()->linkRow(key), Qt::LeftButton);
    QStringList opened;
    for (const auto &start : processes->starts)
        opened << QString::fromStdString(start.file);
    EXPECT_EQ(opened, QStringList({base, base + "/faq.html", base + "/agreement.html", base + "/privacy.html"}));
    EXPECT_TRUE(about()) << "still open";
    EXPECT_EQ(openLayers(), 1);

    // Only the back button closes it.
    QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(top(), Qt::Key_Escape);
    EXPECT_EQ(openLayers(), 1);
    QTest::mouseClick(dialog()->backButton(), Qt::LeftButton);
    EXPECT_EQ(openLayers(), 0);
}

}  // namespace
