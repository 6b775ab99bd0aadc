#pragma once
// The window kit's skin archive: a ZIP file held in memory (the program's
// ZIPRES resource). Stored and deflated entries, sizes taken from the central
// directory (so entries written with a data descriptor read too), every entry
// checked against its CRC. Encrypted entries, ZIP64 and split archives are
// refused; nothing is read outside the given bytes, and no entry inflates past
// kMaxEntryBytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace duikit {

inline constexpr std::size_t kMaxEntryBytes = 4u << 20;
inline constexpr std::size_t kMaxEntries = 4096;

class ZipArchive {
public:
    // Reads the directory; false with a message when the bytes are no archive
    // this reader takes. The bytes must outlive the archive.
    bool open(std::span<const std::uint8_t> bytes, std::string *error);

    // The whole content of the entry with exactly this name.
    bool read(std::string_view name, std::string &content, std::string *error) const;

    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        std::uint16_t flags = 0;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t localOffset = 0;
    };
    std::span<const std::uint8_t> _bytes;
    std::size_t _directoryOffset = 0;
    std::vector<Entry> _entries;
};

}  // namespace duikit
