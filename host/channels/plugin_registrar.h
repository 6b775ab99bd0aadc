#pragma once
#include "channels/binary_messenger.h"
#include "channels/plugin_api.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QSocketNotifier;

// Plug-ins register here at start. A built-in plug-in registers a function;
// a plug-in library is loaded by the host and its exported registration
// function is called with the C handle of this registrar (plugin_api.h).
// The registrar owns the plug-in objects handed to it and destroys them, in
// the reverse order of adding, when the host shuts its plug-ins down.
class PluginRegistrar {
public:
    using RegisterFn = std::function<void(PluginRegistrar &)>;

    static PluginRegistrar &instance();
    ~PluginRegistrar();

    BinaryMessenger &messenger() { return BinaryMessenger::instance(); }
    void registerPlugin(const QString &name, const RegisterFn &fn);
    QStringList registeredPlugins() const { return m_names; }

    // The handle a native plug-in library is registered with.
    TavlenPluginRegistrarRef handle();

    // Destroys the plug-in objects (which removes their hooks) and stops the
    // descriptor watches. Called when the host's event loop has ended.
    void destroyPlugins();
    void reset();  // tests: destroys the plug-ins and forgets every name and handler

    // Used by the C interface.
    void addPlugin(void *plugin, TavlenDestroyCallback destroy);
    int watchFd(int fd, TavlenFdCallback callback, void *userData);
    void unwatchFd(int watchId);

private:
    PluginRegistrar() = default;
    QStringList m_names;
    std::vector<std::pair<void *, TavlenDestroyCallback>> m_plugins;
    QHash<int, QSocketNotifier *> m_watches;
    int m_nextWatchId = 1;
};
