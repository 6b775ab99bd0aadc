#include "user/pwdhash.h"

#include "build_config.h"
#include "utils/utils.h"

QString Pwdhash::of(const QString &password) { return withSalt(password, QString::fromUtf8(BuildConfig::passwordSalt)); }

QString Pwdhash::withSalt(const QString &password, const QString &salt)
{
    return Utils::md5String(Utils::md5String(password) + Utils::md5String(salt));
}
