// Loading the text catalogue for a locale name (the stored language, the
// system locale) and evaluating a key's text with outside arguments (a
// server's error text, a file name). Input: two bytes choose the key, the
// rest is the locale name and the arguments, separated by zero bytes.
#include "fuzz_support.h"
#include "generated/intl/locale_code.h"
#include "generated/intl/message_lookup.h"
#include "settings/language_texts.h"

#include <QList>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int keyIndex = (data[0] | data[1] << 8) % intl::kKeyCount;
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2)).split('\0');
    const QString localeName = QString::fromUtf8(parts.value(0));

    (void)intl::canonicalLocaleName(localeName);
    (void)intl::normalizedLanguageCode(intl::LocaleCode::fromName(localeName).languageCode);
    intl::loadTextsForLocaleName(localeName);
    const intl::Key key = static_cast<intl::Key>(keyIndex);
    std::vector<QString> args;
    for (int i = 0; i < intl::argumentCount(key); ++i)
        args.push_back(QString::fromUtf8(parts.value(i + 1)));
    const QString text = intl::lookupMessage(key, args);
    FUZZ_CHECK(!intl::englishText(key, args).isNull());
    (void)text;
    return 0;
}
