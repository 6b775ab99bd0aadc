#include "platform/windows/windows_hardware_queries.h"

#include "platform/windows/windows_platform.h"

#include <windows.h>

namespace platform::win {

namespace {

struct Handle {
    HANDLE h = nullptr;
    Handle() = default;
    explicit Handle(HANDLE v) : h(v) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { reset(); }
    void reset()
    {
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        h = nullptr;
    }
};

}  // namespace

std::wstring wmicPath()
{
    wchar_t dir[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        return {};
    return std::wstring(dir, n) + L"\\wbem\\WMIC.exe";
}

std::optional<std::vector<std::string>> runCapturingOutput(const std::wstring &program,
                                                           const std::vector<std::string> &arguments,
                                                           unsigned timeoutMs)
{
    if (program.empty())
        return std::nullopt;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!CreatePipe(&readEnd.h, &writeEnd.h, &inherit, 0))
        return std::nullopt;
    SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);
    // No input, and the error output goes nowhere.
    Handle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul.h;
    si.hStdOutput = writeEnd.h;
    si.hStdError = nul.h;
    std::wstring commandLine = quoteArgument(program);
    for (const std::string &a : arguments)
        commandLine += L" " + quoteArgument(toWide(a));
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &si, &pi))
        return std::nullopt;
    Handle process(pi.hProcess);
    Handle thread(pi.hThread);
    writeEnd.reset();  // only the child writes now: its end is the end of the output

    std::vector<std::string> pieces;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd.h, nullptr, 0, nullptr, &available, nullptr))
            break;  // the child closed its end: all output is read
        if (available > 0) {
            std::string piece(available, '\0');
            DWORD got = 0;
            if (!ReadFile(readEnd.h, piece.data(), available, &got, nullptr))
                break;
            piece.resize(got);
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            continue;
        }
        if (GetTickCount64() >= deadline) {
            TerminateProcess(process.h, 1);
            WaitForSingleObject(process.h, 1000);
            return std::nullopt;
        }
        Sleep(5);
    }
    const ULONGLONG now = GetTickCount64();
    WaitForSingleObject(process.h, now < deadline ? DWORD(deadline - now) : 0);
    return pieces;
}

std::optional<std::vector<std::string>> WinHardwareQueries::wmic(const std::vector<std::string> &arguments)
{
    return runCapturingOutput(wmicPath(), arguments, kQueryTimeoutMs);
}

}  // namespace platform::win
