#include "design/qr_code.h"

#include <qrencode.h>

#include <algorithm>

QImage qrCodeImage(const QByteArray &text, int border)
{
    if (text.isEmpty())
        return QImage();
    border = std::max(0, border);
    // QRcode_encodeData takes the bytes as they are, NULs included.
    QRcode *code = QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char *>(text.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return QImage();
    const int n = code->width;
    QImage image(n + 2 * border, n + 2 * border, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < n; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y + border));
        for (int x = 0; x < n; ++x)
            if (code->data[y * n + x] & 1)
                line[x + border] = qRgb(0, 0, 0);
    }
    QRcode_free(code);
    return image;
}
