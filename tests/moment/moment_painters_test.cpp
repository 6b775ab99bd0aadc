// The template painters: the atmosphere and the celebration are pure
// functions of size, template and time, so every frame can be drawn again
// and every schedule checked frame by frame.
#include "moment/moment_atmosphere_painter.h"
#include "moment/moment_celebration_painter.h"
#include "moment/moment_random.h"
#include "moment/moment_template_catalog.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <set>

namespace {

const MomentTemplateDefinition &byStyle(MomentParticleStyle style)
{
    for (const MomentTemplateDefinition &d : MomentTemplateCatalog::selectableTemplates())
        if (d.particleStyle == style)
            return d;
    return MomentTemplateCatalog::byId(QString());
}

QImage frame(const MomentTemplateDefinition &d, double ambient, double progress, int length, QSize size = {320, 180},
             CelebrationTrace *trace = nullptr)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    _MomentAtmospherePainter(d, ambient).paint(p, QSizeF(size));
    _MomentCelebrationPainter(d, progress, length, trace).paint(p, QSizeF(size));
    return image;
}

// The celebration at elapsed second e of a length.
CelebrationTrace traceAt(const MomentTemplateDefinition &d, double elapsed, int length, QSize size = {320, 180})
{
    CelebrationTrace trace;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    _MomentCelebrationPainter(d, elapsed / length, length, &trace).paint(p, QSizeF(size));
    return trace;
}

}  // namespace

TEST(MomentRandom, GivesTheSameDoublesForTheSameSeedWithinZeroAndOne)
{
    MomentRandom a(17), b(17), c(18);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
    // splitmix64's first value for seed 0, as published.
    EXPECT_EQ(MomentRandom(0).next(), double(0xE220A8397B1DCDAFULL >> 11) * 0x1.0p-53);
}

TEST(MomentPainters, EveryStyleDrawsTheSameBytesTwiceAndMovesWithTime)
{
    for (const MomentTemplateDefinition &d : MomentTemplateCatalog::selectableTemplates()) {
        SCOPED_TRACE(d.id.toStdString());
        const QImage first = frame(d, 0.4, 0.5, 15);
        EXPECT_EQ(first, frame(d, 0.4, 0.5, 15));
        EXPECT_NE(first, frame(d, 0.6, 0.5, 15)) << "the atmosphere drifts";
        EXPECT_NE(first, frame(d, 0.4, 0.55, 15)) << "the celebration moves";
    }
}

