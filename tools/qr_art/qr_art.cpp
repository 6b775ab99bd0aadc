// Writes the QR picture of the product site: 256 × 256, black modules on
// white, each module a whole number of pixels, the code centred.
#include "build_config.h"
#include "design/qr_code.h"

#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qr_art <output.png>\n");
        return 2;
    }
    constexpr int kSize = 256;
    const QImage code = qrCodeImage(QByteArray(BuildConfig::productSiteUrl), 2);
    if (code.isNull() || code.width() > kSize) {
        std::fprintf(stderr, "qr_art: the address does not fit in a code of %d pixels\n", kSize);
        return 1;
    }
    const int scale = kSize / code.width();
    QImage out(kSize, kSize, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        const int side = code.width() * scale;
        p.drawImage(QRect((kSize - side) / 2, (kSize - side) / 2, side, side), code);
    }
    if (!out.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "qr_art: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %s, %d modules at %d px\n", argv[1], BuildConfig::productSiteUrl, code.width(), scale);
    return 0;
}
