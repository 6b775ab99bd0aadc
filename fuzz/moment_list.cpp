// The stored moment list ("countdown_moments"): any text decodes without a
// fault, and the records it keeps encode to a text that decodes again with
// nothing skipped and encodes to the same text.
#include "fuzz_support.h"
#include "moment/moment_list_codec.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const DecodedMomentList list = decodeMomentList(text);
    if (!list.readable)
        return 0;
    const std::string encoded = encodeMomentList(list.moments);
    const DecodedMomentList again = decodeMomentList(encoded);
    FUZZ_CHECK(again.readable && again.skipped.isEmpty());
    FUZZ_CHECK(again.moments.size() == list.moments.size());
    FUZZ_CHECK(encodeMomentList(again.moments) == encoded);
    for (const CountdownMoment &m : list.moments) {
        (void)m.getNextExecutionTime(0);
        (void)m.effectiveEffectDurationSeconds();
        (void)m.resolveTitle();
        (void)m.resolveSlogan();
    }
    return 0;
}
