#include "settings_fixture.h"

#include "process/process_exit.h"

#include <QProcess>
#include <QThread>
#include <atomic>
#include <thread>

using SM = SettingsManager;

namespace {
std::shared_ptr<JsonFileStore> openMain(const QString &folder)
{
    return JsonFileStore::open(folder, QStringLiteral("tavlen_main.json"));
}
}  // namespace

TEST_F(SettingsTest, QueuedWritesRunInCallOrderAndEachCallerGetsItsOwnResult)
{
    SM::init(RunMode::settings);
    // The second rewrite fails; the ones around it succeed.
    std::atomic<int> rewrites{0};
    JsonFileStore::setWriteFault([&](const QString &) {
        return ++rewrites == 2 ? QStringLiteral("disk full") : QString();
    });

    QFuture<void> first = SM::setShowSeconds(false);
    QFuture<void> second = SM::setDigitColor(0xFF00FF00u);
    QFuture<void> third = SM::setSlogan(QStringLiteral("third"));
    EXPECT_EQ(SM::_digitColor, 0xFF00FF00u) << "the field is set before the write";

    EXPECT_EQ(await(first), "");
    EXPECT_EQ(await(second), "disk full");
    EXPECT_EQ(await(third), "") << "a failed write blocks nothing after it";
    EXPECT_EQ(rewrites.load(), 3);

    // The failed key went to disk with the next successful write, in call order.
    const std::string text = readMain().dump();
    EXPECT_LT(text.find("\"showSeconds\":false"), text.find("\"digitColor\":4278255360"));
    EXPECT_LT(text.find("\"digitColor\""), text.find("\"slogan\":\"third\""));
}

TEST_F(SettingsTest, DirectWriteDuringQueuedWritesKeepsBoth)
{
    SM::init(RunMode::settings);
    for (int i = 0; i < 20; ++i) {
        SM::setShowDate(i % 2 == 0);
        SM::setDesktopCountdownCompact(i % 2 == 1);
    }
    QFuture<void> queued = SM::setDigitSpacing(12.5);
    QFuture<void> direct = SM::setDesktopCountdownFullscreen(true);
    EXPECT_EQ(await(queued), "");
    EXPECT_EQ(await(direct), "");
    OrderedJson file = readMain();
    EXPECT_EQ(file["digitSpacing"], 12.5);
    EXPECT_EQ(file["desktopCountdownFullscreen"], true);
    EXPECT_EQ(file["showDate"], false);
    EXPECT_EQ(file["desktopCountdownCompact"], true);
}

TEST_F(SettingsTest, WritingBeforeInitFailsWithoutTouchingDisk)
{
    EXPECT_NE(await(SM::setShowSeconds(false)), "");
    EXPECT_FALSE(SM::_showSeconds);
    EXPECT_FALSE(QFile::exists(mainPath()));
    EXPECT_TRUE(SM::getItem(QStringLiteral("showSeconds")).is_null());
}

TEST_F(SettingsTest, AnotherProcessesKeysSurviveOurWrites)
{
    SM::init(RunMode::settings);
    // A second process starts after us and stores its own keys meanwhile.
    QProcess child;
    child.start(QStringLiteral(SETTINGS_STORE_CHILD), {"keys", appSupport(), "other_", "5"});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0);

    EXPECT_EQ(await(SM::setBackgroundColor(0xFF112233u)), "");
    OrderedJson file = readMain();
    EXPECT_EQ(file["other_4"], 4);
    EXPECT_EQ(file["backgroundColor"], 0xFF112233u);
    EXPECT_TRUE(SM::getItem(QStringLiteral("other_4")).is_null()) << "memory stays as this process loaded it";
}

