#pragma once
// UTF-8 and UTF-16 conversion for the sign-in helper. The program converts
// through the system (MultiByteToWideChar / WideCharToMultiByte with the UTF-8
// code page and no flags); the portable twins give the same results off
// Windows, and the Windows tests hold the two against each other.
#include <string>
#include <string_view>

namespace wendlow {

// UTF-16 as the window kit keeps it (wchar_t on Windows is one UTF-16 unit).
using WideText = std::u16string;

// An input that converts to nothing gives an empty text. A lone surrogate
// becomes U+FFFD; so does each malformed UTF-8 sequence.
std::string WideToUtf8(std::u16string_view wide);
WideText Utf8ToWide(std::string_view utf8);

// WideToUtf8, or the default when that gives an empty text.
std::string ArgumentToUtf8(std::u16string_view argument, std::string_view fallback = {});

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string &out, char32_t codePoint);

// The portable conversions (what WideToUtf8/Utf8ToWide are off Windows).
std::string PortableWideToUtf8(std::u16string_view wide);
WideText PortableUtf8ToWide(std::string_view utf8);

}  // namespace wendlow
