#include "program/result_file.h"

#include "core/sign_in.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace wendlow {

std::wstring ResultFilePath()
{
    const DWORD needed = GetTempPathW(0, nullptr);
    if (needed == 0)
        return {};
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size())
        return {};
    std::wstring path(buffer.data(), length);
    path.append(reinterpret_cast<const wchar_t *>(kResultFileName.data()), kResultFileName.size());
    return path;
}

bool WriteResultFile(const std::string &bytes)
{
    const std::wstring path = ResultFilePath();
    if (path.empty())
        return false;
    // DeleteFileW removes a symbolic link itself; a folder of that name stays
    // and makes the creation below fail.
    DeleteFileW(path.c_str());
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    std::size_t at = 0;
    while (written && at < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
        DWORD done = 0;
        written = WriteFile(file, bytes.data() + at, chunk, &done, nullptr) && done > 0;
        at += done;
    }
    written = CloseHandle(file) && written;
    if (!written)
        DeleteFileW(path.c_str());
    return written;
}

}  // namespace wendlow
