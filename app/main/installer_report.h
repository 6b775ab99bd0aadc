#pragma once
#include <QStringList>

// The installer starts the program once with "--report-install" or
// "--report-uninstall" to report an installation or a removal. Returns true
// when the arguments ask for that run; the process then ends by itself.
bool handleStatReportingEntry(const QStringList &arguments);
