#pragma once
#include "platform/platform.h"

#include <QString>
#include <QStringList>

namespace platform {

// Start at log-on through the XDG autostart folder:
// "$XDG_CONFIG_HOME/autostart/<name>.desktop" (else ~/.config/autostart), an
// application entry whose Exec line starts the program with its arguments.
class LinuxAutostart : public Autostart {
public:
    LinuxAutostart() = default;                       // the folder is looked up on every call
    explicit LinuxAutostart(const QString &folder);  // a fixed folder

    bool enable(const AutostartEntry &entry) override;
    AutostartRemoval disable(const AutostartEntry &entry) override;
    std::optional<std::string> storedCommand(const std::string &name) override;
    std::string commandOf(const AutostartEntry &entry) override;
    std::string lastError() override { return m_error.toStdString(); }

    QString folder() const;
    QString filePath(const std::string &name) const;

private:
    bool failed(const QString &why);

    QString m_folder;
    QString m_error;
};

// The Exec value of a desktop entry for a program and its arguments: each
// word quoted by the Desktop Entry rules when it needs it (", `, $ and \
// escaped inside the quotes), '%' written "%%", and then the string-value
// escape of backslashes applied on top.
QString desktopExecLine(const QString &program, const QStringList &arguments);

}  // namespace platform
