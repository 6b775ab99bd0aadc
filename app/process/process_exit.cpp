#include "process/process_exit.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

namespace {
struct State {
    std::vector<std::pair<int, ProcessExit::Hook>> hooks;
    int nextId = 1;
    bool hooksRan = false;
    std::atomic<bool> exiting{false};
    ProcessExit::ExitFunction exitFunction;
};
State &state()
{
    static State s;
    return s;
}
}  // namespace

int ProcessExit::addPreExitHook(Hook hook)
{
    const int id = state().nextId++;
    state().hooks.emplace_back(id, std::move(hook));
    return id;
}

void ProcessExit::removePreExitHook(int id)
{
    auto &hooks = state().hooks;
    std::erase_if(hooks, [id](const auto &h) { return h.first == id; });
}

void ProcessExit::exit(int code)
{
    state().exiting = true;
    if (!state().hooksRan) {
        state().hooksRan = true;
        const auto hooks = state().hooks;  // a hook may add or remove hooks
        for (const auto &h : hooks) {
            try {
                if (h.second)
                    h.second();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "pre-exit hook failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "pre-exit hook failed\n");
            }
        }
    }
    if (state().exitFunction)
        state().exitFunction(code);
    else
        exitProcess(code);
}

void ProcessExit::exitProcess(int code)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        std::fflush(nullptr);
        std::exit(code);
    }
    // Queued, so an exit asked for before the loop runs still ends it.
    QTimer::singleShot(0, app, [code] { QCoreApplication::exit(code); });
    QCoreApplication::exit(code);
    QTimer::singleShot(2000, app, [code] {
        std::fflush(nullptr);
        std::_Exit(code);
    });
}

void ProcessExit::exitNow(int code)
{
    state().exiting = true;
    if (state().exitFunction) {
        state().exitFunction(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

bool ProcessExit::exiting() { return state().exiting; }

void ProcessExit::setExitFunction(ExitFunction function) { state().exitFunction = std::move(function); }

void ProcessExit::reset()
{
    state().hooks.clear();
    state().hooksRan = false;
    state().exiting = false;
    state().exitFunction = nullptr;
}
