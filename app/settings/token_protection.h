#pragma once
// The stored form of the user token: "dp1:" followed by the standard Base64
// of what the operating system's per-user data protection made of the token.
#include <QString>

namespace TokenProtection {

inline constexpr char kPrefix[] = "dp1:";

// The stored form of a token; "" for "" and when the protection fails (the
// token is then never written in the clear; the user signs in again).
QString protect(const QString &token);
// The token of a stored form. A text without the prefix (an older install's
// plain token) comes back unchanged; a protected text that does not open
// (another user's, damaged) gives "" (signed out) and a log line.
QString unprotect(const QString &stored);

// Makes the settings store use these two (the product; tests keep the
// store's plain default unless they install it).
void install();

}  // namespace TokenProtection
