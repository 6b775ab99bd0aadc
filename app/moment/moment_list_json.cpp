#include "moment/moment_list_json.h"

std::optional<OrderedJson> parseMomentListText(const std::string &text, QString *why)
{
    JsonParseError error;
    std::optional<OrderedJson> list = parseLimitedJson(text, &error);
    if (list && !list->is_array()) {
        error.message = QStringLiteral("not a JSON array");
        list.reset();
    }
    if (!list && why)
        *why = error.message;
    return list;
}
