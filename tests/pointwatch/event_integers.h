#pragma once
// The items of an event list (a pointer or keyboard event) as plain integers.
#include "channels/encodable_value.h"

#include <cstdint>
#include <vector>

inline std::vector<int64_t> integers(const channels::EncodableValue &value)
{
    std::vector<int64_t> out;
    for (const auto &item : std::get<channels::EncodableList>(value))
        out.push_back(item.longValue());
    return out;
}
