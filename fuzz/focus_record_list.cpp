// The stored list of focus rounds (the text under "focus_stats_records_..."):
// every record read from it stores and reads back unchanged, and the stored
// text of the list reads back as the same list.
#include "focus/focus_stats_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    QString error;
    QList<FocusSessionRecord> records = FocusStatsManager::decodeItem(nlohmann::ordered_json(text), &error);
    FUZZ_CHECK(error.isEmpty() || records.isEmpty());
    for (const FocusSessionRecord &r : records)
        FUZZ_CHECK(FocusSessionRecord::fromJson(r.toJson()) == r);
    FocusStatsManager::sortLatestFirst(records);
    QString again;
    const QList<FocusSessionRecord> reread =
        FocusStatsManager::decodeItem(nlohmann::ordered_json(FocusStatsManager::encodeList(records)), &again);
    FUZZ_CHECK(again.isEmpty());
    FUZZ_CHECK(reread == records.mid(0, kFocusMaxStoredRecords));
    (void)FocusStatsManager::merged(reread, records);
    return 0;
}
