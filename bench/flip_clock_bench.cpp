// One frame of the clock page's flip display at 1920 x 1080 with software
// (QImage) painting: what the backing store repaints while cards flip. Only
// the flipping cards' rectangles are repainted, over a picture backdrop.
//
// Absolute times move with the machine's load, so each frame benchmark also
// blits, between its frames, a cached premultiplied image over the frame's
// dirty bounding rectangle (once opaque, once translucent) and reports
// frame / blit as ratio_opaque and ratio_translucent: the frame's cost in
// plain blits of the same area, measured in the same run. The budget is a
// frame within 3 translucent blits.
#include "flip_clock/card_painting.h"
#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/flip_clock.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

class Backdrop : public QWidget {
public:
    Backdrop()
    {
        resize(1920, 1080);
        m_picture = QPixmap(size());
        QPainter p(&m_picture);
        QLinearGradient g(0, 0, 1920, 1080);
        g.setColorAt(0, QColor(0x23, 0x3B, 0x5A));
        g.setColorAt(1, QColor(0x0E, 0x12, 0x1C));
        p.fillRect(m_picture.rect(), g);
    }

protected:
    // As the page's background paints: rectangle by rectangle of the region.
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        paintRectByRect(p, e->region(), [&] { p.drawPixmap(0, 0, m_picture); });
    }

private:
    QPixmap m_picture;
};

