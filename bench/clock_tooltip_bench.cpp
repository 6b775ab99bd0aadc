// Frames of the clock page's tooltips while they fade (150 ms in, 75 ms
// out): each frame repaints the tooltip's rectangle, shadow and tail
// included, at the fade's opacity. A tour card and the QR panel, with
// software (QImage) painting.
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/page_tooltip.h"
#include "generated/intl/s.h"
#include "welcome_widget/welcome_cards.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLocale>
#include <benchmark/benchmark.h>

namespace {

void fadeFrames(benchmark::State &state, QWidget *content, const PageTooltipStyle &style)
{
    QWidget host;
    host.resize(1920, 1080);
    auto *tip = new PageTooltip(content, style, &host);
    tip->placeAt(QRect(900, 60, 64, 36));
    auto *effect = new QGraphicsOpacityEffect(tip);
    tip->setGraphicsEffect(effect);
    QImage frame(tip->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        effect->setOpacity((i++ % 10 + 1) / 10.0);
        frame.fill(Qt::black);
        host.render(&frame, QPoint(), QRegion(tip->geometry()));
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_TourCardFadeFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    fadeFrames(state, makeWelcomeCard(4, {}), PageTooltipStyle::tourCard());
}
BENCHMARK(BM_TourCardFadeFrame)->Unit(benchmark::kMicrosecond);

void BM_QrPanelFadeFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    fadeFrames(state, new QrCodePanel, PageTooltipStyle::qrPanel());
}
BENCHMARK(BM_QrPanelFadeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
