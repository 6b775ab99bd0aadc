// Tavlen.scr against the real registry, shell and monitors, in both builds:
// the x86_64 twin and the i686 file that ships (a 32-bit process under wine's
// WoW64). The value Path written by the application's own writer, a stand-in
// Tavlen.exe that records its command line, and a driver that answers the
// message box.
#include "platform/windows/windows_platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::win;

namespace {

const char kKey[] = "Software\\cn.kenmora.tavlen";
const wchar_t kWideKey[] = L"Software\\cn.kenmora.tavlen";

std::wstring backslashes(std::wstring path)
{
    for (auto &c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

std::wstring tempFolder()
{
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return buffer;
}

std::vector<std::string> readLines(const std::wstring &file)
{
    std::vector<std::string> lines;
    std::ifstream in(file.c_str(), std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::size_t monitorCount()
{
    std::size_t count = 0;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT, LPARAM data) -> BOOL {
            ++*reinterpret_cast<std::size_t *>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// What one run of Tavlen.scr showed: its exit code and the text of each
// "Tavlen" box the driver found and dismissed with OK.
struct ScrRun {
    DWORD exitCode = 1234;
    std::vector<std::wstring> boxes;
    bool ended = false;
};

std::wstring staticTextOf(HWND box)
{
    std::wstring text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t cls[32] = {};
            GetClassNameW(child, cls, 32);
            wchar_t buffer[512] = {};
            GetWindowTextW(child, buffer, 512);
            if (lstrcmpiW(cls, L"Static") == 0 && buffer[0] != L'\0')
                *reinterpret_cast<std::wstring *>(data) = buffer;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

ScrRun runScr(const std::wstring &file, const std::wstring &arguments)
{
    std::wstring commandLine = L"\"" + backslashes(file) + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ScrRun run;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return run;
    // The box driver: polls for the launcher's box while the launcher runs.
    HWND answered = nullptr;
    for (int round = 0; round < 2000; ++round) {
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            run.ended = true;
            break;
        }
        HWND box = FindWindowW(L"#32770", L"Tavlen");
        if (box) {
            DWORD owner = 0;
            GetWindowThreadProcessId(box, &owner);
            if (owner == process.dwProcessId && IsWindowVisible(box)) {
                // A box answered a moment ago can still be closing on a busy
                // machine: each box counts once.
                if (box != answered) {
                    run.boxes.push_back(staticTextOf(box));
                    answered = box;
                }
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                Sleep(50);
            }
        }
    }
    if (!run.ended)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

struct ScrBuild {
    const char *name;
    const wchar_t *file;
};

class ScrLauncherWinTest : public ::testing::TestWithParam<ScrBuild> {
protected:
    ScrRun runScr(const std::wstring &arguments) { return ::runScr(GetParam().file, arguments); }

    void SetUp() override
    {
        saved_ = registry_.getString(kKey, "Path");
        folder_ = tempFolder() + L"Tavlen Zeit\u00fcber \u6642\u8a08 " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        program_ = folder_ + L"\\Tavlen.exe";
        ASSERT_TRUE(CopyFileW(backslashes(TAVLEN_SCR_STUB).c_str(), program_.c_str(), FALSE));
        echo_ = folder_ + L"\\echo.txt";
        DeleteFileW(echo_.c_str());
        SetEnvironmentVariableW(L"TAVLEN_SCR_ECHO", echo_.c_str());
        ASSERT_TRUE(registry_.setString(kKey, "Path", toUtf8(program_)));
    }
    void TearDown() override
    {
        if (saved_)
            registry_.setString(kKey, "Path", *saved_);
        else
            registry_.remove(kKey, "Path");
        DeleteFileW(echo_.c_str());
        DeleteFileW(program_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    // The stand-in's command lines once `count` of them have arrived.
    std::vector<std::string> startsAfter(std::size_t count)
    {
        std::vector<std::string> lines;
        for (int round = 0; round < 1000 && (lines = readLines(echo_)).size() < count; ++round)
            Sleep(10);
        return lines;
    }

    void setRaw(DWORD type, const void *data, DWORD bytes)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kWideKey, L"Path", type, data, bytes), ERROR_SUCCESS);
    }

    WinRegistry registry_;
    std::optional<std::string> saved_;
    std::wstring folder_, program_, echo_;
};

TEST_P(ScrLauncherWinTest, StartsOneScreenSaverPerMonitorInEnumerationOrder)
{
    // The three-screen run names how many monitors its display has.
    const std::size_t monitors = monitorCount();
    ASSERT_GE(monitors, 1u);
    if (const char *expectedCount = std::getenv("TAVLEN_SCR_MONITORS"))
        ASSERT_EQ(monitors, std::strtoul(expectedCount, nullptr, 10));
    for (const wchar_t *arguments : {L"/s", L""}) {
        DeleteFileW(echo_.c_str());
        const ScrRun run = runScr(arguments);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(run.boxes.empty());
        const std::vector<std::string> lines = startsAfter(monitors);
        ASSERT_EQ(lines.size(), monitors);
        const char *expected[] = {"eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjoxfQ==",
                                  "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjoyfQ==",
                                  "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjozfQ=="};
        for (std::size_t i = 0; i < monitors && i < 3; ++i) {
            const std::string &line = lines[i];
            const std::string tail = std::string(" ") + expected[i];
            ASSERT_GE(line.size(), tail.size());
            EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
            EXPECT_NE(line.find("Tavlen.exe"), std::string::npos) << line;
        }
    }
}

TEST_P(ScrLauncherWinTest, SettingsStartTheProgramBarePreviewStartsNothing)
{
    ScrRun run = runScr(L"/c:1234");
    EXPECT_EQ(run.exitCode, 0u);
    const std::vector<std::string> lines = startsAfter(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find(" eyJ"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Tavlen.exe"), std::string::npos) << lines[0];

    DeleteFileW(echo_.c_str());
    run = runScr(L"/p 5678");
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_TRUE(readLines(echo_).empty());
}

// The value's unusable forms take the same code in both builds: the twin goes
// through them all, the shipped build shows its box for a missing value below.
class ScrLauncherValueFormsTest : public ScrLauncherWinTest {};

TEST_P(ScrLauncherValueFormsTest, UnusablePathShowsTheBoxAndStartsNothing)
{
    const std::wstring units259(259, L'a'), units260(260, L'a'), units261(261, L'a');
    const DWORD number = 5;
    const std::wstring expand = program_;
    const struct {
        const char *name;
        DWORD type;
        const void *data;
        DWORD bytes;
    } cases[] = {
        {"dword", REG_DWORD, &number, sizeof(number)},
        {"expand", REG_EXPAND_SZ, expand.c_str(), DWORD((expand.size() + 1) * 2)},
        {"empty", REG_SZ, L"", 2},
        {"260 units", REG_SZ, units260.c_str(), DWORD((units260.size() + 1) * 2)},
        {"261 units", REG_SZ, units261.c_str(), DWORD((units261.size() + 1) * 2)},
        {"no null", REG_SZ, units260.c_str(), DWORD(units260.size() * 2)},
    };
    for (const auto &c : cases) {
        setRaw(c.type, c.data, c.bytes);
        for (const wchar_t *arguments : {L"/s", L"/p 5678"}) {
            const ScrRun run = runScr(arguments);
            EXPECT_TRUE(run.ended) << c.name;
            EXPECT_EQ(run.exitCode, 0u) << c.name;
            EXPECT_EQ(run.boxes, std::vector<std::wstring>{L"Please running Tavlen.exe first"}) << c.name;
        }
    }
    EXPECT_TRUE(readLines(echo_).empty());
}

TEST_P(ScrLauncherWinTest, AbsentPathShowsTheBoxAndStartsNothing)
{
    registry_.remove(kKey, "Path");
    const ScrRun absent = runScr(L"/c");
    EXPECT_TRUE(absent.ended);
    EXPECT_EQ(absent.boxes, std::vector<std::wstring>{L"Please running Tavlen.exe first"});
    EXPECT_EQ(absent.exitCode, 0u);
    EXPECT_TRUE(readLines(echo_).empty());
}

TEST_P(ScrLauncherWinTest, PathToAMissingFileIsReadWholeAndFailsQuietly)
{
    // 259 units fill the buffer but for its null: read whole, so no box; the
    // shell cannot start it and the launcher still ends with 0.
    const std::wstring longPath = L"C:\\" + std::wstring(259 - 3, L'b');
    ASSERT_TRUE(registry_.setString(kKey, "Path", toUtf8(longPath)));
    for (const wchar_t *arguments : {L"/s", L"/c"}) {
        const ScrRun run = runScr(arguments);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(run.boxes.empty());
    }
}

std::string buildName(const ::testing::TestParamInfo<ScrBuild> &info) { return info.param.name; }
const ScrBuild kTwin{"x86_64", TAVLEN_SCR_FILE};
const ScrBuild kShipped{"i686", TAVLEN_SCR_FILE_I686};
INSTANTIATE_TEST_SUITE_P(Builds, ScrLauncherWinTest, ::testing::Values(kTwin, kShipped), buildName);
INSTANTIATE_TEST_SUITE_P(Builds, ScrLauncherValueFormsTest, ::testing::Values(kTwin), buildName);

}  // namespace
