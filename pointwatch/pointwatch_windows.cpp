// The Windows pointer source: a system-wide low-level mouse hook, installed
// on the UI thread, whose procedure sends each message as one pointer event
// and always passes it on to the next hook.
#include "pointer_event.h"
#include "pointwatch.h"

#include <windows.h>

namespace pointwatch {

namespace {

HHOOK mouseHook = nullptr;

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode >= 0) {
        const auto *info = reinterpret_cast<const MSLLHOOKSTRUCT *>(lParam);
        sendPointerEvent(makePointerEvent(static_cast<uint32_t>(wParam), static_cast<uint32_t>(info->mouseData),
                                          static_cast<uint32_t>(info->flags), static_cast<uint32_t>(info->time),
                                          static_cast<int64_t>(info->dwExtraInfo), static_cast<int32_t>(info->pt.x),
                                          static_cast<int32_t>(info->pt.y)));
    }
    return CallNextHookEx(mouseHook, nCode, wParam, lParam);
}

bool IsWindowsVersionAtLeast(WORD major, WORD minor, WORD servicePackMajor)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wServicePackMajor = servicePackMajor;
    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

}  // namespace

void installMouseHook(TavlenPluginRegistrarRef)
{
    HMODULE module = GetModuleHandleW(nullptr);
    mouseHook = SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc, module, 0);
}

void removeMouseHook()
{
    if (mouseHook) {
        UnhookWindowsHookEx(mouseHook);
        mouseHook = nullptr;
    }
}

bool mouseHookInstalled() { return mouseHook != nullptr; }

std::string platformVersion()
{
    std::string version = "Windows ";
    if (IsWindowsVersionAtLeast(10, 0, 0))
        version += "10+";
    else if (IsWindowsVersionAtLeast(6, 2, 0))
        version += "8";
    else if (IsWindowsVersionAtLeast(6, 1, 0))
        version += "7";
    return version;
}

}  // namespace pointwatch
