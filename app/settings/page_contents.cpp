#include "settings/page_contents.h"

#include "focus/focus_stats_panel.h"
#include "moment/countdown_moment_list_page.h"
#include "settings/basic_settings_widget.h"
#include "skin/skin_settings_page.h"
#include "update/update_manager.h"
#include "update/update_widget.h"
#include "user/login_page.h"
#include "user/login_widget.h"
#include "user/user_info_page.h"

PageContents::PageContents() { reset(); }

PageContents &PageContents::instance()
{
    static PageContents contents;
    return contents;
}

void PageContents::reset()
{
    basicSettings = [] { return new BasicSettingsWidget; };
    saveBasicSettings = saveBasicSettingsContent;
    SkinSettingsPage::install(*this);
    momentList = [](QWidget *context) { return new CountdownMomentListPage(context); };
    userInfoPage = [](std::function<void()> onChanged) { return new UserInfoPage(std::move(onChanged), true); };
    userInfoPageInRoute = [](std::function<void()> onChanged) { return new UserInfoPage(std::move(onChanged), false); };
    loginPage = [](std::function<void(int)> onCompleted, bool showCompletionTip) {
        return new LoginPage(std::move(onCompleted), showCompletionTip);
    };
    focusStatsPanel = [] { return new FocusStatsPanel(true); };
    showLoginDialog = [](QWidget *context, std::function<void(int)> completed, bool showCompletionTip) {
        return ::showLoginDialog(context, std::move(completed), showCompletionTip);
    };
    // The About page offers what the clock page's check found; it never forces.
    showUpdateDialog = [](QWidget *context, const QString &, const QString &, bool forced, const QString &, int height) {
        showUpdateOffer(context, UpdateManager::_updateInfo, forced, height);
    };
    updateOfferUsable = [](const UpdateInfo &info) { return ::updateOfferUsable(info); };
    updateInfo = [] {
        UpdateInfo info = UpdateManager::_updateInfo;
        if (info.version.isEmpty())
            info.version = UpdateManager::_version;
        return info;
    };
    updateChecked = [] { return UpdateManager::_checkAnswered; };
    checkUpdate = [](std::function<void(std::optional<UpdateInfo>)> done) { UpdateManager::checkUpdate(std::move(done)); };
}
