#include "platform/windows/windows_platform.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>


namespace platform::win {

// ---- Text --------------------------------------------------------------------

std::wstring toWide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string toUtf8(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring quoteArgument(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            out.append(backslashes * 2, L'\\');  // before the closing quote
            break;
        }
        if (arg[i] == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
            out.push_back(L'"');
        } else {
            out.append(backslashes, L'\\');
            out.push_back(arg[i]);
        }
    }
    out.push_back(L'"');
    return out;
}

std::wstring joinArguments(const std::vector<std::string> &arguments)
{
    std::wstring out;
    for (const auto &a : arguments) {
        if (!out.empty())
            out.push_back(L' ');
        out += quoteArgument(toWide(a));
    }
    return out;
}

namespace {

std::string systemMessage(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "error " + std::to_string(code);
    return toUtf8(text);
}

std::wstring fileNameOf(const std::wstring &path)
{
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

bool sameFileName(const std::wstring &a, const std::wstring &b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

HWND hwndOf(WindowHandle window) { return reinterpret_cast<HWND>(window); }
bool usable(WindowHandle window) { return window != 0 && IsWindow(hwndOf(window)); }

}  // namespace

// ---- Registry ----------------------------------------------------------------

std::optional<std::string> WinRegistry::getString(const std::string &key, const std::string &name)
{
    const std::wstring k = toWide(key), n = toWide(name);
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD bytes = 0;
        LSTATUS s = RegGetValueW(HKEY_CURRENT_USER, k.c_str(), n.c_str(), flags, nullptr, nullptr, &bytes);
        if (s != ERROR_SUCCESS)
            return std::nullopt;
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        s = RegGetValueW(HKEY_CURRENT_USER, k.c_str(), n.c_str(), flags, nullptr, buffer.data(), &bytes);
        if (s == ERROR_MORE_DATA)
            continue;  // the value grew in between
        if (s != ERROR_SUCCESS)
            return std::nullopt;
        buffer.resize(bytes / sizeof(wchar_t));
        while (!buffer.empty() && buffer.back() == L'\0')
            buffer.pop_back();
        return toUtf8(buffer);
    }
    return std::nullopt;
}

bool WinRegistry::setString(const std::string &key, const std::string &name, const std::string &value)
{
    const std::wstring k = toWide(key), n = toWide(name), v = toWide(value);
    const DWORD bytes = static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, k.c_str(), n.c_str(), REG_SZ, v.c_str(), bytes) == ERROR_SUCCESS;
}

bool WinRegistry::remove(const std::string &key, const std::string &name)
{
    const std::wstring k = toWide(key), n = toWide(name);
    const LSTATUS s = RegDeleteKeyValueW(HKEY_CURRENT_USER, k.c_str(), n.c_str());
    return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND;
}

// ---- Processes ---------------------------------------------------------------

StartResult WinProcesses::shellExecute(const std::string &verb, const std::string &file,
                                       const std::vector<std::string> &arguments, const std::string &workingDir,
                                       int showMode)
{
    const std::wstring v = toWide(verb), f = toWide(file), p = joinArguments(arguments), d = toWide(workingDir);
    SetLastError(ERROR_SUCCESS);
    const HINSTANCE h = ShellExecuteW(nullptr, v.empty() ? nullptr : v.c_str(), f.c_str(),
                                      p.empty() ? nullptr : p.c_str(), d.empty() ? nullptr : d.c_str(), showMode);
    const auto code = reinterpret_cast<INT_PTR>(h);
    StartResult r;
    r.code = static_cast<long>(code);
    r.ok = code > 32;
    if (!r.ok) {
        const DWORD last = GetLastError();
        switch (code) {
        case 0: r.error = "out of memory or resources"; break;
        case SE_ERR_FNF: r.error = "file not found"; break;
        case SE_ERR_PNF: r.error = "path not found"; break;
        case SE_ERR_ACCESSDENIED: r.error = "access denied"; break;
        case SE_ERR_NOASSOC: r.error = "no program is associated with this file"; break;
        default: r.error = last ? systemMessage(last) : "shell error " + std::to_string(code); break;
        }
    }
    return r;
}

