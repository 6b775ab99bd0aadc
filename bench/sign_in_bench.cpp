// What moves in the sign-in and account forms, with software (QImage)
// painting: one frame of the busy ring inside the submit button while a
// request runs, and the once-a-second repaint of the send-code button while
// its countdown runs.
#include "generated/intl/s.h"
#include "user/account_form.h"

#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

void BM_SubmitButtonBusyFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    BusyButton button(QStringLiteral("Log in"), BusyButton::besideLabel);
    button.resize(356, 40);
    button.setBusy(true);
    QImage frame(button.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        button.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_SubmitButtonBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_SendCodeCountdownSecond(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    QPushButton button;
    button.resize(120, 48);
    QImage frame(button.size(), QImage::Format_ARGB32_Premultiplied);
    int left = 60;
    for (auto _ : state) {
        button.setText(S::current().resendSeconds(left));
        left = left > 1 ? left - 1 : 60;
        frame.fill(Qt::white);
        button.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_SendCodeCountdownSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
