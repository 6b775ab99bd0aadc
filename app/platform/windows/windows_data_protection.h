#pragma once
// Per-user data protection on Windows: CryptProtectData / CryptUnprotectData
// (DPAPI, the current user's key; Win32 only). Never shows a prompt.
#include "platform/platform.h"

namespace platform::win {

class WinDataProtection : public DataProtection {
public:
    std::optional<std::string> protect(const std::string &plain) override;
    std::optional<std::string> unprotect(const std::string &protectedBytes) override;
};

}  // namespace platform::win
