// A reply that the WeChat sign-in hands over, as the diagnostics see it. The
// first byte picks how the seeded token and record are written (plain JSON,
// escaped quotes, quote entities in an HTML body, a document in a JSON text);
// the rest is text put before and after them. Masking never fails, and the
// seeded values never survive it.
#include "fuzz_support.h"
#include "user/user_manager.h"

#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString noise = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Any text at all: the scanners end and keep what is no member of ours.
    UserManager::_maskWeixinReply(noise);
    UserManager::_extractWeixinPayload(noise);
    UserManager::_htmlReplyText(noise);

    static const char *const kQuotes[] = {"\"", "\\\"", "&quot;", "&#34;", "&#x22;", "&QUOT;", "&#034;", "\\u0022",
                                          "&amp;quot;"};
    const QString q = QString::fromLatin1(kQuotes[data[0] % std::size(kQuotes)]);
    const QString member = q + QStringLiteral("token") + q + QStringLiteral(":") + q + QStringLiteral("SEEDTOKEN") + q;
    const QString record = q + QStringLiteral("user_info") + q + QStringLiteral(":{") + q + QStringLiteral("id") + q +
                           QStringLiteral(":") + q + QStringLiteral("SEEDRECORD") + q + QStringLiteral("}");
    // The noise goes between members, where it cannot open a text of its own.
    QString cleanNoise = noise;
    cleanNoise.remove(QLatin1Char('"')).remove(QLatin1Char('\\')).remove(QLatin1Char('&'));
    const QString reply = QStringLiteral("{") + member + QStringLiteral(",") + record + QStringLiteral("}") + cleanNoise;
    const QString masked = UserManager::_maskWeixinReply(reply);
    FUZZ_CHECK(!masked.contains(QLatin1String("SEEDTOKEN")));
    FUZZ_CHECK(!masked.contains(QLatin1String("SEEDRECORD")));
    return 0;
}