TEST_F(SettingsTest, TwoProcessesWritingAtOnceLoseNoKey)
{
    auto store = openMain(appSupport());
    QProcess child;
    child.start(QStringLiteral(SETTINGS_STORE_CHILD), {"keys", appSupport(), "child_", "40"});
    ASSERT_TRUE(child.waitForReadyRead(30000));  // both have loaded the file: now write at the same time
    std::vector<QFuture<void>> writes;
    for (int i = 0; i < 40; ++i) {
        writes.push_back(store->set("parent_" + std::to_string(i), i));
        QThread::msleep(2);
    }
    for (auto &write : writes)
        EXPECT_EQ(await(write), "");
    // The event loop spun while we waited: the child may already be reaped.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);

    OrderedJson file = readJson(mainPath());
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(file["parent_" + std::to_string(i)], i);
        EXPECT_EQ(file["child_" + std::to_string(i)], i);
    }
}

TEST_F(SettingsTest, ProcessKilledMidWriteLeavesAWholeFile)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess child;
        child.start(QStringLiteral(SETTINGS_STORE_CHILD), {"forever", appSupport()});
        ASSERT_TRUE(child.waitForReadyRead(30000))
            << "attempt " << attempt << ": the writer did not get ready (state " << child.state() << ", exit code "
            << child.exitCode() << ", error " << child.errorString().toStdString() << ")";
        QThread::msleep(10 + 37 * attempt);  // land the kill at different points of a rewrite
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        OrderedJson file;
        try {
            file = readJson(mainPath());
        } catch (const std::exception &e) {
            FAIL() << "torn settings file after a kill: " << std::string(e.what()).substr(0, 120);
        }
        ASSERT_TRUE(file.is_object());
        EXPECT_TRUE(file.contains("payload"));
    }
    EXPECT_TRUE(corruptCopies().isEmpty());
    // The lock file the killed writer left behind does not block the next writer.
    EXPECT_EQ(await(openMain(appSupport())->set("after", true)), "");
    EXPECT_EQ(readJson(mainPath())["after"], true);
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideAndDefaultsLoad)
{
    struct Case {
        const char *name;
        std::string content;
    };
    for (const Case &c : std::vector<Case>{{"not JSON", "{\"showSeconds\":fal"},
                                           {"an array", R"([{"showSeconds":false}])"},
                                           {"invalid UTF-8", "{\"slogan\":\"\xff\xfe\"}"}}) {
        SCOPED_TRACE(c.name);
        SM::reset();
        for (const QString &old : corruptCopies())
            QFile::remove(appSupport() + '/' + old);
        writeFile(mainPath(), c.content);

        SM::init(RunMode::settings);
        EXPECT_TRUE(SM::_showSeconds);
        EXPECT_EQ(SM::_slogan, "Stay hungry, stay foolish");
        const QStringList copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(copies.first().startsWith("tavlen_main.json.corrupt-"));
        EXPECT_EQ(readText(appSupport() + '/' + copies.first()), c.content);
        EXPECT_TRUE(readMain().is_object());
    }
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeTakeTheirDefaultsOnlyForThoseKeys)
{
    const std::string content =
        R"({"showSeconds":"no","digitColor":4278255360,"digitScale":"big","slogan":7,"enable24Hour":false,)"
        R"("hourlyChimeList":"{not json"})";
    writeFile(mainPath(), content);
    SM::init(RunMode::settings);

    EXPECT_TRUE(SM::_showSeconds);
    EXPECT_EQ(SM::_digitScale, 1.0);
    EXPECT_EQ(SM::_slogan, "Stay hungry, stay foolish");
    EXPECT_EQ(SM::_hourlyChimeList, SM::defaultHourlyChimeList());
    EXPECT_EQ(SM::_digitColor, 0xFF00FF00u) << "readable keys keep their values";
    EXPECT_FALSE(SM::_enable24Hour);
    const QStringList copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readText(appSupport() + '/' + copies.first()), content);
}

