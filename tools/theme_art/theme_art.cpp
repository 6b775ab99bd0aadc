// Draws the forty theme pictures: calm 1920×1080 wallpapers under light digits,
// one scene per file name, each from its own fixed seed.
#include "canvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <map>

namespace {

using Scene = std::function<void(Canvas &)>;
constexpr double W = Canvas::W;
constexpr double H = Canvas::H;

QColor rgb(quint32 v, double a = 1.0)
{
    QColor c = QColor::fromRgb(v);
    c.setAlphaF(a);
    return c;
}

quint32 seedOf(const QString &name)
{
    quint32 h = 2166136261u;  // FNV-1a
    for (char ch : name.toLatin1()) {
        h ^= quint8(ch);
        h *= 16777619u;
    }
    return h;
}

// ---- scenery ---------------------------------------------------------------

void cloudSea(Canvas &c)
{
    c.sky({{0, rgb(0x2E6FA8)}, {0.55, rgb(0x77B7DE)}, {1, rgb(0xCFE6F2)}});
    c.glow({1500, 230}, 420, rgb(0xFFF6DC, 0.55));
    c.glow({1500, 230}, 70, rgb(0xFFFFFF, 0.9));
    c.mountains(760, 360, 0.55, rgb(0x4B6479), rgb(0x6D8699), rgb(0xEEF4F8), 160);
    c.mountains(800, 200, 0.5, rgb(0x3E566B), rgb(0x5C7488), rgb(0xE6EEF4), 90);
    c.clouds({-100, 700, W + 200, 300}, 60, rgb(0xF4F8FB, 0.55), 90, 220);
    c.clouds({-100, 820, W + 200, 300}, 70, rgb(0xFFFFFF, 0.7), 110, 260);
    c.mist(900, 300, rgb(0xF2F7FA, 0.6));
    c.vignette(0.25);
}

void citySunset(Canvas &c)
{
    c.sky({{0, rgb(0x3A2E4F)}, {0.38, rgb(0x8F6955)}, {0.62, rgb(0xE39A6B)}, {0.75, rgb(0xF6C58E)}, {1, rgb(0x6B4A3C)}});
    c.glow({760, 700}, 520, rgb(0xFFC27A, 0.45));
    c.glow({760, 700}, 60, rgb(0xFFF1C9, 0.95));
    c.clouds({0, 260, W, 260}, 14, rgb(0xB8796A, 0.35), 120, 260);
    // Skyline: a far and a near row of towers with a few lit windows.
    auto &p = c.painter();
    for (int row = 0; row < 2; ++row) {
        const QColor body = row == 0 ? rgb(0x4A3A3E) : rgb(0x241B1E);
        const double base = 800 + row * 40;
        for (double x = -20; x < W + 20;) {
            const double w = c.r(40, 110);
            const double h = c.r(80, row == 0 ? 280 : 220) * (std::abs(x - 760) < 300 ? 0.6 : 1.0);
            p.setBrush(body);
            p.drawRect(QRectF(x, base - h, w - 4, h + 300));
            for (double wy = base - h + 10; wy < base - 6; wy += 14)
                for (double wx = x + 6; wx < x + w - 12; wx += 12)
                    if (c.r(0, 1) < (row == 0 ? 0.08 : 0.14)) {
                        p.setBrush(rgb(0xFFD59A, c.r(0.35, 0.8)));
                        p.drawRect(QRectF(wx, wy, 4, 6));
                    }
            x += w;
        }
    }
    c.water(880, rgb(0x5C4038), rgb(0x1D1517), 0.45, 180);
    c.glitter(760, 880, 120, rgb(0xFFD9A0), 160);
    c.vignette(0.35);
}

void mistyForest(Canvas &c)
{
    c.sky({{0, rgb(0x9FB0A8)}, {0.6, rgb(0xC4CEC8)}, {1, rgb(0x82938B)}});
    c.glow({1300, 250}, 500, rgb(0xFFFFF2, 0.35));
    const quint32 tones[] = {0x97A69F, 0x7E8F87, 0x63756D, 0x4A5A53, 0x2F3C37, 0x1B2521};
    for (int i = 0; i < 6; ++i) {
        c.pines(560 + i * 85, 40, 90 + i * 30, 170 + i * 55, 26 + i * 6, rgb(tones[i]));
        c.mist(590 + i * 85, 160, rgb(0xDCE4E0, 0.45 - i * 0.05));
    }
    c.vignette(0.3);
}

void quietGrassland(Canvas &c)
{
    c.sky({{0, rgb(0x59677A)}, {0.5, rgb(0xA9A98E)}, {0.72, rgb(0xD9C99A)}, {1, rgb(0x646C58)}});
    c.glow({1350, 610}, 480, rgb(0xFFE2A6, 0.4));
    c.clouds({0, 140, W, 260}, 12, rgb(0xE8E1CC, 0.25), 140, 300);
    c.hills(700, 90, 1.6, 0.3, rgb(0x7C8268), rgb(0x5E644F));
    c.hills(780, 110, 1.2, 2.1, rgb(0x6A7152), rgb(0x474D39));
    c.hills(880, 90, 0.9, 4.0, rgb(0x545A40), rgb(0x2F3325));
    // A lone tree on the near rise.
    auto &p = c.painter();
    p.setBrush(rgb(0x23261C));
    p.drawRect(QRectF(412, 735, 9, 70));
    p.setBrush(rgb(0x2B3022));
    for (int k = 0; k < 7; ++k)
        p.drawEllipse(QPointF(416 + c.normal(0, 20), 712 + c.normal(0, 10)), c.r(24, 36), c.r(18, 26));
    // Grass strokes in the foreground.
    for (int i = 0; i < 2500; ++i) {
        const double x = c.r(0, W), y = c.r(930, H + 10), h = c.r(8, 26);
        QPen pen(rgb(c.r(0, 1) < 0.5 ? 0x6E7450 : 0x3A3F2A, c.r(0.3, 0.7)), 1.3);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + c.r(-5, 5), y - h));
    }
    p.setPen(Qt::NoPen);
    c.vignette(0.3);
}

void autumnLake(Canvas &c)
{
    c.sky({{0, rgb(0x4E5F78)}, {0.55, rgb(0xB58A6A)}, {1, rgb(0xE2B27F)}}, 0, 620);
    c.glow({600, 520}, 420, rgb(0xFFD39A, 0.4));
    c.mountains(520, 160, 0.5, rgb(0x6E6470), rgb(0x7C6A66), QColor(), 0, 3);
    c.roundTrees(640, 34, 60, 34, {rgb(0xB4542A), rgb(0xD2872F), rgb(0x8C3B22), rgb(0xC9A040), rgb(0x5E4A2A)});
    c.pines(640, 10, 60, 110, 90, rgb(0x2F3526));
    c.water(640, rgb(0x6A5048), rgb(0x2A201C), 0.6, 320);
    c.mist(640, 40, rgb(0xF2D9BC, 0.35));
    c.vignette(0.35);
}

