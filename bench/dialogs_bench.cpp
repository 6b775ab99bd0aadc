// Frames of the dialogs that move on their own, with software (QImage)
// painting: one frame of the first-run greeting while its texts slide in
// (every text and the button repainted, the gradient text included), and the
// once-a-second repaint of the countdown-completed dialog's next-time text;
// and a flip card's repaint under an open dialog's barrier.
#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "flip_clock/countdown_text.h"
#include "generated/intl/s.h"
#include "settings/countdown_completed_dialog.h"
#include "welcome_widget/welcome_widget.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_WelcomeGreetingFrame(benchmark::State &state)
{
    S::load(QLocale(state.range(0) ? QLocale::Chinese : QLocale::English));
    WelcomeWidget welcome({});
    welcome.resize(340, 240);
    welcome.finishEntrance();
    QImage frame(welcome.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        welcome.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_WelcomeGreetingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CountdownNextTimeSecond(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    CountdownCompletedContent content(true, 3, 90 * 60);
    content.resize(content.sizeHint());
    CountdownText *next = content.nextTime();
    QImage frame(next->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        next->tick();
        if (next->remainingSeconds() < 2)
            next->setSeconds(next->remainingSeconds() + 90 * 60);
        frame.fill(Qt::white);
        next->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CountdownNextTimeSecond)->Unit(benchmark::kMicrosecond);

// A flip card under an open dialog at 1920 x 1080 repaints its rectangle
// (about a digit card of the clock page) about 40 times a second, and the
// barrier over it with it. Process CPU time: work handed to Qt's thread pool
// counts too.
void BM_CardRepaintUnderBarrier(benchmark::State &state)
{
    const bool reduced = OverlayLayer::reducedMotion();
    OverlayLayer::setReducedMotion(true);
    {
        QWidget window;
        window.resize(1920, 1080);
        auto *layer = new OverlayLayer(&window);
        auto *card = new QWidget;
        card->setFixedSize(340, 240);
        layer->setCard(card);
        layer->setCardShadow(AppTheme::dialogRadius, AppTheme::dialogElevation);
        layer->open();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        const QRect dirty(300, 290, 300, 500);
        for (auto _ : state) {
            layer->render(&frame, dirty.topLeft(), QRegion(dirty));
            benchmark::DoNotOptimize(frame.constBits());
        }
    }
    OverlayLayer::setReducedMotion(reduced);
}
BENCHMARK(BM_CardRepaintUnderBarrier)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
