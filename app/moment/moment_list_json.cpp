#include "moment/moment_list_json.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The deepest nesting of arrays and objects in the text, counted outside
// strings, without building anything (copying, comparing and printing a JSON
// value recurse once per level).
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

bool isWellFormedMomentId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,128}$"));
    return id == CountdownMoment::kBuiltInId || pattern.match(id).hasMatch();
}

DecodedMomentList decodeMomentList(const std::string &text)
{
    DecodedMomentList out;
    if (nestingDepth(text) > kMomentListMaxDepth) {
        out.unreadableReason = QStringLiteral("nested deeper than %1 levels").arg(kMomentListMaxDepth);
        return out;
    }
    const OrderedJson list = OrderedJson::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        out.unreadableReason = list.is_discarded() ? QStringLiteral("not JSON") : QStringLiteral("not a JSON array");
        return out;
    }
    out.readable = true;
    QSet<QString> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        QString reason;
        std::optional<CountdownMoment> moment = CountdownMoment::fromJson(list[i], &reason);
        if (moment && !isWellFormedMomentId(moment->id))
            reason = QStringLiteral("its id is not a plain id"), moment.reset();
        else if (moment && ids.contains(moment->id))
            reason = QStringLiteral("its id \"%1\" is already in the list").arg(moment->id), moment.reset();
        if (!moment) {
            out.skipped << QStringLiteral("record %1: %2").arg(i).arg(reason);
            continue;
        }
        ids.insert(moment->id);
        out.moments.push_back(std::move(*moment));
    }
    return out;
}