void twilightTerraces(Canvas &c)
{
    c.sky({{0, rgb(0x1B2A44)}, {0.5, rgb(0x344C68)}, {0.8, rgb(0x8A8FA6)}, {1, rgb(0xC79E8E)}}, 0, 600);
    c.stars(180, {0, 0, W, 300}, 1.4, 0.6);
    c.mountains(600, 220, 0.52, rgb(0x2A3A52), rgb(0x3B4B62), QColor(), 0, 2);
    // Terraced hillside: curved bands, each holding a strip of water catching the sky.
    auto &p = c.painter();
    for (int i = 0; i < 22; ++i) {
        const double y = 600 + i * i * 1.05 + i * 6;
        QPainterPath band;
        band.moveTo(-10, H + 10);
        for (int x = -10; x <= W + 10; x += 10)
            band.lineTo(x, y + std::sin(x / 300.0 + i * 0.35) * (20 + i * 2));
        band.lineTo(W + 10, H + 10);
        band.closeSubpath();
        const double shade = double(i) / 22;
        p.setBrush(QColor::fromRgbF(0.22 - shade * 0.15, 0.28 - shade * 0.18, 0.34 - shade * 0.2));
        p.drawPath(band);
        p.setBrush(QColor(200, 190, 210, int(40 - shade * 25)));
        QPainterPath rim;
        for (int x = -10; x <= W + 10; x += 10) {
            const double yy = y + std::sin(x / 300.0 + i * 0.35) * (20 + i * 2);
            rim.addRect(QRectF(x, yy, 10.5, 1.5 + shade * 2));
        }
        p.drawPath(rim);
    }
    c.mist(640, 90, rgb(0xB8B8CC, 0.3));
    c.vignette(0.35);
}

void lavenderTwilight(Canvas &c)
{
    c.sky({{0, rgb(0x1E1838)}, {0.45, rgb(0x30264D)}, {0.72, rgb(0x7A5E8C)}, {1, rgb(0xD49BA0)}}, 0, 640);
    c.stars(160, {0, 0, W, 320}, 1.3, 0.6);
    c.glow({1200, 640}, 520, rgb(0xF2A8A0, 0.35));
    c.hills(640, 70, 1.3, 1.0, rgb(0x3D2F57), rgb(0x2C2240));
    // Lavender rows running to the horizon.
    auto &p = c.painter();
    p.setBrush(rgb(0x241B36));
    p.drawRect(QRectF(0, 620, W, H - 620));
    const QPointF vanish(1050, 600);
    for (int i = -30; i <= 30; ++i) {
        const double xb = vanish.x() + i * 150;
        QPainterPath row;
        row.moveTo(vanish + QPointF(i * 3.0, 24));
        row.lineTo(xb - 40, H + 10);
        row.lineTo(xb + 40, H + 10);
        row.lineTo(vanish + QPointF(i * 3.0 + 1.5, 24));
        row.closeSubpath();
        QLinearGradient g(QPointF(0, 640), QPointF(0, H));
        g.setColorAt(0, rgb(0x5C4A86, 0.6));
        g.setColorAt(1, rgb(0x7E5AB8, 0.9));
        p.setBrush(g);
        p.drawPath(row);
    }
    for (int i = 0; i < 5000; ++i) {
        const double y = c.r(660, H);
        const double t = (y - 620) / (H - 620);
        p.setBrush(rgb(c.r(0, 1) < 0.5 ? 0x9C7AD6 : 0xB592E6, c.r(0.2, 0.5) * t));
        const double s = 0.6 + t * 2.2;
        p.drawEllipse(QPointF(c.r(0, W), y), s, s * 1.4);
    }
    c.vignette(0.35);
}

void basaltWaterfall(Canvas &c)
{
    c.sky({{0, rgb(0x5E7470)}, {0.5, rgb(0x8A9C98)}, {1, rgb(0x3E4F4E)}});
    c.clouds({0, 40, W, 160}, 10, rgb(0xE8EEEC, 0.25), 140, 260);
    auto &p = c.painter();
    // A curved wall of basalt columns around a pool; its rim is lower in the
    // middle, where the river falls over it.
    for (double x = -10; x < W + 10;) {
        const double w = c.r(22, 42);
        const double d = std::abs(x + w / 2 - 960) / 960.0;
        const double top = 330 - d * 180 + c.r(-18, 18);
        const double tone = 0.10 + 0.08 * d + c.r(-0.02, 0.02);
        QLinearGradient g(QPointF(x, 0), QPointF(x + w, 0));
        g.setColorAt(0, QColor::fromRgbF(tone + 0.05, tone + 0.08, tone + 0.08));
        g.setColorAt(0.5, QColor::fromRgbF(tone + 0.02, tone + 0.04, tone + 0.04));
        g.setColorAt(1, QColor::fromRgbF(tone - 0.03, tone - 0.01, tone - 0.01));
        p.setBrush(g);
        p.drawRect(QRectF(x, top, w - 1.5, H));
        p.setBrush(QColor::fromRgbF(tone + 0.12, tone + 0.15, tone + 0.14));  // the column's end face
        p.drawRect(QRectF(x, top, w - 1.5, 5));
        for (double y = top + c.r(30, 90); y < 860; y += c.r(40, 120)) {  // cracks across the column
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRect(QRectF(x, y, w - 1.5, 2));
        }
        x += w;
    }
    // Moss along the rim.
    for (int i = 0; i < 120; ++i) {
        const double x = c.r(0, W);
        const double d = std::abs(x - 960) / 960.0;
        c.glow({x, 330 - d * 180 + c.r(-10, 6)}, c.r(18, 40), rgb(0x4E6E3E, 0.6), 0.45);
    }
    // The fall: soft vertical streaks in the middle, mist at its foot.
    for (int i = 0; i < 1100; ++i) {
        const double x = c.normal(960, 55);
        const double y = c.r(320, 840);
        p.setBrush(rgb(0xE8F0EE, c.r(0.05, 0.2)));
        p.drawRoundedRect(QRectF(x, y, c.r(1, 4), c.r(40, 180)), 2, 2);
    }
    c.glow({960, 850}, 380, rgb(0xE4EDEB, 0.45), 0.5);
    c.water(860, rgb(0x3B4E4B), rgb(0x121917), 0.35, 220);
    c.mist(860, 140, rgb(0xDDE7E4, 0.45));
    c.vignette(0.4);
}

// ---- mountain ---------------------------------------------------------------

void glacialPeaks(Canvas &c)
{
    c.sky({{0, rgb(0x1A2C36)}, {0.5, rgb(0x3F5866)}, {1, rgb(0x8EA4AE)}});
    c.mountains(620, 420, 0.56, rgb(0x51626C), rgb(0x3A4850), rgb(0xE4EEF2), 220);
    c.mist(640, 120, rgb(0xB9C9D0, 0.35));
    c.mountains(760, 300, 0.55, rgb(0x344650), rgb(0x253A43), rgb(0xD5E3EA), 180);
    // The glacier tongue: a pale, cracked band in the valley.
    c.fillRect({0, 900, W, 180}, {{0, rgb(0x9FB8C2)}, {1, rgb(0x5B7480)}});
    auto &p = c.painter();
    for (int i = 0; i < 260; ++i) {
        p.setBrush(rgb(0x2E4550, c.r(0.1, 0.35)));
        const double y = c.r(905, H);
        p.drawRect(QRectF(c.r(0, W), y, c.r(20, 120), 1 + (y - 900) / 90));
    }
    c.vignette(0.35);
}

