// The window's reactions to clicks, keys, system commands and DPI changes.
#include "core/decisions.h"

#include <gtest/gtest.h>

using namespace wendlow;

namespace {

TEST(WendlowDecisions, ClicksKeysAndSystemCommands)
{
    EXPECT_EQ(DecideClick(ClickedControl::closeButton), ClickAction::quit);
    EXPECT_EQ(DecideClick(ClickedControl::openBrowser), ClickAction::openBrowserThenQuit);
    EXPECT_EQ(DecideClick(ClickedControl::other), ClickAction::none);

    EXPECT_TRUE(KeyQuits(0x1B));
    for (const std::uint32_t key : {0x0Du, 0x20u, 0x73u /* F4 */, 0x1Au})
        EXPECT_FALSE(KeyQuits(key)) << key;

    EXPECT_TRUE(SystemCommandQuits(0xF060));
    EXPECT_TRUE(SystemCommandQuits(0xF063));  // the system's own low bits
    for (const std::uintptr_t command : {0xF020u /* minimise */, 0xF030u, 0xF010u, 0xF100u})
        EXPECT_FALSE(SystemCommandQuits(command)) << command;
}

TEST(WendlowDecisions, DpiChangesTwoSecondsApart)
{
    struct Case {
        std::int64_t now, last;
        bool applies;
    } cases[] = {
        {1'700'000'000, 0, true},  // the first change
        {1'700'000'001, 1'700'000'000, false},
        {1'700'000'002, 1'700'000'000, true},
        {1'700'000'000, 1'700'000'000, false},
        {1'699'999'000, 1'700'000'000, false},  // clock set back
    };
    for (const auto &c : cases)
        EXPECT_EQ(DpiChangeApplies(c.now, c.last), c.applies) << c.now << " after " << c.last;
}

}  // namespace
