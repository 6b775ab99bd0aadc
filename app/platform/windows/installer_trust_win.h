#pragma once
// The signature check of a downloaded installer: its Authenticode signature
// must verify (WinVerifyTrust, the whole chain, no user interface, revocation
// as the system's policy says), the signing certificate must name our
// publisher, and that certificate must be one of ours: the SHA-256 of the
// leaf certificate (its thumbprint) or of its public key must be among the
// pins (the build setting TAVLEN_INSTALLER_CERT_SHA256). A name alone can be
// had from any trusted authority; no pins, no trust. Win32 and the standard
// library only.
//
// startCheckedInstaller keeps the file open from the check until the start
// has returned, sharing it for reading only: nobody can write, rename or
// delete it in between, so what starts is what was checked.
#include <functional>
#include <string>
#include <vector>

namespace platform::win {

struct TrustResult {
    bool trusted = false;
    std::string signer;  // the signing certificate's display name, when one was read
    std::string error;   // why not, for the log
};

// pins: SHA-256 values in hexadecimal (case and ':' or blanks between the
// bytes do not matter).
TrustResult checkInstallerSignature(const std::wstring &path, const std::wstring &publisher,
                                    const std::vector<std::string> &pins);
// Checks the file and, when it is trusted, calls start while the file is
// held; start returns false (and says why in error) when it did not start.
// trusted is true only when the check passed and start returned true.
TrustResult startCheckedInstaller(const std::wstring &path, const std::wstring &publisher,
                                  const std::vector<std::string> &pins,
                                  const std::function<bool(std::string &error)> &start);
// The pins of a build setting: "a;b;c".
std::vector<std::string> splitPins(const std::string &list);

}  // namespace platform::win
