// The installer signature check under wine, on copies of a small program that
// the build signs with osslsigncode under generated test roots (trusted in
// this test's prefix): only the one signed by the pinned certificate of the
// expected publisher passes, and it stays unchangeable until it has started.
#include "platform/windows/installer_trust_win.h"

#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#ifndef TAVLEN_WIN_SIGNED_DIR
#error "TAVLEN_WIN_SIGNED_DIR names the folder of the signed test installers"
#endif

namespace {

const std::wstring kDir = TAVLEN_WIN_SIGNED_DIR;
const std::wstring kPublisher = L"Tavlen Test Publisher";

std::string readText(const std::string &name)
{
    std::ifstream in(std::string(kDir.begin(), kDir.end()) + "/" + name);
    std::string text;
    std::getline(in, text);
    return text;
}

// The pins of the test publisher: its certificate's and its key's SHA-256.
std::vector<std::string> publisherPins() { return {readText("publisher.sha256")}; }

// Trusts a test root for this user (a wine prefix of the test run).
bool trustTestRoot(const char *file = "root.pem")
{
    std::ifstream in(std::string(kDir.begin(), kDir.end()) + "/" + file);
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
    ASSERT_TRUE(trustTestRoot("root2.pem"));
    const std::string pin = readText("publisher.sha256");
    const std::string keyPin = readText("publisher-key.sha256");
    ASSERT_EQ(pin.size(), 64u);
    ASSERT_EQ(keyPin.size(), 64u);
    std::string upperPin = pin;
    for (char &ch : upperPin)
        ch = char(toupper(static_cast<unsigned char>(ch)));
    struct Case {
        const wchar_t *file;
        std::wstring publisher;
        std::vector<std::string> pins;
        bool trusted;
    } cases[] = {
        {L"signed.exe", kPublisher, {pin}, true},
        {L"signed.exe", kPublisher, {"00", keyPin}, true},   // the public key's pin is enough
        {L"signed.exe", kPublisher, {upperPin}, true},
        {L"signed.exe", kPublisher, {}, false},             // no pins configured: nothing runs
        {L"signed.exe", kPublisher, {readText("impostor.sha256")}, false},
        {L"signed.exe", L"Tavlen Test", {pin}, false},      // the whole name, not a prefix
        {L"signed.exe", L"", {pin}, false},                 // no publisher configured: nothing runs
        // Our publisher's name under another trusted root: the chain and the
        // name check out, the certificate is not ours.
        {L"impostor.exe", kPublisher, {pin, keyPin}, false},
        {L"impostor.exe", kPublisher, {readText("impostor.sha256")}, true},  // (the chain itself is good)
        {L"foreign.exe", kPublisher, {pin}, false},
        {L"tampered.exe", kPublisher, {pin}, false},
        {L"unsigned.exe", kPublisher, {pin}, false},
        {L"missing.exe", kPublisher, {pin}, false},
    };
    for (const Case &c : cases) {
        const std::wstring path = kDir + L"/" + c.file;
        SCOPED_TRACE(std::string(path.begin(), path.end()) + " as " + std::string(c.publisher.begin(), c.publisher.end()) +
                     " pins " + std::to_string(c.pins.size()));
        const auto result = platform::win::checkInstallerSignature(path, c.publisher, c.pins);
        EXPECT_EQ(result.trusted, c.trusted) << result.error;
        if (!c.trusted)
            EXPECT_FALSE(result.error.empty());
    }
}

// The file that was checked is the file that starts: from the check until the
// start has returned nobody can write, replace or delete it.
TEST(InstallerTrust, TheCheckedFileStaysUnchangeableUntilItHasStarted)
{
    ASSERT_TRUE(trustTestRoot());
    const std::wstring source = kDir + L"/signed.exe";
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring path = std::wstring(temp) + L"tavlen_trust_hold.exe";
    ASSERT_TRUE(CopyFileW(source.c_str(), path.c_str(), FALSE));

    struct During {
        bool called = false;
        bool writable = true;
        bool deletable = true;
        bool renamable = true;
    } during;
    const auto result = platform::win::startCheckedInstaller(path, kPublisher, publisherPins(), [&](std::string &) {
        during.called = true;
        HANDLE w = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        during.writable = w != INVALID_HANDLE_VALUE;
        if (w != INVALID_HANDLE_VALUE)
            CloseHandle(w);
        const std::wstring moved = path + L".moved";
        during.renamable = MoveFileW(path.c_str(), moved.c_str()) != FALSE;
        if (during.renamable)
            MoveFileW(moved.c_str(), path.c_str());
        during.deletable = DeleteFileW(path.c_str()) != FALSE;
        return true;
    });
    EXPECT_TRUE(result.trusted) << result.error;
    EXPECT_TRUE(during.called);
    EXPECT_FALSE(during.writable);
    EXPECT_FALSE(during.renamable);
    EXPECT_FALSE(during.deletable);
    // Afterwards the hold is gone.
    EXPECT_TRUE(DeleteFileW(path.c_str()));

    // A refused file is never started.
    bool started = false;
    const auto refused = platform::win::startCheckedInstaller(kDir + L"/impostor.exe", kPublisher, publisherPins(),
                                                              [&](std::string &) { return started = true; });
    EXPECT_FALSE(refused.trusted);
    EXPECT_FALSE(started);
    // A start that fails is reported.
    const auto failed = platform::win::startCheckedInstaller(source, kPublisher, publisherPins(), [](std::string &error) {
        error = "declined";
        return false;
    });
    EXPECT_FALSE(failed.trusted);
    EXPECT_EQ(failed.error, "declined");
}

}  // namespace
