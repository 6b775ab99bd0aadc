// The hardware queries' process start and pipe reading, against the real
// Win32 functions (run under wine) with a stand-in program for wmic.
#include "platform/windows/windows_hardware_queries.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace platform::win;

namespace {

std::wstring cannedOutputProgram()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tavlen_win_canned_output.exe";
}

std::string joined(const std::vector<std::string> &pieces)
{
    std::string out;
    for (const auto &p : pieces)
        out += p;
    return out;
}

TEST(HardwareQueriesWin, OutputArrivesInPiecesAndWhole)
{
    struct Case {
        const char *mode;
        std::string output;
    };
    for (const Case &c : {Case{"pieces", "SerialNumber  \r\nABC 123\r\n"}, Case{"bytes", "UUID\r\n\xff\xfe\r\n"},
                          Case{"silent", ""}}) {
        const auto pieces = runCapturingOutput(cannedOutputProgram(), {c.mode}, 5000);
        ASSERT_TRUE(pieces) << c.mode;
        EXPECT_EQ(joined(*pieces), c.output) << c.mode;
        for (const auto &p : *pieces)
            EXPECT_FALSE(p.empty());
    }
}

TEST(HardwareQueriesWin, AProgramThatRunsPastItsBoundIsEnded)
{
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(runCapturingOutput(cannedOutputProgram(), {"hang"}, 300));
    EXPECT_LT(GetTickCount64() - start, 5000u);
}

TEST(HardwareQueriesWin, AMissingProgramGivesNoAnswer)
{
    EXPECT_FALSE(runCapturingOutput(L"C:\\no\\such\\wmic.exe", {"csproduct", "get", "uuid"}, 1000));
    EXPECT_FALSE(runCapturingOutput(L"", {}, 1000));
}

TEST(HardwareQueriesWin, WmicIsTakenFromTheSystemFolder)
{
    const std::wstring path = wmicPath();
    wchar_t dir[MAX_PATH + 1] = {};
    GetSystemDirectoryW(dir, MAX_PATH + 1);
    EXPECT_EQ(path, std::wstring(dir) + L"\\wbem\\WMIC.exe");
}

}  // namespace
