#include "utils/plain_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

PlainFileRead fail(PlainFileRead::Status status, const QString &error) { return {status, {}, error}; }

// Reads an open plain file to its end, but never past maxBytes + 1 bytes.
PlainFileRead readOpened(QFile &file, qint64 sizeHint, qint64 maxBytes)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(sizeHint, maxBytes) + 1));
    for (;;) {
        const QByteArray piece = file.read(64 * 1024);
        if (file.error() != QFileDevice::NoError)
            return fail(PlainFileRead::Status::failed, QStringLiteral("cannot read: ") + file.errorString());
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > maxBytes)  // it grew after the size check
            return fail(PlainFileRead::Status::tooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    }
    return {PlainFileRead::Status::read, bytes, {}};
}

}  // namespace

PlainFileRead readPlainFile(const QString &path, qint64 maxBytes)
{
    using Status = PlainFileRead::Status;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        return fail(Status::failed, QStringLiteral("cannot open: ") + QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Without blocking: a FIFO opens at once, and is refused below.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        const QString why = QString::fromLocal8Bit(std::strerror(error));
        if (error == ENOENT || error == ELOOP)  // a link that leads nowhere, or to itself
            return fail(Status::notPlain, QStringLiteral("a link to no file: ") + why);
        return fail(Status::failed, QStringLiteral("cannot open: ") + why);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Status::notPlain, QStringLiteral("not a plain file"));
    }
    if (qint64(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(Status::tooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(Status::failed, QStringLiteral("cannot open: ") + file.errorString());
    }
    return readOpened(file, qint64(st.st_size), maxBytes);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? fail(Status::notPlain, QStringLiteral("a link to no file")) : PlainFileRead{};
    if (!info.isFile())
        return fail(Status::notPlain, QStringLiteral("not a plain file"));
    if (info.size() > maxBytes)
        return fail(Status::tooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Status::failed, QStringLiteral("cannot open: ") + file.errorString());
    return readOpened(file, info.size(), maxBytes);
#endif
}

bool mayReplacePlainFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.exists() && info.isFile() && info.size() <= maxBytes;
}
