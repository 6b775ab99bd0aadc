#include "utils/limited_json.h"

std::optional<OrderedJson> parseLimitedJson(std::string_view text, JsonParseError *error)
{
    bool tooDeep = false;
    // The callback sees each container before its members; a container at
    // the limit and everything inside it is dropped without being built.
    using Event = OrderedJson::parse_event_t;
    const auto limit = [&tooDeep](int depth, Event event, OrderedJson &) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= kJsonMaxNesting) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        OrderedJson value = OrderedJson::parse(text.begin(), text.end(), limit);
        if (!tooDeep)
            return value;
    } catch (const OrderedJson::exception &e) {
        if (!tooDeep) {
            if (error)
                *error = {false, QStringLiteral("not JSON: ") + QString::fromUtf8(e.what())};
            return std::nullopt;
        }
    }
    if (error)
        *error = {true, QStringLiteral("nested deeper than %1 levels").arg(kJsonMaxNesting)};
    return std::nullopt;
}
