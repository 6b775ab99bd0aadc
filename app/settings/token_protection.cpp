#include "settings/token_protection.h"

#include "process/logger.h"
#include "platform/platform.h"
#include "settings/settings_services.h"

#include <QByteArray>

namespace TokenProtection {

QString protect(const QString &token)
{
    if (token.isEmpty())
        return {};
    const std::optional<std::string> sealed = platform::dataProtection().protect(token.toStdString());
    if (!sealed) {
        logInfo(QStringLiteral("Settings: the user token could not be protected; it is not stored"));
        return {};
    }
    const QByteArray bytes(sealed->data(), qsizetype(sealed->size()));
    return QLatin1String(kPrefix) + QString::fromLatin1(bytes.toBase64());
}

QString unprotect(const QString &stored)
{
    if (!stored.startsWith(QLatin1String(kPrefix)))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(sizeof kPrefix) - 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    std::optional<std::string> plain;
    if (decoded && !decoded.decoded.isEmpty())
        plain = platform::dataProtection().unprotect(decoded.decoded.toStdString());
    if (!plain) {
        logInfo(QStringLiteral("Settings: the stored user token could not be opened; signed out"));
        return {};
    }
    return QString::fromStdString(*plain);
}

void install()
{
    SettingsServices &services = SettingsServices::instance();
    services.protectToken = protect;
    services.unprotectToken = unprotect;
}

}  // namespace TokenProtection
