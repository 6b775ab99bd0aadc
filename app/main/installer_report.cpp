#include "main/installer_report.h"

#include "main/logger.h"
#include "main/process_exit.h"
#include "platform/timers.h"


bool handleStatReportingEntry(const QStringList &arguments)
{
    const bool install = arguments.contains(QStringLiteral("--report-install"));
    const bool uninstall = arguments.contains(QStringLiteral("--report-uninstall"));
    if (!install && !uninstall)
        return false;
    initLogger(QStringLiteral("_stat"));
    logInfo(install ? QStringLiteral("Report install") : QStringLiteral("Report uninstall"));
    Timers::singleShot(0, [] { ProcessExit::exit(0); });
    return true;
}
