#pragma once
// The device identifier of a Windows machine, derived from five hardware
// queries of the system's WMI command-line program. Only StatManager::init
// asks, and only while no identifier is stored. The queries block, so they run
// on a worker thread; the answer comes back on the UI loop.
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DeviceIdWindows {
public:
    // The digest of the first call of the process (32 hex digits).
    static inline std::optional<QString> _cachedId;

    // done(answer) on the UI loop: the cleaned csproduct UUID answer (empty
    // when there is none); a later call of the process answers the digest.
    static void uniqueIdentifier(std::function<void(QString)> done);

    // One query: runs wmic with the three arguments and cleans its output.
    // Blocking (worker thread). Empty when it cannot run or the output is not UTF-8.
    static QString _fetchWinID(const QString &a, const QString &b, const QString &c, const QString &fieldName);

    // The five queries (blocking), in the order their answers are joined.
    static QString _winBaseBoardID();
    static QString _winBiosID();  // the csproduct UUID
    static QString _winProcessorID();
    static QString _winDiskDrive();
    static QString _winOSNumber();

    // The cleaning of one query's output: each piece lower-cased, with every
    // line break, every white-space character and every occurrence of the
    // field name removed. nullopt when the output is not UTF-8.
    static std::optional<QString> _cleanPieces(const std::vector<std::string> &pieces, const QString &fieldName);

    // "AB***" for the debug line: never the whole serial.
    static QString _mask(const QString &value);

    static void reset() { _cachedId.reset(); }
};
