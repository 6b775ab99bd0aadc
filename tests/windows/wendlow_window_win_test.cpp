// Wendlow.exe as the application starts it, under wine in Xvfb: its window
// found by class and title, and each road that ends it; the roads for both
// builds, the i686 program that ships (a 32-bit process under wine's WoW64)
// and the x86_64 twin.
// Wine has no browser engine here (mshtml disabled), so no page completes and
// no result file may appear; the program's own failure, a broken skin, shows
// the kit's error and ends with 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const wchar_t kTitle[] = L"Tavlen翻页时钟-微信登录";

std::wstring backslashes(std::wstring path)
{
    for (auto &c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

bool exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A temporary folder of its own for each run, handed to the child as TMP.
class ChildTemp {
public:
    ChildTemp()
    {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        path = std::wstring(base) + L"wendlow-window-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++s_count);
        CreateDirectoryW(path.c_str(), nullptr);
    }
    ~ChildTemp()
    {
        DeleteFileW(result().c_str());
        RemoveDirectoryW(path.c_str());
    }
    std::wstring result() const { return path + L"\\WendlowResult.txt"; }
    std::wstring path;

private:
    static inline int s_count = 0;
};

struct Child {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    ~Child()
    {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 99);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    std::optional<DWORD> exitCode(DWORD waitMs = 30000) const
    {
        if (WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

// arguments: what follows the program's quoted path on the command line.
bool start(Child &child, const std::wstring &exe, const ChildTemp &temp,
           const std::wstring &arguments = L" 0 1.0.2 store 3 dev-id")
{
    std::wstring commandLine = L"\"" + backslashes(exe) + L"\"" + arguments;
    wchar_t oldTmp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", temp.path.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &child.process);
    SetEnvironmentVariableW(L"TMP", oldTmp);
    return started;
}

// The top-level window of class cls (and title, when given) of the process.
HWND findWindowOf(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD waitMs = 30000)
{
    for (DWORD waited = 0;; waited += 50) {
        HWND found = nullptr;
        for (HWND w = FindWindowExW(nullptr, nullptr, cls, title); w; w = FindWindowExW(nullptr, w, cls, title)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                found = w;
        }
        if (found)
            return found;
        if (waited >= waitMs)
            return nullptr;
        Sleep(50);
    }
}

// The screenshot script waits for "shown" in WENDLOW_SHOT_DIR (which holds the
// window's rectangle: x y width height), takes the screen with xwd and
// answers with "shot".
void letTheScriptTakeAScreenshot(HWND window)
{
    wchar_t dir[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"WENDLOW_SHOT_DIR", dir, MAX_PATH))
        return;
    const std::wstring folder = backslashes(dir);
    RECT r{};
    GetWindowRect(window, &r);
    const std::string rect = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                             std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + "\n";
    HANDLE marker = CreateFileW((folder + L"\\shown").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(marker, rect.data(), static_cast<DWORD>(rect.size()), &written, nullptr);
        CloseHandle(marker);
    }
    for (int i = 0; i < 400 && !exists(folder + L"\\shot"); ++i)
        Sleep(50);
}

// Escape where the keyboard focus is: the browser's window when there is one.
void pressEscape(HWND window)
{
    HWND target = GetWindow(window, GW_CHILD) ? GetWindow(window, GW_CHILD) : window;
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
}

TEST(WendlowProgram, ShowsItsWindowAndEndsOnEachRoadWithoutAResult)
{
    struct Road {
        const char *name;
        void (*act)(HWND);
    } roads[] = {
        {"Escape (sent where the keyboard focus is)", [](HWND w) { pressEscape(w); }},
        {"system close", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"close from outside", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
        {"click on close_button",
         [](HWND w) {
             PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(435, 15));
             PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(435, 15));
             PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(435, 15));
         }},
    };
    const struct {
        const char *name;
        const wchar_t *exe;
    } builds[] = {{"i686", WENDLOW_EXE_I686}, {"x86_64", WENDLOW_EXE}};
    bool first = true;
    for (const auto &build : builds) {
        for (const auto &road : roads) {
            SCOPED_TRACE(std::string(build.name) + ": " + road.name);
            ChildTemp temp;
            Child child;
            ASSERT_TRUE(start(child, build.exe, temp));
            child.window = findWindowOf(child.process.dwProcessId, L"WendlowWnd", kTitle);
            ASSERT_NE(child.window, nullptr) << "no WendlowWnd with the title";
            RECT r{};
            GetWindowRect(child.window, &r);
            EXPECT_EQ(r.right - r.left, 450);
            EXPECT_EQ(r.bottom - r.top, 480);
            if (first) {
                // Give it time to move to the centre and paint, then the screenshot.
                Sleep(1000);
                RedrawWindow(child.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                Sleep(500);
                letTheScriptTakeAScreenshot(child.window);
                first = false;
            }
            road.act(child.window);
            EXPECT_EQ(child.exitCode(), 0u);
            EXPECT_FALSE(exists(temp.result()));
        }
    }
}

TEST(WendlowProgram, AnyCommandLineOpensTheWindowCentredUnderThePointer)
{
    struct Case {
        const char *what;
        std::wstring arguments;
    } cases[] = {
        {"none", L""},
        {"fewer than five", L" 0 1.0.2"},
        {"extras", L" 0 1.0.2 store 3 dev-id extra \"and more\""},
        {"very long", L" 0 1.0.2 store 3 " + std::wstring(20000, L'x')},
        {"lone surrogates", L" 0 " + std::wstring(1, wchar_t(0xD800)) + L" " + std::wstring(1, wchar_t(0xDC00)) + L"x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ChildTemp temp;
        Child child;
        ASSERT_TRUE(start(child, WENDLOW_EXE, temp, c.arguments));
        child.window = findWindowOf(child.process.dwProcessId, L"WendlowWnd", kTitle);
        ASSERT_NE(child.window, nullptr);
        POINT pointer{};
        GetCursorPos(&pointer);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor));
        const RECT &work = monitor.rcWork;
        // The window shows at the origin while it is being made, then moves.
        RECT r{};
        for (int waited = 0; waited < 10000; waited += 50) {
            GetWindowRect(child.window, &r);
            if (r.left != 0 || r.top != 0)
                break;
            Sleep(50);
        }
        EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
        pressEscape(child.window);
        EXPECT_EQ(child.exitCode(), 0u);
        EXPECT_FALSE(exists(temp.result()));
    }
}

TEST(WendlowProgram, ABrokenSkinShowsTheKitsErrorAndEndsWithOne)
{
    ChildTemp temp;
    const std::wstring copy = temp.path + L"\\WendlowBrokenSkin.exe";
    ASSERT_TRUE(CopyFileW(backslashes(WENDLOW_EXE).c_str(), copy.c_str(), FALSE));
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    char notAZip[] = "PK\x03\x04 this is no archive";
    ASSERT_TRUE(UpdateResourceW(update, L"ZIPRES", MAKEINTRESOURCEW(130), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                notAZip, sizeof(notAZip)));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

    Child child;
    ASSERT_TRUE(start(child, copy, temp));
    HWND box = findWindowOf(child.process.dwProcessId, L"#32770", L"Window kit error");
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(findWindowOf(child.process.dwProcessId, L"WendlowWnd", nullptr, 0), nullptr);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(child.exitCode(), 1u);
    EXPECT_FALSE(exists(temp.result()));
    DeleteFileW(copy.c_str());
}

}  // namespace
