// The store's file handling when the disk or the file is not what it should
// be: a full disk, a file that will not open, something that is no plain
// file, damage that cannot be repaired.
#include "settings_fixture.h"

#include "common/file_kinds.h"
#include "desktop/desktop_compact_appearance.h"
#include "plugin/plugin_settings_manager.h"

#include <QCryptographicHash>
#include <atomic>
#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

using SM = SettingsManager;
using PM = PluginSettingsManager;

namespace {

#ifdef Q_OS_UNIX
// The process's file-size limit stands in for a full disk: a write past it
// fails (EFBIG) where one past the free space fails (ENOSPC), a write that
// crosses it comes back short, and it needs no privileges.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#endif

std::shared_ptr<JsonFileStore> openMain(const QString &folder, qint64 maxBytes = JsonFileStore::kMaxFileBytes)
{
    return JsonFileStore::open(folder, QStringLiteral("tavlen_main.json"), false, maxBytes);
}

}  // namespace

#ifdef Q_OS_UNIX
TEST_F(SettingsTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    // Texts small enough to stay in the write buffer until the file is
    // committed, on a disk with room for the lock file (about 100 bytes) but
    // not for the text.
    const struct {
        const char *what;
        rlim_t room;
        QString path;
        std::function<void()> prepare;
        std::function<bool()> write;  // true when the write reports success
    } cases[] = {
        {"settings store", 1024, mainPath(),
         [] {
             SM::init(RunMode::settings);
             EXPECT_EQ(await(SM::setSlogan(QStringLiteral("before"))), "");
         },
         [] { return await(SM::setSlogan(QString(2000, 'x'))).isEmpty(); }},
        {"compact timer appearance", 64, DesktopCompactAppearanceStore::_appearanceFile(),
         [] { EXPECT_TRUE(DesktopCompactAppearanceStore::save({})); },
         [] {
             DesktopCompactAppearance other;
             other.opacity = 10;
             return DesktopCompactAppearanceStore::save(other);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        ASSERT_TRUE(SM::flush(5000));
        const std::string before = readText(c.path);
        ASSERT_FALSE(before.empty());
        bool reported = false;
        {
            FullDisk full(c.room);
            reported = c.write();
        }
        EXPECT_FALSE(reported) << "a write that did not reach the disk is no success";
        EXPECT_EQ(readText(c.path), before);
    }
    // With room again, the write that failed goes through with the next one.
    EXPECT_EQ(await(SM::setShowSeconds(false)), "");
    EXPECT_EQ(readMain()["slogan"], std::string(2000, 'x'));
}
#endif

TEST_F(SettingsTest, ACopyIsKeptOncePerDamagedContent)
{
    const std::string damaged = R"({"showSeconds":"no","slogan":"mine"})";
    const std::string damagedOtherwise = R"({"showSeconds":"no","slogan":"yours"})";
    auto copiesHold = [&](const std::vector<std::string> &contents) {
        std::vector<std::string> found;
        for (const QString &name : corruptCopies())
            found.push_back(readText(appSupport() + '/' + name));
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = contents;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    };

    // The repair cannot be written (a read-only file): every start finds the
    // same damage and keeps no second copy of it.
    writeFile(mainPath(), damaged);
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("read-only"); });
    SM::init(RunMode::settings);
    for (int start = 2; start <= 3; ++start) {
        SM::reset();
        JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("read-only"); });
        SM::init(RunMode::settings);
    }
    EXPECT_EQ(readText(mainPath()), damaged);
    copiesHold({damaged});

    // Other damage gets a copy of its own.
    writeFile(mainPath(), damagedOtherwise);
    SM::reset();
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("read-only"); });
    SM::init(RunMode::settings);
    copiesHold({damaged, damagedOtherwise});

#ifdef Q_OS_UNIX
    // A full disk: a copy that could not be written whole is not left behind.
    SM::reset();
    for (const QString &old : corruptCopies())
        QFile::remove(appSupport() + '/' + old);
    {
        FullDisk full(16);
        SM::init(RunMode::settings);
        ASSERT_TRUE(SM::flush(5000));
    }
    copiesHold({});
    EXPECT_EQ(readText(mainPath()), damagedOtherwise);
    restart();
    copiesHold({damagedOtherwise});
#endif
}

