// Typed maps travel as ordinary maps; every other value is written as the
// standard serializer writes it. The pointer event's encoded form is fixed.
#include "channels/map_serializer.h"

#include <gtest/gtest.h>

using namespace channels;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes write(const EncodableValue &value) { return encodeMessage(value, MapSerializer::Instance()); }

template <typename K, typename V>
EncodableValue typedMap(const std::map<K, V> &map)
{
    MapData<K, V> data;
    for (const auto &[k, v] : map)
        data.map.emplace(k, v);
    return EncodableValue(CustomEncodableValue(std::any(std::move(data))));
}

}  // namespace

TEST(MapSerializer, PointerEventIsWrittenAsTheStandardCodecWritesIt)
{
    // A wheel notch backwards at (-5, 20), time 1000: the list of seven
    // integers, the code as int32 and the rest as int64, in a success envelope.
    const EncodableValue event(EncodableList{EncodableValue(int32_t(41)), EncodableValue(int64_t(4287102976)),
                                             EncodableValue(int64_t(0)), EncodableValue(int64_t(1000)),
                                             EncodableValue(int64_t(0)), EncodableValue(int64_t(-5)),
                                             EncodableValue(int64_t(20))});
    const Bytes expected = {
        0,    12,   7,                                     // success, list of 7
        3,    41,   0,    0,    0,                         // code
        4,    0x00, 0x00, 0x88, 0xff, 0,    0,    0,    0,  // mouse data
        4,    0,    0,    0,    0,    0,    0,    0,    0,  // flags
        4,    0xe8, 0x03, 0,    0,    0,    0,    0,    0,  // time
        4,    0,    0,    0,    0,    0,    0,    0,    0,  // extra information
        4,    0xfb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,  // x
        4,    20,   0,    0,    0,    0,    0,    0,    0,  // y
    };
    const StandardMethodCodec codec(MapSerializer::Instance());
    EXPECT_EQ(codec.encodeSuccessEnvelope(event), expected);
    EXPECT_EQ(StandardMethodCodec::instance().encodeSuccessEnvelope(event), expected);
}

TEST(MapSerializer, TypedMapsAreWrittenAsMaps)
{
    EXPECT_EQ(write(typedMap<int32_t, std::string>({{1, "a"}})), (Bytes{13, 1, 3, 1, 0, 0, 0, 7, 1, 97}));
    EXPECT_EQ(write(typedMap<std::string, bool>({})), (Bytes{13, 0}));
    EXPECT_EQ(write(typedMap<std::vector<float>, std::monostate>({})), (Bytes{13, 0}));
    // Text keys in the byte order of their UTF-8, whatever the insertion order.
    std::map<std::string, int32_t> texts;
    texts["\xc3\xa9"] = 3;
    texts["b"] = 2;
    texts["a"] = 1;
    EXPECT_EQ(write(typedMap(texts)),
              (Bytes{13, 3, 7, 1, 'a', 3, 1, 0, 0, 0, 7, 1, 'b', 3, 2, 0, 0, 0, 7, 2, 0xc3, 0xa9, 3, 3, 0, 0, 0}));
    // Null keys are all equal: at most one entry.
    std::map<std::monostate, int64_t> nullKeyed;
    nullKeyed[std::monostate()] = 1;
    nullKeyed[std::monostate()] = 2;
    EXPECT_EQ(write(typedMap(nullKeyed)), (Bytes{13, 1, 0, 4, 2, 0, 0, 0, 0, 0, 0, 0}));
    // Doubles inside keep their alignment from the start of the message.
    EXPECT_EQ(write(typedMap<bool, double>({{true, 0.0}})), (Bytes{13, 1, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(MapSerializer, EntryCountUsesTheStandardSizeEncoding)
{
    const std::vector<std::pair<int32_t, Bytes>> cases = {
        {253, {13, 253}}, {254, {13, 254, 254, 0}}, {300, {13, 254, 44, 1}}, {70000, {13, 255, 112, 17, 1, 0}}};
    for (const auto &[count, head] : cases) {
        SCOPED_TRACE(count);
        std::map<int32_t, std::monostate> map;
        for (int32_t i = 0; i < count; ++i)
            map[i] = {};
        const Bytes written = write(typedMap(map));
        ASSERT_EQ(written.size(), head.size() + size_t(count) * 6);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + head.size()), head);
    }
}

TEST(MapSerializer, NestedTypedMapsAndTypedMapsInsideListsAreMaps)
{
    std::map<int32_t, CustomEncodableValue> outer;
    outer.emplace(1, CustomEncodableValue(std::any(MapData<std::string, bool>{{{"x", true}}})));
    const Bytes nested = write(typedMap(outer));
    EXPECT_EQ(nested, (Bytes{13, 1, 3, 1, 0, 0, 0, 13, 1, 7, 1, 'x', 1}));

    const EncodableValue list(EncodableList{typedMap<int32_t, int32_t>({{2, 3}})});
    EXPECT_EQ(write(list), (Bytes{12, 1, 13, 1, 3, 2, 0, 0, 0, 3, 3, 0, 0, 0}));

    // What is written reads back as an ordinary map with the standard reader.
    const auto read = decodeMessage(nested.data(), nested.size());
    ASSERT_TRUE(read.has_value());
    const auto &map = std::get<EncodableMap>(*read);
    const auto &inner = std::get<EncodableMap>(map.at(EncodableValue(int32_t(1))));
    EXPECT_EQ(std::get<bool>(inner.at(EncodableValue("x"))), true);
}

TEST(MapSerializer, CustomValueHoldingNoTypedMapIsWrittenAsNull)
{
    EXPECT_EQ(write(EncodableValue(CustomEncodableValue(std::any(42)))), (Bytes{0}));
    EXPECT_EQ(write(EncodableValue(CustomEncodableValue())), (Bytes{0}));
    EXPECT_EQ(&MapSerializer::Instance(), &MapSerializer::Instance());
}
