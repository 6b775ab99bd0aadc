// The consent page of the touch layout and the TV platform: when the root
// app shows it, agree (consent stored first, then the services in their
// order, then the root app in the page's place), decline (exit 0 through the
// exit hooks), the keys of its two buttons, its links, and the advertising
// kits' disclosure list in Chinese and English.
#include "tv_web_fixture.h"

#include "shell/app_window.h"
#include "process/process_exit.h"
#include "main/settings_app.h"
#include "privacy/advertising_sdk_disclosure.h"
#include "settings/json_file_store.h"
#include "utils/page_route.h"
#include "web_view.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

class ConsentTest : public TvWebTest {
protected:
    void SetUp() override
    {
        TvWebTest::SetUp();
        RoleServices &s = RoleServices::instance();
        s.makeClockPage = []() -> QWidget * {
            auto *clock = new QWidget;
            clock->setObjectName("clockPage");
            return clock;
        };
        // Each service notes itself, with whether consent was stored by then.
        auto note = [this](const std::string &name) {
            calls.push_back(name + (SettingsManager::hasCurrentPrivacyConsent() ? "" : "(no consent)"));
        };
        s.initWeixin = [note] { note("weixin"); };
        s.initUpdate = [note] { note("update"); };
        s.initStat = [this, note](bool, std::function<void()> done) {
            note("stat");
            statDone = std::move(done);
        };
        s.refreshRemoteAdConfig = [note] { note("adConfig"); };
        s.reportPolicyState = [note](const QString &context) { note("policy(" + context.toStdString() + ")"); };
        s.initScreenSize = [] { return false; };
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        TvWebTest::TearDown();
    }

    void storeConsent(bool agreed, int version)
    {
        SettingsManager::_agreePrivacy = agreed;
        SettingsManager::_privacyPolicyVersion = version;
    }

    // The main window with the root app as its page.
    SettingsApp *openRoot()
    {
        AppWindow *w = AppWindow::instance();
        w->resize(1080, 760);
        w->setPage(new SettingsApp);
        w->show();
        QApplication::setActiveWindow(w);
        settle();
        return qobject_cast<SettingsApp *>(w->page());
    }

    std::vector<std::string> calls;
    std::function<void()> statDone;
};

TEST_F(ConsentTest, RootShowsTheConsentPageOnlyOnTouchAndTvWithoutCurrentConsent)
{
    struct Case {
        const char *name;
        std::optional<StatManager::Layout> layout;
        bool agreed;
        int version;
        bool consentPage;
    } cases[] = {
        {"desktop, nothing stored", std::nullopt, false, 0, false},
        {"desktop, old consent", std::nullopt, true, 20260817, false},
        {"tv, consent for the old policy", StatManager::Layout{true, false, true}, true, 20260817, true},
        {"touch, nothing stored", StatManager::Layout{false, true, false}, false, 0, true},
        {"touch, declined flag with a new version", StatManager::Layout{false, true, false}, false, 20260818, true},
        {"tv, current consent", StatManager::Layout{true, false, true}, true, 20260818, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StatManager::overrideLayoutForTests(c.layout);
        storeConsent(c.agreed, c.version);
        SettingsApp root;
        EXPECT_EQ(root.home()->objectName(), c.consentPage ? "privacyAgreementPage" : "clockPage");
        EXPECT_EQ(root.dragArea() != nullptr, !c.consentPage);
    }
    // The desktop records nothing by showing the clock page.
    StatManager::overrideLayoutForTests(std::nullopt);
    storeConsent(false, 0);
    { SettingsApp root; }
    JsonFileStore::flushAll(5000);
    EXPECT_FALSE(SettingsManager::_agreePrivacy);
    QFile main(appSupport() + "/tavlen_main.json");
    if (main.open(QIODevice::ReadOnly))
        EXPECT_FALSE(main.readAll().contains("agreePrivacy"));
}

TEST_F(ConsentTest, AgreeStoresConsentFirstThenStartsTheServicesInOrder)
{
    touch();
    SettingsApp *root = openRoot();
    ASSERT_EQ(root->home()->objectName(), "privacyAgreementPage");
    grab(AppWindow::instance(), "consent-page.png");
    auto *page = static_cast<PrivacyAgreementPage *>(root->home());
    EXPECT_TRUE(page->_agreeFocusNode->hasFocus());

    QFuture<void> done = page->onContinue(page);
    ASSERT_TRUE(waitFor([&] { return !calls.empty(); }, 5000));
    EXPECT_EQ(calls, (std::vector<std::string>{"weixin", "update", "stat"}));
    // The consent is in the file before the services run.
    JsonFileStore::flushAll(5000);
    QFile main(appSupport() + "/tavlen_main.json");
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(main.readAll()).object();
    EXPECT_EQ(stored.value("agreePrivacy").toBool(), true);
    EXPECT_EQ(stored.value("privacyPolicyVersion").toInt(), 20260818);

    EXPECT_FALSE(done.isFinished());
    statDone();
    settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"weixin", "update", "stat", "adConfig",
                                               "policy(first_install_consent)"}));
    EXPECT_TRUE(done.isFinished());
    // The new root shows the clock page.
    auto *newRoot = qobject_cast<SettingsApp *>(AppWindow::instance()->page());
    ASSERT_TRUE(newRoot);
    EXPECT_NE(newRoot, root);
    EXPECT_EQ(newRoot->home()->objectName(), "clockPage");
}