TEST(MomentPainters, AtmosphereParticlesByWidthAndSeed)
{
    const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(QStringLiteral("birthday"));
    struct Case {
        double width;
        size_t count;
    };
    for (const Case c : {Case{259, 14}, Case{260, 30}, Case{1920, 30}, Case{10, 14}}) {
        const auto particles = _MomentAtmospherePainter(d, 0.3).particles(QSizeF(c.width, 200));
        EXPECT_EQ(particles.size(), c.count) << c.width;
        for (const AtmosphereParticle &p : particles) {
            EXPECT_GE(p.centre.x(), 0);
            EXPECT_LT(p.centre.x(), c.width * 1.05);
            EXPECT_LT(p.centre.y(), 200 * 1.05);
            EXPECT_EQ(p.colour.rgb(), QColor::fromRgba(p.index % 2 ? d.secondaryColor : d.accentColor).rgb());
        }
    }
    // The seed is 17 plus the sum of the id's code units: "ab" and "ba" lie alike.
    MomentTemplateDefinition ab = d, ba = d;
    ab.id = QStringLiteral("ab");
    ba.id = QStringLiteral("ba");
    const auto one = _MomentAtmospherePainter(ab, 0.5).particles(QSizeF(400, 300));
    const auto two = _MomentAtmospherePainter(ba, 0.5).particles(QSizeF(400, 300));
    ASSERT_EQ(one.size(), two.size());
    for (size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(one[i].centre, two[i].centre);
    MomentTemplateDefinition empty = d;
    empty.id.clear();
    MomentRandom seventeen(17);
    EXPECT_DOUBLE_EQ(_MomentAtmospherePainter(empty, 0).particles(QSizeF(400, 300))[0].centre.x(),
                     400 * std::fmod(seventeen.next(), 1.05));
}

TEST(MomentPainters, TheCelebrationDrawsNothingWhenOverOrWithoutRoom)
{
    const MomentTemplateDefinition &d = byStyle(MomentParticleStyle::confetti);
    struct Case {
        double progress;
        QSize size;
    };
    for (const Case c : {Case{1.0, {320, 180}}, Case{1.5, {320, 180}}, Case{0.5, {0, 180}}, Case{0.5, {320, 0}}}) {
        CelebrationTrace trace;
        QImage image(QSize(320, 180), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        _MomentCelebrationPainter(d, c.progress, 15, &trace).paint(p, QSizeF(c.size));
        p.end();
        EXPECT_TRUE(trace.bursts.empty() && trace.particles.empty());
        EXPECT_EQ(image, [] {
            QImage clear(QSize(320, 180), QImage::Format_ARGB32_Premultiplied);
            clear.fill(Qt::transparent);
            return clear;
        }());
    }
}

TEST(MomentPainters, ConfettiBurstsOfFifteenSecondsFollowTheirSchedule)
{
    const MomentTemplateDefinition &d = byStyle(MomentParticleStyle::confetti);
    std::set<std::pair<int, long>> seen;  // burst index, start in milliseconds
    for (int ms = 1; ms < 15000; ms += 10)
        for (const CelebrationTrace::Burst &b : traceAt(d, ms / 1000.0, 15).bursts)
            seen.insert({b.index, std::lround(b.start * 1000)});
    std::set<std::pair<int, long>> expected;
    for (int n = 0; n <= 12; ++n)
        expected.insert({n, std::lround((0.05 + 1.15 * n) * 1000)});
    for (int n = 0; n <= 5; ++n)
        expected.insert({10000 + n, std::lround((11.8 + 0.552 * n) * 1000)});
    EXPECT_EQ(seen, expected);

    // Finale bursts are larger; everything fades over the last 0.55 s.
    const CelebrationTrace late = traceAt(d, 14.9, 15);
    ASSERT_FALSE(late.bursts.empty());
    int maxAlpha = 0;
    for (const auto &p : late.particles)
        maxAlpha = std::max(maxAlpha, p.alpha);
    EXPECT_LE(maxAlpha, int(std::lround(0.1 / 0.55 * 255)));
    for (const auto &b : traceAt(d, 12.0, 15).bursts)
        EXPECT_EQ(b.scale, b.index >= 10000 ? 1.18 : 1.0);
}

TEST(MomentPainters, AShortCelebrationIsAllFinale)
{
    const MomentTemplateDefinition &d = byStyle(MomentParticleStyle::confetti);
    // L = 3: the finale series starts with the first regular burst.
    const CelebrationTrace trace = traceAt(d, 0.1, 3);
    std::set<int> indices;
    for (const auto &b : trace.bursts)
        indices.insert(b.index);
    EXPECT_EQ(indices, (std::set<int>{0, 10000}));
    // The density factor applies from the start: round(1.18 * 22) particles per regular burst.
    const CelebrationTrace longer = traceAt(d, 0.1, 15);
    EXPECT_GT(trace.particles.size(), longer.particles.size());
}

TEST(MomentPainters, FallingStarsWaitForTheirStart)
{
    const MomentTemplateDefinition &d = byStyle(MomentParticleStyle::stars);
    for (int ms = 0; ms <= 250; ms += 5)
        EXPECT_EQ(traceAt(d, ms / 1000.0, 15).fallingDrawn, 0) << ms;
    int firstMs = -1;
    for (int ms = 250; ms < 3000 && firstMs < 0; ms += 5)
        if (traceAt(d, ms / 1000.0, 15).fallingDrawn > 0)
            firstMs = ms;
    EXPECT_GT(firstMs, 250);
    // Confetti falls from the start (after each particle's own delay).
    EXPECT_GT(traceAt(byStyle(MomentParticleStyle::confetti), 1.4, 15).fallingDrawn, 0);
}

TEST(MomentPainters, EachStyleDrawsItsOwnLayers)
{
    using S = MomentParticleStyle;
    struct Case {
        S style;
        bool rockets, beams, falling;
    };
    for (const Case c : {Case{S::confetti, false, false, true}, Case{S::sparkles, false, false, false},
                         Case{S::beams, false, true, false}, Case{S::orbit, true, false, false},
                         Case{S::bubbles, false, false, true}, Case{S::petals, false, false, true}}) {
        const CelebrationTrace t = traceAt(byStyle(c.style), 0.6, 15);  // the first rocket flies 0..1.15 s
        EXPECT_EQ(t.rockets > 0, c.rockets) << int(c.style);
        EXPECT_EQ(t.beams > 0, c.beams) << int(c.style);
        EXPECT_EQ(t.fallingDrawn > 0, c.falling) << int(c.style);
    }
}

TEST(MomentPainters, StarOutlineHasTenPointsAlternatingRadii)
{
    const QPainterPath star = _MomentCelebrationPainter::_starPath(10);
    ASSERT_EQ(star.elementCount(), 11);  // ten vertices and the close
    EXPECT_NEAR(star.elementAt(0).x, 0, 1e-9);
    EXPECT_NEAR(star.elementAt(0).y, -10, 1e-9);
    EXPECT_NEAR(std::hypot(star.elementAt(1).x, star.elementAt(1).y), 4.3, 1e-9);
}
