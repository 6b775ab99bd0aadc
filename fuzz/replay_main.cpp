// Runs a fuzz target over saved inputs without fuzzing: `fuzz_replay <target>
// <file or folder>...` replays every file named, and every file inside each
// folder named (sorted, hidden files skipped). A missing folder counts as empty. This is how CTest replays
// the seed corpus and the saved crash inputs of each target; an input that
// still faults ends the run under the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_targets.h"

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    const FuzzReplayTarget *target = nullptr;
    for (const FuzzReplayTarget &candidate : fuzzReplayTargets()) {
        if (argc > 1 && std::string(argv[1]) == candidate.name)
            target = &candidate;
    }
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...; targets:");
        for (const FuzzReplayTarget &candidate : fuzzReplayTargets())
            std::fprintf(stderr, " %s", candidate.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The target sees itself as the program, with the inputs after it.
    --argc;
    ++argv;
    if (target->initialize)
        target->initialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (fs::is_directory(path)) {
            for (const auto &entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                    inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path &path : inputs) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.string().c_str(), bytes.size());
        target->testOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::printf("%zu passed, 0 failed\n", inputs.size());
    return 0;
}
