#include "design/app_icons.h"

#include "main/logger.h"
#include "platform/assets.h"

#include <QFontDatabase>
#include <QPainter>

namespace AppIcons {

QString ensureRegistered()
{
    static const QString family = [] {
        const QString file = Assets::path(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf"));
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            logInfo(QStringLiteral("icon font could not be loaded: ") + file);
            return QString();
        }
        return families.first();
    }();
    return family;
}

QFont font(double pixelSize)
{
    QFont f(ensureRegistered());
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void paint(QPainter &painter, const QRectF &rect, Icon icon, double pixelSize, const QColor &color)
{
    if (icon == none || ensureRegistered().isEmpty())
        return;
    painter.save();
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(icon)));
    painter.restore();
}

}  // namespace AppIcons
