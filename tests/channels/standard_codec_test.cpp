// The standard codec's wire form, byte for byte, and its refusal of malformed
// input.
#include "channels/standard_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace channels;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes le64(int64_t v)
{
    Bytes b(8);
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(uint64_t(v) >> (8 * i));
    return b;
}

struct Case {
    const char *name;
    EncodableValue value;
    Bytes bytes;
};

}  // namespace

TEST(StandardCodec, WritesEachKindByteForByte)
{
    const double pi = 3.5;  // 0x400C000000000000
    const std::vector<Case> cases = {
        {"null", EncodableValue(), {0}},
        {"true", EncodableValue(true), {1}},
        {"false", EncodableValue(false), {2}},
        {"int32", EncodableValue(int32_t(-2)), {3, 0xfe, 0xff, 0xff, 0xff}},
        {"int64", EncodableValue(int64_t(4287102976)), {4, 0x00, 0x00, 0x88, 0xff, 0, 0, 0, 0}},
        {"double aligned to 8", EncodableValue(pi), {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0c, 0x40}},
        {"utf-8 text", EncodableValue(std::string("h\xc3\xa9")), {7, 3, 'h', 0xc3, 0xa9}},
        {"empty text", EncodableValue(std::string()), {7, 0}},
        {"byte list", EncodableValue(std::vector<uint8_t>{1, 2}), {8, 2, 1, 2}},
        {"int32 list aligned to 4", EncodableValue(std::vector<int32_t>{1}), {9, 1, 0, 0, 1, 0, 0, 0}},
        {"int64 list aligned to 8", EncodableValue(std::vector<int64_t>{-1}),
         concat({{10, 1, 0, 0, 0, 0, 0, 0}, le64(-1)})},
        {"double list", EncodableValue(std::vector<double>{0.0}), concat({{11, 1, 0, 0, 0, 0, 0, 0}, le64(0)})},
        {"float32 list", EncodableValue(std::vector<float>{1.0f}), {14, 1, 0, 0, 0, 0, 0x80, 0x3f}},
        {"list", EncodableValue(EncodableList{EncodableValue(true), EncodableValue()}), {12, 2, 1, 0}},
        {"map in key order", EncodableValue(EncodableMap{{EncodableValue("b"), EncodableValue(int32_t(1))},
                                                         {EncodableValue("a"), EncodableValue()}}),
         {13, 2, 7, 1, 'a', 0, 7, 1, 'b', 3, 1, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes written = encodeMessage(c.value);
        EXPECT_EQ(written, c.bytes);
        const auto read = decodeMessage(written.data(), written.size());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->variant(), c.value.variant());
    }
}

TEST(StandardCodec, SizeEncodingAtItsBoundaries)
{
    const std::vector<std::pair<size_t, Bytes>> cases = {
        {253, {7, 253}}, {254, {7, 254, 254, 0}}, {300, {7, 254, 44, 1}}, {65535, {7, 254, 255, 255}},
        {65536, {7, 255, 0, 0, 1, 0}}, {70000, {7, 255, 112, 17, 1, 0}},
    };
    for (const auto &[size, head] : cases) {
        SCOPED_TRACE(size);
        const Bytes written = encodeMessage(EncodableValue(std::string(size, 'x')));
        ASSERT_EQ(written.size(), head.size() + size);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + head.size()), head);
        const auto read = decodeMessage(written.data(), written.size());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(std::get<std::string>(*read).size(), size);
    }
}

TEST(StandardCodec, DoubleInsideAListIsAlignedFromTheMessageStart)
{
    const EncodableValue value(EncodableList{EncodableValue(int32_t(7)), EncodableValue(-0.5)});
    const Bytes written = encodeMessage(value);
    // 12, 2, 3 + 4 bytes = 7 bytes, then type 6 at offset 7, the double at 8.
    EXPECT_EQ(written, concat({{12, 2, 3, 7, 0, 0, 0, 6}, {0, 0, 0, 0, 0, 0, 0xe0, 0xbf}}));
    const auto read = decodeMessage(written.data(), written.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::get<double>(std::get<EncodableList>(*read)[1]), -0.5);
}

