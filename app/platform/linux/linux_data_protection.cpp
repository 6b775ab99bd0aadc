#include "platform/linux/linux_data_protection.h"

#include "process/logger.h"
#include "platform/linux/linux_platform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/linux/lazy_crypto.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kIvSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&::EVP_CIPHER_CTX_free)>;

// Reads exactly size bytes of a regular file that is not a link.
bool readKeyFile(const QByteArray &path, unsigned char *out, size_t size)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              st.st_size == static_cast<off_t>(size);
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// A key file of this user that is a regular file of the wrong size is
// damaged: it is renamed "<key>.damaged-<seconds>-<pid>" (kept, never
// deleted), so that a new key can take its place and sign-in works again;
// the tokens under the old key are lost either way. Anything else (another
// user's file, a folder, a key of the right size that does not read) is left
// alone. True when the name is free for a new key.
bool keepDamagedKeyAside(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || st.st_size == 32)
        return false;
    const QByteArray aside = path + ".damaged-" + QByteArray::number(qint64(::time(nullptr))) + '-' +
                             QByteArray::number(qint64(::getpid()));
    if (::rename(path.constData(), aside.constData()) != 0 && errno != ENOENT)
        return false;  // ENOENT: another process moved it at the same time
    logInfo(QStringLiteral("The token key was damaged; kept as %1 and replaced by a new key (sign in again)")
                .arg(QFileInfo(QFile::decodeName(aside)).fileName()));
    return true;
}

}  // namespace

LinuxDataProtection::LinuxDataProtection() : m_keyPath(defaultKeyPath()) {}
LinuxDataProtection::LinuxDataProtection(const QString &keyPath) : m_keyPath(keyPath) {}

QString LinuxDataProtection::defaultKeyPath()
{
    return QFileInfo(LinuxRegistry::defaultPath()).absolutePath() + QStringLiteral("/token.key");
}

std::optional<LinuxDataProtection::Key> LinuxDataProtection::key(bool create)
{
    std::lock_guard guard(m_lock);
    if (m_key)
        return m_key;
    const QByteArray path = QFile::encodeName(m_keyPath);
    Key k{};
    if (readKeyFile(path, k.data(), k.size())) {
        m_key = k;
        wipeSecret(k.data(), k.size());
        return m_key;
    }
    if (!create || QFileInfo(m_keyPath).isSymLink())
        return std::nullopt;
    if (QFileInfo::exists(m_keyPath) && !keepDamagedKeyAside(path))
        return std::nullopt;  // not ours to replace

    // A new key: written in full to a private file of its own, then linked to
    // its name, so no reader ever sees half a key and a key made at the same
    // time by another process is never overwritten (its link wins, we read it).
    const QString folder = QFileInfo(m_keyPath).absolutePath();
    if (!QDir().mkpath(folder))
        return std::nullopt;
    const LazyCrypto *c = lazyCrypto();
    if (!c || c->RAND_bytes(k.data(), int(k.size())) != 1)
        return std::nullopt;
    const QByteArray temp = path + ".new-" + QByteArray::number(qint64(::getpid()));
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        wipeSecret(k.data(), k.size());
        return std::nullopt;
    }
    const bool written = writeAll(fd, k.data(), k.size()) && ::fsync(fd) == 0;
    ::close(fd);
    wipeSecret(k.data(), k.size());
    const bool linked = written && ::link(temp.constData(), path.constData()) == 0;
    const int linkError = errno;
    ::unlink(temp.constData());
    if (!linked && !(written && linkError == EEXIST))
        return std::nullopt;
    if (!readKeyFile(path, k.data(), k.size()))
        return std::nullopt;
    m_key = k;
    wipeSecret(k.data(), k.size());
    return m_key;
}

std::optional<std::string> LinuxDataProtection::protect(const std::string &plain)
{
    const std::optional<Key> k = key(true);
    if (!k)
        return std::nullopt;
    const LazyCrypto *c = lazyCrypto();
    unsigned char iv[kIvSize];
    if (!c || c->RAND_bytes(iv, kIvSize) != 1)
        return std::nullopt;
    CipherContext ctx(c->EVP_CIPHER_CTX_new(), c->EVP_CIPHER_CTX_free);
    std::string out(size_t(kIvSize + kTagSize) + plain.size(), '\0');
    auto *cipher = reinterpret_cast<unsigned char *>(out.data()) + kIvSize + kTagSize;
    int length = 0;
    int finalLength = 0;
    if (!ctx || c->EVP_EncryptInit_ex(ctx.get(), c->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        c->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) != 1 ||
        c->EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k->data(), iv) != 1 ||
        c->EVP_EncryptUpdate(ctx.get(), cipher, &length, reinterpret_cast<const unsigned char *>(plain.data()),
                          int(plain.size())) != 1 ||
        c->EVP_EncryptFinal_ex(ctx.get(), cipher + length, &finalLength) != 1 ||
        c->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kIvSize) != 1)
        return std::nullopt;
    std::copy(iv, iv + kIvSize, out.begin());
    return out;
}

std::optional<std::string> LinuxDataProtection::unprotect(const std::string &protectedBytes)
{
    if (protectedBytes.size() < size_t(kIvSize + kTagSize))
        return std::nullopt;
    const std::optional<Key> k = key(false);
    if (!k)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(protectedBytes.data());
    const int cipherSize = int(protectedBytes.size()) - kIvSize - kTagSize;
    std::string plain(size_t(cipherSize), '\0');
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    unsigned char tag[kTagSize];
    std::copy(bytes + kIvSize, bytes + kIvSize + kTagSize, tag);
    const LazyCrypto *c = lazyCrypto();
    if (!c)
        return std::nullopt;
    CipherContext ctx(c->EVP_CIPHER_CTX_new(), c->EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    if (!ctx || c->EVP_DecryptInit_ex(ctx.get(), c->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        c->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) != 1 ||
        c->EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k->data(), bytes) != 1 ||
        c->EVP_DecryptUpdate(ctx.get(), out, &length, bytes + kIvSize + kTagSize, cipherSize) != 1 ||
        c->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
        c->EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) != 1) {
        wipeSecret(plain.data(), plain.size());
        return std::nullopt;  // another user's key, or the bytes were changed
    }
    plain.resize(size_t(length + finalLength));
    return plain;
}

}  // namespace platform
