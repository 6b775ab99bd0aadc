#include "platform/windows/windows_data_protection.h"

#include <windows.h>
#include <wincrypt.h>

namespace platform::win {

namespace {

// Runs one DPAPI call on the bytes; the output is copied out and the
// system's buffer wiped and freed.
template <typename Call>
std::optional<std::string> run(const std::string &input, Call call)
{
    if (input.size() > 0x7fffffffu)
        return std::nullopt;
    DATA_BLOB in;
    in.cbData = DWORD(input.size());
    in.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(input.data()));
    DATA_BLOB out{};
    if (!call(&in, &out))
        return std::nullopt;
    std::string result(reinterpret_cast<const char *>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

}  // namespace

std::optional<std::string> WinDataProtection::protect(const std::string &plain)
{
    return run(plain, [](DATA_BLOB *in, DATA_BLOB *out) {
        return CryptProtectData(in, L"Tavlen", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out) != FALSE;
    });
}

std::optional<std::string> WinDataProtection::unprotect(const std::string &protectedBytes)
{
    if (protectedBytes.empty())
        return std::nullopt;
    return run(protectedBytes, [](DATA_BLOB *in, DATA_BLOB *out) {
        return CryptUnprotectData(in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out) != FALSE;
    });
}

}  // namespace platform::win
