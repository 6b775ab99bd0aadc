#include "settings/language_texts.h"

#include "generated/intl/localization_scope.h"
#include "settings/settings_manager.h"

#include <QLocale>

namespace intl {

void loadTextsForLocaleName(const QString &localeName) { S::load(LocaleCode::fromName(localeName)); }

void localizeRoot(QWidget *root)
{
    if (!root)
        return;
    wireRoot(root, LocaleCode::fromQLocale(SettingsManager::resolveLocale(QLocale::system())));
}

}  // namespace intl
