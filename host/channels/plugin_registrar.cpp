#include "channels/plugin_registrar.h"

PluginRegistrar &PluginRegistrar::instance()
{
    static PluginRegistrar r;
    return r;
}

void PluginRegistrar::registerPlugin(const QString &name, const RegisterFn &fn)
{
    if (m_names.contains(name))
        return;
    m_names << name;
    if (fn)
        fn(*this);
}

void PluginRegistrar::reset()
{
    m_names.clear();
    BinaryMessenger::instance().reset();
}
