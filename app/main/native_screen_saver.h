#pragma once
#include <QStringList>
#include <functional>

// The entry a native screen-saver host calls instead of main: the host owns
// the window and tells the program, over the method channel
// "cn.kenmora.tavlen/screensaver_lifecycle", when it is about to stop
// ("willStop" with {"reason": ...}, answered true once cleaned up). Whatever
// the launch argument's name, the screen-saver role starts. No deliverable of
// this system calls it; the executable exports it as the C symbol screenSaverMain.
namespace app {
void screenSaverMain(const QStringList &arguments);
}

void runNativeScreenSaver(const QStringList &arguments);
void installNativeScreenSaverLifecycleHandler();
// Once per process; done() runs when the bounded steps are over.
void cleanupNativeScreenSaverResources(const QString &reason, std::function<void()> done = {});
bool nativeScreenSaverStopped();

// Keeps non-empty texts, first occurrences only, in order.
QStringList applicationSupportDirectoryCandidates(const QStringList &paths);

// What the clean-up calls; tests replace it.
struct NativeScreenSaverServices {
    std::function<bool()> audioInitialized;
    std::function<void(std::function<void()> done)> stopAllPlayers;
    std::function<void()> disposeAudio;  // not awaited
    std::function<void(std::function<void()> done)> keepAwakeOff;

    static NativeScreenSaverServices &instance();
    void reset();
    static void resetState();  // tests: running again, handler not installed
};

constexpr const char *kScreenSaverLifecycleChannel = "cn.kenmora.tavlen/screensaver_lifecycle";
constexpr int kStopPlayersBoundMs = 1500;
constexpr int kKeepAwakeBoundMs = 100;

extern "C" Q_DECL_EXPORT void screenSaverMain(int argc, char **argv);
