#include "common/test_support.h"
#include "platform/linux/linux_data_protection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::LinuxDataProtection;
using TestSupport::IsolatedTest;

class LinuxDataProtectionTest : public IsolatedTest {
protected:
    QString keyPath() const { return tempDir() + "/config/cn.kenmora.tavlen/token.key"; }
};

TEST_F(LinuxDataProtectionTest, RoundTripUnderAPrivateKeyMadeOnFirstUse)
{
    LinuxDataProtection protection(keyPath());
    EXPECT_FALSE(protection.unprotect(std::string(40, 'x'))) << "no key yet: nothing opens, and none is made";
    EXPECT_FALSE(QFile::exists(keyPath()));

    const std::string token = "eyJhbGciOi.JIUzI1-NiJ9_token/+=";
    const std::optional<std::string> first = protection.protect(token);
    const std::optional<std::string> second = protection.protect(token);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "a fresh IV for every call";
    EXPECT_EQ(first->size(), 12 + 16 + token.size());
    EXPECT_EQ(first->find(token), std::string::npos);
    EXPECT_EQ(protection.unprotect(*first), token);
    EXPECT_EQ(protection.unprotect(*protection.protect("")), "");

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(QDir(QFileInfo(keyPath()).absolutePath()).entryList(QDir::Files), QStringList{"token.key"})
        << "no temporary file left beside the key";

    LinuxDataProtection laterProcess(keyPath());  // reads the same key
    EXPECT_EQ(laterProcess.unprotect(*first), token);
    EXPECT_EQ(QFile(keyPath()).size(), 32);
}

TEST_F(LinuxDataProtectionTest, ChangedBytesAndOtherKeysAreRefused)
{
    LinuxDataProtection protection(keyPath());
    const std::string sealed = *protection.protect("secret-token");
    for (size_t at : {size_t(0), size_t(13), sealed.size() - 1}) {  // IV, tag, ciphertext
        std::string changed = sealed;
        changed[at] ^= 0x01;
        EXPECT_FALSE(protection.unprotect(changed)) << "byte " << at;
    }
    EXPECT_FALSE(protection.unprotect(sealed.substr(0, 27))) << "shorter than IV and tag";
    EXPECT_FALSE(protection.unprotect(sealed.substr(0, sealed.size() - 1)));

    LinuxDataProtection otherUser(tempDir() + "/other/token.key");
    ASSERT_TRUE(otherUser.protect("x"));
    EXPECT_FALSE(otherUser.unprotect(sealed));
}

TEST_F(LinuxDataProtectionTest, ADamagedKeyIsKeptAsideAndReplaced)
{
    for (const QByteArray &content : {QByteArray("short"), QByteArray(), QByteArray(33, 'k')}) {
        SCOPED_TRACE(content.size());
        const QString folder = tempDir() + "/damaged" + QString::number(content.size());
        const QString damaged = folder + "/token.key";
        QDir().mkpath(folder);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        LinuxDataProtection protection(damaged);
        EXPECT_FALSE(protection.unprotect(std::string(40, 'x'))) << "reading never replaces a key";
        const auto sealed = protection.protect("new-sign-in");
        ASSERT_TRUE(sealed) << "sign-in works again";
        EXPECT_EQ(LinuxDataProtection(damaged).unprotect(*sealed), "new-sign-in");
        EXPECT_EQ(QFile(damaged).size(), 32);
        const QStringList aside = QDir(folder).entryList({"token.key.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(folder + '/' + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content);
    }

    // A name that is not a key file of ours is left alone.
    const QString folderKey = tempDir() + "/folder/token.key";
    QDir().mkpath(folderKey);
    EXPECT_FALSE(LinuxDataProtection(folderKey).protect("x"));
    EXPECT_TRUE(QFileInfo(folderKey).isDir());
}
