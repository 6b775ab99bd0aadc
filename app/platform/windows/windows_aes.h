#pragma once
// AES-256-CBC with PKCS#7 padding through the system's CNG (BCrypt), Win32
// only: the Windows side of the stored user record's cipher, which uses
// OpenSSL on Linux. The same key, IV and input give the same bytes.
#include <optional>
#include <string>

namespace platform::win {

// key: 32 bytes; iv: 16 bytes. nullopt when the key or IV has the wrong size,
// CNG fails, or (decrypting) the input is not whole blocks with valid padding.
std::optional<std::string> aes256Cbc(bool encrypt, const std::string &key, const std::string &iv,
                                     const std::string &input);

}  // namespace platform::win
