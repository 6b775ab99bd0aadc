// The sign-in helper's window kit, its portable half: opening the skin (the
// archive inflated, the layout parsed, the controls built and laid out at a
// DPI), which runs once when the window is made and again on each applied DPI
// change, and one pointer move over the window (the control under it, the
// hover state), which runs for every WM_MOUSEMOVE and decides whether the
// window repaints at all.
#include "kit/control_tree.h"
#include "kit/zip_archive.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> skinBytes()
{
    std::ifstream in(WENDLOW_SKIN_ZIP, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void BM_WendlowOpenSkin(benchmark::State &state)
{
    const std::vector<std::uint8_t> bytes = skinBytes();
    const int dpi = static_cast<int>(state.range(0));
    for (auto _ : state) {
        duikit::ZipArchive archive;
        std::string xml, error;
        if (!archive.open(bytes, &error) || !archive.read("main.xml", xml, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        duikit::WindowSpec spec;
        if (!duikit::LoadWindowSpec(xml, spec, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto root = duikit::BuildControls(spec.root);
        const duikit::Size size = duikit::WindowSizeForDpi(spec, dpi);
        duikit::LayOut(*root, {0, 0, size.width, size.height}, dpi);
        benchmark::DoNotOptimize(root->GetPos());
    }
}
BENCHMARK(BM_WendlowOpenSkin)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);

void BM_WendlowPointerMove(benchmark::State &state)
{
    const std::vector<std::uint8_t> bytes = skinBytes();
    duikit::ZipArchive archive;
    std::string xml, error;
    duikit::WindowSpec spec;
    if (!archive.open(bytes, &error) || !archive.read("main.xml", xml, &error) ||
        !duikit::LoadWindowSpec(xml, spec, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto root = duikit::BuildControls(spec.root);
    duikit::LayOut(*root, {0, 0, 450, 480}, 96);
    duikit::PointerTracker pointer;
    // A sweep across the top strip: over both buttons and the blank space.
    int x = 0;
    std::int64_t repaints = 0;
    for (auto _ : state) {
        x = (x + 7) % 450;
        duikit::CControlUI *under = duikit::ControlAt(*root, x, 15);
        repaints += pointer.move(under);
        benchmark::DoNotOptimize(duikit::DragsWindow(spec, 96, *root, {450, 480}, x, 15));
    }
    state.counters["repaints"] = benchmark::Counter(static_cast<double>(repaints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WendlowPointerMove)->Unit(benchmark::kNanosecond);

}  // namespace
