#pragma once
// The colour picker's fixed swatches and the rules it draws them by, free of
// widgets. Colours are 32-bit ARGB.
#include <QList>
#include <QString>
#include <optional>

namespace ColorSwatches {

// The 24 swatches in grid order: 0xFF222222, 0xFFCCCCCC, the Material 500
// shades from red to blue grey, black, white, and the blue accent A200.
const QList<quint32> &_availableColors();

// √(0.299 R² + 0.587 G² + 0.114 B²) of the 0..255 channels, rounded.
int perceivedBrightness(quint32 color);
// White on a dark swatch (brightness below 130), black on a light one.
quint32 markColor(quint32 color);

// "2374D9": red, green and blue as six upper-case hex digits (alpha dropped).
QString hexOf(quint32 color);
// The opaque colour of six hex digits ("#" and spaces around are ignored);
// nothing for any other text.
std::optional<quint32> colorFromHex(const QString &text);
// What the hex field keeps of a typed or pasted text, its filters in order:
// hex digits only (a "#" or a space is dropped), at most six, upper case.
QString filterHexInput(const QString &text);

}  // namespace ColorSwatches
