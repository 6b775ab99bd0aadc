#include "settings/page_contents.h"

#include "settings/basic_settings_widget.h"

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
    skinSettings = {};
    skinSaveModel = {};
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
