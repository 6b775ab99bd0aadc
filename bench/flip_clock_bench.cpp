// One frame of the clock page's flip display at 1920 x 1080 with software
// (QImage) painting: what the backing store repaints while cards flip. Only
// the flipping cards' rectangles are repainted, over a picture backdrop.
#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/flip_clock.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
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
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        for (const QRect &r : e->region())
            p.drawPixmap(r, m_picture, r);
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

void paintFrames(benchmark::State &state, Scene &s, int durationMs, const QList<DigitFlipWidget *> &digits = {})
{
    int t = 0;
    double pixels = 0;
    int frames = 0;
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
        s.window->render(&s.frame, dirty.boundingRect().topLeft(), dirty,
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
        benchmark::DoNotOptimize(s.frame.constBits());
        pixels += double(dirty.boundingRect().width()) * dirty.boundingRect().height();
        ++frames;
    }
    state.counters["dirty_bbox_px"] = frames ? pixels / frames : 0;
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
