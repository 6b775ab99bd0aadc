#pragma once
// Puts something other than a plain file where a program expects one (a
// folder, a FIFO, links that lead nowhere or to a device) and describes what
// is there, so a test can check that a reader left it exactly as it was.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <string>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileKinds {

struct Kind {
    const char *what;
    std::function<bool(const QString &path)> make;  // false: cannot be made here
};

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Removes whatever is at path (file, link, FIFO or folder tree).
inline void clear(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(QFile::encodeName(path).constData());
#else
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
#endif
}

// What is at path: its type, a link's target, a file's content.
inline QByteArray describe(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(name.constData(), target, sizeof target);
        return "link to " + QByteArray(target, n < 0 ? 0 : int(n));
    }
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (!S_ISREG(st.st_mode))
        return "other";
#endif
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? "file: " + file.readAll() : QByteArray("unreadable file");
}

#ifdef Q_OS_UNIX
inline bool link(const QString &target, const QString &path)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}
#endif

// The kinds a settings reader must refuse without blocking, crashing or
// reading without end.
inline std::vector<Kind> hostileKinds()
{
    std::vector<Kind> kinds{{"folder", [](const QString &p) { return QDir().mkpath(p); }}};
#ifdef Q_OS_UNIX
    kinds.push_back({"dangling link", [](const QString &p) { return link(p + QStringLiteral(".gone/x.json"), p); }});
    kinds.push_back({"looping link", [](const QString &p) { return link(p, p); }});
    kinds.push_back({"link to a folder", [](const QString &p) { return link(QStringLiteral("/"), p); }});
    kinds.push_back({"link to /dev/zero", [](const QString &p) { return link(QStringLiteral("/dev/zero"), p); }});
    kinds.push_back({"FIFO", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }});
#endif
    return kinds;
}

}  // namespace FileKinds
