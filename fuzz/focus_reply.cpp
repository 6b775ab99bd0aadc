// A reply of the focus sync or leaderboard: the first byte picks the
// Content-Type, the rest is the body. The reader refuses it or gives JSON; the
// records of a good reply all have a readable end and store and read back
// unchanged; the leaderboard rows read without fault.
#include "focus/focus_cloud_sync_manager.h"
#include "fuzz_support.h"

#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const kTypes[] = {"application/json", "application/json; charset=utf-8", "text/plain", "",
                                         "application/json; charset=ISO-8859-1", "application/json; charset=UTF-16",
                                         "text/html; charset=no-such"};
    if (size == 0)
        return 0;
    const QString contentType = QString::fromLatin1(kTypes[data[0] % std::size(kTypes)]);
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QString error;
    const auto reply = FocusReply::decode(body, contentType, &error);
    FUZZ_CHECK(reply.has_value() == error.isEmpty());
    if (!reply || !FocusReply::succeeded(*reply))
        return 0;
    FUZZ_CHECK(reply->is_object());
    int skipped = 0;
    for (const FocusSessionRecord &r : FocusReply::syncRecords(*reply, &skipped)) {
        FUZZ_CHECK(FocusSessionRecord::fromServerJson(r.toCloudJson("1", "d", 1)).has_value());
        FUZZ_CHECK(FocusSessionRecord::fromJson(r.toJson()) == r);
    }
    FUZZ_CHECK(skipped >= 0);
    (void)FocusReply::serverTime(*reply);
    const FocusLeaderboardResult board = FocusReply::leaderboard(*reply);
    for (const FocusLeaderboardEntry &e : board.items)
        (void)e.nickName.size();
    return 0;
}
