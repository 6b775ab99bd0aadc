#include "platform/linux/lazy_crypto.h"

#include <QDebug>
#include <QString>
#include <dlfcn.h>
#include <string.h>

namespace platform {

namespace {

template <typename F>
bool resolve(void *library, const char *name, F &slot)
{
    slot = reinterpret_cast<F>(::dlsym(library, name));
    return slot != nullptr;
}

const LazyCrypto *open()
{
    void *library = ::dlopen(TAVLEN_LIBCRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qWarning().noquote() << QStringLiteral("Ciphers unavailable: ") + QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    static LazyCrypto c;
    const bool all = resolve(library, "EVP_CIPHER_CTX_new", c.EVP_CIPHER_CTX_new) &&
                     resolve(library, "EVP_CIPHER_CTX_free", c.EVP_CIPHER_CTX_free) &&
                     resolve(library, "EVP_CIPHER_CTX_ctrl", c.EVP_CIPHER_CTX_ctrl) &&
                     resolve(library, "EVP_CipherInit_ex", c.EVP_CipherInit_ex) &&
                     resolve(library, "EVP_CipherUpdate", c.EVP_CipherUpdate) &&
                     resolve(library, "EVP_CipherFinal_ex", c.EVP_CipherFinal_ex) &&
                     resolve(library, "EVP_EncryptInit_ex", c.EVP_EncryptInit_ex) &&
                     resolve(library, "EVP_EncryptUpdate", c.EVP_EncryptUpdate) &&
                     resolve(library, "EVP_EncryptFinal_ex", c.EVP_EncryptFinal_ex) &&
                     resolve(library, "EVP_DecryptInit_ex", c.EVP_DecryptInit_ex) &&
                     resolve(library, "EVP_DecryptUpdate", c.EVP_DecryptUpdate) &&
                     resolve(library, "EVP_DecryptFinal_ex", c.EVP_DecryptFinal_ex) &&
                     resolve(library, "EVP_aes_256_cbc", c.EVP_aes_256_cbc) &&
                     resolve(library, "EVP_aes_256_gcm", c.EVP_aes_256_gcm) &&
                     resolve(library, "RAND_bytes", c.RAND_bytes);
    if (!all) {
        qWarning().noquote() << QStringLiteral("Ciphers unavailable: " TAVLEN_LIBCRYPTO_SONAME " lacks a function");
        return nullptr;
    }
    return &c;
}

}  // namespace

const LazyCrypto *lazyCrypto()
{
    static const LazyCrypto *const crypto = open();
    return crypto;
}

void wipeSecret(void *data, std::size_t size) { ::explicit_bzero(data, size); }

}  // namespace platform
