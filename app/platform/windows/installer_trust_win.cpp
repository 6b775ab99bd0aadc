#include "platform/windows/installer_trust_win.h"

#include <windows.h>
#include <bcrypt.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cctype>
#include <cstdio>

namespace platform::win {

namespace {

std::string narrow(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string hex(LONG code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lx", static_cast<unsigned long>(code));
    return buffer;
}

// Lower-case hexadecimal digits only.
std::string normalisedPin(const std::string &pin)
{
    std::string out;
    for (const char c : pin) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
        else if (c != ':' && c != ' ')
            return {};
    }
    return out.size() == 64 ? out : std::string();
}

std::string sha256Hex(const BYTE *data, DWORD size)
{
    BYTE digest[32] = {};
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return {};
    BCRYPT_HASH_HANDLE hash = nullptr;
    const bool ok = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)) &&
                    BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(data), size, 0)) &&
                    BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
    if (hash)
        BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!ok)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const BYTE b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The leaf certificate's thumbprint and its public key's SHA-256.
std::vector<std::string> certificatePins(PCCERT_CONTEXT cert)
{
    std::vector<std::string> pins{sha256Hex(cert->pbCertEncoded, cert->cbCertEncoded)};
    BYTE *encoded = nullptr;
    DWORD size = 0;
    if (CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, &cert->pCertInfo->SubjectPublicKeyInfo,
                            CRYPT_ENCODE_ALLOC_FLAG, nullptr, &encoded, &size)) {
        pins.push_back(sha256Hex(encoded, size));
        LocalFree(encoded);
    }
    return pins;
}

bool pinned(PCCERT_CONTEXT cert, const std::vector<std::string> &pins)
{
    for (const std::string &have : certificatePins(cert)) {
        if (have.empty())
            continue;
        for (const std::string &pin : pins)
            if (normalisedPin(pin) == have)
                return true;
    }
    return false;
}

// The check on a file that the caller holds open.
TrustResult check(HANDLE file, const std::wstring &path, const std::wstring &publisher, const std::vector<std::string> &pins)
{
    TrustResult result;
    WINTRUST_FILE_INFO info = {};
    info.cbStruct = sizeof info;
    info.pcwszFilePath = path.c_str();
    info.hFile = file;

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status != ERROR_SUCCESS) {
        result.error = "the signature does not verify (" + hex(status) + ")";
    } else if (CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(data.hWVTStateData)) {
        CRYPT_PROVIDER_SGNR *signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
        CRYPT_PROVIDER_CERT *cert = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
        if (!cert || !cert->pCert) {
            result.error = "no signing certificate";
        } else {
            wchar_t name[256] = {};
            CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 256);
            result.signer = narrow(name);
            if (publisher != name)
                result.error = "signed by another publisher";
            else if (!pinned(cert->pCert, pins))
                result.error = "signed with a certificate that is not ours";
            else
                result.trusted = true;
        }
    } else {
        result.error = "no signature data";
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return result;
}

}  // namespace

std::vector<std::string> splitPins(const std::string &list)
{
    std::vector<std::string> pins;
    std::string current;
    for (const char c : list + ";") {
        if (c == ';') {
            if (!current.empty())
                pins.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return pins;
}

TrustResult startCheckedInstaller(const std::wstring &path, const std::wstring &publisher,
                                  const std::vector<std::string> &pins, const std::function<bool(std::string &error)> &start)
{
    TrustResult result;
    if (publisher.empty()) {
        result.error = "no publisher is configured";
        return result;
    }
    if (pins.empty()) {
        result.error = "no certificate is pinned";
        return result;
    }
    // Read sharing only: from here to the start nobody writes, renames or deletes it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = "cannot open the file (" + hex(LONG(GetLastError())) + ")";
        return result;
    }
    result = check(file, path, publisher, pins);
    if (result.trusted && start) {
        std::string error;
        if (!start(error)) {
            result.trusted = false;
            result.error = error.empty() ? "not started" : error;
        }
    }
    CloseHandle(file);
    return result;
}

TrustResult checkInstallerSignature(const std::wstring &path, const std::wstring &publisher,
                                    const std::vector<std::string> &pins)
{
    return startCheckedInstaller(path, publisher, pins, {});
}

}  // namespace platform::win
