#include "design/app_icons.h"

#include "design/bundled_font.h"

#include <QPainter>

namespace AppIcons {

QString ensureRegistered()
{
    static const QString family =
        registerBundledFont(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf"), QStringLiteral("icon"));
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

Icon forDirection(Icon icon, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return icon;
    switch (icon) {
    case arrowBack: return arrowForward;
    case arrowForward: return arrowBack;
    case chevronRight: return chevronLeft;
    case chevronLeft: return chevronRight;
    default: return icon;
    }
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
