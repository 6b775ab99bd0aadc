// The moment edit page with software (QImage) painting: opening it (built,
// shown and drawn once at the dialog's 460 x 590, for a new moment and for
// one with the "wedding" template chosen in advance), and one frame of each
// of its movements, drawn over what the movement repaints:
// - two template tiles easing between their looks (180 ms): both tiles with
//   their backdrops;
// - a bottom-message mode change: the card, whose two tiles ease (160 ms)
//   while the old content fades out and the new one in (180 ms);
// - the template strip scrolling a tile into its middle (260 ms): the strip;
// - the preview card of a template moment, whose backdrop drifts while the
//   page is open: the card.
// Each frame sets the running animations to a point in their run, as the
// animation timer does, then paints.
#include "generated/intl/s.h"
#include "moment/countdown_moment_edit_page.h"
#include "moment/moment_template_catalog.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QScrollArea>
#include <QVariantAnimation>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

void paint(QWidget *w, QImage &frame)
{
    frame.fill(Qt::white);
    w->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

// The page at the dialog's place in a main window of 1080 x 760, shown.
struct OpenPage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CountdownMomentEditPage *page = nullptr;
    CountdownMomentEditPage *operator->() const { return page; }
    CountdownMomentEditPage *get() const { return page; }
};

OpenPage openPage(const std::optional<QString> &initialTemplateId)
{
    OpenPage open;
    open.window->resize(1080, 760);
    open.page = new CountdownMomentEditPage(std::nullopt, initialTemplateId, open.window.get());
    open.page->setGeometry(310, 85, 460, 590);
    open.window->show();
    return open;
}

// The running animations under `root` set to `ms` into their run (kept short
// of their end, where a fade removes what it faded).
void stepAnimations(QObject *root, int ms)
{
    for (QAbstractAnimation *a : root->findChildren<QAbstractAnimation *>())
        if (a->state() == QAbstractAnimation::Running)
            a->setCurrentTime(std::min(ms, a->totalDuration() - 1));
}

void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20)
        QApplication::processEvents();
}

void BM_MomentEditPageOpen(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    const std::optional<QString> templateId =
        state.range(0) ? std::optional<QString>(QStringLiteral("wedding")) : std::nullopt;
    QImage frame(460, 590, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = openPage(templateId);
        paint(page.get(), frame);
    }
}
BENCHMARK(BM_MomentEditPageOpen)->ArgName("wedding")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MomentEditTemplateTilesFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    auto page = openPage(std::nullopt);
    settle();
    QWidget *birthday = page->findChild<QAbstractButton *>(QStringLiteral("moment_template_birthday"));
    QWidget *exam = page->findChild<QAbstractButton *>(QStringLiteral("moment_template_exam"));
    QImage frame(birthday->size(), QImage::Format_ARGB32_Premultiplied);
    const MomentTemplateDefinition *defs[] = {&MomentTemplateCatalog::byId(QStringLiteral("birthday")),
                                              &MomentTemplateCatalog::byId(QStringLiteral("exam"))};
    int i = 0, ms = 0;
    for (auto _ : state) {
        if (ms == 0) {
            state.PauseTiming();
            page->_applyTemplate(*defs[i++ % 2]);  // one tile eases in, the other out
            state.ResumeTiming();
        }
        stepAnimations(birthday, ms);
        stepAnimations(exam, ms);
        paint(birthday, frame);
        paint(exam, frame);
        ms = (ms + 16) % 176;
    }
}
BENCHMARK(BM_MomentEditTemplateTilesFrame)->Unit(benchmark::kMicrosecond);

void BM_MomentEditSloganCardFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    auto page = openPage(QStringLiteral("birthday"));
    settle();
    QWidget *card = page->findChild<QWidget *>(QStringLiteral("moment_slogan_card"));
    const char *modes[] = {"moment_slogan_mode_hidden", "moment_slogan_mode_global"};
    QImage frame(card->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0, ms = 0;
    for (auto _ : state) {
        if (ms == 0) {
            state.PauseTiming();
            // The earlier change's fades end and their leaving content goes.
            for (QAbstractAnimation *a : card->findChildren<QAbstractAnimation *>())
                if (a->state() == QAbstractAnimation::Running)
                    a->setCurrentTime(a->totalDuration());
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            page->findChild<QAbstractButton *>(QLatin1String(modes[i++ % 2]))->click();
            state.ResumeTiming();
        }
        stepAnimations(card, ms);
        paint(card, frame);
        ms = (ms + 16) % 176;
    }
}
BENCHMARK(BM_MomentEditSloganCardFrame)->Unit(benchmark::kMicrosecond);

void BM_MomentEditTemplateStripScrollFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    auto page = openPage(QStringLiteral("launch"));
    QElapsedTimer t;
    t.start();
    while (!page->templateScroll() && t.elapsed() < 2000)
        QApplication::processEvents();
    if (!page->templateScroll()) {
        state.SkipWithError("the strip did not scroll");
        return;
    }
    QAbstractAnimation *scroll = page->templateScroll();
    QScrollArea *strip = page->templateList();
    QImage frame(strip->size(), QImage::Format_ARGB32_Premultiplied);
    int ms = 0;
    for (auto _ : state) {
        scroll->setCurrentTime(ms);
        paint(strip, frame);
        ms = (ms + 16) % 256;
    }
}
BENCHMARK(BM_MomentEditTemplateStripScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_MomentEditPreviewCardFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    auto page = openPage(QStringLiteral("wedding"));
    settle();
    QWidget *card = page->previewCard();
    QAbstractAnimation *drift = nullptr;
    for (QAbstractAnimation *a : card->findChildren<QAbstractAnimation *>())
        if (a->state() == QAbstractAnimation::Running)
            drift = a;
    if (!drift) {
        state.SkipWithError("the preview's backdrop does not move");
        return;
    }
    QImage frame(card->size(), QImage::Format_ARGB32_Premultiplied);
    int ms = 0;
    for (auto _ : state) {
        drift->setCurrentTime(ms);
        paint(card, frame);
        ms += 16;
    }
    state.counters["width"] = card->width();
}
BENCHMARK(BM_MomentEditPreviewCardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
