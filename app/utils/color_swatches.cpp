#include "utils/color_swatches.h"

#include <cmath>

namespace ColorSwatches {

const QList<quint32> &_availableColors()
{
    static const QList<quint32> colors{
        0xFF222222, 0xFFCCCCCC,
        0xFFF44336,  // red
        0xFFE91E63,  // pink
        0xFF9C27B0,  // purple
        0xFF673AB7,  // deep purple
        0xFF3F51B5,  // indigo
        0xFF2196F3,  // blue
        0xFF03A9F4,  // light blue
        0xFF00BCD4,  // cyan
        0xFF009688,  // teal
        0xFF4CAF50,  // green
        0xFF8BC34A,  // light green
        0xFFCDDC39,  // lime
        0xFFFFEB3B,  // yellow
        0xFFFFC107,  // amber
        0xFFFF9800,  // orange
        0xFFFF5722,  // deep orange
        0xFF795548,  // brown
        0xFF9E9E9E,  // grey
        0xFF607D8B,  // blue grey
        0xFF000000, 0xFFFFFFFF,
        0xFF448AFF,  // blue accent
    };
    return colors;
}

int perceivedBrightness(quint32 color)
{
    const double r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    return int(std::lround(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b)));
}

quint32 markColor(quint32 color) { return perceivedBrightness(color) < 130 ? 0xFFFFFFFFu : 0xFF000000u; }

QString hexOf(quint32 color) { return QStringLiteral("%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

std::optional<quint32> colorFromHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    if (digits.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || filterHexInput(digits) != digits.toUpper())
        return std::nullopt;
    return 0xFF000000u | value;
}

QString filterHexInput(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hex && kept.size() < 6)
            kept += c.toUpper();
    }
    return kept;
}

}  // namespace ColorSwatches
