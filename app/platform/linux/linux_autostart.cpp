#include "platform/linux/linux_autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace platform {

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A word needs quotes when it is empty or holds a blank or a character the
// Desktop Entry rules reserve.
bool needsQuotes(const QString &word)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (word.isEmpty())
        return true;
    for (QChar c : word)
        if (reserved.contains(c))
            return true;
    return false;
}

QString execWord(const QString &word)
{
    QString out;
    if (!needsQuotes(word)) {
        out = word;
    } else {
        out = QStringLiteral("\"");
        for (QChar c : word) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    out.replace('%', QLatin1String("%%"));  // field codes start with '%'
    return out;
}

// The string-value escapes of a desktop entry (applied after the quoting).
QString escapeValue(const QString &value)
{
    QString out;
    for (QChar c : value) {
        if (c == '\\')
            out += QLatin1String("\\\\");
        else if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == '\t')
            out += QLatin1String("\\t");
        else if (c == '\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// The raw Exec value of a desktop file, as written (escapes kept).
std::optional<QString> readExecValue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec"))) {
            const QString rest = line.mid(4).trimmed();
            if (rest.startsWith('='))
                return rest.mid(1).trimmed();
        }
    }
    return QString();
}

}  // namespace

QString desktopExecLine(const QString &program, const QStringList &arguments)
{
    QStringList words{execWord(program)};
    for (const QString &a : arguments)
        words << execWord(a);
    return escapeValue(words.join(' '));
}

LinuxAutostart::LinuxAutostart(const QString &folder) : m_folder(folder) {}

QString LinuxAutostart::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString LinuxAutostart::filePath(const std::string &name) const
{
    return QDir(folder()).filePath(qs(name) + QStringLiteral(".desktop"));
}

std::string LinuxAutostart::commandOf(const AutostartEntry &entry)
{
    QStringList args;
    for (const auto &a : entry.arguments)
        args << qs(a);
    return desktopExecLine(qs(entry.program), args).toStdString();
}

bool LinuxAutostart::failed(const QString &why)
{
    m_error = why;
    return false;
}

bool LinuxAutostart::enable(const AutostartEntry &entry)
{
    m_error.clear();
    if (entry.name.empty() || entry.name.find('/') != std::string::npos)
        return failed(QStringLiteral("the log-on entry has no usable name"));
    if (!QDir().mkpath(folder()) || !QFileInfo(folder()).isDir())
        return failed(QStringLiteral("the autostart folder %1 cannot be made").arg(folder()));
    QString text;
    QTextStream out(&text);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << escapeValue(qs(entry.name)) << '\n'
        << "Exec=" << qs(commandOf(entry)) << '\n'
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    out.flush();
    QSaveFile file(filePath(entry.name));
    if (!file.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return failed(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    return true;
}

std::optional<std::string> LinuxAutostart::storedCommand(const std::string &name)
{
    const QString path = filePath(name);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto exec = readExecValue(path);
    return exec ? std::optional<std::string>(exec->toStdString()) : std::optional<std::string>(std::string());
}

AutostartRemoval LinuxAutostart::disable(const AutostartEntry &entry)
{
    m_error.clear();
    if (entry.name.empty() || entry.name.find('/') != std::string::npos) {
        failed(QStringLiteral("the log-on entry has no usable name"));
        return AutostartRemoval::failed;
    }
    const QString path = filePath(entry.name);
    if (!QFileInfo::exists(path))
        return AutostartRemoval::absent;
    const auto stored = storedCommand(entry.name);
    const bool same = stored && *stored == commandOf(entry);
    QFile file(path);
    if (!file.remove()) {
        failed(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return AutostartRemoval::failed;
    }
    return same ? AutostartRemoval::removed : AutostartRemoval::removedForeign;
}

}  // namespace platform
