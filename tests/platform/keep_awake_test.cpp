#include "common/test_support.h"
#include "platform/keep_awake.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class KeepAwakeTest : public TestSupport::IsolatedTest {};

TEST_F(KeepAwakeTest, AsksOnlyWhenTheStateChanges)
{
    std::vector<bool> calls;
    KeepAwake::setBackend([&](bool on) { calls.push_back(on); });
    KeepAwake::set(false);  // already off
    KeepAwake::set(true);
    KeepAwake::set(true);
    EXPECT_TRUE(KeepAwake::isOn());
    KeepAwake::set(false);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(KeepAwake::isOn());
}

}  // namespace
