#include "platform/windows/windows_aes.h"

#include <windows.h>
#include <bcrypt.h>

#include <memory>
#include <vector>

namespace platform::win {

namespace {
bool ok(NTSTATUS status) { return status >= 0; }

struct Algorithm {
    BCRYPT_ALG_HANDLE handle = nullptr;
    ~Algorithm()
    {
        if (handle)
            BCryptCloseAlgorithmProvider(handle, 0);
    }
};
struct Key {
    BCRYPT_KEY_HANDLE handle = nullptr;
    ~Key()
    {
        if (handle)
            BCryptDestroyKey(handle);
    }
};
}  // namespace

std::optional<std::string> aes256Cbc(bool encrypt, const std::string &key, const std::string &iv,
                                     const std::string &input)
{
    if (key.size() != 32 || iv.size() != 16)
        return std::nullopt;
    Algorithm algorithm;
    if (!ok(BCryptOpenAlgorithmProvider(&algorithm.handle, BCRYPT_AES_ALGORITHM, nullptr, 0)))
        return std::nullopt;
    const wchar_t *mode = BCRYPT_CHAIN_MODE_CBC;
    if (!ok(BCryptSetProperty(algorithm.handle, BCRYPT_CHAINING_MODE,
                              reinterpret_cast<PUCHAR>(const_cast<wchar_t *>(mode)),
                              ULONG((wcslen(mode) + 1) * sizeof(wchar_t)), 0)))
        return std::nullopt;
    Key k;
    std::string keyBytes = key;
    if (!ok(BCryptGenerateSymmetricKey(algorithm.handle, &k.handle, nullptr, 0,
                                       reinterpret_cast<PUCHAR>(keyBytes.data()), ULONG(keyBytes.size()), 0)))
        return std::nullopt;

    // CNG writes the chaining value back into the IV buffer: each call gets a copy.
    std::vector<UCHAR> ivCopy(iv.begin(), iv.end());
    std::string in = input;
    auto *inBytes = reinterpret_cast<PUCHAR>(in.data());
    ULONG needed = 0;
    NTSTATUS status = encrypt
        ? BCryptEncrypt(k.handle, inBytes, ULONG(in.size()), nullptr, ivCopy.data(), ULONG(ivCopy.size()), nullptr, 0,
                        &needed, BCRYPT_BLOCK_PADDING)
        : BCryptDecrypt(k.handle, inBytes, ULONG(in.size()), nullptr, ivCopy.data(), ULONG(ivCopy.size()), nullptr, 0,
                        &needed, BCRYPT_BLOCK_PADDING);
    if (!ok(status))
        return std::nullopt;
    std::string out(needed, '\0');
    ivCopy.assign(iv.begin(), iv.end());
    ULONG written = 0;
    status = encrypt
        ? BCryptEncrypt(k.handle, inBytes, ULONG(in.size()), nullptr, ivCopy.data(), ULONG(ivCopy.size()),
                        reinterpret_cast<PUCHAR>(out.data()), ULONG(out.size()), &written, BCRYPT_BLOCK_PADDING)
        : BCryptDecrypt(k.handle, inBytes, ULONG(in.size()), nullptr, ivCopy.data(), ULONG(ivCopy.size()),
                        reinterpret_cast<PUCHAR>(out.data()), ULONG(out.size()), &written, BCRYPT_BLOCK_PADDING);
    if (!ok(status))
        return std::nullopt;
    out.resize(written);
    return out;
}

}  // namespace platform::win