std::string WinProcesses::executablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(buffer.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return toUtf8(buffer);
    full.resize(n);
    return toUtf8(full);
}

std::uint32_t WinProcesses::currentProcessId() { return GetCurrentProcessId(); }

std::string productNameOf(const std::string &executablePath)
{
    const std::wstring path = toWide(executablePath);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data()))
        return {};
    struct Translation {
        WORD language, codePage;
    };
    Translation *translations = nullptr;
    UINT bytes = 0;
    std::vector<std::wstring> blocks;
    if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations), &bytes) &&
        translations && bytes >= sizeof(Translation)) {
        for (UINT i = 0; i < bytes / sizeof(Translation); ++i) {
            std::wstring block;
            for (const WORD part : {translations[i].language, translations[i].codePage})
                for (int shift = 12; shift >= 0; shift -= 4)
                    block.push_back(L"0123456789abcdef"[(part >> shift) & 0xF]);
            blocks.push_back(block);
        }
    }
    blocks.push_back(L"040904b0");  // US English, Unicode: what most resources hold
    for (const std::wstring &block : blocks) {
        const std::wstring query = L"\\StringFileInfo\\" + block + L"\\ProductName";
        wchar_t *value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void **>(&value), &length) && value &&
            length > 0) {
            std::wstring name(value, length);
            while (!name.empty() && name.back() == L'\0')
                name.pop_back();
            if (!name.empty())
                return toUtf8(name);
        }
    }
    return {};
}

std::string WinProcesses::productName() { return productNameOf(executablePath()); }

bool WinProcesses::processRunsExecutable(std::uint32_t pid, const std::string &executableName)
{
    if (pid == 0 || executableName.empty())
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    const BOOL ok = QueryFullProcessImageNameW(process, 0, path.data(), &size);
    CloseHandle(process);
    if (!ok)
        return false;
    path.resize(size);
    return sameFileName(fileNameOf(path), fileNameOf(toWide(executableName)));
}

// ---- Window shell ------------------------------------------------------------

