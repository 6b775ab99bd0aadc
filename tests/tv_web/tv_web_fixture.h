#pragma once
// The touch and TV pages' fixture: a shown window of 1080 x 760, English
// texts, timers that move only by hand, overlays without fades, the real
// settings store, a recording account backend, and a layout chosen per test
// (StatManager::overrideLayoutForTests). The web view gets a recording
// stand-in engine (FakeWebEngine) unless a test asks for the real one.
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_timers.h"
#include "fakes/fake_user_backend.h"
#include "generated/intl/s.h"
#include "main/role_services.h"
#include "privacy_agreement.h"
#include "settings/force_portrait_wrapper.h"
#include "settings/page_contents.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"
#include "web/web_engine.h"
#include "web_view.h"
#include "weixin/weixin_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <memory>

using TestSupport::waitFor;

// A browser engine that loads nothing: it records what the web view asks
// and lets the test play the page's events.
class FakeWebEngine : public QWidget, public WebEngineController {
public:
    FakeWebEngine(const WebEngineSettings &s, QWidget *parent) : QWidget(parent), settings(s), current(s.initialUrl)
    {
        setObjectName(QStringLiteral("fakeWebEngine"));
        setAttribute(Qt::WA_AcceptTouchEvents);  // as the browser's view, which takes touches itself
        loads << s.initialUrl;
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
    QWidget *widget() override { return this; }
    void load(const QUrl &url) override
    {
        loads << url;
        current = url;
    }
    bool reload() override
    {
        ++reloads;
        return reloadWorks;
    }
    QUrl url() const override { return current; }
    void runScript(const QString &, std::function<void(const QString &)> done) override
    {
        if (done)
            done(QString());
    }
    // What the engine would do for a navigation: false when it is not loaded.
    bool navigate(const QUrl &url, bool mainFrame = true, bool userInitiated = false)
    {
        if (settings.allowNavigation && !settings.allowNavigation(url, mainFrame, userInitiated))
            return false;
        if (mainFrame && settings.interceptNavigation && settings.onNavigation && settings.onNavigation(url))
            return false;
        current = url;
        return true;
    }
    void finishLoading(bool ok = true)
    {
        if (settings.onLoadFinished)
            settings.onLoadFinished(ok);
    }

    const WebEngineSettings settings;
    QUrl current;
    QList<QUrl> loads;
    int reloads = 0;
    bool reloadWorks = true;
};

class TvWebTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        RoleServices::instance().reset();
        PageContents::instance().reset();
        SettingsManager::init(RunMode::settings);
        timers = FakeTimers::install();
        backend = FakeUserBackend::install();
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        WebViewHosts::addForTests(QStringLiteral("qr.example"));  // the stand-in pages of these tests
        WebEngineLoader::setFactoryForTests([this](const WebEngineSettings &s, QWidget *parent) -> WebEngineController * {
            if (!engineAvailable)
                return nullptr;
            auto *engine = new FakeWebEngine(s, parent);
            engines.push_back(engine);
            return engine;
        });
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        settle();
        OverlayLayer::setReducedMotion(false);
        WebEngineLoader::setFactoryForTests({});
        PrivacyAgreementPage::setSiteBaseForTests({});
        WeChatWeb::setQrConnectBaseForTests({});
        StatManager::overrideLayoutForTests(std::nullopt);
        RoleServices::instance().reset();
        PageContents::instance().reset();
        IsolatedTest::TearDown();
    }

    static void tv() { StatManager::overrideLayoutForTests(StatManager::Layout{true, false, true}); }
    static void touch() { StatManager::overrideLayoutForTests(StatManager::Layout{false, true, false}); }

    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    template <typename T = QWidget> T *find(const QString &name) const { return window->findChild<T *>(name); }
    void press(const QString &name)
    {
        auto *b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        settle();
    }
    OverlayLayer *top() const { return OverlayHost::of(window.get()) ? OverlayHost::of(window.get())->top() : nullptr; }
    int layerCount() const { return OverlayHost::of(window.get()) ? int(OverlayHost::of(window.get())->layers().size()) : 0; }
    QString toast() const { return AppToast::currentText(); }
    FakeWebEngine *engine() const { return engines.empty() ? nullptr : engines.back().data(); }

    // Where grabs go when TAVLEN_GRAB_DIR names a folder; empty otherwise.
    static QString grabPath(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return {};
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    }
    void grab(QWidget *w, const QString &name) const
    {
        const QString path = grabPath(name);
        if (!path.isEmpty())
            w->grab().save(path);
    }

    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeUserBackend> backend;
    std::unique_ptr<QWidget> window;
    std::vector<QPointer<FakeWebEngine>> engines;
    bool engineAvailable = true;
};
