// Benchmarks: a QApplication on the offscreen platform, then Google Benchmark.
//
// On the console, after the usual table, one line per benchmark that
// reports ratio_* counters (a frame's cost over a plain blit of its area in
// the same run): the figures that stay comparable whatever the machine's load.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

class RatioSummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colour on a terminal only, as the library's own console output.
    RatioSummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions, the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            std::string line;
            for (const auto &[name, counter] : run.counters) {
                if (name.rfind("ratio_", 0) != 0)
                    continue;
                char figure[64];
                std::snprintf(figure, sizeof figure, "  %s %.2f", name.c_str() + 6, counter.value);
                line += figure;
            }
            if (line.empty())
                continue;
            if (const auto it = run.counters.find("frame_ms"); it != run.counters.end()) {
                char figure[64];
                std::snprintf(figure, sizeof figure, "  (frame %.3f ms)", it->second.value);
                line += figure;
            }
            if (run.run_type == Run::RT_Iteration)
                m_iterationLines.push_back(run.benchmark_name() + line);
            else
                m_medianLines.push_back(run.benchmark_name() + line);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::vector<std::string> &lines = m_medianLines.empty() ? m_iterationLines : m_medianLines;
        if (lines.empty())
            return;
        std::FILE *out = stdout;
        std::fflush(out);
        std::fprintf(out, "\nframe / blit of the same area, same run (x):\n");
        for (const std::string &line : lines)
            std::fprintf(out, "%s\n", line.c_str());
        std::fflush(out);
    }

private:
    std::vector<std::string> m_iterationLines, m_medianLines;
};

bool consoleFormat(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            return std::strcmp(argv[i] + 19, "console") == 0;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool console = consoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (console) {
        RatioSummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
