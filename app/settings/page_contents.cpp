#include "settings/page_contents.h"

#include "skin/skin_settings_page.h"

PageContents::PageContents() { reset(); }

PageContents &PageContents::instance()
{
    static PageContents contents;
    return contents;
}

void PageContents::reset()
{
    basicSettings = {};
    saveBasicSettings = {};
    SkinSettingsPage::install(*this);
    momentList = {};
    userInfoPage = {};
    focusStatsPanel = {};
    showLoginDialog = {};
    showUpdateDialog = {};
    // The update service's stand-in: no check has found anything; the
    // version is this build's.
    updateInfo = [] {
        UpdateInfo info;
        info.currentVersion = QStringLiteral(TAVLEN_VERSION);
        return info;
    };
}
