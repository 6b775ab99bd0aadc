#pragma once
#include <QString>
#include <memory>

class QFile;

// The process log: one text file in the temporary folder, emptied when the
// process opens it, every entry boxed and time-stamped. Logging never fails
// its caller.
class Logger {
public:
    explicit Logger(std::unique_ptr<QFile> file);
    ~Logger();

    void i(const QString &message);  // information: the only level in use
    QString path() const;

    // The text of one entry, as it is written to the file.
    static QString formatEntry(const QString &message, qint64 localMsecsSinceEpoch, qint64 elapsedMicros);

private:
    std::unique_ptr<QFile> m_file;
    qint64 m_startMicros;
};

// Absent until initLogger has run.
extern Logger *logger;

// Opens "<temp>/tavlen<index>.log" (truncating it) and installs the process logger.
// Returns false when the file could not be opened; the process then logs nowhere.
bool initLogger(const QString &index = QString());

// Path of the log file for an index, in the current temporary folder.
QString logFilePath(const QString &index);

// Logs through the process logger when there is one; otherwise does nothing.
void logInfo(const QString &message);

// Tests: drop the process logger.
void resetLogger();