// Only a plain file within the store's limit is read. Anything else is left
// exactly as it is: the store runs on an empty map and every write fails,
// without a copy and without blocking or crashing.
TEST_F(SettingsTest, OnlyAPlainFileWithinTheLimitIsRead)
{
    constexpr qint64 limit = 1024;
    struct Case {
        std::string what;
        std::function<bool(const QString &)> make;
        bool readable;
        OrderedJson loaded;
    };
    std::vector<Case> cases{
        {"plain file", [](const QString &p) { return FileKinds::writeBytes(p, R"({"a":1})"); }, true, {{"a", 1}}},
        {"empty file", [](const QString &p) { return FileKinds::writeBytes(p, ""); }, true, OrderedJson::object()},
        {"file at the limit",
         [](const QString &p) { return FileKinds::writeBytes(p, "{\"a\":1" + QByteArray(limit - 7, ' ') + "}"); }, true,
         {{"a", 1}}},
        {"file over the limit",
         [](const QString &p) { return FileKinds::writeBytes(p, "{\"a\":1" + QByteArray(limit - 6, ' ') + "}"); }, false,
         OrderedJson::object()},
    };
#ifdef Q_OS_UNIX
    cases.push_back({"link to a plain file",
                     [this](const QString &p) {
                         return FileKinds::writeBytes(tempDir() + "/real.json", R"({"a":2})") &&
                                FileKinds::link(tempDir() + "/real.json", p);
                     },
                     true,
                     {{"a", 2}}});
#endif
    for (const FileKinds::Kind &kind : FileKinds::hostileKinds())
        cases.push_back({kind.what, kind.make, false, OrderedJson::object()});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        JsonFileStore::resetAll();
        FileKinds::clear(mainPath());
        ASSERT_TRUE(c.make(mainPath()));
        const QByteArray before = FileKinds::describe(mainPath());

        auto store = openMain(appSupport(), limit);
        EXPECT_EQ(store->readable(), c.readable);
        EXPECT_EQ(store->data(), c.loaded);
        const QString error = await(store->set("b", 3));
        if (c.readable) {
            EXPECT_EQ(error, "");
            OrderedJson expected = c.loaded;
            expected["b"] = 3;
            EXPECT_EQ(readMain(), expected);
        } else {
            EXPECT_NE(error, "");
            EXPECT_EQ(FileKinds::describe(mainPath()), before) << "left as it was";
        }
        EXPECT_TRUE(corruptCopies().isEmpty());
        FileKinds::clear(mainPath());
    }
}

#ifdef Q_OS_UNIX
TEST_F(SettingsTest, AFileWithoutReadPermissionIsLeftAsItIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission; the open-failure test covers this through the "
                        "read fault";
    writeFile(mainPath(), R"({"slogan":"mine"})");
    QFile::setPermissions(mainPath(), QFile::WriteOwner);
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::_slogan, "Stay hungry, stay foolish");
    EXPECT_NE(await(SM::setSlogan(QStringLiteral("other"))), "");
    QFile::setPermissions(mainPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readText(mainPath()), R"({"slogan":"mine"})");
    EXPECT_TRUE(corruptCopies().isEmpty());
}
#endif

// A file that exists but will not open (a scanner holds it, a permission is
// wrong) is tried a few times; when it still will not open, the process runs
// on defaults and never writes over it.
TEST_F(SettingsTest, AFileThatWillNotOpenIsRetriedThenLeftAsItIs)
{
    const QString widgetPath = appSupport() + '/' + PM::fileNameFor(1);
    const struct {
        const char *store;
        QString path;
        std::string content;
        std::function<void()> start;
        std::function<bool()> loaded;  // the file's value is in memory
        std::function<QString()> write;
    } stores[] = {
        {"settings store", mainPath(), R"({"showSeconds":false,"slogan":"mine"})",
         [] { SM::init(RunMode::settings); }, [] { return !SM::_showSeconds; },
         [] { return await(SM::setSlogan(QStringLiteral("other"))); }},
        {"widget store", widgetPath, R"({"showSeconds":false,"opacity":100})",
         [] {
             SM::init(RunMode::plugin);
             PM::init(1);
         },
         [] { return !PM::showSeconds; }, [] { return await(PM::setOpacity(50)); }},
    };
    const struct {
        const char *what;
        int failingTries;
    } opens[] = {{"opens at the third try", 2}, {"never opens", 1000}};

    for (const auto &s : stores) {
        for (const auto &o : opens) {
            SCOPED_TRACE(std::string(s.store) + ", " + o.what);
            SM::reset();
            PM::resetForTests();
            writeFile(s.path, s.content);
            std::atomic<int> tries{0};
            int pauses = 0;
            const QString path = s.path;
            const int failing = o.failingTries;
            JsonFileStore::setReadFault([&tries, path, failing](const QString &p) {
                return p == path && ++tries <= failing ? QStringLiteral("sharing violation") : QString();
            });
            JsonFileStore::setRetryPause([&pauses] { ++pauses; });

            s.start();
            const bool opened = o.failingTries < 1000;
            EXPECT_EQ(s.loaded(), opened);
            EXPECT_GT(pauses, 0);
            EXPECT_LT(pauses, 10) << "a few short tries, not a long wait";
            const QString error = s.write();
            if (opened) {
                EXPECT_EQ(error, "");
            } else {
                EXPECT_TRUE(error.contains("could not be read")) << error.toStdString();
                EXPECT_EQ(readText(s.path), s.content) << "never written over";
            }
            EXPECT_TRUE(QDir(appSupport()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files).isEmpty());
            JsonFileStore::setReadFault(nullptr);
        }
    }
}

// The start tells the user once that a damaged settings file was kept aside.
TEST_F(SettingsTest, TheStartKnowsWhenTheFileWasKeptAside)
{
    writeFile(mainPath(), "{\"showSeconds\":fal");
    SM::init(RunMode::settings);
    const QString copy = SM::keptAsideAtStart();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(mainPath()).absolutePath());
    EXPECT_EQ(readText(copy), "{\"showSeconds\":fal");

    restart();
    EXPECT_EQ(SM::keptAsideAtStart(), "");
}
