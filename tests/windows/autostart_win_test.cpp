// Start at log-on through the real Run key, and the tool-window bit of a real
// window (run under wine).
#include "platform/windows/windows_platform.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::win;

namespace {

std::string uniqueName(const char *base) { return std::string(base) + std::to_string(GetCurrentProcessId()); }

// The words a command line splits into, as the shell starts it.
std::vector<std::string> splitCommandLine(const std::string &command)
{
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(toWide(command).c_str(), &count);
    std::vector<std::string> out;
    for (int i = 0; words && i < count; ++i)
        out.push_back(toUtf8(words[i]));
    LocalFree(words);
    return out;
}

class WinAutostartTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const auto &n : names)
            WinRegistry().remove(WinAutostart::runKey, n);
    }
    AutostartEntry entry(const std::string &base, const std::string &argument)
    {
        AutostartEntry e{uniqueName(base.c_str()), "C:\\Program Files\\Tavlen 100%\\Tavlen.exe",
                         {argument, "--desktop-widget"}};
        names.push_back(e.name);
        return e;
    }
    std::vector<std::string> names;
};

}  // namespace

TEST_F(WinAutostartTest, TheRunValueStartsTheProgramWithItsArguments)
{
    WinAutostart autostart;
    const AutostartEntry one = entry("TavlenTest_plugin_1_", "eyJuYW1lIjoicGx1Z2luIiwicGx1Z2luX2luZGV4IjoxfQ==");
    const AutostartEntry two = entry("TavlenTest_plugin_2_", "eyJuYW1lIjoicGx1Z2luIiwicGx1Z2luX2luZGV4IjoyfQ==");
    ASSERT_TRUE(autostart.enable(one));
    ASSERT_TRUE(autostart.enable(two));
    ASSERT_TRUE(autostart.enable(two));  // twice: still one value

    const auto stored = WinRegistry().getString(WinAutostart::runKey, one.name);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, "\"C:\\Program Files\\Tavlen 100%\\Tavlen.exe\" "
                       "eyJuYW1lIjoicGx1Z2luIiwicGx1Z2luX2luZGV4IjoxfQ== --desktop-widget");
    EXPECT_EQ(splitCommandLine(*stored),
              (std::vector<std::string>{one.program, one.arguments[0], "--desktop-widget"}));
    EXPECT_EQ(autostart.storedCommand(two.name), autostart.commandOf(two));

    EXPECT_EQ(autostart.disable(one), AutostartRemoval::removed);
    EXPECT_FALSE(WinRegistry().getString(WinAutostart::runKey, one.name));
    EXPECT_TRUE(WinRegistry().getString(WinAutostart::runKey, two.name)) << "the other widget's value stays";
    EXPECT_EQ(autostart.disable(one), AutostartRemoval::absent);

    // A value of that name from an older path goes too.
    ASSERT_TRUE(WinRegistry().setString(WinAutostart::runKey, two.name, "D:\\old\\Tavlen.exe x --desktop-widget"));
    EXPECT_EQ(autostart.disable(two), AutostartRemoval::removedForeign);
    EXPECT_FALSE(WinRegistry().getString(WinAutostart::runKey, two.name));
}

TEST(WinToolWindowTest, TheBitIsSetOrClearedNeverToggled)
{
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"tavlen widget", WS_POPUP, 10, 10, 200, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        GTEST_SKIP() << "no window station (wine without a display)";
    const auto h = reinterpret_cast<WindowHandle>(hwnd);
    auto toolBit = [hwnd] { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0; };
    WinWindowShell shell;
    struct Step {
        bool set, expected;
    };
    for (const Step &s : {Step{true, true}, Step{true, true}, Step{false, false}, Step{false, false}, Step{true, true}}) {
        EXPECT_TRUE(shell.setToolWindow(h, s.set));
        EXPECT_EQ(toolBit(), s.expected);
    }
    EXPECT_FALSE(shell.setToolWindow(0, true));
    DestroyWindow(hwnd);
}
