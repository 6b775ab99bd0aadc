// Tavlen.scr: the file Windows runs as the screensaver. It finds Tavlen.exe
// through the value Path and starts it once per monitor, or once for the
// settings; the decisions live in launcher_core.
#include "launcher_core.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

const std::wstring kApplicationId = L"cn.kenmora.tavlen";

namespace scr {

std::wstring Utf8ToWide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), buffer.data(), length);
    return std::wstring(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace scr

// Read only, REG_SZ only; a value that does not fit the 260-unit buffer with
// its null counts as missing.
std::wstring ReadMainProgramPath()
{
    HKEY key = nullptr;
    const std::wstring keyName = L"Software\\" + kApplicationId;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    wchar_t buffer[scr::kPathBufferUnits] = {};
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    const LONG status = RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return scr::textWithinBuffer(buffer, scr::kPathBufferUnits);
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    reinterpret_cast<std::vector<MONITORINFO> *>(list)->push_back(info);
    return TRUE;
}

namespace {

class WindowsSystem : public scr::LauncherSystem {
public:
    std::wstring readProgramPath() override { return ReadMainProgramPath(); }
    std::size_t monitorCount() override
    {
        std::vector<MONITORINFO> monitors;
        EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
        return monitors.size();
    }
    void shellStart(const std::wstring &file, const std::wstring &parameters) override
    {
        ShellExecuteW(nullptr, L"open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                      SW_SHOW);
    }
    void sleepMilliseconds(unsigned milliseconds) override { Sleep(milliseconds); }
    void debugWide(const std::wstring &text) override { OutputDebugStringW(text.c_str()); }
    void debugNarrow(const char *text) override { OutputDebugStringA(text); }
    void messageBox(const std::wstring &text, const std::wstring &caption) override
    {
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK);
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    WindowsSystem system;
    return scr::runLauncher(system, commandLine ? commandLine : L"");
}
