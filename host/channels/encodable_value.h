#pragma once
// The value that travels over method and event channels. Standard library
// only: the native plug-ins (also the Windows builds) share this header.
#include <algorithm>
#include <any>
#include <type_traits>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace channels {

class EncodableValue;

// The order of values as map keys: by kind, then by the value itself (lists
// and maps item by item, text by its bytes). Spelled out by hand: the
// standard library's three-way comparison cannot see through a variant that
// contains itself.
struct ValueLess {
    bool operator()(const EncodableValue &a, const EncodableValue &b) const;
    template <typename T>
    bool operator()(const T &a, const T &b) const;
};

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue, ValueLess>;

// A value of a type the standard codec does not know, kept with its exact
// type. A serializer that knows the type writes it; the standard one cannot.
class CustomEncodableValue {
public:
    CustomEncodableValue() = default;
    explicit CustomEncodableValue(std::any value) : m_value(std::move(value)) {}

    const std::any &value() const { return m_value; }
    const std::type_info &type() const { return m_value.type(); }
    bool hasValue() const { return m_value.has_value(); }

    // Custom values have no order of their own; compare by identity so that
    // they can stand in maps.
    bool operator<(const CustomEncodableValue &other) const { return this < &other; }
    bool operator==(const CustomEncodableValue &other) const { return this == &other; }

private:
    std::any m_value;
};

// The 14 kinds, in the order of the variant's index.
using EncodableVariant = std::variant<std::monostate,              // 0 null
                                      bool,                        // 1
                                      int32_t,                     // 2
                                      int64_t,                     // 3
                                      double,                      // 4
                                      std::string,                 // 5
                                      std::vector<uint8_t>,        // 6 byte list
                                      std::vector<int32_t>,        // 7
                                      std::vector<int64_t>,        // 8
                                      std::vector<double>,         // 9
                                      EncodableList,               // 10
                                      EncodableMap,                // 11
                                      CustomEncodableValue,        // 12
                                      std::vector<float>>;         // 13

class EncodableValue : public EncodableVariant {
public:
    using EncodableVariant::EncodableVariant;
    using EncodableVariant::operator=;

    EncodableValue() = default;
    // Text literals are strings, not booleans.
    EncodableValue(const char *text) : EncodableVariant(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }

    // An integer of either width, widened; nothing for other kinds.
    bool isInteger() const { return std::holds_alternative<int32_t>(*this) || std::holds_alternative<int64_t>(*this); }
    int64_t longValue() const
    {
        if (const auto *v = std::get_if<int32_t>(this))
            return *v;
        if (const auto *v = std::get_if<int64_t>(this))
            return *v;
        return 0;
    }

    const EncodableVariant &variant() const { return *this; }
};

namespace detail {
inline bool lessList(const EncodableList &a, const EncodableList &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), ValueLess());
}
inline bool lessMap(const EncodableMap &a, const EncodableMap &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        const ValueLess less;
        if (less(x.first, y.first))
            return true;
        if (less(y.first, x.first))
            return false;
        return less(x.second, y.second);
    });
}
}  // namespace detail

template <typename T>
bool ValueLess::operator()(const T &a, const T &b) const
{
    if constexpr (std::is_same_v<T, EncodableValue>)
        return (*this)(static_cast<const EncodableValue &>(a), static_cast<const EncodableValue &>(b));
    else if constexpr (std::is_same_v<T, EncodableList>)
        return detail::lessList(a, b);
    else if constexpr (std::is_same_v<T, EncodableMap>)
        return detail::lessMap(a, b);
    else if constexpr (std::is_same_v<T, std::monostate>)
        return false;
    else
        return a < b;
}

inline bool ValueLess::operator()(const EncodableValue &a, const EncodableValue &b) const
{
    if (a.index() != b.index())
        return a.index() < b.index();
    return std::visit(
        [&b, this](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            return this->operator()<T>(x, std::get<T>(b));
        },
        a.variant());
}

}  // namespace channels
