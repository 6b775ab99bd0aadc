#pragma once
// Catalogues and the process-wide message lookup behind the text accessor S.
//
// Each catalogue is a MessageLookup built on its first read and kept until
// the process ends. The message lookup starts uninitialised; the first
// successful initializeMessages makes it a composite lookup that collects the
// registered catalogues and follows the default locale name.

#include "generated/intl/s.h"

#include <QString>

#include <span>

namespace intl {

namespace data {
struct Entry;
}

class MessageLookup {
public:
    // The catalogue's locale name ("en", "zh_CN", ...).
    QString localeName() const { return m_localeName; }
    // True when the catalogue holds an entry for the key.
    bool hasEntry(Key key) const;
    bool hasEntry(const QString &key) const;
    // The entry of the key applied to the argument texts; nullopt when the
    // catalogue holds no entry for the key.
    std::optional<QString> evaluate(Key key, std::span<const QString> args) const;

    MessageLookup(QString localeName, const data::Entry *entries);

private:
    QString m_localeName;
    const data::Entry *m_entries;
};

// The ten catalogue names, in the catalogue table's order.
const QStringList &catalogueNames();

// The catalogue whose name equals the text exactly (created on this first
// read), or nullptr.
const MessageLookup *findExact(const QString &name);
bool messagesExistFor(const QString &name);
const MessageLookup *findGeneratedMessagesFor(const QString &name);

// Registers the catalogue for the name (after verification); false when the
// name matches no catalogue name, in which case nothing changes.
bool initializeMessages(const QString &localeName);

// The default locale name; a reader that finds it unset sets it to "en_US".
QString defaultLocaleName();
void setDefaultLocaleName(const QString &name);
// Whether a default locale name has been set (by a load or a reader).
bool hasDefaultLocaleName();

// Whether the message lookup has become a composite lookup.
bool isMessageLookupInitialized();
// The catalogue registered under the name, or nullptr.
const MessageLookup *registeredCatalogue(const QString &name);

// The message lookup operation of every accessor: the text of the key in the
// default locale, or its English text.
QString lookupMessage(Key key, std::span<const QString> args);

// The English text of a key with its arguments (what S shows without a
// catalogue).
QString englishText(Key key, std::span<const QString> args);

// The key's name as S names its accessor's key ("delete", "and", ...).
QString keyName(Key key);
std::optional<Key> keyFromName(const QString &name);
// The number of arguments the key's accessor takes.
int argumentCount(Key key);

// The locale name of the catalogue that lookups in the default locale use
// (empty when they show English defaults because none resolves).
QString resolvedCatalogueName();

// Adds a catalogue under a name beside the generated ones; its entries are
// indexed by Key, and a key whose entry is absent shows English. Tests only:
// the entries must live until resetMessageLookupForTests, which removes it.
void addCatalogueForTests(const QString &name, const data::Entry *entries);

// Back to the state of a new process (tests only).
void resetMessageLookupForTests();

}  // namespace intl
