// The product name of an executable's version resource (run under wine).
#include "platform/windows/windows_platform.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace platform::win;

TEST(WinProductName, ComesFromTheVersionResourceOfTheProgram)
{
    // This test program carries a version block in Swedish (041D) whose
    // product name is not its file name.
    EXPECT_EQ(WinProcesses().productName(), "Tavlen Widgets Provning");
    EXPECT_EQ(productNameOf(WinProcesses().executablePath()), "Tavlen Widgets Provning");
    // A program without a version block, and no program at all.
    std::wstring dir(MAX_PATH, L'\0');
    dir.resize(GetModuleFileNameW(nullptr, dir.data(), MAX_PATH));
    dir = dir.substr(0, dir.find_last_of(L"\\/") + 1);
    EXPECT_EQ(productNameOf(toUtf8(dir + L"tavlen_win_args_echo.exe")), "");
    EXPECT_EQ(productNameOf(toUtf8(dir + L"no_such_program.exe")), "");
}
