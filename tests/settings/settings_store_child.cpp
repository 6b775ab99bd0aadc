// Writes a settings file from a second process, for the store's tests.
//   settings_store_child keys <folder> <prefix> <count>
//       prints "ready" once the file is loaded, then sets <prefix>0 .. <prefix><count-1>
//       one write after another
//   settings_store_child forever <folder>
//       rewrites a large file slowly without end; prints "ready" after the first write
#include "settings/json_file_store.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    auto store = JsonFileStore::open(args[2], QStringLiteral("tavlen_main.json"));
    if (args[1] == QLatin1String("keys") && args.size() == 5) {
        const int count = args[4].toInt();
        std::puts("ready");
        std::fflush(stdout);
        for (int i = 0; i < count; ++i) {
            QFuture<void> write = store->set((args[3] + QString::number(i)).toStdString(), i);
            write.waitForFinished();
            QThread::msleep(2);
        }
        return 0;
    }
    if (args[1] == QLatin1String("forever")) {
        JsonFileStore::setBetweenChunksHook([] { QThread::msleep(25); });  // a slow disk
        const std::string payload(256 * 1024, 'x');
        for (long round = 0;; ++round) {
            store->set("payload", payload + std::to_string(round)).waitForFinished();
            store->set("round", round).waitForFinished();
            if (round == 0) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    }
    return 2;
}