void alpineHiker(Canvas &c)
{
    c.sky({{0, rgb(0x3D5A6C)}, {0.55, rgb(0x6C8897)}, {1, rgb(0xB6C7CE)}});
    c.clouds({0, 120, W, 200}, 10, rgb(0xEEF3F5, 0.3), 140, 280);
    c.mountains(600, 380, 0.55, rgb(0x7E909A), rgb(0x5E707A), rgb(0xF2F6F7), 200);
    c.mist(650, 120, rgb(0xD0DCE1, 0.35));
    c.mountains(780, 260, 0.52, rgb(0x4E606A), rgb(0x3A4A53), rgb(0xE3EBEE), 120);
    // Near ridge rising to the right with a small figure on its crest.
    auto &p = c.painter();
    QPainterPath near;
    near.moveTo(-10, H + 10);
    near.lineTo(-10, 1000);
    near.cubicTo(600, 980, 1200, 900, 1500, 820);
    near.lineTo(1930, 760);
    near.lineTo(1930, H + 10);
    near.closeSubpath();
    p.setBrush(rgb(0x1E262B));
    p.drawPath(near);
    p.setBrush(rgb(0x11161A));
    p.drawEllipse(QPointF(1500, 778), 6, 6);
    p.drawRoundedRect(QRectF(1494, 784, 12, 26), 4, 4);
    p.drawRect(QRectF(1495, 806, 4, 14));
    p.drawRect(QRectF(1502, 806, 4, 14));
    p.drawRoundedRect(QRectF(1487, 786, 9, 16), 3, 3);  // pack
    c.vignette(0.3);
}

void moonlitSnow(Canvas &c)
{
    c.sky({{0, rgb(0x0A141C)}, {0.6, rgb(0x263A46)}, {1, rgb(0x47606E)}});
    c.stars(500, {0, 0, W, 600}, 1.6, 0.8);
    c.glow({520, 230}, 300, rgb(0xDCE8F0, 0.35));
    c.disc({520, 230}, 46, rgb(0xF4F6F2), rgb(0xC9CFCF), {-0.3, -0.2});
    c.mountains(640, 380, 0.56, rgb(0x5E7482), rgb(0x32434E), rgb(0xD8E4EC), 240);
    c.mountains(800, 240, 0.54, rgb(0x3A4D59), rgb(0x1C2830), rgb(0xBFCFD9), 160);
    c.fillRect({0, 930, W, 150}, {{0, rgb(0x8FA2AE)}, {1, rgb(0x3E505C)}});
    c.pines(1075, 60, 90, 200, 46, rgb(0x0E151A));
    c.vignette(0.35);
}

void sunrisePine(Canvas &c)
{
    c.sky({{0, rgb(0x5E6E78)}, {0.45, rgb(0xB4A886)}, {0.7, rgb(0xF1C98A)}, {1, rgb(0x8F9476)}}, 0, 760);
    c.glow({1250, 560}, 520, rgb(0xFFD58E, 0.5));
    c.glow({1250, 560}, 50, rgb(0xFFF6DA, 0.95));
    c.mountains(600, 260, 0.55, rgb(0x8F8E80), rgb(0x7D7E6E), QColor(), 0, 1);
    c.mist(620, 120, rgb(0xF4E2BC, 0.45));
    c.mountains(720, 220, 0.52, rgb(0x5E6656), rgb(0x4A5344), QColor(), 0, 2);
    c.mist(760, 100, rgb(0xEADBB8, 0.35));
    c.pines(900, 60, 120, 260, 40, rgb(0x17211B));
    c.vignette(0.3);
}

void blueMist(Canvas &c)
{
    c.sky({{0, rgb(0x07142A)}, {0.55, rgb(0x0E2238)}, {1, rgb(0x35577A)}});
    c.glow({960, 520}, 700, rgb(0x6E94B8, 0.25), 0.5);
    const quint32 tones[] = {0x2C4A6A, 0x233F5D, 0x1A3350, 0x132843, 0x0D1D33, 0x081325};
    for (int i = 0; i < 6; ++i) {
        c.mountains(560 + i * 95, 150 + i * 12, 0.5, rgb(tones[i]), rgb(tones[i]).darker(115), QColor(), 0, 2);
        c.mist(590 + i * 95, 130, rgb(0x7FA3C4, 0.32 - i * 0.04));
    }
    c.vignette(0.35);
}

void goldenDawn(Canvas &c)
{
    c.sky({{0, rgb(0x8C8C8A)}, {0.4, rgb(0xDFC28B)}, {0.65, rgb(0xF4D7A2)}, {1, rgb(0xC99E6C)}});
    c.glow({700, 540}, 600, rgb(0xFFE7B0, 0.5));
    c.glow({700, 540}, 60, rgb(0xFFFBEA, 0.9));
    const quint32 tones[] = {0xC7A47A, 0xA98763, 0x8A6C50, 0x6A523F, 0x4A3A2F, 0x2E2520};
    for (int i = 0; i < 6; ++i) {
        c.mountains(580 + i * 90, 140 + i * 14, 0.5, rgb(tones[i]), rgb(tones[i]).darker(112), QColor(), 0, 2);
        c.mist(610 + i * 90, 110, rgb(0xF6DDB0, 0.3 - i * 0.04));
    }
    c.vignette(0.3);
}

void volcanicHighland(Canvas &c)
{
    c.sky({{0, rgb(0x0E1118)}, {0.6, rgb(0x202631)}, {1, rgb(0x4A4C55)}});
    c.clouds({300, 80, 1400, 200}, 10, rgb(0x6E6F78, 0.25), 160, 320);
    auto &p = c.painter();
    // The volcano: a broad cone with a notched crater and a thin plume.
    QPainterPath cone;
    cone.moveTo(200, 860);
    cone.cubicTo(700, 720, 980, 430, 1080, 410);
    cone.lineTo(1150, 430);
    cone.lineTo(1220, 415);
    cone.cubicTo(1320, 440, 1600, 720, 2000, 840);
    cone.lineTo(2000, H + 10);
    cone.lineTo(200, H + 10);
    cone.closeSubpath();
    QLinearGradient g(QPointF(0, 400), QPointF(0, 900));
    g.setColorAt(0, rgb(0x3A3A42));
    g.setColorAt(1, rgb(0x1C1F26));
    p.setBrush(g);
    p.drawPath(cone);
    for (int i = 0; i < 30; ++i)
        c.glow({1150 + i * 9 + c.normal(0, 10), 390 - i * 12.0}, 40 + i * 5, rgb(0x8A8A90, 0.05));
    c.glow({1150, 420}, 90, rgb(0xFF7A3A, 0.18));
    c.mountains(860, 160, 0.55, rgb(0x262A33), rgb(0x14171C), QColor(), 0, 1);
    c.fillRect({0, 950, W, 130}, {{0, rgb(0x15181E)}, {1, rgb(0x0A0C10)}});
    c.vignette(0.35);
}

void wildflowerValley(Canvas &c)
{
    c.sky({{0, rgb(0x4E6E86)}, {0.6, rgb(0x9DB5C0)}, {1, rgb(0xD2DCCB)}});
    c.clouds({0, 100, W, 220}, 12, rgb(0xFFFFFF, 0.3), 140, 280);
    c.mountains(560, 340, 0.55, rgb(0x7A8C92), rgb(0x5F7173), rgb(0xF0F4F2), 160);
    c.mountains(680, 200, 0.5, rgb(0x566B4F), rgb(0x46583F), QColor(), 0, 2);
    c.hills(800, 120, 1.1, 0.8, rgb(0x6F8A4E), rgb(0x3C4F2D));
    auto &p = c.painter();
    const quint32 flowers[] = {0xF2D24B, 0xE9EEF0, 0xC66AA8, 0xE8894A, 0x9B8CE0};
    for (int i = 0; i < 9000; ++i) {
        const double y = c.r(760, H);
        const double t = (y - 760) / (H - 760);
        p.setBrush(rgb(flowers[int(c.r(0, 4.999))], c.r(0.4, 0.9)));
        const double s = 0.6 + t * t * 4.5;
        p.drawEllipse(QPointF(c.r(0, W), y), s, s);
    }
    c.vignette(0.3);
}

