// A reply of the update check: its "data" is read whole or not at all, an
// address that survives is a web address, and the remote advertising
// configuration gives a day count only when it is not negative.
#include "fuzz_support.h"
#include "update/update_manager.h"
#include "user/api_client.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    ErrorInfo info;
    const auto reply = readApiReply(body, QStringLiteral("application/json"), info);
    if (!reply)
        return 0;
    const auto found = reply->find("data");
    if (found == reply->end())
        return 0;
    UpdateManager::reset();
    QString error;
    const auto read = UpdateManager::_readUpdateData(*found, &error);
    FUZZ_CHECK(UpdateManager::_updateInfo.type == 0 && UpdateManager::_updateInfo.url.isEmpty());
    if (read) {
        for (const QString &address : {read->url, read->bottomUrl}) {
            if (address.isEmpty())
                continue;
            const QUrl url(address, QUrl::StrictMode);
            FUZZ_CHECK(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
        }
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    if (const auto days = UpdateManager::_readRemoteAdConfig(*found))
        FUZZ_CHECK(*days >= 0);
    return 0;
}
