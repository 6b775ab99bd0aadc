#include "moment/moment_list_codec.h"

#include "moment/moment_list_json.h"

#include <QRegularExpression>
#include <QSet>

bool isWellFormedMomentId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,128}$"));
    return id == CountdownMoment::kBuiltInId || pattern.match(id).hasMatch();
}

DecodedMomentList decodeMomentList(const std::string &text)
{
    DecodedMomentList out;
    const std::optional<OrderedJson> list = parseMomentListText(text, &out.unreadableReason);
    if (!list)
        return out;
    out.readable = true;
    QSet<QString> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        QString reason;
        std::optional<CountdownMoment> moment = CountdownMoment::fromJson((*list)[i], &reason);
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
