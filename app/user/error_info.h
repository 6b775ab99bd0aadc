#pragma once
#include <QString>
#include <QtGlobal>

// The result of every account request. errcode 0 is success; otherwise the
// server's code, an HTTP status or -1; 1 when no reply was read. errmsg is the
// server's message or a fixed failure text, shown as it is.
struct ErrorInfo {
    qint64 errcode = 1;
    QString errmsg;

    bool ok() const { return errcode == 0; }
    bool operator==(const ErrorInfo &) const = default;
};
