#include "flip_clock/digit_font.h"

#include "design/bundled_font.h"

#include <QFontMetricsF>
#include <QHash>

namespace DigitFont {

QString ensureRegistered()
{
    static QString registered = [] {
        const QString loaded =
            registerBundledFont(QStringLiteral("assets/fonts/RobotoCondensed-Bold.ttf"), QStringLiteral("digit"));
        if (!loaded.isEmpty())
            QFont::insertSubstitution(QString::fromLatin1(family), loaded);
        return loaded;
    }();
    return registered;
}

QFont font(double pixelSize)
{
    const QString registered = ensureRegistered();
    QFont f(registered.isEmpty() ? QString::fromLatin1(family) : registered);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // QFont takes whole pixel sizes; a point size at 72 dpi carries fractions
    // and the outlines below are made at a fixed size and scaled anyway.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    return f;
}

const Glyph &glyph(QChar c)
{
    static QHash<QChar, Glyph> cache;
    auto it = cache.find(c);
    if (it != cache.end())
        return *it;
    const QFont f = font(1000);
    const QFontMetricsF metrics(f);
    Glyph g;
    const QString text(c);
    g.path.addText(0, 0, f, text);
    g.advance = metrics.horizontalAdvance(text);
    g.ink = g.path.boundingRect();
    return *cache.insert(c, g);
}

}  // namespace DigitFont
