// The installer signature check under wine, on copies of a small program that
// the build signs with osslsigncode under a generated test root (trusted in
// this test's prefix): only the one signed by the expected publisher passes.
#include "platform/windows/installer_trust_win.h"

#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#ifndef TAVLEN_WIN_SIGNED_DIR
#error "TAVLEN_WIN_SIGNED_DIR names the folder of the signed test installers"
#endif

namespace {

const std::wstring kDir = TAVLEN_WIN_SIGNED_DIR;
const std::wstring kPublisher = L"Tavlen Test Publisher";

// Trusts the test root for this user (a wine prefix of the test run).
bool trustTestRoot()
{
    std::ifstream in(std::string(kDir.begin(), kDir.end()) + "/root.pem");
    std::stringstream pem;
    pem << in.rdbuf();
    const std::string text = pem.str();
    DWORD size = 0;
    if (!CryptStringToBinaryA(text.c_str(), DWORD(text.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr))
        return false;
    std::string der(size, '\0');
    if (!CryptStringToBinaryA(text.c_str(), DWORD(text.size()), CRYPT_STRING_BASE64HEADER,
                              reinterpret_cast<BYTE *>(der.data()), &size, nullptr, nullptr))
        return false;
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!store)
        return false;
    const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE *>(der.data()),
                                                        size, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(store, 0);
    return added != FALSE;
}

TEST(InstallerTrust, OnlyOurPublishersUntouchedSignaturePasses)
{
    ASSERT_TRUE(trustTestRoot());
    struct Case {
        const wchar_t *file;
        std::wstring publisher;
        bool trusted;
    } cases[] = {
        {L"signed.exe", kPublisher, true},
        {L"signed.exe", L"Tavlen Test", false},  // the whole name, not a prefix
        {L"signed.exe", L"", false},             // no publisher configured: nothing runs
        {L"foreign.exe", kPublisher, false},
        {L"tampered.exe", kPublisher, false},
        {L"unsigned.exe", kPublisher, false},
        {L"missing.exe", kPublisher, false},
    };
    for (const Case &c : cases) {
        const std::wstring path = kDir + L"/" + c.file;
        SCOPED_TRACE(std::string(path.begin(), path.end()) + " as " + std::string(c.publisher.begin(), c.publisher.end()));
        const auto result = platform::win::checkInstallerSignature(path, c.publisher);
        EXPECT_EQ(result.trusted, c.trusted) << result.error;
        if (!c.trusted)
            EXPECT_FALSE(result.error.empty());
    }
}

}  // namespace