struct Scene {
    std::unique_ptr<Backdrop> window;
    FlipClock *clock = nullptr;
    QImage frame{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    QList<FlipWidget *> flipping;
    QRegion dirty;
};

// The clock page at 1920 x 1080 with seconds: scale 1920 x 0.9 / 680.
std::unique_ptr<Scene> makeScene(bool everyCard, quint32 panelColor, bool texture, bool independent = false)
{
    auto s = std::make_unique<Scene>();
    s->window = std::make_unique<Backdrop>();
    FlipClockConfig c;
    c.scale = 1920 * 0.9 / 680.0;
    c.panelColor = panelColor;
    c.enableTexture = texture;
    c.singleDigitFlip = independent;
    const QDate day(2026, 12, 17);
    c.initialTime = QDateTime(day, QTime(23, 59, 58));
    s->clock = new FlipClock(c, s->window.get());
    s->clock->move((1920 - s->clock->width()) / 2, (1080 - s->clock->height()) / 2);
    s->window->show();
    const QDateTime from(day, everyCard ? QTime(23, 59, 59) : QTime(23, 59, 58));
    const QDateTime to(day.addDays(everyCard ? 1 : 0), everyCard ? QTime(0, 0, 0) : QTime(23, 59, 59));
    s->clock->showTime(timeModeEvent(from, true));
    for (const PartDisplay *d : {&s->clock->hours(), &s->clock->minutes(), &s->clock->seconds()}) {
        if (d->flipWidget)
            d->flipWidget->setFlipTime(800);
        if (d->tens)
            d->tens->setFlipTime(700), d->units->setFlipTime(700);
    }
    s->frame.fill(Qt::black);
    s->window->render(&s->frame);  // warm caches
    s->clock->showTime(timeModeEvent(to, true));
    for (const PartDisplay *d : {&s->clock->hours(), &s->clock->minutes(), &s->clock->seconds()}) {
        if (d->flipWidget && d->flipWidget->isFlipping()) {
            s->flipping.append(d->flipWidget);
            s->dirty += d->flipWidget->flipRect().translated(d->flipWidget->mapTo(s->window.get(), QPoint()));
        }
        for (DigitFlipWidget *w : {d->tens, d->units})
            if (w && w->isFlipping())
                s->dirty += QRect(w->mapTo(s->window.get(), QPoint()), w->size());
    }
    return s;
}

// CPU time of the whole process (worker threads included), in milliseconds.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The plain blits a frame is measured against: cached premultiplied images
// as large as the window, drawn over the frame's dirty bounding rectangle.
struct BlitMeter {
    QImage opaque{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    QImage translucent{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    double opaqueMs = 0, translucentMs = 0;
    int blits = 0;

    BlitMeter()
    {
        opaque.fill(QColor::fromRgba(0xFF1F2024u));
        translucent.fill(QColor::fromRgba(0xB41F2024u));  // filled premultiplied
    }
    static double blit(QImage &frame, const QImage &image, const QRect &r)
    {
        // The same rectangle of the cached image, as an image of its own
        // (no copy), so the draw is the plain untransformed blit.
        const QImage part(image.constBits() + r.y() * image.bytesPerLine() + r.x() * 4, r.width(), r.height(),
                          image.bytesPerLine(), image.format());
        const double start = processCpuMs();
        QPainter p(&frame);
        p.drawImage(r.topLeft(), part);
        p.end();
        return processCpuMs() - start;
    }
    void measure(QImage &frame, const QRect &r)
    {
        opaqueMs += blit(frame, opaque, r);
        translucentMs += blit(frame, translucent, r);
        ++blits;
    }
    void report(benchmark::State &state, double frameMs, int frames) const
    {
        if (!blits || !frames)
            return;
        const double frame = frameMs / frames, o = opaqueMs / blits, t = translucentMs / blits;
        state.counters["frame_ms"] = frame;
        state.counters["blit_opaque_ms"] = o;
        state.counters["blit_translucent_ms"] = t;
        state.counters["ratio_opaque"] = o > 0 ? frame / o : 0;
        state.counters["ratio_translucent"] = t > 0 ? frame / t : 0;
    }
};

void paintFrames(benchmark::State &state, Scene &s, int durationMs, const QList<DigitFlipWidget *> &digits = {})
{
    int t = 0;
    double pixels = 0;
    int frames = 0;
    double frameMs = 0;
    BlitMeter blits;
    for (auto _ : state) {
        t = (t + 16) % durationMs;  // walk through the whole flip at 60 frames a second
        // What the cards ask to repaint for this frame, as the backing store
        // would repaint it.
        QRegion dirty = s.dirty;
        if (!s.flipping.isEmpty()) {
            dirty = QRegion();
            for (FlipWidget *w : s.flipping) {
                w->setFlipTime(t);
                dirty += w->lastDirtyRect().translated(w->mapTo(s.window.get(), QPoint()));
            }
        }
        if (!digits.isEmpty()) {
            dirty = QRegion();
            for (DigitFlipWidget *w : digits) {
                w->setFlipTime(t);
                dirty += w->lastDirtyRect().translated(w->mapTo(s.window.get(), QPoint()));
            }
        }
        const double start = processCpuMs();
        s.window->render(&s.frame, dirty.boundingRect().topLeft(), dirty,
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
        benchmark::DoNotOptimize(s.frame.constBits());
        frameMs += processCpuMs() - start;
        pixels += double(dirty.boundingRect().width()) * dirty.boundingRect().height();
        ++frames;
        // Between two frames, outside the measured time: the blits of this
        // frame's dirty rectangle (the frame image is scratch: what they
        // leave there does not matter).
        state.PauseTiming();
        blits.measure(s.frame, dirty.boundingRect());
        state.ResumeTiming();
    }
    state.counters["dirty_bbox_px"] = frames ? pixels / frames : 0;
    blits.report(state, frameMs, frames);
}

void BM_FlipClockFrame_AllCardsFlip(benchmark::State &state)
{
    auto s = makeScene(true, 0xFF1F2024u, state.range(0) != 0);
    paintFrames(state, *s, 800);
}
BENCHMARK(BM_FlipClockFrame_AllCardsFlip)->Arg(0)->Arg(1)->ArgName("texture")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_FlipClockFrame_SecondsFlip(benchmark::State &state)
{
    auto s = makeScene(false, 0xFF1F2024u, state.range(0) != 0);
    paintFrames(state, *s, 800);
}
BENCHMARK(BM_FlipClockFrame_SecondsFlip)->Arg(0)->Arg(1)->ArgName("texture")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Translucent cards clip the resting halves by the flap's outline every frame.
void BM_FlipClockFrame_AllCardsFlipTranslucent(benchmark::State &state)
{
    auto s = makeScene(true, 0xB41F2024u, true);
    paintFrames(state, *s, 800);
}
BENCHMARK(BM_FlipClockFrame_AllCardsFlipTranslucent)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_FlipClockFrame_IndependentDigitsAllFlip(benchmark::State &state)
{
    auto s = makeScene(true, 0xFF1F2024u, true, true);
    QList<DigitFlipWidget *> digits;
    for (const PartDisplay *d : {&s->clock->hours(), &s->clock->minutes(), &s->clock->seconds()})
        for (DigitFlipWidget *w : {d->tens, d->units})
            if (w && w->isFlipping())
                digits.append(w);
    paintFrames(state, *s, 700, digits);
}
BENCHMARK(BM_FlipClockFrame_IndependentDigitsAllFlip)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One flap of a 1920 x 1080 clock card (508 x 231 pixels) projected at a
// mid-fold angle, without the widget around it.
void BM_FlapProjection(benchmark::State &state)
{
    QImage source(508, 231, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xFF1F2024u);
    QImage target(700, 400, QImage::Format_ARGB32_Premultiplied);
    QImage scratch;
    const QRectF rect(50, 50, 508, 231);
    const QPointF pivot(rect.center().x(), rect.bottom() + 2.5);
    QPainter p(&target);
    for (auto _ : state)
        drawHorizontalHingeFlap(p, source, rect, pivot, 0.6, 0.001 / 2.54, 1.0, scratch);
    state.counters["px"] = 508.0 * 231 * std::cos(0.6);
}
BENCHMARK(BM_FlapProjection)->Unit(benchmark::kMicrosecond);

}  // namespace
