// The moment list's one-second refresh with software (QImage) painting: six
// list cards (one video moment with the built-in video's picture, five
// template moments) each take their record again, as the list hands them the
// store's records every second, and are painted anew. Building the cards
// afresh instead would load the video's picture every second.
#include "generated/intl/s.h"
#include "moment/countdown_moment_card.h"
#include "moment/moment_template_catalog.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

std::vector<CountdownMoment> sixMoments()
{
    std::vector<CountdownMoment> out;
    CountdownMoment video;
    video.id = "video";
    video.title = "New Year";
    video.recurrence = CountdownRecurrence::newYearsEve;
    out.push_back(video);
    const auto templates = MomentTemplateCatalog::selectableTemplates();
    for (int i = 0; i < 5; ++i) {
        CountdownMoment m;
        m.id = QStringLiteral("t%1").arg(i);
        m.title = templates[size_t(i)].id;
        m.templateId = templates[size_t(i)].id;
        m.videoPath.clear();
        m.targetDateTime = CountdownMoment::displayNowMicros() + (i + 1) * 3'600'000'000LL;
        out.push_back(m);
    }
    return out;
}

void BM_MomentListRefreshSecond(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    const std::vector<CountdownMoment> moments = sixMoments();
    std::vector<std::unique_ptr<CountdownMomentCard>> cards;
    for (const CountdownMoment &m : moments)
        cards.push_back(std::make_unique<CountdownMomentCard>(m, 249, false, [] {}, [] {}, [] {}));
    QImage frame(cards[0]->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i]->setMoment(moments[i]);
            frame.fill(Qt::white);
            cards[i]->render(&frame);
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_MomentListRefreshSecond)->Unit(benchmark::kMillisecond);

}  // namespace
