#include "main/native_screen_saver.h"

#include "audio/tick_silence.h"
#include "channels/binary_messenger.h"
#include "channels/standard_codec.h"
#include "process/run_mode.h"
#include "main/process_roles.h"
#include "platform/keep_awake.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QApplication>
#include <QDebug>
#include <memory>

using channels::EncodableMap;
using channels::EncodableValue;

namespace {
struct State {
    bool stopped = false;
    bool handlerInstalled = false;
};
State &state()
{
    static State s;
    return s;
}

// Runs step(done) and goes on when it answers or after boundMs, whichever is first.
void bounded(int boundMs, const std::function<void(std::function<void()>)> &step, std::function<void()> next)
{
    auto once = std::make_shared<std::function<void()>>(std::move(next));
    auto fire = [once] {
        if (auto f = std::exchange(*once, nullptr))
            f();
    };
    Timers::singleShot(boundMs, fire);
    try {
        step(fire);
    } catch (...) {
        fire();  // errors are swallowed: the host always gets its answer
    }
}

QString reasonText(const EncodableValue &arguments)
{
    const auto *map = std::get_if<EncodableMap>(&arguments);
    if (!map)
        return {};
    const auto it = map->find(EncodableValue(std::string("reason")));
    if (it == map->end())
        return {};
    const EncodableValue &v = it->second;
    if (const auto *s = std::get_if<std::string>(&v))
        return QString::fromStdString(*s);
    if (const auto *b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto *i = std::get_if<int32_t>(&v))
        return QString::number(*i);
    if (const auto *l = std::get_if<int64_t>(&v))
        return QString::number(*l);
    if (const auto *d = std::get_if<double>(&v))
        return QString::number(*d);
    return {};
}

QByteArray bytes(const std::vector<uint8_t> &v) { return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size())); }
}  // namespace

NativeScreenSaverServices &NativeScreenSaverServices::instance()
{
    static NativeScreenSaverServices s = [] {
        NativeScreenSaverServices n;
        n.reset();
        return n;
    }();
    return s;
}

void NativeScreenSaverServices::reset()
{
    audioInitialized = [] { return PlayerManager::isInitialized(); };
    stopAllPlayers = [](std::function<void()> done) { PlayerManager::stopAll(std::move(done)); };
    disposeAudio = [] { PlayerManager::dispose(); };
    keepAwakeOff = [](std::function<void()> done) {
        KeepAwake::set(false);
        done();
    };
}

void NativeScreenSaverServices::resetState()
{
    if (state().handlerInstalled)
        BinaryMessenger::instance().setApplicationHandler(QString::fromLatin1(kScreenSaverLifecycleChannel), {});
    state() = State{};
}

bool nativeScreenSaverStopped() { return state().stopped; }

QStringList applicationSupportDirectoryCandidates(const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        if (!p.isEmpty() && !out.contains(p))
            out << p;
    return out;
}

void cleanupNativeScreenSaverResources(const QString &reason, std::function<void()> done)
{
    if (!done)
        done = [] {};
    if (state().stopped) {
        done();
        return;
    }
    state().stopped = true;
    qDebug().noquote() << "native screen saver stops:" << reason;
    TickSilence::hold(TickSilence::shutdown);
    SettingsManager::screenSaverAudioEnabled = false;
    auto &services = NativeScreenSaverServices::instance();
    auto finish = [done] {
        bounded(kKeepAwakeBoundMs, [](std::function<void()> d) { NativeScreenSaverServices::instance().keepAwakeOff(d); },
                done);
    };
    if (services.audioInitialized()) {
        bounded(kStopPlayersBoundMs, [](std::function<void()> d) { NativeScreenSaverServices::instance().stopAllPlayers(d); },
                [finish] {
                    try {
                        NativeScreenSaverServices::instance().disposeAudio();
                    } catch (...) {
                    }
                    finish();
                });
    } else {
        finish();
    }
}

void installNativeScreenSaverLifecycleHandler()
{
    if (state().handlerInstalled)
        return;
    state().handlerInstalled = true;
    BinaryMessenger::instance().setApplicationHandler(
        QString::fromLatin1(kScreenSaverLifecycleChannel), [](const QByteArray &message, BinaryMessenger::Reply reply) {
            const auto &codec = channels::StandardMethodCodec::instance();
            const auto call =
                codec.decodeMethodCall(reinterpret_cast<const uint8_t *>(message.constData()), size_t(message.size()));
            if (!call) {
                reply(bytes(codec.encodeErrorEnvelope("malformed", "The message is not a method call")));
                return;
            }
            if (call->method != "willStop") {
                reply(bytes(codec.encodeErrorEnvelope(
                    "notImplemented", "No implementation found for method " + call->method + " on channel " +
                                          kScreenSaverLifecycleChannel)));
                return;
            }
            cleanupNativeScreenSaverResources(reasonText(call->arguments), [reply] {
                reply(bytes(channels::StandardMethodCodec::instance().encodeSuccessEnvelope(EncodableValue(true))));
            });
        });
}

void runNativeScreenSaver(const QStringList &arguments)
{
    installNativeScreenSaverLifecycleHandler();
    if (state().stopped)
        return;
    AppEntry entry = parseArguments(arguments);
    if (entry.args) {
        const auto it = entry.args->find("settings_paths");
        if (it != entry.args->end() && it->is_array()) {
            // Folders from outside: absolute paths only.
            SettingsManager::_applicationSupportDirectoryCandidates =
                applicationSupportDirectoryCandidates(entry.absolutePathsArg("settings_paths"));
        }
    }
    // Always the screen-saver role, whatever the name asked for.
    if (entry.type != AppEntryType::screenSaverPreview)
        entry.type = AppEntryType::screenSaver;
    handleScreenSaverAppEntry(entry);
}

namespace {
// The UI binding: a host that embeds the program brings no Qt application of
// its own, and without one no timer fires and no window can exist. Made once,
// for the life of the process; the host runs its loop.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // The launch arguments are not a command line for Qt: the application gets a name only.
    static char name[] = "Tavlen";
    static char *arguments[] = {name, nullptr};
    static int count = 1;
    new QApplication(count, arguments);
}
}  // namespace

namespace app {
void screenSaverMain(const QStringList &arguments)
{
    ensureApplication();
    installNativeScreenSaverLifecycleHandler();
    if (state().stopped)
        return;
    // Returns at once; the start-up goes on on the loop.
    Timers::singleShot(0, [arguments] { runNativeScreenSaver(arguments); });
}
}  // namespace app

extern "C" void screenSaverMain(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv; ++i)
        if (argv[i])
            arguments << QString::fromUtf8(argv[i]);
    app::screenSaverMain(arguments);
}
