#include "process/logger.h"
#include "platform/linux/linux_data_protection.h"
#include "settings/token_protection.h"
#include "settings_fixture.h"

using SM = SettingsManager;

// The user file with the product's token protection: a private key under
// the test's folder, the store's hooks set as at start.
class TokenProtectionTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        platform::setDataProtection(std::make_shared<platform::LinuxDataProtection>(tempDir() + "/key/token.key"));
        TokenProtection::install();
    }
    QString storedToken() const
    {
        EXPECT_TRUE(SM::flush(5000));
        return QString::fromStdString(readJson(userPath())["userToken"].get<std::string>());
    }
};

TEST_F(TokenProtectionTest, TheTokenIsNeverStoredInTheClear)
{
    SM::init(RunMode::settings);
    const QString token = QStringLiteral("Tk-9f8e7d6c5b4a.secret_value");
    EXPECT_EQ(await(SM::setUserToken(token)), "");
    EXPECT_FALSE(QString::fromStdString(readText(userPath())).contains(token));
    EXPECT_TRUE(storedToken().startsWith("dp1:"));
    const QString written = storedToken();

    restart();
    EXPECT_EQ(SM::_userToken, token);
    EXPECT_EQ(storedToken(), written) << "a protected token is not rewritten at every start";

    EXPECT_EQ(await(SM::setUserToken("")), "");
    EXPECT_EQ(storedToken(), "");
    EXPECT_EQ(TokenProtection::unprotect(""), "");
}

TEST_F(TokenProtectionTest, AnOldPlainTokenStaysSignedInAndIsStoredProtected)
{
    writeFile(userPath(), R"({"userToken":"plain-old-token","userInfo":"{}"})");
    SM::init(RunMode::settings);
    EXPECT_EQ(SM::_userToken, "plain-old-token");
    EXPECT_FALSE(QString::fromStdString(readText(userPath())).contains("plain-old-token"));
    EXPECT_TRUE(storedToken().startsWith("dp1:"));
    EXPECT_EQ(SM::getUserItem(), OrderedJson("{}"));

    restart();
    EXPECT_EQ(SM::_userToken, "plain-old-token");
}

TEST_F(TokenProtectionTest, AProtectedTokenThatDoesNotOpenSignsOut)
{
    ASSERT_TRUE(initLogger());
    const QString otherUsers = [&] {
        platform::LinuxDataProtection other(tempDir() + "/other/token.key");
        const std::string sealed = *other.protect("someone-elses-token");
        return "dp1:" + QString::fromLatin1(QByteArray(sealed.data(), qsizetype(sealed.size())).toBase64());
    }();
    QString truncated = TokenProtection::protect("my-token-1234");
    truncated.chop(8);
    for (const QString &stored : {otherUsers, truncated, QStringLiteral("dp1:"), QStringLiteral("dp1:@@not base64@@"),
                                  QStringLiteral("dp1:AAAA")}) {
        SM::reset();
        writeFile(userPath(), "{\"userToken\":\"" + stored.toStdString() + "\"}");
        SM::init(RunMode::settings);
        EXPECT_EQ(SM::_userToken, "") << stored.toStdString();
    }
    QFile log(logFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("could not be opened; signed out"));
    EXPECT_FALSE(text.contains("someone-elses-token"));
    EXPECT_FALSE(text.contains(otherUsers.mid(4, 16).toLatin1()));
}

TEST_F(TokenProtectionTest, AProtectionThatFailsLosesNoToken)
{
    // Protection fails (no key can be made); what was stored stays stored.
    struct Failing : platform::DataProtection {
        std::optional<std::string> protect(const std::string &) override { return std::nullopt; }
        std::optional<std::string> unprotect(const std::string &) override { return std::nullopt; }
    };
    ASSERT_TRUE(initLogger());
    platform::setDataProtection(std::make_shared<Failing>());
    writeFile(mainPath(), R"({"userToken":"old-install-token"})");
    writeFile(userPath(), R"({"userInfo":"{}"})");

    SM::init(RunMode::settings);
    EXPECT_EQ(SM::_userToken, "old-install-token") << "still signed in";
    EXPECT_EQ(readMain()["userToken"], "old-install-token") << "the old copy stays until a protected one is stored";
    EXPECT_FALSE(readJson(userPath()).contains("userToken"));

    EXPECT_NE(await(SM::setUserToken("another-token-value")), "");
    EXPECT_FALSE(readJson(userPath()).contains("userToken")) << "nothing written in the clear, nothing emptied";

    // Once protection works again, the next start moves the token.
    platform::setDataProtection(std::make_shared<platform::LinuxDataProtection>(tempDir() + "/key/token.key"));
    restart();
    EXPECT_EQ(SM::_userToken, "old-install-token");
    EXPECT_TRUE(storedToken().startsWith("dp1:"));
    EXPECT_FALSE(readMain().contains("userToken"));

    QFile log(logFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("token-value"));
}
