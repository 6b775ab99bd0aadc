#pragma once
// The focus tests' fixture: the real settings store in the test's folder, a
// fixed clock, the loopback API server with timers moved by hand, and the
// debug output captured so that log lines can be checked.
#include "fakes/fake_clock.h"
#include "fakes/fake_platform.h"
#include "focus/focus_cloud_sync_manager.h"
#include "focus/focus_stats_manager.h"
#include "settings/language_texts.h"
#include "settings/json_file_store.h"
#include "settings/settings_manager.h"
#include "user/api_test_support.h"
#include "user/user_manager.h"

#include <QFile>
#include <QStringList>

using Json = nlohmann::ordered_json;

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

// Microseconds of a local wall-clock time.
inline qint64 localMicros(int y, int mo, int d, int h = 12, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toMSecsSinceEpoch() * 1000;
}

class FocusTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        FakeRegistry::install();
        FakeProcesses::install();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)));
        intl::loadTextsForLocaleName(QStringLiteral("en_US"));
        lines().clear();
        previousHandler = qInstallMessageHandler(&FocusTest::capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        ApiTest::TearDown();
        clock.reset();
    }

    // Starts the settings store over a main file with these items.
    void startStore(const Json &items = Json::object())
    {
        QFile file(appSupport() + QStringLiteral("/tavlen_main.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(items.dump()));
        file.close();
        SettingsManager::init(RunMode::settings);
    }
    void signIn(qint64 id, const QString &token = QStringLiteral("tok-1"))
    {
        SettingsManager::_userToken = token;
        UserManager::_userInfo.id = id;
    }

    // Waits for a store operation; its error text, empty on success.
    static QString awaitWrite(QFuture<void> future)
    {
        EXPECT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
        try {
            future.waitForFinished();
            return {};
        } catch (const SettingsWriteError &error) {
            return error.message().isEmpty() ? QStringLiteral("error") : error.message();
        }
    }

    // The main file's item as written.
    static Json storedItem(const QString &key)
    {
        EXPECT_TRUE(SettingsManager::flush(5000));
        QFile file(SettingsManager::_prefs->path());
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const Json all = Json::parse(file.readAll().toStdString());
        return all.value(key.toStdString(), Json());
    }
    static Json storedList(const QString &key)
    {
        const Json item = storedItem(key);
        return item.is_string() ? Json::parse(item.get<std::string>()) : Json();
    }
    static QStringList ids(const QList<FocusSessionRecord> &records)
    {
        QStringList out;
        for (const FocusSessionRecord &r : records)
            out << r.id;
        return out;
    }
    static QList<FocusSessionRecord> loadNow() { return FocusStatsManager::loadRecords().result(); }

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    static bool logged(const QString &start)
    {
        for (const QString &line : lines())
            if (line.startsWith(start))
                return true;
        return false;
    }
    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { lines() << message; }

    std::unique_ptr<FakeClock> clock;
    QtMessageHandler previousHandler = nullptr;
};
