// The message a second main instance hands over: the decoder of the
// listening instance. A decoded list encodes to a message that decodes to
// the same list.
#include "fuzz_support.h"
#include "shell/single_instance.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QStringList> arguments = SingleInstance::decodeMessage(message);
    if (arguments) {
        const QByteArray again = SingleInstance::encodeMessage(*arguments);
        if (again.size() <= SingleInstance::kMaxMessageBytes)
            FUZZ_CHECK(SingleInstance::decodeMessage(again) == arguments);
    }
    return 0;
}
