#include "process/logger.h"

#include "platform/clock.h"
#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

Logger *logger = nullptr;

namespace {
constexpr int kLineLength = 120;

std::unique_ptr<Logger> &ownedLogger()
{
    static std::unique_ptr<Logger> l;
    return l;
}

QString repeat(QChar c, int n) { return QString(n, c); }
}  // namespace

Logger::Logger(std::unique_ptr<QFile> file) : m_file(std::move(file)), m_startMicros(Clock::nowMicros()) {}
Logger::~Logger() = default;

QString Logger::path() const { return m_file ? m_file->fileName() : QString(); }

QString Logger::formatEntry(const QString &message, qint64 localMsecsSinceEpoch, qint64 elapsedMicros)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(localMsecsSinceEpoch);
    if (elapsedMicros < 0)
        elapsedMicros = 0;
    const qint64 hours = elapsedMicros / 3'600'000'000LL;
    const int minutes = int(elapsedMicros / 60'000'000LL % 60);
    const int seconds = int(elapsedMicros / 1'000'000LL % 60);
    const int micros = int(elapsedMicros % 1'000'000LL);
    const QString elapsed = QStringLiteral("%1:%2:%3.%4")
                                .arg(hours)
                                .arg(minutes, 2, 10, QChar('0'))
                                .arg(seconds, 2, 10, QChar('0'))
                                .arg(micros, 6, 10, QChar('0'));
    QString out;
    out += QChar(0x250C) + repeat(QChar(0x2500), kLineLength - 1) + '\n';
    out += QStringLiteral("\u2502 ") + t.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(" (+") + elapsed +
           QStringLiteral(")\n");
    out += QChar(0x251C) + repeat(QChar(0x2504), kLineLength - 1) + '\n';
    const QStringList lines = message.split('\n');
    for (const QString &line : lines)
        out += QStringLiteral("\u2502 ") + line + '\n';
    out += QChar(0x2514) + repeat(QChar(0x2500), kLineLength - 1) + '\n';
    return out;
}

void Logger::i(const QString &message)
{
    const qint64 now = Clock::nowMicros();
    const QString entry = formatEntry(message, now / 1000, now - m_startMicros);
    if (!m_file || !m_file->isOpen()) {
        std::fprintf(stderr, "log output unavailable\n");
        return;
    }
    const QByteArray bytes = entry.toUtf8();
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        std::fprintf(stderr, "log write failed: %s\n", qPrintable(m_file->errorString()));
}

QString logFilePath(const QString &index)
{
    return QDir(Folders::temp()).filePath(QStringLiteral("tavlen") + index + QStringLiteral(".log"));
}

bool initLogger(const QString &index)
{
    const QString path = logFilePath(index);
    auto file = std::make_unique<QFile>(path);
    bool opened = false;
#ifndef Q_OS_WIN
    // Never follow a link planted in a shared folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd >= 0)
        opened = file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
#else
    opened = file->open(QIODevice::WriteOnly | QIODevice::Truncate);
#endif
    if (!opened)
        std::fprintf(stderr, "cannot open log file %s\n", qPrintable(path));
    ownedLogger() = std::make_unique<Logger>(opened ? std::move(file) : nullptr);
    logger = ownedLogger().get();
    return opened;
}

void logInfo(const QString &message)
{
    if (logger)
        logger->i(message);
}

void resetLogger()
{
    logger = nullptr;
    ownedLogger().reset();
}
