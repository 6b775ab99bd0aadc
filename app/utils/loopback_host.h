#pragma once
// Whether a URL host is this machine ("localhost" or a loopback address).
// Clients take plain http only to such a host: tests run their servers there.
#include <QString>

bool isLoopbackHost(const QString &host);
