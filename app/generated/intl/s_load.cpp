// S::load and the ways code reaches the accessor object.
#include "generated/intl/s.h"

#include "generated/intl/localization_scope.h"
#include "generated/intl/message_lookup.h"
#include "process/logger.h"

#include <QLocale>

#include <memory>

namespace {

std::unique_ptr<S> &currentSlot()
{
    static std::unique_ptr<S> current;
    return current;
}

}  // namespace

S S::load(const intl::LocaleCode &locale)
{
    const QString name = intl::canonicalLocaleName(locale.name());
    intl::initializeMessages(name);
    // The default follows the requested name even when no catalogue matched
    // it: the texts then fall back to English.
    intl::setDefaultLocaleName(name);
    currentSlot() = std::make_unique<S>();
    return S{};
}

S S::load(const QLocale &locale)
{
    return load(intl::LocaleCode::fromQLocale(locale));
}

const S &S::current()
{
    if (!currentSlot()) {
        // Start-up loads a locale before anything shows text; reaching this
        // is a fault in the start order, and English is the safe answer.
        logInfo(QStringLiteral("[intl] S::current read before any S::load"));
        currentSlot() = std::make_unique<S>();
    }
    return *currentSlot();
}

const S *S::maybeOf(const QObject *context)
{
    const intl::LocalizationScope *scope = intl::LocalizationScope::enclosing(context);
    return scope ? &scope->accessor() : nullptr;
}

const S &S::of(const QObject *context)
{
    if (const S *s = maybeOf(context))
        return *s;
    logInfo(QStringLiteral("[intl] S::of called outside a localization scope"));
    return current();
}

namespace intl {

void resetCurrentAccessorForTests() { currentSlot().reset(); }

bool hasCurrentAccessor() { return currentSlot() != nullptr; }

}  // namespace intl
