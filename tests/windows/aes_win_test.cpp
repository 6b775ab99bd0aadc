// AES-256-CBC through CNG (under wine): the bytes OpenSSL gives for the same
// key, zero IV and input, and the refusals of bad keys and damaged input.
#include "platform/windows/windows_aes.h"

#include <gtest/gtest.h>

#include <string>

using platform::win::aes256Cbc;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kZeroIv(16, '\0');

std::string fromBase64(const std::string &text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0, count = 0;
    for (char c : text) {
        if (c == '=')
            break;
        bits = (bits << 6) | unsigned(alphabet.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(char((bits >> count) & 0xFF));
        }
    }
    return out;
}
}  // namespace

TEST(WinAesTest, MatchesOpenSslBytesBothWays)
{
    // openssl enc -aes-256-cbc -K <hex of kKey> -iv 0...0
    const struct {
        std::string plain, cipherBase64;
    } cases[] = {
        {"Tavlen user record, seventeen+ bytes", "f36G4c6NpS/ZZiyFgdiCFcoMAeuEis7S/il1udf/dzkF8HY0NdgNp9Wj2l/i4l5B"},
        {"", "iqNiQf3o3wVNwyXGxpW4ng=="},  // padding alone is a whole block
    };
    for (const auto &c : cases) {
        const std::string cipher = fromBase64(c.cipherBase64);
        EXPECT_EQ(aes256Cbc(true, kKey, kZeroIv, c.plain), cipher) << c.plain;
        EXPECT_EQ(aes256Cbc(false, kKey, kZeroIv, cipher), c.plain) << c.plain;
    }
}

TEST(WinAesTest, RefusesWrongSizesAndDamagedInput)
{
    EXPECT_EQ(aes256Cbc(true, kKey.substr(0, 31), kZeroIv, "x"), std::nullopt);
    EXPECT_EQ(aes256Cbc(true, kKey, kZeroIv.substr(0, 15), "x"), std::nullopt);
    const std::string cipher = *aes256Cbc(true, kKey, kZeroIv, "a record");
    EXPECT_EQ(aes256Cbc(false, kKey, kZeroIv, cipher.substr(0, cipher.size() - 1)), std::nullopt);  // partial block
    EXPECT_EQ(aes256Cbc(false, "fedcba9876543210fedcba9876543210", kZeroIv, cipher), std::nullopt);  // bad padding
}