TEST_F(SettingsTest, AFileWithWrongTypesIsRepairedAndCopiedOnce)
{
    // A picture list that is not a text keeps a copy of its own in the same start.
    const std::string content = R"({"showSeconds":"no","digitScale":"big","digitColor":4278255360,)"
                                R"("hourlyChimeList":"{\"7\":false,\"8\":\"yes\"}","imageSkinList":5})";
    writeFile(mainPath(), content);
    SM::installThemeServices();  // the picture list's load, as at start
    SM::init(RunMode::settings);
    for (int start = 2; start <= 3; ++start)
        restart();

    const QStringList copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readText(appSupport() + '/' + copies.first()), content);
    const OrderedJson repaired = readMain();
    EXPECT_EQ(repaired["showSeconds"], true);
    EXPECT_EQ(repaired["digitScale"], 1.0);
    EXPECT_EQ(repaired["digitColor"], 0xFF00FF00u);
    const OrderedJson hours = OrderedJson::parse(repaired["hourlyChimeList"].get<std::string>());
    EXPECT_EQ(hours["7"], false) << "the hours that could be read stay";
    EXPECT_EQ(hours["8"], true);
    EXPECT_TRUE(repaired["imageSkinList"].is_string());
}

TEST_F(SettingsTest, SameFileNameGivesTheSameStore)
{
    auto a = openMain(appSupport());
    auto b = openMain(tempDir());
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->path(), mainPath());
}

TEST_F(SettingsTest, TokenMovesToTheUserFileBeforeTheOldCopyGoes)
{
    struct Case {
        const char *name;
        std::string main, user;
        bool failUserWrites;
        QString token;
        bool mainKeepsToken;
    };
    const std::vector<Case> cases = {
        {"moved", R"({"userToken":"abc"})", "", false, "abc", false},
        {"user write fails: old copy stays", R"({"userToken":"abc"})", "", true, "abc", true},
        {"user file wins", R"({"userToken":"old"})", R"({"userToken":"new"})", false, "new", true},
        {"empty old token ignored", R"({"userToken":""})", "", false, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::reset();
        QFile::remove(userPath());
        writeFile(mainPath(), c.main);
        if (!c.user.empty())
            writeFile(userPath(), c.user);
        const QString user = userPath();
        JsonFileStore::setWriteFault([&](const QString &path) {
            return c.failUserWrites && path == user ? QStringLiteral("denied") : QString();
        });

        SM::init(RunMode::settings);
        EXPECT_EQ(SM::_userToken, c.token);
        EXPECT_EQ(readMain().contains("userToken"), c.mainKeepsToken);
        if (!c.failUserWrites && !c.token.isEmpty())
            EXPECT_EQ(readJson(userPath())["userToken"], c.token.toStdString());
    }
}

TEST_F(SettingsTest, UserFileWritesAndTokenProtection)
{
    SettingsServices::instance().protectToken = [](const QString &t) { return "sealed:" + t; };
    SettingsServices::instance().unprotectToken = [](const QString &t) {
        return t.startsWith("sealed:") ? t.mid(7) : t;
    };
    writeFile(userPath(), R"({"userToken":"plain-old"})");
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::_userToken, "plain-old") << "an unprotected token of an older install is taken";
    ASSERT_TRUE(SM::flush(5000));
    EXPECT_EQ(readJson(userPath())["userToken"], "sealed:plain-old") << "and stored protected";

    EXPECT_EQ(await(SM::setUserToken("t1")), "");
    EXPECT_EQ(await(SM::setUserItem("{\"id\":5}")), "");
    EXPECT_EQ(readJson(userPath()).dump(), R"({"userToken":"sealed:t1","userInfo":"{\"id\":5}"})");
    EXPECT_EQ(SM::getUserItem(), OrderedJson("{\"id\":5}"));
#ifndef Q_OS_WIN  // Windows keeps the user's application data private by the folder's access list
    EXPECT_EQ(QFile::permissions(userPath()) & (QFile::ReadOther | QFile::ReadGroup), 0);
#endif

    restart();
    EXPECT_EQ(SM::_userToken, "t1");
    EXPECT_EQ(await(SM::setUserToken("")), "");
    EXPECT_EQ(readJson(userPath())["userToken"], "");
}

