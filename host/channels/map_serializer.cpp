#include "channels/map_serializer.h"

#include <iostream>
#include <typeinfo>

namespace channels {

namespace {
template <typename K>
bool holdsMapDataWithKey(const CustomEncodableValue &value)
{
    if (!value.hasValue())
        return false;
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return ((value.type() == typeid(MapData<K, std::tuple_element_t<I, EncodableKinds>>)) || ...);
    }(std::make_index_sequence<std::tuple_size_v<EncodableKinds>>{});
}
}  // namespace

const MapSerializer &MapSerializer::Instance()
{
    static const MapSerializer serializer;  // thread-safe one-time initialisation
    return serializer;
}

void MapSerializer::writeValue(const EncodableValue &value, ByteStreamWriter &stream) const
{
    const auto *custom = std::get_if<CustomEncodableValue>(&value);
    if (!custom) {
        StandardCodecSerializer::writeValue(value, stream);
        return;
    }
    try {
        // The key kinds in order. The map's type byte goes out once the pair
        // is known (in place, so that alignment inside the map stays right).
        const bool written = [&]<size_t... I>(std::index_sequence<I...>) {
            bool found = false;
            (void)((found = holdsMapDataWithKey<std::tuple_element_t<I, EncodableKinds>>(*custom) &&
                            (stream.writeByte(Map),
                             WriteMapDataWithKey<std::tuple_element_t<I, EncodableKinds>>(*custom, stream))) ||
                   ...);
            return found;
        }(std::make_index_sequence<std::tuple_size_v<EncodableKinds>>{});
        if (!written)
            stream.writeByte(Null);
    } catch (const std::bad_any_cast &e) {
        std::cerr << e.what() << '\n';
        throw;
    }
}

}  // namespace channels
