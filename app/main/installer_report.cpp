#include "main/installer_report.h"

#include "main/logger.h"

#include <QCoreApplication>
#include <QTimer>

bool handleStatReportingEntry(const QStringList &arguments)
{
    const bool install = arguments.contains(QStringLiteral("--report-install"));
    const bool uninstall = arguments.contains(QStringLiteral("--report-uninstall"));
    if (!install && !uninstall)
        return false;
    initLogger(QStringLiteral("_stat"));
    logInfo(install ? QStringLiteral("Report install") : QStringLiteral("Report uninstall"));
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return true;
}
