#include "user/user_record_cipher.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/windows/windows_aes.h"
#else
#include "platform/linux/lazy_crypto.h"

#include <memory>
#endif

namespace {

#ifdef Q_OS_WIN
// The system's CNG: the same cipher as OpenSSL's below.
std::optional<QByteArray> run(bool encrypt, const QByteArray &key, const QByteArray &input)
{
    const auto out = platform::win::aes256Cbc(encrypt, key.toStdString(), std::string(16, '\0'), input.toStdString());
    if (!out)
        return std::nullopt;
    return QByteArray::fromStdString(*out);
}
#else
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&::EVP_CIPHER_CTX_free)>;

std::optional<QByteArray> run(bool encrypt, const QByteArray &key, const QByteArray &input)
{
    const platform::LazyCrypto *c = platform::lazyCrypto();
    if (key.size() != 32 || !c)
        return std::nullopt;
    CipherContext ctx(c->EVP_CIPHER_CTX_new(), c->EVP_CIPHER_CTX_free);
    const unsigned char iv[16] = {};
    if (!ctx || c->EVP_CipherInit_ex(ctx.get(), c->EVP_aes_256_cbc(), nullptr,
                                  reinterpret_cast<const unsigned char *>(key.constData()), iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    QByteArray out(input.size() + 32, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    if (c->EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n1,
                         reinterpret_cast<const unsigned char *>(input.constData()), int(input.size())) != 1)
        return std::nullopt;
    if (c->EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(n1 + n2);
    return out;
}
#endif

}  // namespace

UserRecordCipher::UserRecordCipher(const QByteArray &key) : m_key(key) {}

QString UserRecordCipher::encrypt(const QByteArray &plain) const
{
    const auto cipher = run(true, m_key, plain);
    return cipher ? QString::fromLatin1(cipher->toBase64()) : QString();
}

std::optional<QByteArray> UserRecordCipher::decrypt(const QString &base64, QString *error) const
{
    auto fail = [error](const char *why) -> std::optional<QByteArray> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    const QByteArray text = base64.toLatin1();
    if (text.isEmpty() || text.size() % 4 != 0 || base64.size() != text.size())
        return fail("the stored record is not Base64");
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail("the stored record is not Base64");
    if (decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return fail("the stored record has a partial cipher block");
    const auto plain = run(false, m_key, decoded.decoded);
    if (!plain)
        return fail("the stored record does not decipher (bad padding)");
    return plain;
}
