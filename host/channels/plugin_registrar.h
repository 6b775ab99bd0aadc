#pragma once
#include "channels/binary_messenger.h"

#include <QString>
#include <QStringList>
#include <functional>

// Plug-ins register here at start. A built-in plug-in registers a function;
// a plug-in library is loaded by the host and its exported registration
// function is called with the registrar.
class PluginRegistrar {
public:
    using RegisterFn = std::function<void(PluginRegistrar &)>;

    static PluginRegistrar &instance();

    BinaryMessenger &messenger() { return BinaryMessenger::instance(); }
    void registerPlugin(const QString &name, const RegisterFn &fn);
    QStringList registeredPlugins() const { return m_names; }
    void reset();  // tests

private:
    QStringList m_names;
};
