#pragma once
#include <QStringList>
#include <functional>

// The installer starts the program once with "--report-install" (optionally
// "--install-method=<method>" and "--report-silent") or "--report-uninstall"
// to report an installation or a removal. Returns true when the arguments ask
// for that run: the report runs, bounded to four seconds, and the process then
// ends with exit code 0 whatever happened. No window, no role, no main log.
bool handleStatReportingEntry(const QStringList &arguments);

// The report itself; done() runs when it is over.
void _runInstallerStatReport(const QStringList &arguments, bool isInstall, std::function<void()> done);

// "--install-method=<m>": the first such argument's rest, "nsis" when absent or empty.
QString installMethod(const QStringList &arguments);

constexpr int kInstallerReportBoundMs = 4000;

// The bound also holds while the settings start-up blocks the loop: a watchdog
// thread ends the process at it (ProcessExit::exitNow). Tests shorten the
// watchdog's bound; the loop's stays on the Timers seam.
void setInstallerReportWatchdogBound(int ms);
void resetInstallerReport();  // tests: no watchdog, the bound back to 4 s
