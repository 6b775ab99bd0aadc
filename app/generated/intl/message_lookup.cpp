#include "generated/intl/message_lookup.h"

#include "generated/intl/catalogue_data.h"

#include <QHash>
#include <QMap>

#include <memory>
#include <optional>
#include <vector>

namespace intl {

namespace {

QString evaluateEntry(const data::Entry &entry, std::span<const QString> args)
{
    // A fixed text points at the compiled table itself: no copy.
    if (entry.count == 1 && entry.pieces[0].arg < 0)
        return QString::fromRawData(reinterpret_cast<const QChar *>(entry.pieces[0].text), entry.pieces[0].length);
    QString out;
    for (int i = 0; i < entry.count; ++i) {
        const data::Piece &p = entry.pieces[i];
        if (p.arg < 0)
            out += QStringView(p.text, p.length);
        else if (size_t(p.arg) < args.size())
            out += args[size_t(p.arg)];
    }
    return out;
}

const QHash<QString, int> &keyIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kKeyCount; ++i)
            h.insert(QString::fromUtf16(data::kKeyNames[i]), i);
        return h;
    }();
    return index;
}

// The process-wide lookup state: the composite lookup (registered catalogues
// and the last name it resolved) and the default locale name.
struct LookupState {
    bool composite = false;
    QMap<QString, const MessageLookup *> registered;
    std::optional<QString> lastName;
    const MessageLookup *lastCatalogue = nullptr;
    std::optional<QString> defaultName;
};

LookupState &state()
{
    static LookupState s;
    return s;
}

// The catalogue names with their compiled entries (the generated table, then
// any catalogue a test added) and their instances, created on first read and
// kept for the process.
struct CatalogueRegistry {
    QStringList names;
    std::vector<const data::Entry *> entries;
    std::vector<std::unique_ptr<MessageLookup>> instances;
    int generatedCount = 0;

    CatalogueRegistry()
    {
        for (int i = 0; i < data::kCatalogueTableCount; ++i) {
            names << QString::fromUtf16(data::kCatalogueTables[i].name);
            entries.push_back(data::kCatalogueTables[i].entries);
        }
        instances.resize(size_t(names.size()));
        generatedCount = int(names.size());
    }
};

CatalogueRegistry &registry()
{
    static CatalogueRegistry r;
    return r;
}

}  // namespace

MessageLookup::MessageLookup(QString localeName, const data::Entry *entries)
    : m_localeName(std::move(localeName)), m_entries(entries)
{
}

bool MessageLookup::hasEntry(Key key) const
{
    return m_entries && m_entries[int(key)].present;
}

bool MessageLookup::hasEntry(const QString &key) const
{
    const auto k = keyFromName(key);
    return k && hasEntry(*k);
}

std::optional<QString> MessageLookup::evaluate(Key key, std::span<const QString> args) const
{
    if (!hasEntry(key))
        return std::nullopt;
    return evaluateEntry(m_entries[int(key)], args);
}

const QStringList &catalogueNames() { return registry().names; }

const MessageLookup *findExact(const QString &name)
{
    CatalogueRegistry &r = registry();
    const qsizetype i = r.names.indexOf(name);
    if (i < 0)
        return nullptr;
    auto &slot = r.instances[size_t(i)];
    if (!slot)
        slot = std::make_unique<MessageLookup>(name, r.entries[size_t(i)]);
    return slot.get();
}

bool messagesExistFor(const QString &name)
{
    try {
        return findExact(name) != nullptr;
    } catch (...) {
        return false;
    }
}

const MessageLookup *findGeneratedMessagesFor(const QString &name)
{
    const auto verified = verifiedLocaleName(name, messagesExistFor);
    return verified ? findExact(*verified) : nullptr;
}

bool initializeMessages(const QString &localeName)
{
    const auto verified =
        verifiedLocaleName(localeName, [](const QString &n) { return catalogueNames().contains(n); });
    if (!verified)
        return false;
    // Catalogues are compiled in: there is nothing to load before registering.
    LookupState &s = state();
    s.composite = true;
    if (!s.registered.contains(*verified)) {
        const QString canonical = canonicalLocaleName(*verified);
        if (const MessageLookup *catalogue = findGeneratedMessagesFor(canonical)) {
            s.registered.insert(*verified, catalogue);
            s.registered.insert(canonical, catalogue);
        }
    }
    return true;
}

QString defaultLocaleName()
{
    LookupState &s = state();
    if (!s.defaultName)
        s.defaultName = QStringLiteral("en_US");
    return *s.defaultName;
}

void setDefaultLocaleName(const QString &name) { state().defaultName = name; }

bool hasDefaultLocaleName() { return state().defaultName.has_value(); }

bool isMessageLookupInitialized() { return state().composite; }

const MessageLookup *registeredCatalogue(const QString &name) { return state().registered.value(name, nullptr); }

QString englishText(Key key, std::span<const QString> args)
{
    return evaluateEntry(data::kEntries_en[int(key)], args);
}

namespace {

// The catalogue for the default locale name, resolved again only when the
// name changed since the last lookup.
const MessageLookup *activeCatalogue()
{
    LookupState &s = state();
    const QString name = defaultLocaleName();
    if (!s.lastName || *s.lastName != name) {
        const QString resolved =
            verifiedLocaleName(name, [&s](const QString &n) { return s.registered.contains(n); }).value_or(name);
        s.lastName = name;
        s.lastCatalogue = s.registered.value(resolved, nullptr);
    }
    return s.lastCatalogue;
}

}  // namespace

QString resolvedCatalogueName()
{
    if (!state().composite)
        return {};
    const MessageLookup *catalogue = activeCatalogue();
    return catalogue ? catalogue->localeName() : QString();
}

QString lookupMessage(Key key, std::span<const QString> args)
{
    if (!state().composite)
        return englishText(key, args);
    const MessageLookup *catalogue = activeCatalogue();
    if (!catalogue)
        return englishText(key, args);
    if (auto text = catalogue->evaluate(key, args))
        return *text;
    return englishText(key, args);
}

QString keyName(Key key) { return QString::fromUtf16(data::kKeyNames[int(key)]); }

std::optional<Key> keyFromName(const QString &name)
{
    const auto it = keyIndex().constFind(name);
    if (it == keyIndex().constEnd())
        return std::nullopt;
    return Key(*it);
}

int argumentCount(Key key) { return data::kArgCounts[int(key)]; }

void addCatalogueForTests(const QString &name, const data::Entry *entries)
{
    CatalogueRegistry &r = registry();
    Q_ASSERT(!r.names.contains(name));
    r.names << name;
    r.entries.push_back(entries);
    r.instances.emplace_back();
}

void resetMessageLookupForTests()
{
    // Generated catalogue instances live for the process, as they do in the
    // program; catalogues added by a test go.
    state() = LookupState{};
    CatalogueRegistry &r = registry();
    r.names.resize(r.generatedCount);
    r.entries.resize(size_t(r.generatedCount));
    r.instances.resize(size_t(r.generatedCount));
}

}  // namespace intl
