#include "flip_clock/flip_clock_page_services.h"

#include "flip_clock/clock_page_presenter.h"
#include "focus/focus_cloud_sync_manager.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "process/logger.h"
#include "moment/countdown_moment_manager.h"
#include "platform/keep_awake.h"
#include "platform/timers.h"
#include "settings/carousel_revision.h"
#include "settings/countdown_completed_dialog.h"
#include "settings/settings_manager.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "update/update_manager.h"
#include "update/update_widget.h"
#include "user/user_manager.h"
#include "utils/player_manager.h"
#include "welcome_widget/welcome_widget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QPointer>

FlipClockPageServices::FlipClockPageServices() { reset(); }

FlipClockPageServices &FlipClockPageServices::instance()
{
    static FlipClockPageServices services;
    return services;
}

void FlipClockPageServices::reset()
{
    setMomentReachedCallback = [](MomentReached handler) {
        CountdownMomentManager::instance().onMomentReached = std::move(handler);
    };
    setMomentUpcomingCallback = [](MomentReached handler) {
        CountdownMomentManager::instance().onMomentUpcoming = std::move(handler);
    };
    initMomentEngine = [] {
        QFuture<void> load = CountdownMomentManager::instance().init();
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        auto *watcher = new QFutureWatcher<void>(app);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher] {
            watcher->deleteLater();
            try {
                watcher->future().waitForFinished();
                qDebug().noquote() << "✅ 倒计时管理器初始化完成";
            } catch (const SettingsWriteError &error) {
                qDebug().noquote() << "❌ 倒计时管理器初始化失败: " + error.message();
                logInfo(QStringLiteral("Moments: the list could not be saved: ") + error.message());
            }
        });
        watcher->setFuture(load);
    };
    subscribeMomentEngine = [](TimeStream *stream) { CountdownMomentManager::instance().subscribeToTimeStream(stream); };
    disposeMomentEngine = [](TimeStream *stream) {
        // A replaced page's disposal may come after the new page subscribed.
        CountdownMomentManager &engine = CountdownMomentManager::instance();
        if (engine.isListening() && !engine.isListeningTo(stream))
            return;
        engine.dispose();
    };
    playMoment = [](FlipClockPage *page, const CountdownMomentRef &moment, qint64 triggerMillis) {
        logInfo(QStringLiteral("Moment reached: %1 (%2) at %3").arg(moment->id, moment->resolveTitle()).arg(triggerMillis));
        if (page && page->state())
            page->state()->_onMomentReached(moment, triggerMillis);
    };
    keepAwake = [](bool on) { KeepAwake::set(on); };
    checkUpdate = [](std::function<void(std::optional<UpdateInfo>)> done) { UpdateManager::checkUpdate(std::move(done)); };
    showUpdateDialog = [](FlipClockPage *page, const UpdateInfo &info) {
        const bool widgetRole = SettingsManager::_runMode == RunMode::plugin;
        showUpdateOffer(page, info, info.type == 2 || info.type == 3, widgetRole ? 70 : 280);
    };
    showWelcomeDialog = [](FlipClockPage *page, std::function<void()> onContinue) {
        ::showWelcomeDialog(page, std::move(onContinue));
    };
    isLogin = [] { return UserManager::isLogin(); };
    focusCloudSync = [](bool force) { FocusCloudSyncManager::sync(force); };
    listenUserStatus = [](QObject *context, std::function<void()> listener) {
        UserManager::listenUserStatus(context, std::move(listener));
    };
    unlistenUserStatus = [](QObject *context) { UserManager::unlistenUserStatus(context); };
    delayedAutoPlayWhiteNoise = [](FlipClockPage *page) {
        if (page && page->state())
            page->state()->_delayedAutoPlayWhiteNoise();
    };
    listenCarouselRevision = [](QObject *context, std::function<void()> listener) {
        QObject::connect(&SettingsManager::backgroundCarouselRevision(), &BackgroundCarouselRevision::changed, context,
                         [listener](int) { listener(); });
    };
    unlistenCarouselRevision = [](QObject *context) {
        QObject::disconnect(&SettingsManager::backgroundCarouselRevision(), nullptr, context, nullptr);
    };
    startBackgroundCarousel = [](FlipClockPage *page) {
        if (ClockPagePresenter *presenter = ClockPagePresenter::of(page))
            presenter->startCarousel();
    };
    // The completion dialog lives on the window: it stays when the page is
    // replaced, and its close releases the tick and resumes white noise.
    showCountdownCompleted = [](FlipClockPage *page) { ::showCountdownCompleted(page); };
    replacePage = [](FlipClockPage *page) {
        QPointer<FlipClockPage> guard(page);
        // On the next turn of the loop: the page may be in the middle of a tick.
        Timers::singleShot(0, page, [guard] {
            if (guard)
                guard->replaceWithNewPage();
        });
    };

    // The screens below the page (the audio panel, the countdown's completion
    // dialog) ask for a new page through AppServices.
    AppServices &app = AppServices::instance();
    app.rebuildClockPage = [](QWidget *page) {
        if (auto *clockPage = qobject_cast<FlipClockPage *>(page))
            FlipClockPageServices::instance().replacePage(clockPage);
    };
    app.clockPageIn = [](QWidget *window) -> QWidget * {
        QWidget *root = window;
        if (auto *shell = qobject_cast<AppWindow *>(window); shell && shell->page())
            root = shell->page();
        if (auto *page = qobject_cast<FlipClockPage *>(root))
            return page;
        return root->findChild<FlipClockPage *>();
    };
}
