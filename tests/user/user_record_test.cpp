#include "fakes/fake_timers.h"
#include "settings/settings_fixture.h"
#include "user/pwdhash.h"
#include "user/user_manager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using SM = SettingsManager;
using Json = nlohmann::ordered_json;

QString fixtureText(const char *name)
{
    QFile f(TestSupport::fixturePath(QStringLiteral("user/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll()).trimmed();
}

const char *kRecordJson =
    R"({"id":42,"nickname":"5byg5LiJ","headimg":"https://img.example/a.png","email":"a+b@example.com",)"
    R"("phone":"13800000000","weixinId":"wx1","qq":"","hasPassword":true,"nicknameManual":false})";

UserInfo sampleUser()
{
    UserInfo u;
    u.id = 42;
    u.nickname = "5byg5LiJ";
    u.headimg = "https://img.example/a.png";
    u.email = "a+b@example.com";
    u.phone = "13800000000";
    u.weixinId = "wx1";
    u.hasPassword = true;
    return u;
}

// ---- Stored form ------------------------------------------------------------

TEST(UserRecordForm, KnownAnswerOfTheCipherAndTheRecord)
{
    // Made with `openssl enc` (tests/fixtures/user/make_fixtures.sh).
    const UserRecordCipher cipher("testrecordkey0123456789abcdefghi");
    const QString stored = fixtureText("record_known_answer.txt");
    const auto plain = cipher.decrypt(stored);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->toStdString(), kRecordJson);
    EXPECT_EQ(Json::parse(plain->toStdString()), sampleUser().toMap());
    EXPECT_EQ(sampleUser().toMap().dump(), kRecordJson);  // keys in their stored order
    EXPECT_EQ(cipher.encrypt(kRecordJson), stored);      // zero IV: the same text every time
    EXPECT_EQ(UserInfo::fromMap(Json::parse(kRecordJson)), sampleUser());
}

TEST(UserRecordForm, PasswordHashKnownAnswer)
{
    // md5sum of md5sum("secret123") joined with md5sum("abcdefghijklmno").
    EXPECT_EQ(Pwdhash::withSalt("secret123", "abcdefghijklmno"), fixtureText("pwdhash_known_answer.txt"));
}

TEST(UserRecordForm, FromMapIsWholeOrNothing)
{
    struct Case {
        const char *json;
        bool ok;
    };
    for (const Case &c : {Case{"{}", true}, Case{R"({"id":7,"other":[1]})", true}, Case{R"({"id":"7"})", false},
                          Case{R"({"id":7.5})", false}, Case{R"({"id":18446744073709551615})", false},
                          Case{R"({"hasPassword":"true"})", false},
                          Case{R"({"nicknameManual":1})", false}, Case{R"({"email":null})", false}, Case{"[]", false}})
        EXPECT_EQ(UserInfo::fromMap(Json::parse(c.json)).has_value(), c.ok) << c.json;
}

TEST(UserRecordForm, CipherRefusesDamagedText)
{
    const UserRecordCipher cipher("testrecordkey0123456789abcdefghi");
    const QString good = cipher.encrypt("{}");
    for (const QString &bad : {QString(), QString("not base64!"), good.left(good.size() - 1), QString("QUJD"),
                               QString(UserRecordCipher("otherkey0123456789abcdefghijklmn").encrypt("{}")),
                               QString::fromUtf8("Ü") + good.mid(1)}) {
        QString error;
        EXPECT_FALSE(cipher.decrypt(bad, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// ---- Loading at start -------------------------------------------------------

class UserRecordTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        SettingsServices::instance().loadUser = [] { UserManager::init(); };
        spy = std::make_unique<QSignalSpy>(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed);
        previousHandler = qInstallMessageHandler(&UserRecordTest::capture);
        debugOutput().clear();
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        spy.reset();
        SettingsTest::TearDown();
    }

    static QString enciphered(const std::string &json)
    {
        return UserRecordCipher(UserManager::_encryptKey()).encrypt(QByteArray::fromStdString(json));
    }
    static std::string storedValue(const Json &value) { return Json{{"userInfo", value}}.dump(); }
    static QStringList &debugOutput()
    {
        static QStringList lines;
        return lines;
    }
    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { debugOutput() << message; }

    std::unique_ptr<QSignalSpy> spy;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(UserRecordTest, FirstStartWithoutARecord)
{
    SM::init(RunMode::settings);
    EXPECT_FALSE(UserManager::isLogin());
    EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(SM::flush(5000));
    EXPECT_FALSE(readText(userPath()).find("userInfo") != std::string::npos);
}

TEST_F(UserRecordTest, ARecordOnlyInTheMainFileMovesToTheUserFile)
{
    const QString stored = enciphered(kRecordJson);
    writeFile(mainPath(), storedValue(stored.toStdString()));
    SM::init(RunMode::settings);
    EXPECT_EQ(UserManager::_userInfo, sampleUser());
    EXPECT_EQ(spy->count(), 2);  // false -> true
    ASSERT_TRUE(TestSupport::waitFor([&] { return debugOutput().contains("UserManager: Deleted old userInfo from prefs"); }));
    EXPECT_FALSE(readMain().contains("userInfo"));
    EXPECT_EQ(readJson(userPath())["userInfo"], stored.toStdString());

    // The next start reads the user file's copy.
    SM::reset();
    UserManager::reset();
    SM::init(RunMode::settings);
    EXPECT_EQ(UserManager::_userInfo, sampleUser());
}

TEST_F(UserRecordTest, ARecordThatCannotBeMovedStaysInTheMainFile)
{
    const QString stored = enciphered(kRecordJson);
    writeFile(mainPath(), storedValue(stored.toStdString()));
    JsonFileStore::setWriteFault([](const QString &path) {
        return path.endsWith("tavlen_user.json") ? QStringLiteral("disk full") : QString();
    });
    SM::init(RunMode::settings);
    EXPECT_EQ(UserManager::_userInfo, sampleUser());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !debugOutput().filter("Failed to save userInfo").isEmpty(); }));
    EXPECT_TRUE(SM::flush(5000));
    QCoreApplication::processEvents();
    JsonFileStore::setWriteFault({});
    EXPECT_TRUE(SM::flush(5000));
    EXPECT_TRUE(debugOutput().filter("Deleted old userInfo").isEmpty());
    EXPECT_EQ(readMain()["userInfo"], stored.toStdString());

    // The next start is still signed in, and moves the record this time.
    SM::reset();
    UserManager::reset();
    SM::init(RunMode::settings);
    EXPECT_EQ(UserManager::_userInfo, sampleUser());
    EXPECT_TRUE(UserManager::isLogin());
    ASSERT_TRUE(TestSupport::waitFor([&] { return debugOutput().contains("UserManager: Deleted old userInfo from prefs"); }));
    EXPECT_EQ(readJson(userPath())["userInfo"], stored.toStdString());
}

TEST_F(UserRecordTest, StoredRecordsThatLoadAndThoseThatLeaveTheUserSignedOut)
{
    UserInfo signedOut;
    struct Case {
        const char *name;
        Json userValue;  // null: the key is absent
        Json mainValue;
        std::optional<UserInfo> loaded;  // nullopt: the loading fails
        int notifications;
    };
    const Case cases[] = {
        {"record in both files: the user file's", enciphered(kRecordJson).toStdString(),
         enciphered(R"({"id":9})").toStdString(), sampleUser(), 2},
        {"signed-out record: no notification", enciphered(signedOut.toMap().dump()).toStdString(), nullptr, signedOut, 0},
        {"flag as text", enciphered(R"({"id":5,"hasPassword":"true"})").toStdString(), nullptr, std::nullopt, 0},
        {"not a text", 12345, enciphered(kRecordJson).toStdString(), std::nullopt, 0},
        {"an object", Json{{"id", 5}}, nullptr, std::nullopt, 0},
        {"bad Base64", "@@@@", nullptr, std::nullopt, 0},
        {"Base64 without padding", enciphered(kRecordJson).toStdString().substr(0, 22), nullptr, std::nullopt, 0},
        {"bad padding", QByteArray(32, 'x').toBase64().toStdString(), nullptr, std::nullopt, 0},
        {"not UTF-8 inside", enciphered("{\"id\":5,\"email\":\"\xff\"}").toStdString(), nullptr,
         [] { UserInfo u; u.id = 5; u.email = QString(QChar::ReplacementCharacter); return u; }(), 2},
        {"not JSON inside", enciphered("email=a@b.c").toStdString(), nullptr, std::nullopt, 0},
        {"JSON array inside", enciphered("[1]").toStdString(), nullptr, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::reset();
        UserManager::reset();
        spy = std::make_unique<QSignalSpy>(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed);
        debugOutput().clear();
        const std::string user = c.userValue.is_null() ? "{}" : storedValue(c.userValue);
        const std::string main = c.mainValue.is_null() ? "{}" : storedValue(c.mainValue);
        writeFile(userPath(), user);
        writeFile(mainPath(), main);
        SM::init(RunMode::settings);
        EXPECT_EQ(UserManager::_userInfo, c.loaded.value_or(signedOut));
        EXPECT_EQ(spy->count(), c.notifications);
        EXPECT_TRUE(SM::flush(5000));
        TestSupport::waitFor([] { return false; }, 50);
        // Nothing moves: a damaged user-file value also keeps the main file's copy where it is.
        EXPECT_EQ(readJson(mainPath()).value("userInfo", Json()), Json::parse(main).value("userInfo", Json()));
        if (!c.loaded) {
            EXPECT_EQ(readJson(userPath()).value("userInfo", Json()), Json::parse(user).value("userInfo", Json()));
            EXPECT_EQ(debugOutput().filter("Failed to load userInfo: ").size(), 1);
        }
        // The diagnostics never quote the record.
        EXPECT_TRUE(debugOutput().filter("@").isEmpty()) << debugOutput().join('\n').toStdString();
        EXPECT_TRUE(debugOutput().filter("email").isEmpty());
    }
}

// ---- Readings --------------------------------------------------------------

TEST(UserReadings, DecodeNickname)
{
    const QString name = QString::fromUtf8("张三");
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"5byg5LiJ", name},                                   // Base64 of a UTF-8 name
        {"abc", "abc"},                                       // not a multiple of four
        {"Tom!", "Tom!"},                                     // not the alphabet
        {"//79", "//79"},                                     // Base64, but the bytes are not UTF-8
        {"_-8=", "_-8="},                                     // URL-safe, not UTF-8
        {QString("8J-YgA=="), QString::fromUtf8("😀")},       // URL-safe alphabet
        {"", ""},
        {name, name},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserManager::decodeNickname(c.in), c.out) << c.in.toStdString();
}

TEST(UserReadings, LenientBoolAndInt)
{
    const std::pair<Json, bool> bools[] = {
        {true, true}, {false, false}, {1, true}, {0, false}, {0.0, false}, {-2.5, true}, {nullptr, false},
        {"true", true}, {"TRUE", true}, {"1", true}, {" true", false}, {"yes", false}, {Json::array(), false},
    };
    for (const auto &[v, expected] : bools)
        EXPECT_EQ(UserManager::_parseBoolValue(v), expected) << v.dump();
    const std::pair<Json, qint64> ints[] = {
        {42, 42}, {-3, -3}, {7.9, 7}, {-7.9, -7}, {nullptr, 99}, {"42", 42}, {"abc", 99}, {"4.5", 99}, {true, 99},
    };
    for (const auto &[v, expected] : ints)
        EXPECT_EQ(UserManager::_parseIntValue(v, 99), expected) << v.dump();
}

TEST(UserReadings, PatchChangesOnlyTheKeysItHolds)
{
    struct Case {
        const char *patch;
        std::function<void(UserInfo &)> change;
    };
    const Case cases[] = {
        {R"({"phone":null})", [](UserInfo &u) { u.phone.clear(); }},
        {R"({"id":"42"})", [](UserInfo &u) { u.id = 42; }},
        {R"({"id":"abc"})", [](UserInfo &) {}},
        {R"({"nick_name":123,"qq":"q"})", [](UserInfo &u) { u.nickname = "123"; u.qq = "q"; }},
        {R"({"has_password":"TRUE","nickname_manual":0})", [](UserInfo &u) { u.hasPassword = true; u.nicknameManual = false; }},
        {R"({"unknown":1})", [](UserInfo &) {}},
    };
    for (const Case &c : cases) {
        UserManager::_userInfo = sampleUser();
        UserManager::_userInfo.hasPassword = false;
        UserInfo expected = UserManager::_userInfo;
        c.change(expected);
        UserManager::_applyUserInfoPatch(Json::parse(c.patch));
        EXPECT_EQ(UserManager::_userInfo, expected) << c.patch;
    }
    UserManager::reset();
}

TEST(UserReadings, FullReadingIsWholeOrNothing)
{
    UserManager::_userInfo = sampleUser();
    // "has_password" as a number stops the reading: nothing of it is taken.
    QString error;
    EXPECT_FALSE(UserManager::_readServerUserInfo(Json::parse(R"({"id":5,"email":"x@y","has_password":1})"), false, &error));
    EXPECT_TRUE(error.contains("has_password"));
    EXPECT_EQ(UserManager::_userInfo, sampleUser());

    const auto read = UserManager::_readServerUserInfo(Json::parse(R"({"id":5,"nickname_manual":"1"})"), true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 5);
    EXPECT_EQ(read->email, "");        // absent: empty
    EXPECT_TRUE(read->hasPassword);    // the sign-up's default
    EXPECT_TRUE(read->nicknameManual);
    EXPECT_FALSE(UserManager::_readServerUserInfo(Json::parse(R"({"id":5})"), false)->hasPassword);
    UserManager::reset();
}

// ---- Notifier and sign-out ---------------------------------------------------

TEST(UserStatusNotifier, TwiceOnAChangeOnceOnARepeat)
{
    UserManager::reset();
    QSignalSpy spy(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed);
    userStatusChangeNotifier().update(true);
    EXPECT_EQ(spy.count(), 2);
    userStatusChangeNotifier().update(true);
    EXPECT_EQ(spy.count(), 3);
    userStatusChangeNotifier().update(false);
    EXPECT_EQ(spy.count(), 5);
    UserManager::reset();
}

TEST_F(UserRecordTest, LogoutClearsTokenAndRecordAndNotifiesFiftyMillisecondsLate)
{
    SM::init(RunMode::settings);
    auto timers = FakeTimers::install();
    EXPECT_EQ(await(SM::setUserToken("tok")), "");
    UserManager::_userInfo = sampleUser();
    userStatusChangeNotifier().update(true);
    spy->clear();

    const QFuture<void> done = UserManager::logout();
    EXPECT_FALSE(UserManager::isLogin());  // at once
    ASSERT_TRUE(TestSupport::waitFor([&] { return done.isFinished(); }));
    EXPECT_EQ(SM::_userToken, "");
    const auto stored = readJson(userPath())["userInfo"].get<std::string>();
    EXPECT_EQ(UserRecordCipher(UserManager::_encryptKey()).decrypt(QString::fromStdString(stored))->toStdString(),
              UserInfo().toMap().dump());
    EXPECT_EQ(spy->count(), 0);
    timers->advance(49);
    EXPECT_EQ(spy->count(), 0);
    timers->advance(1);
    EXPECT_EQ(spy->count(), 2);
    EXPECT_FALSE(userStatusChangeNotifier().value());
}

TEST_F(UserRecordTest, LogoutThatCannotBeWrittenLeavesTheUserSignedInAfterARestart)
{
    SM::init(RunMode::settings);
    auto timers = FakeTimers::install();
    UserManager::_userInfo = sampleUser();
    EXPECT_EQ(await(SM::setUserToken("tok")), "");
    await(UserManager::_saveUserInfo());
    userStatusChangeNotifier().update(true);
    spy->clear();
    JsonFileStore::setWriteFault([](const QString &path) {
        return path.endsWith("tavlen_user.json") ? QStringLiteral("disk full") : QString();
    });
    EXPECT_EQ(await(UserManager::logout()), "disk full");
    JsonFileStore::setWriteFault({});
    timers->advance(100);
    EXPECT_TRUE(UserManager::isLogin());
    EXPECT_EQ(SM::_userToken, "tok");
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(debugOutput().filter("Logout error: ").size(), 1);

    SM::reset();
    UserManager::reset();
    SM::init(RunMode::settings);
    EXPECT_EQ(UserManager::_userInfo, sampleUser());
    EXPECT_EQ(SM::_userToken, "tok");
}

}  // namespace