TEST_F(ConsentTest, PageThatHasGoneStillRecordsConsentButReplacesNothing)
{
    tv();
    SettingsApp *root = openRoot();
    auto *page = static_cast<PrivacyAgreementPage *>(root->home());
    QFuture<void> done = page->onContinue(page);
    ASSERT_TRUE(waitFor([&] { return calls.size() == 3; }, 5000));
    auto *other = new QWidget;
    AppWindow::instance()->setPage(other);  // the consent page leaves meanwhile
    settle();
    statDone();
    settle();
    EXPECT_TRUE(done.isFinished());
    EXPECT_TRUE(SettingsManager::hasCurrentPrivacyConsent());
    EXPECT_EQ(AppWindow::instance()->page(), other);
}

TEST_F(ConsentTest, DeclineEndsTheProcessWithZero)
{
    touch();
    SettingsApp *root = openRoot();
    std::vector<int> exits;
    ProcessExit::setExitFunction([&exits](int code) { exits.push_back(code); });
    auto *page = static_cast<PrivacyAgreementPage *>(root->home());
    page->_declineFocusNode->click();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_FALSE(SettingsManager::_agreePrivacy);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ConsentTest, KeysActOnKeyDownOnTvAndOnKeyUpElsewhere)
{
    std::vector<int> exits;
    ProcessExit::setExitFunction([&exits](int code) { exits.push_back(code); });
    for (bool onTv : {true, false}) {
        SCOPED_TRACE(onTv ? "tv" : "touch");
        calls.clear();
        exits.clear();
        storeConsent(false, 0);
        if (onTv)
            tv();
        else
            touch();
        PrivacyAgreementPage page;
        QObject *filter = &page;  // the buttons' key filter
        QPushButton *agree = page._agreeFocusNode;
        QPushButton *decline = page._declineFocusNode;
        const QEvent::Type acting = onTv ? QEvent::KeyPress : QEvent::KeyRelease;
        const QEvent::Type other = onTv ? QEvent::KeyRelease : QEvent::KeyPress;

        // Enter on agree: consumed in the acting direction, passed on in the other.
        QKeyEvent enterActing(acting, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent enterOther(other, Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(filter->eventFilter(agree, &enterActing));
        EXPECT_FALSE(filter->eventFilter(agree, &enterOther));
        ASSERT_TRUE(waitFor([&] { return !calls.empty(); }, 5000));
        EXPECT_EQ(calls.front(), "weixin");

        // Left moves to decline, right back to agree; other keys pass on.
        page.show();
        QApplication::setActiveWindow(&page);
        QKeyEvent left(acting, Qt::Key_Left, Qt::NoModifier);
        EXPECT_TRUE(filter->eventFilter(agree, &left));
        EXPECT_TRUE(decline->hasFocus());
        QKeyEvent letter(acting, Qt::Key_A, Qt::NoModifier);
        EXPECT_FALSE(filter->eventFilter(decline, &letter));
        QKeyEvent right(acting, Qt::Key_Right, Qt::NoModifier);
        EXPECT_TRUE(filter->eventFilter(decline, &right));
        EXPECT_TRUE(agree->hasFocus());
        QKeyEvent select(acting, Qt::Key_Select, Qt::NoModifier);
        EXPECT_TRUE(filter->eventFilter(decline, &select));
        EXPECT_EQ(exits, std::vector<int>{0});
        if (statDone)
            statDone();
        statDone = {};
        settle();
    }
}

TEST_F(ConsentTest, LinksReadByLanguageAndOpenTheSitePages)
{
    const QString english = PrivacyAgreementPage::linkParagraph(false, "Read the", "Agreement", "and", "Privacy", "now.");
    EXPECT_TRUE(english.contains("> &quot;Agreement&quot; </a>and<")) << english.toStdString();
    const QString chinese = PrivacyAgreementPage::linkParagraph(true, "请阅读", "用户协议", "和", "隐私政策", "。");
    EXPECT_TRUE(chinese.contains(">《用户协议》<")) << chinese.toStdString();
    EXPECT_TRUE(chinese.contains("href=\"terms\"") && chinese.contains("href=\"privacy\""));

    PrivacyAgreementPage::setSiteBaseForTests("https://site.example");
    EXPECT_EQ(PrivacyAgreementPage::termsUrl(true), "https://site.example/agreement.html");
    EXPECT_EQ(PrivacyAgreementPage::privacyUrl(false), "https://site.example/en/privacy.html");

    // A tap on the privacy link pushes the policy page: a title bar, 15 s, no error on a time-out.
    touch();
    auto *page = new PrivacyAgreementPage;
    QFuture<QVariant> route = pushPageRoute(window.get(), page);
    settle();
    auto *links = page->findChild<QLabel *>("privacyLinks");
    ASSERT_TRUE(links);
    Q_EMIT links->linkActivated("privacy");
    settle();
    auto *view = find<MyWebView>("myWebView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->params.url, "https://site.example/en/privacy.html");
    EXPECT_EQ(view->params.title.value_or(""), S::current().privacy());
    EXPECT_TRUE(view->params.showAppBar);
    EXPECT_FALSE(view->params.showTimeoutError);
    EXPECT_EQ(view->params.loadTimeoutMs, 15000);
    EXPECT_FALSE(view->params.diagnosticTag.has_value());
    EXPECT_FALSE(view->params.onNavigation);
}

TEST_F(ConsentTest, DisclosureListFollowsChineseOrEnglish)
{
    struct Case {
        const char *name;
        int languageIndex;  // the settings language table
        QLocale locale;
        bool chinese;
    } cases[] = {
        {"English", 1, QLocale(QLocale::English), false},
        {"Traditional Chinese", 2, QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        S::load(c.locale);
        SettingsManager::_languageIndex = c.languageIndex;
        const bool chinese = c.chinese;
        ASSERT_EQ(SettingsManager::isLanguageChinese(), chinese);
        auto *page = new AdvertisingSdkDisclosurePage;
        QFuture<QVariant> route = pushPageRoute(window.get(), page);
        settle();
        const QList<_DisclosureCard *> cards = page->findChildren<_DisclosureCard *>();
        ASSERT_EQ(cards.size(), 4);
        EXPECT_EQ(cards[0]->disclosure.name, chinese ? "adSet（OSET）广告聚合SDK" : "adSet (OSET) mediation SDK");
        EXPECT_EQ(cards[3]->disclosure.name, chinese ? "穿山甲广告 SDK / GroMore SDK" : "Pangle advertising SDK / GroMore SDK");
        // The two channels chosen by adSet share their method text.
        EXPECT_EQ(cards[1]->disclosure.methodAndTiming, cards[2]->disclosure.methodAndTiming);
        const QString firstField = cards[0]->findChild<QLabel *>("disclosureField")->text();
        EXPECT_TRUE(firstField.startsWith(chinese ? "<b>提供方</b>：" : "<b>Provider</b>：")) << firstField.toStdString();
        EXPECT_EQ(page->findChild<QLabel *>("disclosureIntroduction")->text(), AdvertisingSdkDisclosurePage::introduction(chinese));
        grab(window.get(), chinese ? "disclosure-zh.png" : "disclosure-en.png");
        top()->finish();
        settle();
    }
}

}  // namespace
