// The skin dialog's page: opening it (built and drawn once at the dialog's
// size, the theme pictures decoded cold or already cached) and switching the
// themes tab to a picture category (the new cards built and drawn). Each
// theme picture is decoded once per width; the counter "decodes" shows it.
// Then a repaint of the open page with nothing changed, and the atmosphere
// category: its cards drawn with the still backdrop, cold (each backdrop
// drawn) and from the kept pictures.
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "skin/skin_painting.h"
#include "skin/skin_settings_page.h"
#include "skin/theme_settings_widget.h"

#include <QImage>
#include <QLocale>
#include <benchmark/benchmark.h>

namespace {

void drawPage(SkinSettingsPage &page, QImage &frame)
{
    frame.fill(Qt::white);
    page.render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

void BM_SkinDialogOpen(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    const bool cold = state.range(0) != 0;
    QImage frame(500, 590, QImage::Format_ARGB32_Premultiplied);
    SkinPainting::clearPictureCache();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            SkinPainting::clearPictureCache();
            state.ResumeTiming();
        }
        SkinSettingsPage page;
        page.resize(500, 590);
        page.themeSettings()->setCategory(ThemeCategory::scenery);
        drawPage(page, frame);
    }
    state.counters["decodes"] = SkinPainting::pictureDecodes();
}
BENCHMARK(BM_SkinDialogOpen)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SkinDialogSwitchToPictureCategory(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    SkinPainting::clearPictureCache();
    SkinSettingsPage page;
    page.resize(500, 590);
    QImage frame(500, 590, QImage::Format_ARGB32_Premultiplied);
    const ThemeCategory categories[] = {ThemeCategory::mountain, ThemeCategory::ocean};
    int i = 0;
    for (auto _ : state) {
        page.themeSettings()->setCategory(categories[i++ % 2]);
        drawPage(page, frame);
    }
    state.counters["decodes"] = SkinPainting::pictureDecodes();
}
BENCHMARK(BM_SkinDialogSwitchToPictureCategory)->Unit(benchmark::kMillisecond);

// A repaint of the open page with nothing changed (a scroll or an overlay
// over it): the cards are reused pictures.
void BM_SkinDialogRepaint(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    SkinSettingsPage page;
    page.resize(500, 590);
    page.themeSettings()->setCategory(ThemeCategory::scenery);
    QImage frame(500, 590, QImage::Format_ARGB32_Premultiplied);
    drawPage(page, frame);
    for (auto _ : state)
        drawPage(page, frame);
}
BENCHMARK(BM_SkinDialogRepaint)->Unit(benchmark::kMillisecond);

// The atmosphere category's cards built and drawn: cold, every still
// backdrop drawn anew; warm, the kept pictures reused.
void BM_SkinDialogAtmosphereCards(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    const bool cold = state.range(0) != 0;
    QImage frame(500, 590, QImage::Format_ARGB32_Premultiplied);
    SkinPainting::clearPictureCache();
    SkinSettingsPage page;
    page.resize(500, 590);
    const ThemeCategory categories[] = {ThemeCategory::atmosphere, ThemeCategory::solid};
    int i = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            SkinPainting::clearPictureCache();
            state.ResumeTiming();
        }
        page.themeSettings()->setCategory(categories[i++ % 2]);
        drawPage(page, frame);
    }
}
BENCHMARK(BM_SkinDialogAtmosphereCards)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One card's still backdrop (236 x 118): drawn anew, or the kept picture.
void BM_AtmosphereStill(benchmark::State &state)
{
    const bool cold = state.range(0) != 0;
    const QString id = SettingsManager::getThemeListByCategory(ThemeCategory::atmosphere).first().atmosphereId;
    SkinPainting::clearPictureCache();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            SkinPainting::clearPictureCache();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(SkinPainting::atmosphereStill(id, QSize(236, 118), 1.0).constBits());
    }
}
BENCHMARK(BM_AtmosphereStill)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