TEST(StandardCodec, ReadsLargeValuesAndSpecialDoubles)
{
    for (double d : {std::numeric_limits<double>::infinity(), -0.0, 1e308}) {
        const Bytes written = encodeMessage(EncodableValue(d));
        const auto read = decodeMessage(written.data(), written.size());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(std::get<double>(*read), d);
    }
    const Bytes nan = encodeMessage(EncodableValue(std::nan("")));
    EXPECT_TRUE(std::isnan(std::get<double>(*decodeMessage(nan.data(), nan.size()))));
}

TEST(StandardCodec, RefusesMalformedMessages)
{
    Bytes deep;
    for (int i = 0; i < 200; ++i)
        deep.insert(deep.end(), {12, 1});
    deep.push_back(0);

    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"empty", {}},
        {"unknown type", {99}},
        {"truncated int32", {3, 1, 2}},
        {"truncated int64", {4, 1, 2, 3, 4, 5, 6, 7}},
        {"text past the end", {7, 5, 'a'}},
        {"size byte missing", {7, 254, 1}},
        {"list longer than the message", {12, 255, 255, 255, 255, 127}},
        {"typed list past the end", {11, 255, 0, 0, 0, 16, 0, 0, 0}},
        {"map missing a value", {13, 1, 0}},
        {"bytes left over", {0, 0}},
        {"nested too deep", deep},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeMessage(bytes.data(), bytes.size()).has_value());
    }
}

TEST(StandardCodec, StandardSerializerRefusesCustomValues)
{
    EXPECT_THROW(encodeMessage(EncodableValue(CustomEncodableValue(std::any(5)))), CodecError);
}

TEST(StandardMethodCodec, MethodCallsAndEnvelopesByteForByte)
{
    const auto &codec = StandardMethodCodec::instance();
    const Bytes call = codec.encodeMethodCall({"listen", EncodableValue(int32_t(1))});
    EXPECT_EQ(call, (Bytes{7, 6, 'l', 'i', 's', 't', 'e', 'n', 3, 1, 0, 0, 0}));
    const auto decoded = codec.decodeMethodCall(call.data(), call.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->method, "listen");
    EXPECT_EQ(std::get<int32_t>(decoded->arguments), 1);

    EXPECT_EQ(codec.encodeSuccessEnvelope(), (Bytes{0, 0}));
    const Bytes error = codec.encodeErrorEnvelope("error", "No");
    EXPECT_EQ(error, (Bytes{1, 7, 5, 'e', 'r', 'r', 'o', 'r', 7, 2, 'N', 'o', 0}));
    const auto envelope = codec.decodeEnvelope(error.data(), error.size());
    ASSERT_TRUE(envelope.has_value());
    EXPECT_FALSE(envelope->success);
    EXPECT_EQ(envelope->errorCode, "error");
    EXPECT_EQ(envelope->errorMessage, "No");
    // An empty message means null.
    EXPECT_EQ(codec.encodeErrorEnvelope("x"), (Bytes{1, 7, 1, 'x', 0, 0}));
}

TEST(StandardMethodCodec, RefusesMalformedCallsAndEnvelopes)
{
    const auto &codec = StandardMethodCodec::instance();
    const std::vector<Bytes> calls = {{}, {3, 1, 0, 0, 0}, {7, 1, 'a', 0, 0}, {7, 9, 'a'}};
    for (const auto &c : calls)
        EXPECT_FALSE(codec.decodeMethodCall(c.data(), c.size()).has_value());
    const std::vector<Bytes> envelopes = {{}, {2, 0}, {0}, {1, 3, 1, 0, 0, 0, 0, 0}, {1, 7, 1, 'x', 3, 0, 0, 0, 0, 0}, {0, 0, 0}};
    for (const auto &e : envelopes)
        EXPECT_FALSE(codec.decodeEnvelope(e.data(), e.size()).has_value());
}
