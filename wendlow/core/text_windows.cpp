// The program's conversions: the system's, with the UTF-8 code page and no
// flags, a first call learning the length.
#include "core/text_convert.h"

#include <windows.h>

#include <vector>

namespace wendlow {

std::string WideToUtf8(std::u16string_view wide)
{
    if (wide.empty() || wide.size() > 0x7FFFFFFF / 4)
        return {};
    const auto *units = reinterpret_cast<const wchar_t *>(wide.data());
    const int count = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, units, count, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, count, buffer.data(), length, nullptr, nullptr);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

WideText Utf8ToWide(std::string_view utf8)
{
    if (utf8.empty() || utf8.size() > 0x7FFFFFFF)
        return {};
    const int count = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), count, nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), count, buffer.data(), length);
    return WideText(reinterpret_cast<const char16_t *>(buffer.data()), static_cast<std::size_t>(length));
}

}  // namespace wendlow
