#pragma once
#include <QString>
#include <QStringList>

// Loads the native plug-in libraries from a folder and calls each one's
// exported "<Name>RegisterWithRegistrar" function with the registrar handle
// (channels/plugin_api.h). Returns the names loaded.
QStringList loadPluginLibraries(const QStringList &folders);
