#include "platform/windows/windows_data_protection.h"

#include <gtest/gtest.h>

// What DPAPI protects comes back unchanged for the same user, never holds the
// plain bytes, and a changed or cut blob is refused instead of giving wrong text.
TEST(WinDataProtection, RoundTripsAndRefusesChangedBytes)
{
    platform::win::WinDataProtection protection;
    for (const std::string &plain : {std::string("abc.DEF-123_token/+="), std::string(1, '\0') + "x", std::string(3000, 'q')}) {
        const std::optional<std::string> sealed = protection.protect(plain);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->find(plain), std::string::npos);
        EXPECT_EQ(protection.unprotect(*sealed), plain);

        std::string changed = *sealed;
        changed.back() ^= 0x5a;  // the signature at the end
        EXPECT_FALSE(protection.unprotect(changed));
        EXPECT_FALSE(protection.unprotect(sealed->substr(0, sealed->size() / 2)));
    }
    EXPECT_FALSE(protection.unprotect(""));
    EXPECT_FALSE(protection.unprotect("not protected at all"));
}
