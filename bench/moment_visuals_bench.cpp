// A reached moment over the clock at 1920 x 1080, software painting:
// - the celebration's finale frame (the densest part) over its atmosphere,
//   for each particle style;
// - the atmosphere backdrop's frame alone (an animated atmosphere theme in a
//   screensaver window, about 60 frames a second while it shows);
// - a new video frame under the dimmed clock (the whole page repaints);
// - a seconds flip under the dimmed clock (only the card and the dimmer over it).
#include "flip_clock/flip_clock.h"
#include "flip_clock/moment_layers.h"
#include "flip_clock/flip_widget.h"
#include "moment/moment_celebration_painter.h"
#include "moment/moment_template_backdrop.h"
#include "moment/moment_template_catalog.h"
#include "moment/moment_video.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QSize kScreen(1920, 1080);

// A video that only shows one picture.
class StillVideo : public MomentVideoController {
public:
    explicit StillVideo(QObject *parent) : MomentVideoController(parent)
    {
        m_frame = QImage(kScreen, QImage::Format_RGB32);
        QPainter p(&m_frame);
        QLinearGradient g(0, 0, 1920, 1080);
        g.setColorAt(0, QColor(0x40, 0x10, 0x60));
        g.setColorAt(1, QColor(0x08, 0x30, 0x50));
        p.fillRect(m_frame.rect(), g);
    }
    void initialize(Done done) override { done(QString()); }
    void setLooping(bool) override {}
    void setVolume(double) override {}
    qint64 durationMs() const override { return 10000; }
    qint64 positionMs() const override { return 0; }
    void seekToStart() override {}
    void play() override {}
    void pause() override {}
    QImage currentFrame() const override { return m_frame; }
    void newFrame() { Q_EMIT frameChanged(); }

private:
    QImage m_frame;
};

void BM_MomentCelebrationFinaleFrame(benchmark::State &state)
{
    const MomentTemplateDefinition &d = MomentTemplateCatalog::selectableTemplates()[size_t(state.range(0))];
    // The atmosphere under it (gradient and glows cached, particles drawn),
    // then the celebration layer, walking through the finale.
    MomentTemplateBackdrop backdrop(d.id, false, false, 15, nullptr);
    backdrop.resize(kScreen);
    QImage frame(kScreen, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&frame);
    int i = 0;
    for (auto _ : state) {
        const double elapsed = 11.8 + 0.05 * (i++ % 50);  // 11.8 .. 14.25 s of 15
        backdrop.paintUnder(p, QRect(QPoint(), kScreen));
        _MomentCelebrationPainter(d, elapsed / 15.0, 15).paint(p, QSizeF(kScreen));
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(d.id.toStdString());
}
BENCHMARK(BM_MomentCelebrationFinaleFrame)->DenseRange(0, 6)->ArgName("template")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_MomentAtmosphereFrame(benchmark::State &state)
{
    const MomentTemplateDefinition &d = MomentTemplateCatalog::templates()[size_t(state.range(0))];
    MomentTemplateBackdrop backdrop(d.id, false, false, 15, nullptr);
    backdrop.resize(kScreen);
    QImage frame(kScreen, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&frame);
    for (auto _ : state) {
        backdrop.paintUnder(p, QRect(QPoint(), kScreen));
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(d.id.toStdString());
}
// The atmosphere themes' templates (the last five).
BENCHMARK(BM_MomentAtmosphereFrame)->DenseRange(7, 11)->ArgName("template")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The page's video layer, the clock over it and the dimmer over the clock.
struct DimmedScene {
    std::unique_ptr<QWidget> window;
    MomentVideoView *video = nullptr;
    FlipClock *clock = nullptr;
    ClockDimmer *dimmer = nullptr;
    QImage frame{kScreen, QImage::Format_ARGB32_Premultiplied};
};

std::unique_ptr<DimmedScene> makeDimmedScene()
{
    auto s = std::make_unique<DimmedScene>();
    s->window = std::make_unique<QWidget>();
    s->window->resize(kScreen);
    s->video = new MomentVideoView(s->window.get());
    s->video->setGeometry(QRect(QPoint(), kScreen));
    s->video->setController(new StillVideo(s->video));
    FlipClockConfig c;
    c.scale = 1920 * 0.9 / 680.0;
    c.panelColor = 0xFF1F2024u;
    const QDate day(2026, 12, 17);
    c.initialTime = QDateTime(day, QTime(23, 59, 58));
    s->clock = new FlipClock(c, s->window.get());
    s->clock->move((1920 - s->clock->width()) / 2, (1080 - s->clock->height()) / 2);
    s->dimmer = new ClockDimmer(s->window.get());
    s->dimmer->setGeometry(s->clock->geometry());
    MomentVideoView *video = s->video;
    s->dimmer->setDimming(0.55, [video](QPainter &p, const QRect &r) { video->paintFrame(p, r); });
    s->window->show();
    s->window->render(&s->frame);  // warm caches
    return s;
}

void BM_MomentVideoFrameUnderDimmedClock(benchmark::State &state)
{
    auto s = makeDimmedScene();
    for (auto _ : state) {
        s->window->render(&s->frame, QPoint(), QRegion(QRect(QPoint(), kScreen)),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
        benchmark::DoNotOptimize(s->frame.constBits());
    }
}
BENCHMARK(BM_MomentVideoFrameUnderDimmedClock)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_MomentDimmedClockSecondsFlip(benchmark::State &state)
{
    auto s = makeDimmedScene();
    const QDate day(2026, 12, 17);
    FlipWidget *seconds = s->clock->seconds().flipWidget;
    if (!seconds) {
        state.SkipWithError("no seconds card");
        return;
    }
    s->clock->showTime(timeModeEvent(QDateTime(day, QTime(23, 59, 58)), true));
    seconds->setFlipTime(800);
    s->clock->showTime(timeModeEvent(QDateTime(day, QTime(23, 59, 59)), true));
    int t = 0;
    double pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        t = (t + 16) % 800;
        seconds->setFlipTime(t);
        const QRegion dirty = seconds->lastDirtyRect().translated(seconds->mapTo(s->window.get(), QPoint()));
        s->window->render(&s->frame, dirty.boundingRect().topLeft(), dirty,
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
        benchmark::DoNotOptimize(s->frame.constBits());
        pixels += double(dirty.boundingRect().width()) * dirty.boundingRect().height();
        ++frames;
    }
    state.counters["dirty_bbox_px"] = frames ? pixels / frames : 0;
}
BENCHMARK(BM_MomentDimmedClockSecondsFlip)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
