#include "plugin/plugin_startup_manager.h"

#include "process/run_mode.h"
#include "process/logger.h"

#include <QCoreApplication>

namespace {
platform::AutostartEntry &entry()
{
    static platform::AutostartEntry e;
    return e;
}
}  // namespace

QString PluginStartupManager::launchArgumentForIndex(int index)
{
    OrderedJson object = OrderedJson::object();
    object["name"] = "plugin";
    object["plugin_index"] = index;
    return encodeLaunchArgument(object);
}

QStringList PluginStartupManager::launchArgumentsForIndex(int index)
{
    return {launchArgumentForIndex(index), QStringLiteral("--desktop-widget")};
}

QString PluginStartupManager::_windowsAppNameForIndex(int index)
{
    // The product name of the program's version information (Windows); a
    // program without one (Linux) goes by the application's name.
    QString app = QString::fromStdString(platform::processes().productName()).trimmed();
    if (app.isEmpty())
        app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("Tavlen");
    return app + QStringLiteral("_plugin_") + QString::number(index);
}

void PluginStartupManager::setup(int index)
{
    platform::AutostartEntry e;
    e.name = _windowsAppNameForIndex(index).toStdString();
    e.program = platform::processes().executablePath();
    for (const QString &a : launchArgumentsForIndex(index))
        e.arguments.push_back(a.toStdString());
    entry() = std::move(e);
}

platform::AutostartEntry PluginStartupManager::configured() { return entry(); }

bool PluginStartupManager::setEnabled(bool enabled, int index, const QStringList &, QString *error)
{
    setup(index);
    const platform::AutostartEntry &e = entry();
    const QString name = QString::fromStdString(e.name);
    platform::Autostart &autostart = platform::autostart();
    auto failed = [&](const QString &what) {
        QString why = QString::fromStdString(autostart.lastError());
        if (why.isEmpty())
            why = QStringLiteral("the log-on entry %1 could not be %2").arg(name, what);
        logInfo(QStringLiteral("Start at log-on: %1 could not be %2: %3").arg(name, what, why));
        if (error)
            *error = why;
        return false;
    };
    if (enabled) {
        if (autostart.enable(e))
            return true;
        return failed(QStringLiteral("written"));
    }
    const auto stored = autostart.storedCommand(e.name);
    switch (autostart.disable(e)) {
    case platform::AutostartRemoval::absent:
    case platform::AutostartRemoval::removed: return true;
    case platform::AutostartRemoval::removedForeign:
        // The name is ours: an entry left by an older install or path goes too.
        logInfo(QStringLiteral("Start at log-on: removed %1, which started another command: %2")
                    .arg(name, QString::fromStdString(stored.value_or(std::string()))));
        return true;
    case platform::AutostartRemoval::failed: break;
    }
    return failed(QStringLiteral("removed"));
}