// ---- ocean -------------------------------------------------------------------

void sunsetShore(Canvas &c)
{
    c.sky({{0, rgb(0x4A3C5C)}, {0.45, rgb(0xAD735D)}, {0.8, rgb(0xF0B27A)}, {1, rgb(0xF7D09A)}}, 0, 640);
    c.clouds({0, 150, W, 300}, 16, rgb(0xC47E6A, 0.3), 150, 300);
    c.glow({1300, 600}, 520, rgb(0xFFC27A, 0.45));
    c.glow({1300, 605}, 55, rgb(0xFFF1CC, 0.95));
    c.water(640, rgb(0x9C6A5C), rgb(0x3A2A2E), 0.5, 260);
    c.glitter(1300, 640, 140, rgb(0xFFD8A0), 240);
    // Wet sand and foam lines in the foreground.
    auto &p = c.painter();
    QPainterPath sand;
    sand.moveTo(-10, H + 10);
    sand.lineTo(-10, 900);
    sand.cubicTo(500, 870, 1100, 960, 1930, 930);
    sand.lineTo(1930, H + 10);
    sand.closeSubpath();
    QLinearGradient g(QPointF(0, 880), QPointF(0, H));
    g.setColorAt(0, rgb(0x6E4C44));
    g.setColorAt(1, rgb(0x2E2226));
    p.setBrush(g);
    p.drawPath(sand);
    for (int k = 0; k < 3; ++k) {
        QPainterPath foam;
        const double y0 = 890 + k * 12;
        foam.moveTo(-10, y0);
        for (int x = -10; x <= W + 10; x += 20)
            foam.lineTo(x, y0 + std::sin(x / 140.0 + k) * 8 + (x / double(W)) * 30);
        p.setPen(QPen(rgb(0xFFE9D2, 0.35 - k * 0.1), 2.5 - k * 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(foam);
    }
    p.setPen(Qt::NoPen);
    c.vignette(0.3);
}

void blueTwilight(Canvas &c)
{
    c.sky({{0, rgb(0x050E1E)}, {0.5, rgb(0x0B2038)}, {0.85, rgb(0x3B5F86)}, {1, rgb(0x8EA6C0)}}, 0, 640);
    c.stars(260, {0, 0, W, 380}, 1.4, 0.7);
    c.glow({960, 640}, 900, rgb(0x6F8FB3, 0.25), 0.3);
    c.mountains(640, 40, 0.5, rgb(0x142436), rgb(0x101C2A), QColor(), 0, 4);
    c.water(640, rgb(0x1A3350), rgb(0x050C16), 0.55, 320);
    c.vignette(0.35);
}

void oceanMoonlit(Canvas &c)
{
    c.sky({{0, rgb(0x03070F)}, {0.6, rgb(0x07111F)}, {1, rgb(0x1D2E44)}}, 0, 620);
    c.stars(420, {0, 0, W, 560}, 1.6, 0.8);
    c.glow({1380, 250}, 340, rgb(0xC8D6E8, 0.3));
    c.disc({1380, 250}, 44, rgb(0xF6F6EE), rgb(0xC6CBCB), {-0.2, -0.3});
    c.clouds({900, 300, 900, 120}, 5, rgb(0x4C5B70, 0.25), 120, 220);
    c.water(620, rgb(0x0E1A2B), rgb(0x02060C), 0.4, 300);
    c.glitter(1380, 620, 110, rgb(0xDCE6F2), 320);
    c.vignette(0.35);
}

void emeraldCove(Canvas &c)
{
    c.sky({{0, rgb(0x3D6E8A)}, {0.6, rgb(0x8DB8C4)}, {1, rgb(0xD6E6E2)}}, 0, 600);
    c.clouds({0, 120, W, 200}, 10, rgb(0xFFFFFF, 0.35), 120, 260);
    c.water(600, rgb(0x3C8C86), rgb(0x0F3A3C), 0.25, 260);
    // Cliffs on both sides framing the cove.
    auto &p = c.painter();
    for (int side = 0; side < 2; ++side) {
        QPainterPath cliff;
        const double s = side == 0 ? 1 : -1;
        const double x0 = side == 0 ? -10 : W + 10;
        cliff.moveTo(x0, H + 10);
        cliff.lineTo(x0, 260 + side * 60);
        cliff.cubicTo(x0 + s * 260, 300, x0 + s * 380, 480, x0 + s * 460, 640);
        cliff.cubicTo(x0 + s * 520, 780, x0 + s * 560, 900, x0 + s * 640, H + 10);
        cliff.closeSubpath();
        QLinearGradient g(QPointF(x0, 0), QPointF(x0 + s * 600, 0));
        g.setColorAt(0, rgb(0x1E2A26));
        g.setColorAt(1, rgb(0x3E4C44));
        p.setBrush(g);
        p.drawPath(cliff);
        c.glow({x0 + s * 300, 280}, 200, rgb(0x4E7A4A, 0.45), 0.4);  // grass on the top
    }
    c.glow({960, 820}, 500, rgb(0x5FD0B8, 0.2), 0.4);
    c.vignette(0.3);
}

void silverDawn(Canvas &c)
{
    c.sky({{0, rgb(0x2A343C)}, {0.5, rgb(0x5C6A72)}, {0.85, rgb(0xB8BEBE)}, {1, rgb(0xD8D6CE)}}, 0, 620);
    c.glow({820, 600}, 600, rgb(0xF2EEE2, 0.35), 0.5);
    c.clouds({0, 200, W, 260}, 18, rgb(0xA8B0B4, 0.25), 160, 320);
    c.mountains(620, 50, 0.5, rgb(0x5A666C), rgb(0x4C585E), QColor(), 0, 4);
    c.water(620, rgb(0x6A767C), rgb(0x1A2126), 0.55, 300);
    c.glitter(820, 620, 200, rgb(0xF4F2EA), 200);
    c.vignette(0.35);
}

void glacialTwilight(Canvas &c)
{
    c.sky({{0, rgb(0x0B1E2C)}, {0.5, rgb(0x183D55)}, {0.85, rgb(0x6F8FA8)}, {1, rgb(0xC9A8B0)}}, 0, 640);
    c.stars(180, {0, 0, W, 320}, 1.3, 0.6);
    c.mountains(640, 180, 0.55, rgb(0x9BB3C6), rgb(0x5E7C92), rgb(0xE8F0F5), 100);
    c.water(640, rgb(0x2A4E68), rgb(0x071520), 0.5, 280);
    // Icebergs: pale angular floes with their reflections.
    auto &p = c.painter();
    const double bergs[][3] = {{380, 730, 90}, {1280, 700, 60}, {1600, 820, 130}, {760, 900, 70}};
    for (const auto &b : bergs) {
        QPainterPath berg;
        berg.moveTo(b[0] - b[2], b[1]);
        berg.lineTo(b[0] - b[2] * 0.5, b[1] - b[2] * 0.55);
        berg.lineTo(b[0] - b[2] * 0.1, b[1] - b[2] * 0.7);
        berg.lineTo(b[0] + b[2] * 0.4, b[1] - b[2] * 0.45);
        berg.lineTo(b[0] + b[2], b[1]);
        berg.closeSubpath();
        QLinearGradient g(QPointF(b[0] - b[2], 0), QPointF(b[0] + b[2], 0));
        g.setColorAt(0, rgb(0xE6F1F7));
        g.setColorAt(1, rgb(0x86A8BE));
        p.setBrush(g);
        p.drawPath(berg);
        p.setOpacity(0.3);
        p.drawPath(QTransform().translate(0, 2 * b[1]).scale(1, -1).map(berg));
        p.setOpacity(1);
    }
    c.vignette(0.35);
}

void stormLighthouse(Canvas &c)
{
    c.sky({{0, rgb(0x14191D)}, {0.6, rgb(0x2D3940)}, {1, rgb(0x55626A)}}, 0, 640);
    c.clouds({-100, 0, W + 200, 420}, 40, rgb(0x1A2024, 0.5), 160, 320);
    c.clouds({-100, 200, W + 200, 300}, 20, rgb(0x6E7A82, 0.2), 140, 260);
    auto &p = c.painter();
    // The beam, then the rocks and the tower.
    QPainterPath beam;
    beam.moveTo(1460, 452);
    beam.lineTo(400, 300);
    beam.lineTo(400, 470);
    beam.closeSubpath();
    QLinearGradient bg(QPointF(1460, 0), QPointF(400, 0));
    bg.setColorAt(0, rgb(0xFFF2C8, 0.35));
    bg.setColorAt(1, rgb(0xFFF2C8, 0));
    p.setBrush(bg);
    p.drawPath(beam);
    c.water(640, rgb(0x3A474E), rgb(0x0C1114), 0.3, 420);
    for (int i = 0; i < 300; ++i) {  // whitecaps
        const double y = c.r(650, H);
        p.setBrush(rgb(0xDDE3E6, c.r(0.08, 0.3)));
        p.drawEllipse(QPointF(c.r(0, W), y), 6 + (y - 640) / 20, 1.2 + (y - 640) / 200);
    }
    QPainterPath rocks;
    rocks.moveTo(1250, 700);
    rocks.cubicTo(1330, 600, 1600, 590, 1700, 700);
    rocks.lineTo(1250, 700);
    p.setBrush(rgb(0x101417));
    p.drawPath(rocks);
    p.setBrush(rgb(0x1D2428));
    p.drawPolygon(QPolygonF({QPointF(1435, 640), QPointF(1442, 470), QPointF(1478, 470), QPointF(1485, 640)}));
    p.setBrush(rgb(0x9E3A32, 0.8));
    p.drawRect(QRectF(1438, 540, 44, 18));
    p.setBrush(rgb(0x1D2428));
    p.drawRect(QRectF(1436, 445, 48, 26));
    p.drawPolygon(QPolygonF({QPointF(1432, 445), QPointF(1460, 420), QPointF(1488, 445)}));
    c.glow({1460, 458}, 70, rgb(0xFFF0C0, 0.9));
    c.vignette(0.4);
}

void coralLagoon(Canvas &c)
{
    c.sky({{0, rgb(0x2F7FB0)}, {0.6, rgb(0x8CC8DE)}, {1, rgb(0xE2F0EE)}}, 0, 560);
    c.clouds({0, 80, W, 240}, 14, rgb(0xFFFFFF, 0.4), 120, 260);
    c.fillRect({0, 560, W, H - 560}, {{0, rgb(0x1F6F8C)}, {0.3, rgb(0x2A9BA6)}, {1, rgb(0x2A7B86)}});
    // Shallow sand patches and coral shadows under the surface.
    for (int i = 0; i < 26; ++i)
        c.glow({c.r(0, W), c.r(650, H)}, c.r(60, 220), rgb(0x8FE3D4, 0.18), 0.35);
    for (int i = 0; i < 60; ++i)
        c.glow({c.r(0, W), c.r(700, H)}, c.r(20, 70), rgb(0x1A4C5A, 0.25), 0.5);
    // Low islands with palms on the horizon.
    auto &p = c.painter();
    const double islands[][2] = {{420, 160}, {1500, 240}};
    for (const auto &is : islands) {
        p.setBrush(rgb(0x2E5E3A));
        p.drawEllipse(QPointF(is[0], 565), is[1], 22);
        p.setBrush(rgb(0xE8DDB8, 0.8));
        p.drawEllipse(QPointF(is[0], 572), is[1] * 1.05, 6);
    }
    c.water(562, rgb(0x3FB0B8, 0.0), rgb(0x15505A, 0.0), 0.12, 300);
    c.fillRect({0, 560, W, H - 560}, {{0, rgb(0x000000, 0)}, {1, rgb(0x0C2A33, 0.45)}});
    c.vignette(0.3);
}

// ---- starry ------------------------------------------------------------------

void auroraSnowCamp(Canvas &c)
{
    c.sky({{0, rgb(0x04121A)}, {0.6, rgb(0x0C2A30)}, {1, rgb(0x12383C)}});
    c.stars(700, {0, 0, W, 760}, 1.7, 0.9);
    c.aurora(520, 420, rgb(0x46F2A0), rgb(0x7A5CC8), 0.4, 1.0);
    c.aurora(380, 300, rgb(0x3FD0A8), rgb(0x4860C0), 2.2, 0.6);
    c.mountains(800, 200, 0.55, rgb(0x3C5A62), rgb(0x1E3238), rgb(0xA6C8CC), 120);
    c.fillRect({0, 900, W, 180}, {{0, rgb(0x6E9098)}, {1, rgb(0x2A4046)}});
    c.pines(915, 20, 50, 150, 60, rgb(0x0A1416));
    // A small tent glowing from inside.
    auto &p = c.painter();
    c.glow({1320, 960}, 120, rgb(0xFFB860, 0.45));
    p.setBrush(rgb(0xF2A65A));
    p.drawPolygon(QPolygonF({QPointF(1270, 985), QPointF(1320, 915), QPointF(1370, 985)}));
    p.setBrush(rgb(0x7A4A22));
    p.drawPolygon(QPolygonF({QPointF(1310, 985), QPointF(1320, 945), QPointF(1330, 985)}));
    c.vignette(0.35);
}

void volcanicPeak(Canvas &c)
{
    c.sky({{0, rgb(0x03090C)}, {0.6, rgb(0x10272F)}, {1, rgb(0x26444C)}});
    c.stars(900, {0, 0, W, 800}, 1.8, 0.9);
    c.milkyWay({300, 1000}, {1500, -100}, 150, rgb(0xE8E0FF), rgb(0xA8C8FF), 50);
    auto &p = c.painter();
    QPainterPath cone;
    cone.moveTo(-10, H + 10);
    cone.lineTo(-10, 900);
    cone.cubicTo(500, 860, 860, 560, 930, 520);
    cone.lineTo(1010, 530);
    cone.cubicTo(1100, 560, 1500, 860, 1930, 880);
    cone.lineTo(1930, H + 10);
    cone.closeSubpath();
    p.setBrush(rgb(0x070D10));
    p.drawPath(cone);
    c.glow({970, 520}, 90, rgb(0xFF6A2A, 0.22));
    c.vignette(0.4);
}

void milkyWaySnow(Canvas &c)
{
    c.sky({{0, rgb(0x070A18)}, {0.6, rgb(0x111A38)}, {1, rgb(0x2A3458)}});
    c.stars(1000, {0, 0, W, 820}, 1.8, 0.9);
    c.milkyWay({1500, 1000}, {600, -100}, 170, rgb(0xFFE8D0), rgb(0xB8B0FF), 70);
    c.mountains(790, 280, 0.56, rgb(0x57627E), rgb(0x202840), rgb(0xC8D0E4), 170);
    c.mountains(900, 150, 0.54, rgb(0x2C3550), rgb(0x121A2C), rgb(0x9AA6C4), 90);
    c.fillRect({0, 980, W, 100}, {{0, rgb(0x3A4566)}, {1, rgb(0x121829)}});
    c.vignette(0.4);
}

void highlandArch(Canvas &c)
{
    c.sky({{0, rgb(0x030409)}, {0.6, rgb(0x080B15)}, {1, rgb(0x1E1E34)}});
    c.stars(1000, {0, 0, W, H}, 1.8, 0.9);
    c.milkyWay({700, 1080}, {1250, -60}, 160, rgb(0xFFE6D0), rgb(0xC0B0FF), 70);
    c.glow({960, 1000}, 700, rgb(0x3A2A50, 0.35), 0.3);
    auto &p = c.painter();
    // The arch: an outer rock mass with the opening cut out, framing the sky.
    QPainterPath rock;
    rock.moveTo(-10, H + 10);
    rock.lineTo(-10, 820);
    rock.cubicTo(300, 780, 420, 420, 760, 380);
    rock.cubicTo(1000, 350, 1250, 360, 1420, 460);
    rock.cubicTo(1560, 560, 1600, 800, 1930, 840);
    rock.lineTo(1930, H + 10);
    rock.closeSubpath();
    QPainterPath opening;
    opening.moveTo(640, H + 10);
    opening.cubicTo(660, 700, 760, 480, 960, 470);
    opening.cubicTo(1160, 470, 1290, 650, 1320, H + 10);
    opening.closeSubpath();
    p.setBrush(rgb(0x0B0A0E));
    p.drawPath(rock.subtracted(opening));
    c.fillRect({0, 1010, W, 70}, {{0, rgb(0x08080C)}, {1, rgb(0x050507)}});
    c.vignette(0.35);
}

void desertMilkyWay(Canvas &c)
{
    c.sky({{0, rgb(0x07060C)}, {0.6, rgb(0x15121B)}, {1, rgb(0x3A2A30)}});
    c.stars(1000, {0, 0, W, 860}, 1.8, 0.9);
    c.milkyWay({200, 860}, {1700, 100}, 160, rgb(0xFFE0C0), rgb(0xC8B8F0), 70);
    c.glow({1500, 860}, 600, rgb(0x8A4A3A, 0.3), 0.3);
    // Dunes: smooth crests with a lit and a shaded side.
    for (int i = 0; i < 4; ++i) {
        const QColor top = QColor::fromRgbF(0.30 - i * 0.06, 0.20 - i * 0.04, 0.18 - i * 0.035);
        c.hills(860 + i * 60, 120 - i * 10, 1.0 + i * 0.4, i * 1.7, top, top.darker(170));
    }
    c.vignette(0.35);
}

void auroraTent(Canvas &c)
{
    c.sky({{0, rgb(0x03141A)}, {0.55, rgb(0x075458)}, {1, rgb(0x1C6E68)}}, 0, 700);
    c.stars(600, {0, 0, W, 600}, 1.6, 0.85);
    c.aurora(560, 460, rgb(0x5CFFB0), rgb(0x5A7CD8), 1.3, 1.1);
    c.mountains(700, 180, 0.55, rgb(0x1F4A4C), rgb(0x10282A), rgb(0x8EC0BC), 80);
    c.water(700, rgb(0x0E4A4C), rgb(0x031416), 0.55, 200);
    auto &p = c.painter();
    QPainterPath shore;
    shore.moveTo(-10, H + 10);
    shore.lineTo(-10, 930);
    shore.cubicTo(600, 900, 1300, 960, 1930, 920);
    shore.lineTo(1930, H + 10);
    shore.closeSubpath();
    p.setBrush(rgb(0x061012));
    p.drawPath(shore);
    c.glow({560, 905}, 140, rgb(0xFFC070, 0.5));
    p.setBrush(rgb(0xFFB45E));
    p.drawPolygon(QPolygonF({QPointF(490, 935), QPointF(560, 850), QPointF(630, 935)}));
    p.setBrush(rgb(0x6E3E18));
    p.drawPolygon(QPolygonF({QPointF(548, 935), QPointF(560, 895), QPointF(572, 935)}));
    c.vignette(0.35);
}

void reflectionLake(Canvas &c)
{
    c.sky({{0, rgb(0x060C18)}, {0.6, rgb(0x152B45)}, {1, rgb(0x2E4A6C)}}, 0, 640);
    c.stars(800, {0, 0, W, 600}, 1.8, 0.9);
    c.milkyWay({400, 700}, {1400, -100}, 130, rgb(0xF0E8FF), rgb(0xA8C0FF), 50);
    c.mountains(640, 300, 0.55, rgb(0x2A3C52), rgb(0x142234), rgb(0x9AB0C8), 120);
    c.water(640, rgb(0x132438), rgb(0x040A12), 0.75, 120);
    c.pines(1010, 30, 40, 120, 50, rgb(0x03070C));
    c.vignette(0.35);
}

void forestTrails(Canvas &c)
{
    c.sky({{0, rgb(0x050A0A)}, {0.6, rgb(0x142421)}, {1, rgb(0x2A3C36)}});
    // Star trails: arcs around a pole above the frame.
    auto &p = c.painter();
    const QPointF pole(1250, 120);
    for (int i = 0; i < 1400; ++i) {
        const double radius = std::sqrt(c.r(0, 1)) * 1500 + 8;
        const double start = c.r(0, 360);
        const double span = c.r(18, 40);
        QColor col = c.r(0, 1) < 0.2 ? QColor(255, 220, 180) : c.r(0, 1) < 0.4 ? QColor(190, 210, 255) : QColor(245, 248, 255);
        col.setAlphaF(c.r(0.1, 0.55));
        p.setPen(QPen(col, c.r(0.6, 1.6)));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(pole.x() - radius, pole.y() - radius, radius * 2, radius * 2), int(start * 16), int(span * 16));
    }
    p.setPen(Qt::NoPen);
    c.glow({960, 900}, 700, rgb(0x2E5A4A, 0.3), 0.3);
    for (int i = 0; i < 3; ++i)
        c.pines(840 + i * 70, 50, 140 + i * 50, 300 + i * 80, 34 + i * 10,
                QColor::fromRgbF(0.06 - i * 0.02, 0.10 - i * 0.03, 0.09 - i * 0.03));
    c.vignette(0.35);
}

// ---- space -------------------------------------------------------------------

void crescentNebula(Canvas &c)
{
    c.sky({{0, rgb(0x010407)}, {1, rgb(0x03080D)}});
    c.nebula({1300, 380}, 420, {rgb(0x2AB0C8), rgb(0x6A4AC8), rgb(0x1E6A9A)}, 140, 1.0);
    c.stars(1600, {0, 0, W, H}, 1.8, 0.95);
    // A planet lit from the upper right: a thin crescent with its air glowing.
    const QPointF centre(420, 860);
    const double radius = 520;
    auto &p = c.painter();
    p.setBrush(rgb(0x020406));
    p.drawEllipse(centre, radius, radius);
    QPainterPath lit;
    lit.addEllipse(centre, radius, radius);
    QPainterPath shadow;
    shadow.addEllipse(centre + QPointF(-60, 45), radius, radius);
    QLinearGradient g(QPointF(centre.x() + radius, centre.y() - radius), centre);
    g.setColorAt(0, rgb(0xBFE6F2));
    g.setColorAt(1, rgb(0x2A5A74));
    p.setBrush(g);
    p.drawPath(lit.subtracted(shadow));
    p.setPen(QPen(rgb(0x7FD8F0, 0.25), 8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - radius - 4, centre.y() - radius - 4, radius * 2 + 8, radius * 2 + 8), 0, 90 * 16);
    p.setPen(Qt::NoPen);
    c.vignette(0.3);
}

void ringedPlanet(Canvas &c)
{
    c.sky({{0, rgb(0x01030A)}, {1, rgb(0x060C18)}});
    c.nebula({600, 300}, 380, {rgb(0x2A3A80), rgb(0x4A2A70)}, 60, 0.5);
    c.stars(1500, {0, 0, W, H}, 1.8, 0.95);
    const QPointF centre(1300, 640);
    const double angle = -18;
    c.ring(centre, 420, 95, angle, 130, rgb(0xD8C8A8, 0.55), false);
    c.disc(centre, 250, rgb(0xE6D2AE), rgb(0x4A3A30), {-0.5, -0.5});
    auto &p = c.painter();
    p.save();
    QPainterPath ball;
    ball.addEllipse(centre, 250, 250);
    p.setClipPath(ball);
    p.translate(centre);
    p.rotate(angle);
    for (int i = -12; i <= 12; ++i) {
        p.setBrush(rgb(i % 3 == 0 ? 0x8A6A4A : 0xC8A878, 0.18));
        p.drawRect(QRectF(-300, i * 21, 600, 9));
    }
    p.restore();
    c.ring(centre, 420, 95, angle, 130, rgb(0xD8C8A8, 0.6), true);
    c.vignette(0.3);
}

void lunarEclipse(Canvas &c)
{
    c.sky({{0, rgb(0x03050A)}, {0.7, rgb(0x070B12)}, {1, rgb(0x141A26)}});
    c.stars(1400, {0, 0, W, H}, 1.8, 0.95);
    c.milkyWay({0, 900}, {1920, 300}, 120, rgb(0xE0D8F0), rgb(0xB0B8E8), 40);
    const QPointF centre(1350, 330);
    c.glow(centre, 260, rgb(0xB0483A, 0.25));
    c.disc(centre, 120, rgb(0xC4603E), rgb(0x3A140E), {0.3, 0.35});
    c.glow(centre + QPointF(-80, -70), 60, rgb(0xFFD8B0, 0.35));  // the last bright edge
    c.mountains(1000, 90, 0.55, rgb(0x0A0E14), rgb(0x05070A), QColor(), 0, 2);
    c.vignette(0.3);
}

void earthAurora(Canvas &c)
{
    c.sky({{0, rgb(0x010306)}, {1, rgb(0x050B13)}});
    c.stars(1300, {0, 0, W, 760}, 1.7, 0.95);
    const QPointF centre(760, 2950);
    const double radius = 2150;
    auto &p = c.painter();
    // The thin blue air along the limb, brightest near the sunward edge.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int k = 0; k < 18; ++k) {
        const double rr = radius + k * 3.0;
        p.setPen(QPen(rgb(0x3C8CE0, 0.05 * (1.0 - k / 18.0) + 0.01), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, rr, rr);
    }
    p.restore();
    // The night side: deep blue with faint cloud, city lights near the limb.
    QRadialGradient body(centre + QPointF(900, -1400), radius * 1.4);
    body.setColorAt(0, rgb(0x16304E));
    body.setColorAt(0.5, rgb(0x08121E));
    body.setColorAt(1, rgb(0x03060A));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);
    p.save();
    QPainterPath earth;
    earth.addEllipse(centre, radius, radius);
    p.setClipPath(earth);
    c.clouds({0, 780, W, 300}, 18, rgb(0x2A4058, 0.25), 120, 260);
    for (int i = 0; i < 3500; ++i) {
        const double a = c.r(-0.55, 0.55) + M_PI * 1.5;
        const double d = radius - std::pow(c.r(0, 1), 1.2) * 420;
        const QPointF at = centre + QPointF(std::cos(a) * d, std::sin(a) * d);
        if (c.r(0, 1) < 0.5 && std::sin(at.x() / 90.0) * std::cos(at.y() / 60.0) < 0.1)
            continue;  // clusters, not an even sprinkle
        p.setBrush(rgb(0xFFC870, c.r(0.2, 0.75)));
        p.drawEllipse(at, c.r(0.5, 1.4), c.r(0.4, 0.9));
    }
    p.restore();
    // Aurora: green curtains standing on the limb, red at their tops.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (double a = 1.5 * M_PI - 0.55; a < 1.5 * M_PI + 0.2; a += 0.0015) {
        const double strength = 0.5 + 0.5 * std::sin(a * 140.0) * std::sin(a * 37.0);
        if (strength < 0.15)
            continue;
        const QPointF foot = centre + QPointF(std::cos(a) * (radius + 14), std::sin(a) * (radius + 14));
        const QPointF top = centre + QPointF(std::cos(a) * (radius + 90 + strength * 60),
                                             std::sin(a) * (radius + 90 + strength * 60));
        QLinearGradient g(foot, top);
        g.setColorAt(0, rgb(0x40F090, 0.10 * strength));
        g.setColorAt(0.6, rgb(0x40F090, 0.05 * strength));
        g.setColorAt(1, rgb(0xD04080, 0));
        p.setPen(QPen(QBrush(g), 3));
        p.drawLine(foot, top);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    c.vignette(0.3);
}

