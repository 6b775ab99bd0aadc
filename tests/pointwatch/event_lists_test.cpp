// The event lists both plug-ins build from a hook's record, item by item.
#include "event_integers.h"
#include "key_event.h"
#include "pointer_event.h"

#include <gtest/gtest.h>

using namespace channels;

TEST(PointerEventList, CodesOfEveryMessage)
{
    using namespace pointwatch;
    const std::vector<std::pair<uint32_t, int32_t>> table = {
        {MsgMouseMove, 0},       {MsgLButtonDown, 10},    {MsgLButtonUp, 11},      {MsgRButtonDown, 30},
        {MsgRButtonUp, 31},      {MsgMButtonDown, 20},    {MsgMButtonUp, 21},      {MsgMouseWheel, 41},
        {MsgLButtonDblClk, -1},  {MsgRButtonDblClk, -1},  {MsgMButtonDblClk, -1},  {MsgXButtonDown, -1},
        {MsgXButtonUp, -1},      {MsgMouseHWheel, -1},    {0x0000, -1},            {0xFFFFFFFF, -1},
    };
    for (const auto &[message, code] : table)
        EXPECT_EQ(pointerEventCode(message), code) << std::hex << message;
}

TEST(PointerEventList, ItemsKeepTheirKindsAndSigns)
{
    using namespace pointwatch;
    // One backward wheel notch on a monitor left of and above the primary one.
    const EncodableValue event =
        makePointerEvent(MsgMouseWheel, wheelMouseData(-120), 0x01, 0xFFFFFFF0u, -2, -1920, -7);
    const auto &list = std::get<EncodableList>(event);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_TRUE(std::holds_alternative<int32_t>(list[0]));
    for (size_t i = 1; i < 7; ++i)
        EXPECT_TRUE(std::holds_alternative<int64_t>(list[i])) << i;
    EXPECT_EQ(integers(event), (std::vector<int64_t>{41, 4287102976, 1, 4294967280, -2, -1920, -7}));
    EXPECT_EQ(wheelMouseData(120), 7864320u);
}

TEST(KeyEventList, CodesAndItems)
{
    using namespace keywatch;
    EXPECT_EQ(keyEventCode(MsgKeyDown), 0);
    EXPECT_EQ(keyEventCode(MsgKeyUp), 1);
    EXPECT_EQ(keyEventCode(MsgSysKeyDown), 2);
    EXPECT_EQ(keyEventCode(MsgSysKeyUp), 3);
    EXPECT_EQ(keyEventCode(0x0102), -1);
    EXPECT_EQ(integers(makeKeyEvent(MsgSysKeyUp, 0x73, 62, ReleasedFlag | 0x20, 99, 5)),
              (std::vector<int64_t>{3, 0x73, 62, 0xA0, 99, 5}));
}
