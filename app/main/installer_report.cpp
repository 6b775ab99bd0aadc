#include "main/installer_report.h"

#include "main/app_entry.h"
#include "main/logger.h"
#include "main/process_exit.h"
#include "main/role_services.h"
#include "platform/timers.h"

#include <QDebug>
#include <exception>
#include <memory>

QString installMethod(const QStringList &arguments)
{
    static const QString prefix = QStringLiteral("--install-method=");
    for (const QString &a : arguments) {
        if (a.startsWith(prefix)) {
            const QString method = a.mid(prefix.size()).left(64);
            return method.isEmpty() ? QStringLiteral("nsis") : method;
        }
    }
    return QStringLiteral("nsis");
}

void _runInstallerStatReport(const QStringList &arguments, bool isInstall, std::function<void()> done)
{
    auto &services = RoleServices::instance();
    initLogger(QStringLiteral("_stat"));
    services.initSettings(RunMode::settings);
    services.initStat(false, [arguments, isInstall, done] {
        auto &services = RoleServices::instance();
        if (isInstall) {
            const QString method = installMethod(arguments);
            const bool silent = arguments.contains(QStringLiteral("--report-silent"));
            logInfo(QStringLiteral("Installer report: install, method %1, silent %2")
                        .arg(method, silent ? QStringLiteral("true") : QStringLiteral("false")));
            services.reportInstall(method, silent, done);
        } else {
            logInfo(QStringLiteral("Installer report: uninstall"));
            services.reportUninstall(done);
        }
    });
}

bool handleStatReportingEntry(const QStringList &arguments)
{
    const bool install = arguments.contains(QStringLiteral("--report-install"));
    const bool uninstall = arguments.contains(QStringLiteral("--report-uninstall"));
    if (!install && !uninstall)
        return false;

    // Ends the process once: when the report is over, or at the bound.
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished](const QString &error) {
        if (*finished)
            return;
        *finished = true;
        if (!error.isEmpty())
            qDebug().noquote() << "Installer stat reporting skipped: " + error + "\n";
        ProcessExit::exit(0);
    };
    Timers::singleShot(kInstallerReportBoundMs, [finish] { finish(QStringLiteral("no answer within 4 seconds")); });
    try {
        _runInstallerStatReport(arguments, install, [finish] {
            // Reported: end on the next turn of the loop, out of the reporter's call.
            Timers::singleShot(0, [finish] { finish(QString()); });
        });
    } catch (const std::exception &e) {
        finish(QString::fromUtf8(e.what()));
    } catch (...) {
        finish(QStringLiteral("unknown error"));
    }
    return true;
}