TEST_F(SettingsTest, DeleteItemRemovesTheOldUserRecord)
{
    writeFile(mainPath(), R"({"userInfo":"x","showSeconds":false})");
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::getItem("userInfo"), "x");
    EXPECT_EQ(await(SM::deleteItem()), "");
    EXPECT_TRUE(SM::getItem("userInfo").is_null());
    EXPECT_FALSE(readMain().contains("userInfo"));
}

TEST_F(SettingsTest, ExitWaitsForPendingWrites)
{
    int exitCode = -1;
    ProcessExit::setExitFunction([&](int code) { exitCode = code; });
    SM::init(RunMode::settings);
    JsonFileStore::setWriteFault([](const QString &) {
        QThread::msleep(50);  // a slow disk
        return QString();
    });
    for (int i = 0; i < 5; ++i)
        SM::setCountdownLoopCount(i);
    ProcessExit::exit(0);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(readJson(mainPath())["countdownLoopCount"], 4) << "the file was complete when the exit ran";
}

TEST_F(SettingsTest, AtExitTheRunningWriteEndsAndAQueuedOneIsDropped)
{
    SM::init(RunMode::settings);
    std::atomic<bool> started{false}, release{false};
    JsonFileStore::setWriteFault([&](const QString &) {
        if (!started.exchange(true))
            while (!release)  // a slow disk, held until the exit has begun
                QThread::yieldCurrentThread();
        return QString();
    });
    QFuture<void> running = SM::setShowSeconds(false);
    QFuture<void> queued = SM::setPaddingZero(false);
    ASSERT_TRUE(TestSupport::waitFor([&] { return started.load(); }));

    std::thread exiting([] { JsonFileStore::stopWriter(); });
    ASSERT_TRUE(TestSupport::waitFor([] { return JsonFileStore::stopping(); }));
    release = true;
    exiting.join();

    EXPECT_TRUE(running.isFinished());
    EXPECT_EQ(await(running), "");
    EXPECT_EQ(await(queued), "not written: the program is ending");
    EXPECT_NE(await(SM::setEnable24Hour(false)), "") << "nothing is written after the stop";
    const OrderedJson file = readJson(mainPath());  // whole, with the write that ran
    EXPECT_EQ(file["showSeconds"], false);
    EXPECT_FALSE(file.contains("paddingZero"));
    EXPECT_FALSE(file.contains("enable24Hour"));
}

TEST_F(SettingsTest, RegistryStepsOfTheLoad)
{
    registry->values[{"Software\\cn.kenmora.tavlen", "Channel"}] = "";
    registry->values[{"Software\\cn.kenmora.tavlen", "Language"}] = "2052";
    processes->exePath = "/opt/tavlen/Tavlen";
    SM::init(RunMode::settings);
    EXPECT_EQ((registry->values[{"Software\\cn.kenmora.tavlen", "Path"}]), "/opt/tavlen/Tavlen");
    EXPECT_EQ(SM::_channel, "") << "a present empty channel replaces the default";
    EXPECT_EQ(SM::_languageIndex, 0);

    SM::reset();
    registry->failWrites = true;
    registry->values.clear();
    SM::init(RunMode::settings);  // a registry that refuses writes stops nothing
    EXPECT_EQ(SM::_channel, "kenmora");
    EXPECT_EQ(SM::_languageIndex, 1);
}

