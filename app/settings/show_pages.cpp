#include "settings/show_pages.h"

#include "generated/intl/s.h"
#include "process/logger.h"
#include "shell/app_services.h"
#include "settings/page_contents.h"
#include "utils/common_dialog.h"
#include "design/tv_focus.h"
#include "stat/stat_manager.h"
#include "utils/language_picker.h"
#include "utils/page_route.h"

#include <QCoreApplication>
#include <QFutureWatcher>

#include <QPointer>
#include <QPromise>
#include <memory>

namespace {

const S &texts(const QWidget *context)
{
    const S *s = S::maybeOf(context);
    return s ? *s : S::current();
}

PageContents &contents() { return PageContents::instance(); }

QFuture<void> missing(const char *screen)
{
    logInfo(QStringLiteral("No %1 screen in this build; nothing opened").arg(QLatin1String(screen)));
    return QtFuture::makeReadyFuture();
}

// A future that ends when the dialog has closed.
QFuture<void> closedFuture(QWidget *context, const QFuture<QVariant> &dialog)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    whenDialogClosed(context, dialog, [promise] { promise->finish(); });
    return promise->future();
}

}  // namespace

namespace {

// Runs done once: when the layer reports its end, or goes away with its window.
void whenLayerClosed(OverlayLayer *layer, std::function<void()> done)
{
    if (!layer || layer->isFinished()) {
        done();
        return;
    }
    auto pending = std::make_shared<std::function<void()>>(std::move(done));
    auto once = [pending] {
        if (auto run = std::exchange(*pending, nullptr))
            run();
    };
    QObject::connect(layer, &OverlayLayer::finishedWith, layer, once);
    QObject::connect(layer, &QObject::destroyed, once);
}

}  // namespace

void whenDialogClosed(QWidget *context, const QFuture<QVariant> &dialog, std::function<void()> done)
{
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    whenLayerClosed(dialog.isFinished() || !host ? nullptr : host->top(), std::move(done));
}

void showBasicSetingsPage(QWidget *context, std::function<void()> onClosed)
{
    if (!contents().basicSettings) {
        missing("basic settings");
        if (onClosed)
            onClosed();
        return;
    }
    const S &s = texts(context);
    CommonDialogOptions o;
    o.title = s.screensaverSettings();
    o.width = 380;
    o.height = 586;
    o.okText = s.save();
    o.barrierDismissible = false;
    o.onOkPressed = [](QWidget *content) {
        const auto &save = contents().saveBasicSettings;
        return save ? save(content) : okDone();
    };
    const QFuture<QVariant> dialog = showCommonDialog(context, contents().basicSettings(), std::move(o));
    whenDialogClosed(context, dialog, [onClosed] {
        if (onClosed)
            onClosed();
    });
}

QFuture<void> showSkinSetingsPage(QWidget *context, std::function<void()> onClosed)
{
    if (!contents().skinSettings) {
        if (onClosed)
            onClosed();
        return missing("skin settings");
    }
    CommonDialogOptions o;
    o.width = 500;
    o.height = 590;
    o.okText = texts(context).save();
    o.barrierDismissible = false;
    o.onOkPressed = [](QWidget *content) -> QFuture<void> {
        const auto &read = contents().skinSaveModel;
        const std::optional<SkinSaveModel> model = read ? read(content) : std::nullopt;
        if (!model)
            return okDone();
        return saveSkinSettings(*model);
    };
    const QFuture<QVariant> dialog = showCommonDialog(context, contents().skinSettings(), std::move(o));
    whenDialogClosed(context, dialog, [onClosed] {
        if (onClosed)
            onClosed();
    });
    return QtFuture::makeReadyFuture();
}

QFuture<void> showCountdownMomentPage(QWidget *context)
{
    if (!contents().momentList)
        return missing("moment list");
    QWidget *page = contents().momentList(context);
    const QSize size = page->sizeHint();
    return closedFuture(context, showFramedDialog(context, page, QSizeF(size), false, QMarginsF(56, 48, 56, 48)));
}

