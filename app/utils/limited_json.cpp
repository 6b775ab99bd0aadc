#include "utils/limited_json.h"

#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Builds the value from the parser's events, refusing the text at the first
// container past the nesting limit or member past the member limit.
//
// An ordered_json object is a list of members that is searched on every
// insert, so building a wide object member by member costs the square of its
// width. Each object open here keeps an index of its keys once it has more
// than a few members: a member then finds its place (or the earlier member
// of the same key, whose value it replaces, as the library's own parser
// does) in constant time.
class Builder : public nlohmann::json_sax<OrderedJson> {
public:
    bool tooDeep = false;
    bool tooWide = false;
    std::string error;
    OrderedJson root;

    bool null() override { return put(OrderedJson()) != nullptr; }
    bool boolean(bool value) override { return put(OrderedJson(value)) != nullptr; }
    bool number_integer(number_integer_t value) override { return put(OrderedJson(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return put(OrderedJson(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t &) override { return put(OrderedJson(value)) != nullptr; }
    bool string(string_t &value) override { return put(OrderedJson(std::move(value))) != nullptr; }
    bool binary(binary_t &value) override { return put(OrderedJson::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) override { return open(OrderedJson::object()); }
    bool start_array(std::size_t) override { return open(OrderedJson::array()); }
    bool key(string_t &name) override
    {
        m_key = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e) override
    {
        error = e.what();
        return false;
    }

private:
    static constexpr std::size_t kIndexFrom = 16;  // members searched in place below this

    struct Open {
        OrderedJson *value;
        std::unordered_map<std::string, std::size_t> index;  // key → member position, once indexed
    };

    bool open(OrderedJson container)
    {
        if (m_open.size() >= std::size_t(kJsonMaxNesting)) {
            tooDeep = true;
            return false;
        }
        OrderedJson *placed = put(std::move(container));
        if (!placed)
            return false;
        m_open.push_back({placed, {}});
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    // Places the value in the open container (or as the root); returns where
    // it went, or nullptr when the text is refused.
    OrderedJson *put(OrderedJson value)
    {
        if (m_open.empty()) {
            root = std::move(value);
            return &root;
        }
        Open &parent = m_open.back();
        if (parent.value->is_array()) {
            auto &list = parent.value->get_ref<OrderedJson::array_t &>();
            list.push_back(std::move(value));
            return &list.back();
        }
        auto &members = parent.value->get_ref<OrderedJson::object_t &>();
        if (const std::optional<std::size_t> at = find(parent, members)) {
            OrderedJson &slot = std::next(members.begin(), std::ptrdiff_t(*at))->second;
            slot = std::move(value);
            return &slot;
        }
        if (members.size() >= std::size_t(kJsonMaxMembers)) {
            tooWide = true;
            return nullptr;
        }
        members.emplace_back(m_key, std::move(value));
        if (!parent.index.empty())
            parent.index.emplace(m_key, members.size() - 1);
        else if (members.size() == kIndexFrom) {
            parent.index.reserve(kIndexFrom * 4);
            std::size_t i = 0;
            for (const auto &member : members)
                parent.index.emplace(member.first, i++);
        }
        return &members.back().second;
    }

    std::optional<std::size_t> find(const Open &parent, const OrderedJson::object_t &members) const
    {
        if (!parent.index.empty()) {
            const auto it = parent.index.find(m_key);
            return it == parent.index.end() ? std::nullopt : std::optional<std::size_t>(it->second);
        }
        std::size_t i = 0;
        for (const auto &member : members) {
            if (member.first == m_key)
                return i;
            ++i;
        }
        return std::nullopt;
    }

    std::vector<Open> m_open;
    std::string m_key;
};

}  // namespace

std::optional<OrderedJson> parseLimitedJson(std::string_view text, JsonParseError *error)
{
    Builder builder;
    if (OrderedJson::sax_parse(text.begin(), text.end(), &builder))
        return std::move(builder.root);
    if (error) {
        if (builder.tooDeep)
            *error = {true, QStringLiteral("nested deeper than %1 levels").arg(kJsonMaxNesting), false};
        else if (builder.tooWide)
            *error = {false, QStringLiteral("an object with more than %1 members").arg(kJsonMaxMembers), true};
        else
            *error = {false, QStringLiteral("not JSON: ") + QString::fromStdString(builder.error), false};
    }
    return std::nullopt;
}