void jupiterStorm(Canvas &c)
{
    c.sky({{0, rgb(0x070605)}, {1, rgb(0x171410)}});
    c.stars(1100, {0, 0, W, H}, 1.6, 0.85);
    const QPointF centre(1420, 760);
    const double radius = 620;
    auto &p = c.painter();
    p.save();
    QPainterPath ball;
    ball.addEllipse(centre, radius, radius);
    p.setClipPath(ball);
    const quint32 bands[] = {0xC9A27C, 0x8C5E3E, 0xE2C9A4, 0xA9744C, 0xD8B893, 0x7A4E34, 0xE6D3B4, 0x9A6A48};
    for (int i = 0; i < 26; ++i) {
        const double y = centre.y() - radius + i * (radius * 2 / 26.0);
        QPainterPath band;
        band.moveTo(centre.x() - radius, y);
        for (int x = int(centre.x() - radius); x <= centre.x() + radius; x += 12)
            band.lineTo(x, y + std::sin(x / 70.0 + i) * 5 + std::sin(x / 23.0 + i * 2) * 2);
        band.lineTo(centre.x() + radius, y + radius * 2 / 26.0 + 8);
        band.lineTo(centre.x() - radius, y + radius * 2 / 26.0 + 8);
        band.closeSubpath();
        p.setBrush(rgb(bands[i % 8]));
        p.drawPath(band);
    }
    // The great storm.
    p.setBrush(rgb(0xB0553A, 0.9));
    p.drawEllipse(QPointF(centre.x() - 200, centre.y() + 170), 120, 60);
    p.setBrush(rgb(0xD88A5E, 0.6));
    p.drawEllipse(QPointF(centre.x() - 200, centre.y() + 170), 70, 32);
    // Shade the night side.
    QRadialGradient shade(centre + QPointF(-260, -240), radius * 1.6);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.55, QColor(0, 0, 0, 40));
    shade.setColorAt(0.85, QColor(0, 0, 0, 200));
    shade.setColorAt(1, QColor(0, 0, 0, 250));
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);
    p.restore();
    c.disc({420, 300}, 26, rgb(0xE8DCC8), rgb(0x5A4A3A), {0.6, -0.3});  // a moon
    c.vignette(0.3);
}