bool WinWindowShell::setTopmost(WindowHandle window, bool topmost)
{
    if (!usable(window))
        return false;
    return SetWindowPos(hwndOf(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE) != FALSE;
}

bool WinWindowShell::setSize(WindowHandle window, int width, int height)
{
    if (!usable(window) || width <= 0 || height <= 0)
        return false;
    return SetWindowPos(hwndOf(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

bool WinWindowShell::setForeground(WindowHandle window)
{
    if (!usable(window))
        return false;
    const HWND hwnd = hwndOf(window);
    const HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    const bool attach = foregroundThread != 0 && foregroundThread != ownThread;
    if (attach)
        AttachThreadInput(foregroundThread, ownThread, TRUE);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    const bool ok = SetForegroundWindow(hwnd) != FALSE;
    if (attach)
        AttachThreadInput(foregroundThread, ownThread, FALSE);
    return ok;
}

bool WinWindowShell::close(WindowHandle window)
{
    if (!usable(window))
        return false;
    // Sent, so the window has closed when this returns; a hung window cannot
    // hold the caller longer than the bound.
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwndOf(window), WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCloseTimeoutMs,
                               &result) != 0;
}

bool WinWindowShell::windowBelongsToExecutable(WindowHandle window, const std::string &executableName)
{
    if (!usable(window))
        return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwndOf(window), &pid);
    return WinProcesses().processRunsExecutable(pid, executableName);
}

bool WinWindowShell::setToolWindow(WindowHandle window, bool toolWindow)
{
    if (!usable(window))
        return false;
    const HWND hwnd = hwndOf(window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const LONG_PTR wanted = toolWindow ? (style | WS_EX_TOOLWINDOW) : (style & ~LONG_PTR(WS_EX_TOOLWINDOW));
    if (wanted == style)
        return true;
    SetLastError(ERROR_SUCCESS);
    if (SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted) == 0 && GetLastError() != ERROR_SUCCESS)
        return false;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

std::optional<std::int64_t> WinWindowShell::windowLong(WindowHandle window, int index)
{
    if (!usable(window) || !IsWindow(hwndOf(window)))
        return std::nullopt;
    return std::int64_t(GetWindowLongPtrW(hwndOf(window), index));
}

bool WinWindowShell::setWindowLong(WindowHandle window, int index, std::int64_t value)
{
    if (!usable(window) || !IsWindow(hwndOf(window)))
        return false;
    // SetWindowLongPtr returns the old value, which may be 0: only the last
    // error tells a failure.
    SetLastError(ERROR_SUCCESS);
    if (SetWindowLongPtrW(hwndOf(window), index, LONG_PTR(value)) == 0 && GetLastError() != ERROR_SUCCESS)
        return false;
    return true;
}

bool WinWindowShell::refreshFrame(WindowHandle window)
{
    if (!usable(window))
        return false;
    return SetWindowPos(hwndOf(window), nullptr, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED) != FALSE;
}

bool WinWindowShell::isWindowVisible(WindowHandle window)
{
    return usable(window) && IsWindowVisible(hwndOf(window)) != FALSE;
}

bool WinWindowShell::showWindow(WindowHandle window, int command)
{
    if (!usable(window) || (command != SW_HIDE && command != SW_SHOWNOACTIVATE && command != SW_SHOW))
        return false;
    ShowWindow(hwndOf(window), command);  // returns the earlier visibility, not success
    return true;
}

// ---- Start at log-on ---------------------------------------------------------

std::string WinAutostart::commandOf(const AutostartEntry &entry)
{
    std::wstring command = L"\"" + toWide(entry.program) + L"\"";
    const std::wstring args = joinArguments(entry.arguments);
    if (!args.empty())
        command += L" " + args;
    return toUtf8(command);
}

bool WinAutostart::enable(const AutostartEntry &entry)
{
    m_error.clear();
    if (entry.name.empty()) {
        m_error = "the log-on entry has no name";
        return false;
    }
    const std::wstring k = toWide(runKey), n = toWide(entry.name), v = toWide(commandOf(entry));
    const DWORD bytes = static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, k.c_str(), n.c_str(), REG_SZ, v.c_str(), bytes);
    if (status == ERROR_SUCCESS)
        return true;
    m_error = "the Run value could not be written: " + systemMessage(static_cast<DWORD>(status));
    return false;
}

std::optional<std::string> WinAutostart::storedCommand(const std::string &name)
{
    return WinRegistry().getString(runKey, name);
}

AutostartRemoval WinAutostart::disable(const AutostartEntry &entry)
{
    if (entry.name.empty())
        return AutostartRemoval::failed;
    const auto stored = storedCommand(entry.name);
    if (!stored)
        return AutostartRemoval::absent;
    const bool same = *stored == commandOf(entry);
    m_error.clear();
    if (!WinRegistry().remove(runKey, entry.name)) {
        m_error = "the Run value could not be removed";
        return AutostartRemoval::failed;
    }
    return same ? AutostartRemoval::removed : AutostartRemoval::removedForeign;
}

// ---- Screens -----------------------------------------------------------------

namespace {
using GetDpiForMonitorFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);

GetDpiForMonitorFn dpiFunction()
{
    static GetDpiForMonitorFn fn = [] {
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return fn;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto *out = reinterpret_cast<std::vector<ScreenInfo> *>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    ScreenInfo s;
    s.frame = {double(info.rcMonitor.left), double(info.rcMonitor.top), double(info.rcMonitor.right),
               double(info.rcMonitor.bottom)};
    s.visibleFrame = {double(info.rcWork.left), double(info.rcWork.top), double(info.rcWork.right),
                      double(info.rcWork.bottom)};
    s.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    UINT dpiX = 0, dpiY = 0;
    if (auto fn = dpiFunction(); fn && SUCCEEDED(fn(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY)) && dpiX > 0)
        s.scaleFactor = dpiX / 96.0;
    out->push_back(s);
    return TRUE;
}
}  // namespace

bool keepDisplayAwake(bool on)
{
    const EXECUTION_STATE state = on ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED : ES_CONTINUOUS;
    return SetThreadExecutionState(state) != 0;
}

std::vector<ScreenInfo> WinScreens::screens()
{
    std::vector<ScreenInfo> out;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&out));
    return out;
}

}  // namespace platform::win
