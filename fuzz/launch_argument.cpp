// The launch argument: the input as the argument text itself, and as the
// JSON inside a well-formed argument (so the parser behind the Base64 is
// reached). A decoded argument encodes back to an argument that decodes to
// the same object.
#include "fuzz_support.h"
#include "process/run_mode.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString asText = QString::fromUtf8(bytes);
    const QString wrapped = QString::fromLatin1(bytes.toBase64());
    for (const QString &argument : {asText, wrapped}) {
        const std::optional<OrderedJson> json = decodeLaunchArgument(argument);
        if (json) {
            const std::optional<OrderedJson> again = decodeLaunchArgument(encodeLaunchArgument(*json));
            FUZZ_CHECK(again && *again == *json);
        }
        // What the roles read from it.
        const AppEntry entry = parseArguments({QStringLiteral("--redirect"), argument});
        for (const char *key : {"screen_index", "plugin_index", "window_handle", "plugin_pid"})
            (void)entry.intArg(key);
        (void)entry.boolArg("audio_enabled");
        (void)entry.stringArg("app_version");
        (void)entry.absolutePathsArg("settings_paths");
    }
    return 0;
}
