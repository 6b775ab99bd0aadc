#pragma once
#include <QFont>
#include <QPainterPath>
#include <QString>

// The clock's digit face. The code names the family "D-DINCondensed-Bold";
// the bundled free face (assets/fonts/RobotoCondensed-Bold.ttf) is registered
// at start and substituted for that name.
namespace DigitFont {

inline constexpr const char *family = "D-DINCondensed-Bold";

// Registers the bundled face once and installs the substitution. Returns the
// registered family name (empty when the file could not be loaded, in which
// case Qt falls back to its default face).
QString ensureRegistered();

// The digit face at a pixel size (fractional sizes allowed).
QFont font(double pixelSize);

// Outline of one character of the digit face at `fontSize`, with its origin
// on the baseline at the start of the advance. Cached per character.
struct Glyph {
    QPainterPath path;  // at fontSize 1000, scale by fontSize / 1000
    double advance = 0;  // at fontSize 1000
    QRectF ink;  // tight ink rectangle at fontSize 1000, baseline at y = 0
};
const Glyph &glyph(QChar c);

}  // namespace DigitFont
