// What the account and identity start-up adds before the first frame: the
// settings store's start with the user record to decipher and load
// (UserManager::init), then StatManager::init with a stored device
// identifier (every start but the first). Budget: the whole start-up shows
// its first frame within 500 ms; these two must stay a small part of it.
#include "platform/folders.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "stat/stat_manager.h"
#include "user/user_manager.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_AccountAndIdentityStart(benchmark::State &state)
{
    QTemporaryDir dir;
    Folders::setAppSupport(dir.path());
    {
        // A signed-in user and a stored device identifier, as after the first start.
        UserInfo user;
        user.id = 123456;
        user.nickname = QStringLiteral("5byg5LiJ");
        user.email = QStringLiteral("someone@example.com");
        user.hasPassword = true;
        const QString record = UserRecordCipher(UserManager::_encryptKey())
                                   .encrypt(QByteArray::fromStdString(user.toMap().dump()));
        QFile main(dir.filePath(QStringLiteral("tavlen_main.json")));
        main.open(QIODevice::WriteOnly);
        main.write(R"({"deviceId":"4c4c4544-0042-3510-8057-b4c04f4d3132"})");
        QFile userFile(dir.filePath(QStringLiteral("tavlen_user.json")));
        userFile.open(QIODevice::WriteOnly);
        userFile.write(QByteArray(R"({"userInfo":")") + record.toLatin1() + "\"}");
    }
    for (auto _ : state) {
        SettingsManager::reset();
        UserManager::reset();
        StatManager::reset();
        SettingsServices::instance().loadUser = [] { UserManager::init(); };
        SettingsManager::init(RunMode::settings);
        bool done = false;
        StatManager::init(true, [&] { done = true; });
        if (!done || !UserManager::isLogin())
            state.SkipWithError("the start-up did not complete synchronously");
    }
    SettingsManager::reset();
    UserManager::reset();
    StatManager::reset();
    SettingsServices::reset();
}
BENCHMARK(BM_AccountAndIdentityStart)->Unit(benchmark::kMillisecond);

}  // namespace
