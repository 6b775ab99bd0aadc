#pragma once
// The signature check of a downloaded installer: its Authenticode signature
// must verify (WinVerifyTrust, the whole chain, no user interface, revocation
// as the system's policy says) and the signing certificate must name our
// publisher. Win32 and the standard library only.
#include <string>

namespace platform::win {

struct TrustResult {
    bool trusted = false;
    std::string signer;  // the signing certificate's display name, when one was read
    std::string error;   // why not, for the log
};

TrustResult checkInstallerSignature(const std::wstring &path, const std::wstring &publisher);

}  // namespace platform::win