void marsHorizon(Canvas &c)
{
    c.sky({{0, rgb(0x0A0608)}, {0.45, rgb(0x2B160F)}, {0.75, rgb(0x8A5A3E)}, {1, rgb(0xC48A5E)}}, 0, 700);
    c.stars(500, {0, 0, W, 380}, 1.4, 0.7);
    c.glow({1380, 640}, 300, rgb(0xC8D8F0, 0.35));  // the blue Martian sunset around the sun
    c.glow({1380, 640}, 18, rgb(0xF4F8FF, 0.95));
    c.disc({520, 220}, 9, rgb(0xCFC2B0), rgb(0x4A3A30), {0.5, 0});
    c.disc({760, 160}, 5, rgb(0xCFC2B0), rgb(0x4A3A30), {0.5, 0});
    c.mountains(700, 140, 0.5, rgb(0x7A4230), rgb(0x5A2E20), QColor(), 0, 2);
    c.mountains(780, 90, 0.55, rgb(0x5E2E1E), rgb(0x3E1C12), QColor(), 0, 1);
    c.fillRect({0, 800, W, 280}, {{0, rgb(0x4A2416)}, {1, rgb(0x1E0E08)}});
    auto &p = c.painter();
    for (int i = 0; i < 220; ++i) {  // scattered rocks
        const double y = c.r(810, H);
        const double s = 2 + (y - 800) / 14 * c.r(0.4, 1);
        p.setBrush(rgb(0x1A0C08, c.r(0.5, 0.9)));
        p.drawEllipse(QPointF(c.r(0, W), y), s * 1.6, s * 0.7);
    }
    c.vignette(0.35);
}

