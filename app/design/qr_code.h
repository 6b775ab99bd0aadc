#pragma once

#include <QByteArray>
#include <QImage>

// A QR code of `text` (8-bit mode, error correction M), one pixel per module,
// black on white, with `border` white modules around it. A null image when
// the text does not fit in a code or encoding fails. Scale the result with
// Qt::FastTransformation so the modules stay sharp.
QImage qrCodeImage(const QByteArray &text, int border = 2);
