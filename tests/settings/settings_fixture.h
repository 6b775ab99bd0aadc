#pragma once
#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <ostream>
#include <string>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

// A fresh settings folder, fake registry and processes for each test, and
// small helpers to write the files before init and read them after writes.
class SettingsTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registry = FakeRegistry::install();
        processes = FakeProcesses::install();
    }

    QString mainPath() const { return appSupport() + QStringLiteral("/tavlen_main.json"); }
    QString userPath() const { return appSupport() + QStringLiteral("/tavlen_user.json"); }

    static void writeFile(const QString &path, const std::string &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), qint64(text.size()));
    }
    static std::string readText(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }
    static OrderedJson readJson(const QString &path) { return OrderedJson::parse(readText(path)); }
    OrderedJson readMain() const
    {
        EXPECT_TRUE(SettingsManager::flush(5000));
        return readJson(mainPath());
    }

    // Waits for a write (spinning the event loop for continuations); returns
    // its error text, empty on success.
    static QString await(QFuture<void> future)
    {
        EXPECT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
        try {
            future.waitForFinished();
            return {};
        } catch (const SettingsWriteError &error) {
            return error.message().isEmpty() ? QStringLiteral("error") : error.message();
        }
    }

    // A process restart: forget everything in memory and load the files again.
    static void restart(RunMode mode = RunMode::settings)
    {
        ASSERT_TRUE(SettingsManager::flush(5000));
        SettingsManager::reset();
        SettingsManager::init(mode);
    }

    QStringList corruptCopies() const
    {
        return QDir(appSupport()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
    }

    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeProcesses> processes;
};
