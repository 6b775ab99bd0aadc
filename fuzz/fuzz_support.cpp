#include "fuzz_support.h"

#include "platform/folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {
QTemporaryDir &folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tavlen_fuzz-XXXXXX"));  // removed at exit
    return dir;
}
}  // namespace

void startApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static int argc = 1;
    static char name[] = "tavlen_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    Folders::setAppSupport(folder().filePath(QStringLiteral("support")));
    Folders::setTemp(folder().filePath(QStringLiteral("temp")));
    QDir().mkpath(Folders::appSupport());
    QDir().mkpath(Folders::temp());
}

std::string scratchFolder() { return folder().path().toStdString(); }

void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
