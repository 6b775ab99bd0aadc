#pragma once
#include <QString>

// Adds a font file of the bundled assets ("assets/fonts/x.ttf") to the
// application's fonts and returns its family. When the file cannot be loaded
// it logs "<what> font could not be loaded: <file>" and returns an empty text.
QString registerBundledFont(const QString &assetKey, const QString &what);