TEST_F(SettingsTest, StartUpLoadOrder)
{
    QStringList calls;
    SettingsServices &s = SettingsServices::instance();
    s.resetImageSkinList = [&] { calls << QStringLiteral("resetImageSkinList prefs=%1").arg(bool(SM::_prefs)); };
    s.loadUser = [&] {
        // The user loads after the token, before the display settings.
        calls << QStringLiteral("loadUser token=%1 showSeconds=%2").arg(SM::_userToken).arg(SM::_showSeconds);
    };
    s.themeHasDecorativeBackground = [&](int index) {
        calls << QStringLiteral("theme %1").arg(index);
        return true;
    };
    s.migrateThemeVisuals = [&] { calls << QStringLiteral("migrateThemeVisuals shadow=%1").arg(SM::_enableTextShadow); };
    s.loadImageSkins = [&](bool migrate) {
        calls << QStringLiteral("loadImageSkins migrate=%1 voice=%2").arg(migrate).arg(SM::_voiceLanguageIndex);
    };
    s.startAudioEngine = [&] { calls << QStringLiteral("startAudioEngine wn=%1").arg(SM::_whiteNoiseType); };
    s.loadTexts = [&](const QString &locale) { calls << QStringLiteral("loadTexts ") + locale; };
    writeFile(userPath(), R"({"userToken":"tk"})");
    writeFile(mainPath(), R"({"showSeconds":false,"themeIndex":30,"voiceLanguageIndex":2,"whiteNoiseType":3,"languageIndex":3})");

    SM::init(RunMode::screenSaver);
    EXPECT_EQ(calls.join('\n'), QStringList({"resetImageSkinList prefs=0", "loadUser token=tk showSeconds=1", "theme 30",
                                              "migrateThemeVisuals shadow=1", "loadImageSkins migrate=0 voice=2",
                                              "startAudioEngine wn=3", "loadTexts de_DE"})
                                     .join('\n'));
}

TEST_F(SettingsTest, AudioEngineStartsByRole)
{
    struct Case {
        RunMode mode;
        std::string file;
        bool starts;
    };
    const std::vector<Case> cases = {
        {RunMode::settings, "{}", true},
        {RunMode::screenSaver, "{}", false},
        {RunMode::screenSaver, R"({"whiteNoiseType":3})", true},
        {RunMode::screenSaver, R"({"bimSound":true})", true},
        {RunMode::screenSaver, R"({"voiceReport":true})", true},
        {RunMode::plugin, R"({"bimSound":true})", false},
        {RunMode::pluginSettings, R"({"bimSound":true})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file + " mode " + std::to_string(int(c.mode)));
        SM::reset();
        bool started = false;
        SettingsServices::instance().startAudioEngine = [&] { started = true; };
        writeFile(mainPath(), c.file);
        SM::init(c.mode);
        EXPECT_EQ(started, c.starts);
    }
}

TEST_F(SettingsTest, SettingsFolderFromCandidates)
{
    const QString a = tempDir() + "/a", b = tempDir() + "/b", c = tempDir() + "/c";
    struct Case {
        const char *name;
        QStringList mainIn, screensaverIn;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"no candidates: the platform folder", {}, {}, QString()},
        {"first holding the main file", {b, c}, {c}, b},
        {"candidates in list order, either file", {b}, {a}, a},
        {"else the first holding the screensaver copy", {}, {c}, c},
        {"else the first, created", {}, {}, a},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        QDir(tempDir()).removeRecursively();
        QDir().mkpath(tempDir());
        for (const QString &dir : cs.mainIn) {
            QDir().mkpath(dir);
            writeFile(dir + "/tavlen_main.json", "{}");
        }
        for (const QString &dir : cs.screensaverIn) {
            QDir().mkpath(dir);
            writeFile(dir + "/tavlen_screensaver.json", "{}");
        }
        SM::_applicationSupportDirectoryCandidates = QString(cs.name).startsWith("no") ? QStringList() : QStringList{a, b, c};
        const QString folder = SM::_resolveApplicationSupportDirectory();
        EXPECT_EQ(folder, cs.expected.isEmpty() ? appSupport() : cs.expected);
        EXPECT_TRUE(QDir(folder).exists());
    }
}
