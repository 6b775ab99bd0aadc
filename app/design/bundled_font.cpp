#include "design/bundled_font.h"

#include "process/logger.h"
#include "platform/assets.h"

#include <QFontDatabase>
#include <QStringList>

QString registerBundledFont(const QString &assetKey, const QString &what)
{
    const QString file = Assets::path(assetKey);
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        logInfo(what + QStringLiteral(" font could not be loaded: ") + file);
        return QString();
    }
    return families.first();
}
