#include "web/web_engine.h"

#include "process/logger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

WebEngineLoader::Factory &testFactory()
{
    static WebEngineLoader::Factory factory;
    return factory;
}

struct Library {
    bool tried = false;
    WebEngineFactory factory = nullptr;
    QString error;
};

Library &library()
{
    static Library lib;
    return lib;
}

QStringList candidates()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("tavlen_webview.dll");
#else
    const QString name = QStringLiteral("libtavlen_webview.so");
#endif
    QStringList paths{QCoreApplication::applicationDirPath() + QLatin1Char('/') + name};
#ifdef TAVLEN_WEBVIEW_DIR
    paths << QStringLiteral(TAVLEN_WEBVIEW_DIR "/") + name;
#endif
    return paths;
}

void loadOnce()
{
    Library &lib = library();
    if (lib.tried)
        return;
    lib.tried = true;
    QStringList failures;
    for (const QString &path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Kept loaded for the rest of the process: Qt WebEngine does not unload.
        auto *handle = new QLibrary(path);
        handle->setLoadHints(QLibrary::ExportExternalSymbolsHint);
        if (!handle->load()) {
            failures << handle->errorString();
            delete handle;
            continue;
        }
        lib.factory = reinterpret_cast<WebEngineFactory>(handle->resolve(kWebEngineFactorySymbol));
        if (lib.factory) {
            logInfo(QStringLiteral("Web view library loaded"));
            return;
        }
        failures << QStringLiteral("%1 has no web view factory").arg(QFileInfo(path).fileName());
        handle->unload();
        delete handle;
    }
    lib.error = failures.isEmpty() ? QStringLiteral("no web view library in this installation") : failures.join(QStringLiteral("; "));
    logInfo(QStringLiteral("Web view unavailable: ") + lib.error);
}

}  // namespace

namespace WebEngineLoader {

WebEngineController *create(const WebEngineSettings &settings, QWidget *parent, QString *error)
{
    if (const Factory &factory = testFactory())
        return factory(settings, parent);
    loadOnce();
    const Library &lib = library();
    if (!lib.factory) {
        if (error)
            *error = lib.error;
        return nullptr;
    }
    return lib.factory(&settings, parent);
}

bool loaded() { return library().factory != nullptr; }

void setFactoryForTests(Factory factory) { testFactory() = std::move(factory); }

}  // namespace WebEngineLoader