QFuture<void> showUserInfoPage(QWidget *context, std::function<void()> onChanged)
{
    if (!StatManager::usesDialogLayout(context)) {
        // A pushed page: the route's own back button leads it.
        const auto &make = contents().userInfoPageInRoute ? contents().userInfoPageInRoute : contents().userInfoPage;
        if (!make)
            return missing("account");
        PageFrame::Options o;
        auto *page = new PageFrame(make(std::move(onChanged)), o);
        page->setObjectName(QStringLiteral("userInfoRoute"));
        return closedFuture(context, pushPageRoute(context, page));
    }
    if (!contents().userInfoPage)
        return missing("account");
    const QMarginsF inset(96, 48, 96, 48);
    // The window's height: the page is a dialog of the main window.
    const double windowHeight = context ? context->window()->height() : 0;
    const QSizeF size = constrainedDialogSize(context, windowHeight * 0.86, 480, inset);
    QWidget *page = contents().userInfoPage(std::move(onChanged));
    // The remote control's focus scope on the TV; the desktop gets the page itself.
    QWidget *content = StatManager::isTv() ? new TvFocusScope(page) : page;
    return closedFuture(context, showFramedDialog(context, content, size, true, inset));
}

QFuture<void> showFocusStatsPage(QWidget *context, const QList<DeviceOrientation> &)
{
    AppServices::reportAction(QStringLiteral("showFocusStats"));
    if (!contents().focusStatsPanel)
        return missing("focus statistics");
    CommonDialogOptions o;
    o.title = texts(context).focusStatsTitle();
    o.width = 720;
    o.height = 640;
    o.showActions = false;
    o.actionHeight = 0;
    o.contentPadding = QMarginsF(0, 0, 0, 0);
    o.barrierDismissible = false;
    return closedFuture(context, showCommonDialog(context, contents().focusStatsPanel(), std::move(o)));
}

QFuture<bool> showLoginPage(QWidget *context)
{
    if (StatManager::usesTouchMobileLayout()) {
        if (!contents().loginPage) {
            missing("sign-in");
            return QtFuture::makeReadyFuture(false);
        }
        // A page dialog that a click outside leaves open; a result (the kind)
        // means the page completed.
        const QFuture<QVariant> dialog =
            showFramedDialog(context, contents().loginPage({}, true), QSizeF(620, 520), false);
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        auto *watcher = new QFutureWatcher<QVariant>(QCoreApplication::instance());
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, promise] {
            promise->addResult(watcher->future().resultCount() > 0);
            promise->finish();
            watcher->deleteLater();
        });
        watcher->setFuture(dialog);
        return promise->future();
    }
    if (!contents().showLoginDialog) {
        missing("sign-in");
        return QtFuture::makeReadyFuture(false);
    }
    struct Call {
        bool signedIn = false;
        QPointer<OverlayLayer> dialog;
        bool closeWhenKnown = false;
    };
    auto call = std::make_shared<Call>();
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    OverlayLayer *below = host ? host->top() : nullptr;
    const QFuture<QVariant> dialog =
        contents().showLoginDialog(context, [call](int) {
            call->signedIn = true;
            // Closes the sign-in dialog itself, whatever lies above it.
            if (call->dialog)
                call->dialog->finish();
            else
                call->closeWhenKnown = true;
        }, true);
    if (host && host->top() != below)
        call->dialog = host->top();
    if (call->closeWhenKnown && call->dialog)
        call->dialog->finish();
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto finish = [call, promise] {
        promise->addResult(call->signedIn);
        promise->finish();
    };
    whenLayerClosed(dialog.isFinished() ? nullptr : call->dialog.data(), finish);
    return promise->future();
}

void showLanguagePage(QWidget *context, int currentIndex, std::function<void()>,
                      std::function<void(int index)> onLanguagePicked)
{
    showLanguagePicker(context, currentIndex, [onLanguagePicked](int index) {
        if (onLanguagePicked)
            onLanguagePicked(index);
    });
}