void blackHole(Canvas &c)
{
    c.sky({{0, rgb(0x030202)}, {1, rgb(0x080604)}});
    c.stars(1400, {0, 0, W, H}, 1.6, 0.85);
    const QPointF centre(1300, 480);
    auto &p = c.painter();
    // The disk behind the hole, bent over its top by the light it bends.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < 40; ++i) {
        const double k = i / 40.0;
        QPen pen(QColor::fromRgbF(1.0, 0.55 + 0.35 * (1 - k), 0.2 + 0.5 * (1 - k), 0.08 * (1 - k) + 0.02), 6);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 190 + i * 9.0, 38 + i * 2.2);
        p.drawArc(QRectF(centre.x() - 170 - i * 3, centre.y() - 170 - i * 4, 340 + i * 6, 340 + i * 8), 0, 180 * 16);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    c.glow(centre, 420, rgb(0xFF9A40, 0.2));
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(centre, 150, 150);
    p.setPen(QPen(rgb(0xFFE2B0, 0.8), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 152, 152);
    p.setPen(Qt::NoPen);
    // The near side of the disk, in front of the hole.
    p.save();
    p.setClipRect(QRectF(0, centre.y(), W, H));
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < 30; ++i) {
        const double k = i / 30.0;
        p.setPen(QPen(QColor::fromRgbF(1.0, 0.6 + 0.3 * (1 - k), 0.25 + 0.4 * (1 - k), 0.09 * (1 - k) + 0.02), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 170 + i * 10.0, 30 + i * 2.4);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    c.vignette(0.3);
}

void stellarNursery(Canvas &c)
{
    c.sky({{0, rgb(0x07060E)}, {1, rgb(0x141322)}});
    c.nebula({1000, 420}, 520, {rgb(0xE0508A), rgb(0x6A5AE0), rgb(0x30A0D0), rgb(0xF09060)}, 220, 1.0);
    c.stars(1800, {0, 0, W, H}, 2.0, 1.0);
    // Pillars of dust rising from the lower edge: dark clumps along a spine,
    // each rimmed with light on the side that faces the young stars.
    const double pillars[][3] = {{380, 520, 120}, {720, 660, 80}, {1520, 560, 130}};
    for (const auto &pl : pillars) {
        for (int i = 0; i < 90; ++i) {
            const double t = c.r(0, 1);
            const double y = H + 40 - t * (H + 40 - pl[1]);
            const double x = pl[0] + std::sin(t * 3.0) * 30 + c.normal(0, pl[2] * 0.18 * (1.2 - t));
            const double rad = pl[2] * (0.5 + 0.6 * (1.0 - t)) * c.r(0.5, 0.9);
            c.glow({x + rad * 0.18, y - rad * 0.2}, rad * 1.08, rgb(0xFFB08A, 0.06));
            c.glow({x, y}, rad, rgb(0x0C070C, 0.5));
        }
    }
    c.vignette(0.3);
}

const std::map<QString, Scene> &scenes()
{
    static const std::map<QString, Scene> map = {
        {"scenery_cloud_sea", cloudSea},
        {"scenery_city_sunset", citySunset},
        {"scenery_misty_forest", mistyForest},
        {"scenery_quiet_grassland", quietGrassland},
        {"scenery_autumn_lake", autumnLake},
        {"scenery_twilight_terraces", twilightTerraces},
        {"scenery_lavender_twilight", lavenderTwilight},
        {"scenery_basalt_waterfall", basaltWaterfall},
        {"mountain_glacial_peaks", glacialPeaks},
        {"mountain_alpine_hiker", alpineHiker},
        {"mountain_moonlit_snow", moonlitSnow},
        {"mountain_sunrise_pine", sunrisePine},
        {"mountain_blue_mist", blueMist},
        {"mountain_golden_dawn", goldenDawn},
        {"mountain_volcanic_highland", volcanicHighland},
        {"mountain_wildflower_valley", wildflowerValley},
        {"ocean_sunset_shore", sunsetShore},
        {"ocean_blue_twilight", blueTwilight},
        {"ocean_moonlit", oceanMoonlit},
        {"ocean_emerald_cove", emeraldCove},
        {"ocean_silver_dawn", silverDawn},
        {"ocean_glacial_twilight", glacialTwilight},
        {"ocean_storm_lighthouse", stormLighthouse},
        {"ocean_coral_lagoon", coralLagoon},
        {"starry_aurora_snow_camp", auroraSnowCamp},
        {"starry_volcanic_peak", volcanicPeak},
        {"starry_milky_way_snow", milkyWaySnow},
        {"starry_highland_arch", highlandArch},
        {"starry_desert_milky_way", desertMilkyWay},
        {"starry_aurora_tent", auroraTent},
        {"starry_reflection_lake", reflectionLake},
        {"starry_forest_trails", forestTrails},
        {"space_crescent_nebula", crescentNebula},
        {"space_ringed_planet", ringedPlanet},
        {"space_lunar_eclipse", lunarEclipse},
        {"space_earth_aurora", earthAurora},
        {"space_jupiter_storm", jupiterStorm},
        {"space_mars_horizon", marsHorizon},
        {"space_black_hole", blackHole},
        {"space_stellar_nursery", stellarNursery},
    };
    return map;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "usage: theme_art <output folder> [name ...] [--grain N] [--quality Q]\n";
        return 2;
    }
    const QString folder = args[1];
    int grain = 3, quality = 85;
    QStringList only;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == "--grain" && i + 1 < args.size())
            grain = args[++i].toInt();
        else if (args[i] == "--quality" && i + 1 < args.size())
            quality = args[++i].toInt();
        else
            only << args[i];
    }
    QDir().mkpath(folder);
    int failures = 0;
    for (const auto &[name, draw] : scenes()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        Canvas canvas(seedOf(name));
        draw(canvas);
        const QImage image = canvas.finish(grain);
        const QString path = QDir(folder).filePath(name + ".jpg");
        if (!image.save(path, "JPG", quality)) {
            out << "could not write " << path << "\n";
            ++failures;
            continue;
        }
        out << name << ".jpg " << QFileInfo(path).size() / 1024 << " KB\n";
        out.flush();
    }
    return failures ? 1 : 0;
}
