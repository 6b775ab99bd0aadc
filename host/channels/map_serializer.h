#pragma once
// The serializer of the pointer plug-in's channels: the standard serializer,
// plus typed maps. A custom value that holds a MapData<K, V> is written
// exactly as the standard serializer writes a map, so the other side reads an
// ordinary map. Reading is the standard serializer's, unchanged.
#include "channels/standard_codec.h"

#include <map>
#include <tuple>

namespace channels {

// A map with keys of kind K and values of kind V, each one of the 14 held
// types of EncodableValue, in the key type's own order. Travels as the object
// of a CustomEncodableValue.
template <typename K, typename V>
struct MapData {
    std::map<K, V, ValueLess> map;
};

// The 14 held types, in the order of the value kinds.
using EncodableKinds = std::tuple<std::monostate, bool, int32_t, int64_t, double, std::string, std::vector<uint8_t>,
                                  std::vector<int32_t>, std::vector<int64_t>, std::vector<double>, EncodableList,
                                  EncodableMap, CustomEncodableValue, std::vector<float>>;

class MapSerializer : public StandardCodecSerializer {
public:
    // The process-wide instance; channels hold it by reference.
    static const MapSerializer &Instance();

    // A custom value holding a typed map is written as a map (type byte 13,
    // the entry count, then key and value of each entry in key order). A
    // custom value holding anything else is written as null, which every
    // reader of the standard codec understands. On a type-cast failure while a
    // typed map is written, its message goes to standard error and the
    // failure is raised again.
    void writeValue(const EncodableValue &value, ByteStreamWriter &stream) const override;

    // True after writing when the custom value holds a MapData<K, V> for some
    // value kind V (tried in kind order); false with nothing written.
    template <typename K>
    bool WriteMapDataWithKey(const CustomEncodableValue &value, ByteStreamWriter &stream) const;

    // Writes the entry count and the entries of a MapData<K, V>. Throws
    // std::bad_any_cast when the custom value holds another type.
    template <typename K, typename V>
    bool WriteMapData(const CustomEncodableValue &value, ByteStreamWriter &stream) const;
};

template <typename K, typename V>
bool MapSerializer::WriteMapData(const CustomEncodableValue &value, ByteStreamWriter &stream) const
{
    const auto &data = std::any_cast<const MapData<K, V> &>(value.value());
    writeSize(data.map.size(), stream);
    for (const auto &[key, item] : data.map) {
        writeValue(EncodableValue(std::in_place_type<K>, key), stream);
        writeValue(EncodableValue(std::in_place_type<V>, item), stream);
    }
    return true;
}

template <typename K>
bool MapSerializer::WriteMapDataWithKey(const CustomEncodableValue &value, ByteStreamWriter &stream) const
{
    bool written = false;
    bool matched = false;
    [&]<size_t... I>(std::index_sequence<I...>) {
        // Stops at the first value kind whose MapData type matches exactly.
        (void)((matched = (value.hasValue() && value.type() == typeid(MapData<K, std::tuple_element_t<I, EncodableKinds>>)),
                matched ? (written = WriteMapData<K, std::tuple_element_t<I, EncodableKinds>>(value, stream), true) : false) ||
               ...);
    }(std::make_index_sequence<std::tuple_size_v<EncodableKinds>>{});
    return matched && written;
}

}  // namespace channels
