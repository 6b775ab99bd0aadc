// Draws the built-in New Year video: a night sky in the launch template's
// atmosphere, the digits 3, 2, 1 of the last seconds (the moment fires three
// seconds before midnight), then nine seconds of rockets and bursts from the
// celebration painter. No words, so one video serves every language.
//
//   moment_video [--cues FILE] [--still SECONDS FILE]
//
// Writes 1920 x 1080 RGB24 frames at 30 a second to standard output. --cues
// writes the times (seconds, one a line, "bell" or "burst" first) at which
// the sound track has something to say; --still writes one frame as a picture
// instead of the video. Every frame is a pure function of its time.
#include "flip_clock/digit_font.h"
#include "moment/moment_atmosphere_painter.h"
#include "moment/moment_celebration_painter.h"
#include "moment/moment_template_catalog.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr double kCountdownSeconds = 3;
constexpr int kCelebrationSeconds = 9;
constexpr double kLength = kCountdownSeconds + kCelebrationSeconds;

// The sky: the launch template deepened towards night, with rockets; a second
// layer of gold and white sparkles fills the gaps between its bursts.
MomentTemplateDefinition sky()
{
    MomentTemplateDefinition d = MomentTemplateCatalog::byId(QStringLiteral("launch"));
    d.id = QStringLiteral("newyear");
    d.gradient = {0xFF03081A, 0xFF0C1D4A, 0xFF1B0F3C};
    d.accentColor = 0xFFFFC45B;
    d.secondaryColor = 0xFF6FD8FF;
    return d;
}

MomentTemplateDefinition sparkles()
{
    MomentTemplateDefinition d = sky();
    d.id = QStringLiteral("newyear-sparkles");
    d.particleStyle = MomentParticleStyle::sparkles;
    d.accentColor = 0xFFFFE08A;
    d.secondaryColor = 0xFFFF7A9C;
    return d;
}

struct Painter {
    MomentTemplateDefinition skyLook = sky();
    MomentTemplateDefinition sparkleLook = sparkles();
    QImage gradient;

    Painter()
    {
        gradient = QImage(kWidth, kHeight, QImage::Format_RGB32);
        QPainter p(&gradient);
        QLinearGradient g(QPointF(0, 0), QPointF(kWidth * 0.35, kHeight));
        g.setColorAt(0.0, QColor::fromRgba(skyLook.gradient[0]));
        g.setColorAt(0.6, QColor::fromRgba(skyLook.gradient[1]));
        g.setColorAt(1.0, QColor::fromRgba(skyLook.gradient[2]));
        p.fillRect(gradient.rect(), g);
    }

    // One digit of the countdown: pops in slightly large over 0.15 s, settles,
    // and fades over its last 0.25 s.
    static void paintDigit(QPainter &p, int digit, double t)
    {
        const double in = std::clamp(t / 0.15, 0.0, 1.0);
        const double out = std::clamp((1 - t) / 0.25, 0.0, 1.0);
        const double opacity = std::min(in, out);
        const double scale = 1.18 - 0.18 * (1 - std::pow(1 - in, 3));
        const DigitFont::Glyph &g = DigitFont::glyph(QChar(u'0' + digit));
        const double size = 620 * scale;
        const double k = size / 1000;
        const QPointF origin(kWidth / 2.0 - (g.ink.center().x()) * k, kHeight / 2.0 - g.ink.center().y() * k);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity);
        p.translate(origin);
        p.scale(k, k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF4, 0xF1, 0xE8));
        p.drawPath(g.path);
        p.restore();
    }

    QImage frame(double t, CelebrationTrace *trace = nullptr) const
    {
        QImage image = gradient.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF size(kWidth, kHeight);
        const _MomentAtmospherePainter atmosphere(skyLook, std::fmod(t / 10.0, 1.0));
        for (const auto &glow : atmosphere.glows(size))
            _MomentAtmospherePainter::paintGlow(p, glow);
        atmosphere.paintParticles(p, size);
        if (t < kCountdownSeconds) {
            const int shown = int(std::floor(t));
            paintDigit(p, 3 - shown, t - shown);
        } else {
            const double progress = (t - kCountdownSeconds) / kCelebrationSeconds;
            _MomentCelebrationPainter(skyLook, progress, kCelebrationSeconds, trace).paint(p, size);
            _MomentCelebrationPainter(sparkleLook, progress, kCelebrationSeconds, trace).paint(p, size);
        }
        p.end();
        return image;
    }
};

int fail(const char *what)
{
    std::fprintf(stderr, "moment_video: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    DigitFont::ensureRegistered();
    QString cuesPath, stillPath;
    double stillAt = -1;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--cues") && i + 1 < args.size()) {
            cuesPath = args[++i];
        } else if (args[i] == QLatin1String("--still") && i + 2 < args.size()) {
            bool ok = false;
            stillAt = args[++i].toDouble(&ok);
            stillPath = args[++i];
            if (!ok || stillAt < 0 || stillAt >= kLength)
                return fail("--still wants a time inside the video");
        } else {
            return fail("usage: moment_video [--cues FILE] [--still SECONDS FILE]");
        }
    }

    const Painter painter;
    if (!stillPath.isEmpty())
        return painter.frame(stillAt).convertToFormat(QImage::Format_RGB888).save(stillPath) ? 0 : fail("cannot write the still");

    // A burst is heard when it first shows; the painter names it by its start.
    std::set<long long> bursts;
    const int frames = int(kLength * kFps);
    for (int n = 0; n < frames; ++n) {
        CelebrationTrace trace;
        const QImage image = painter.frame(double(n) / kFps, &trace).convertToFormat(QImage::Format_RGB888);
        for (const auto &b : trace.bursts)
            bursts.insert(std::llround((kCountdownSeconds + b.start) * 1000));
        for (int y = 0; y < kHeight; ++y) {
            if (std::fwrite(image.constScanLine(y), 3, kWidth, stdout) != size_t(kWidth))
                return fail("cannot write a frame");
        }
    }
    std::fflush(stdout);

    if (!cuesPath.isEmpty()) {
        QFile file(cuesPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail("cannot write the cues");
        QTextStream out(&file);
        for (int s = 0; s < int(kCountdownSeconds); ++s)
            out << "bell " << s << ".000\n";
        for (long long ms : bursts)
            out << "burst " << QString::number(ms / 1000.0, 'f', 3) << '\n';
    }
    return 0;
}
