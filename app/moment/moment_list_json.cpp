#include "moment/moment_list_json.h"

namespace {

// The deepest nesting of arrays and objects in the text, counted outside
// strings, without building anything (the parser, copier and printer of the
// JSON library recurse once per level).
int nestingDepth(const std::string &text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<OrderedJson> parseMomentListText(const std::string &text, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (nestingDepth(text) > kMomentListMaxDepth)
        return fail(QStringLiteral("nested deeper than %1 levels").arg(kMomentListMaxDepth));
    OrderedJson list = OrderedJson::parse(text, nullptr, false);
    if (list.is_discarded())
        return fail(QStringLiteral("not JSON"));
    if (!list.is_array())
        return fail(QStringLiteral("not a JSON array"));
    return list;
}
