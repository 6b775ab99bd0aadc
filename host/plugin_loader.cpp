#include "plugin_loader.h"

#include "channels/plugin_registrar.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>


QStringList loadPluginLibraries(const QStringList &folders)
{
    QStringList loaded;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        const auto files = dir.entryInfoList(QDir::Files);
        for (const QFileInfo &info : files) {
            if (!QLibrary::isLibrary(info.fileName()))
                continue;
            QString name = info.completeBaseName();
            if (name.startsWith(QLatin1String("lib")))
                name = name.mid(3);
            if (loaded.contains(name))
                continue;
            QLibrary library(info.absoluteFilePath());
            const QByteArray symbol = (name + QStringLiteral("RegisterWithRegistrar")).toLatin1();
            auto fn = reinterpret_cast<TavlenRegisterWithRegistrar>(library.resolve(symbol.constData()));
            if (!fn)
                continue;
            PluginRegistrar::instance().registerPlugin(name, [fn](PluginRegistrar &registrar) { fn(registrar.handle()); });
            loaded << name;
        }
    }
    return loaded;
}
