// The desktop host: creates the Qt application, registers the native
// plug-ins, hands the process arguments to the application and runs the loop.
#include "plugin_loader.h"

#include "channels/plugin_registrar.h"

#include "main/app_main.h"
#include "settings/json_file_store.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Tavlen"));
    QApplication::setOrganizationDomain(QStringLiteral("cn.kenmora.tavlen"));
    // The in-app web view's engine, loaded later from its own library, needs
    // this before the application object exists; only a program that shows
    // web pages asks for it (it costs the desktop's first frame a GL context).
    if (app::showsWebPages())
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    loadPluginLibraries({QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"),
                         QStringLiteral(TAVLEN_PLUGIN_DIR)});

    QStringList arguments = application.arguments();
    arguments.removeFirst();
    app::main(arguments);
    const int code = application.exec();
    // No settings write outlives the loop: a queued one is dropped, a running one ends.
    JsonFileStore::stopWriter();
    // Plug-in objects go first: their destructors remove the system hooks.
    PluginRegistrar::instance().destroyPlugins();
    return code;
}
