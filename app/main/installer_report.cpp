#include "main/installer_report.h"

#include "process/run_mode.h"
#include "main/exit_watchdog.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "main/role_services.h"
#include "platform/timers.h"

#include <QDebug>
#include <atomic>
#include <cstdio>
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

namespace {
int g_watchdogBoundMs = kInstallerReportBoundMs;

std::unique_ptr<ExitWatchdog> &watchdog()
{
    static std::unique_ptr<ExitWatchdog> w;
    return w;
}
}  // namespace

void setInstallerReportWatchdogBound(int ms) { g_watchdogBoundMs = ms; }

void resetInstallerReport()
{
    watchdog().reset();
    g_watchdogBoundMs = kInstallerReportBoundMs;
}

bool handleStatReportingEntry(const QStringList &arguments)
{
    const bool install = arguments.contains(QStringLiteral("--report-install"));
    const bool uninstall = arguments.contains(QStringLiteral("--report-uninstall"));
    if (!install && !uninstall)
        return false;

    // Ends the process once: when the report is over, or at the bound.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto finish = [finished](const QString &error) {
        if (finished->exchange(true))
            return;
        if (watchdog())
            watchdog()->cancel();
        if (!error.isEmpty())
            qDebug().noquote() << "Installer stat reporting skipped: " + error + "\n";
        ProcessExit::exit(0);
    };
    Timers::singleShot(kInstallerReportBoundMs, [finish] { finish(QStringLiteral("no answer within 4 seconds")); });
    // The same bound without the loop: the settings start-up below may block
    // it for longer (lock waits of up to 5 s per file).
    watchdog() = std::make_unique<ExitWatchdog>(g_watchdogBoundMs, [finished] {
        if (finished->exchange(true))
            return;
        std::fprintf(stderr, "Installer stat reporting skipped: no answer within 4 seconds\n\n");
        ProcessExit::exitNow(0);
    });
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
