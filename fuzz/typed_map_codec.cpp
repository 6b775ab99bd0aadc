// The channels' message codec with typed maps, as the pointer plug-in's
// channels use it: a message, a method call and an answer envelope read from
// the input. A message read is written again; that text reads back and
// writes out byte for byte the same.
#include "channels/map_serializer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace channels;
    const MapSerializer &serializer = MapSerializer::Instance();
    if (const std::optional<EncodableValue> value = decodeMessage(data, size, serializer)) {
        const std::vector<uint8_t> written = encodeMessage(*value, serializer);
        const std::optional<EncodableValue> again = decodeMessage(written.data(), written.size(), serializer);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(encodeMessage(*again, serializer) == written);
    }
    const StandardMethodCodec codec(serializer);
    if (const std::optional<MethodCall> call = codec.decodeMethodCall(data, size)) {
        const std::vector<uint8_t> written = codec.encodeMethodCall(*call);
        FUZZ_CHECK(codec.decodeMethodCall(written.data(), written.size()).has_value());
    }
    (void)codec.decodeEnvelope(data, size);
    return 0;
}
