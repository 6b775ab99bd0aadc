#pragma once
// The screens that the main window's page openers (show_pages.h) show, made
// by the areas that own them. An opener whose content is missing here
// completes at once and logs; the clock page's buttons that lead to it stay
// disabled (installPageOpeners fills a bar hook only when its content
// exists). An area fills its entry in reset() when its screen lands; tests
// replace entries with small widgets of their own.
#include "update/update_info.h"
#include "settings/skin_save_model.h"

#include <QFuture>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

struct PageContents {
    // The basic settings (a BasicSettingsWidget) and its save sequence, which
    // stores the widget's working copy; a failed write fails the future and
    // keeps the dialog open.
    std::function<QWidget *()> basicSettings;
    std::function<QFuture<void>(QWidget *content)> saveBasicSettings;

    // The skin page (a SkinSettingsPage) and what its Save hands over; none
    // when the content is no skin page.
    std::function<QWidget *()> skinSettings;
    std::function<std::optional<SkinSaveModel>(QWidget *content)> skinSaveModel;

    // The important-moments list (CountdownMomentListPage) for a dialog over
    // context's window; its size hint is the dialog's size.
    std::function<QWidget *(QWidget *context)> momentList;

    // The account page (UserInfoPage) in its in-dialog form.
    std::function<QWidget *(std::function<void()> onChanged)> userInfoPage;
    // The account page as a pushed page (inDialog false: no close button; the
    // route's back button leads it), outside the dialog layout.
    std::function<QWidget *(std::function<void()> onChanged)> userInfoPageInRoute;

    // The touch layout's sign-in page (LoginPage): onCompleted(kind) after its
    // own tip, once the page has popped its route with the kind.
    std::function<QWidget *(std::function<void(int kind)> onCompleted, bool showCompletionTip)> loginPage;

    // The focus statistics (FocusStatsPanel), embedded in the dialog.
    std::function<QWidget *()> focusStatsPanel;

    // The sign-in dialog over context: completed(1) after a sign-in, (2)
    // after a sign-up; the future ends when the dialog has closed.
    std::function<QFuture<QVariant>(QWidget *context, std::function<void(int kind)> completed, bool showCompletionTip)>
        showLoginDialog;

    // The update service's check: once per process, every caller gets the
    // same answer (nullopt: the check failed, which is never "up to date").
    std::function<void(std::function<void(std::optional<UpdateInfo> info)> done)> checkUpdate;
    // The update service's shared result (what the last check found, and
    // this program's version).
    std::function<UpdateInfo()> updateInfo;
    // Whether this build can carry an offer out (a web page, or an installer
    // where one can be started); one it cannot is not offered.
    std::function<bool(const UpdateInfo &)> updateOfferUsable;
    // Whether an update check has answered (a failed or unfinished one has not).
    std::function<bool()> updateChecked;
    // The update dialog: download address, text, forced, title, height.
    std::function<void(QWidget *context, const QString &url, const QString &text, bool forced, const QString &title,
                       int height)>
        showUpdateDialog;

    static PageContents &instance();
    void reset();  // what has landed; the rest empty

private:
    PageContents();
};
