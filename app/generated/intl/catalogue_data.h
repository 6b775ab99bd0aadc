#pragma once
// Layout of the compiled catalogue tables that the catalogue generator writes
// (s.cpp and one messages_<locale>.cpp per catalogue in the build folder).

namespace intl::data {

// One piece of an entry: a fixed text (arg < 0) or the argument at index arg.
struct Piece {
    const char16_t *text;
    int length;
    int arg;
};

// The entry of one key in one catalogue. Generated catalogues carry every
// key; an absent entry (a catalogue registered by a test) lets the key fall
// back to English.
struct Entry {
    bool present;
    const Piece *pieces;
    int count;
};

// A catalogue name and its entries, indexed by intl::Key.
struct CatalogueTable {
    const char16_t *name;
    const Entry *entries;
};

extern const char16_t *const kKeyNames[];
extern const int kArgCounts[];
extern const CatalogueTable kCatalogueTables[];
extern const int kCatalogueTableCount;
extern const Entry kEntries_en[];

}  // namespace intl::data
