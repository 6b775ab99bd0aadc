// A stand-in for the sign-in helper in tests, driven by its environment:
//   FAKE_WENDLOW_ARGS   file that gets the arguments, one a line
//   FAKE_WENDLOW_REPLY  file whose bytes become the result file (unset: none)
//   FAKE_WENDLOW_RESULT where the result file goes
//   FAKE_WENDLOW_EXIT   the exit code, or "never" to keep running until killed
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {
const char *env(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

int main(int argc, char **argv)
{
    if (const char *argsFile = env("FAKE_WENDLOW_ARGS")) {
        std::ofstream out(argsFile, std::ios::binary);
        out << (argc - 1) << '\n';
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    const char *reply = env("FAKE_WENDLOW_REPLY");
    const char *result = env("FAKE_WENDLOW_RESULT");
    if (reply && result) {
        std::ifstream in(reply, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(result, std::ios::binary) << bytes;
    }
    const char *exitCode = env("FAKE_WENDLOW_EXIT");
    if (exitCode && std::string(exitCode) == "never") {
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exitCode ? std::atoi(exitCode) : 0;
}
