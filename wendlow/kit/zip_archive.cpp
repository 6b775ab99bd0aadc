#include "kit/zip_archive.h"

#include <zlib.h>

#include <algorithm>

namespace duikit {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

bool fail(std::string *error, const std::string &message)
{
    if (error)
        *error = message;
    return false;
}

}  // namespace

bool ZipArchive::open(std::span<const std::uint8_t> bytes, std::string *error)
{
    _bytes = bytes;
    _entries.clear();
    if (bytes.size() < kEndSize)
        return fail(error, "not a zip archive (too short)");
    // The end record sits in the last 22 + 65535 bytes (its comment).
    std::size_t end = std::string::npos;
    const std::size_t lowest = bytes.size() > kEndSize + 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
        if (le(bytes, at, 4) == kEndSignature && at + kEndSize + le(bytes, at + 20, 2) == bytes.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        return fail(error, "not a zip archive (no end record)");
    if (le(bytes, end + 4, 2) != 0 || le(bytes, end + 6, 2) != 0)
        return fail(error, "split zip archives are not supported");
    const std::size_t count = le(bytes, end + 10, 2);
    const std::size_t directorySize = le(bytes, end + 12, 4);
    const std::size_t directoryOffset = le(bytes, end + 16, 4);
    if (count > kMaxEntries)
        return fail(error, "zip archive has too many entries");
    if (directoryOffset > end || directorySize > end - directoryOffset)
        return fail(error, "zip directory lies outside the archive");
    _directoryOffset = directoryOffset;
    std::size_t at = directoryOffset;
    const std::size_t directoryEnd = directoryOffset + directorySize;
    for (std::size_t i = 0; i < count; ++i) {
        if (at + kCentralSize > directoryEnd || le(bytes, at, 4) != kCentralSignature)
            return fail(error, "zip directory entry is broken");
        Entry entry;
        entry.flags = static_cast<std::uint16_t>(le(bytes, at + 8, 2));
        entry.method = static_cast<std::uint16_t>(le(bytes, at + 10, 2));
        entry.crc = le(bytes, at + 16, 4);
        entry.compressedSize = le(bytes, at + 20, 4);
        entry.size = le(bytes, at + 24, 4);
        const std::size_t nameLength = le(bytes, at + 28, 2);
        const std::size_t extraLength = le(bytes, at + 30, 2);
        const std::size_t commentLength = le(bytes, at + 32, 2);
        entry.localOffset = le(bytes, at + 42, 4);
        const std::size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
        if (next > directoryEnd)
            return fail(error, "zip directory entry is broken");
        entry.name.assign(reinterpret_cast<const char *>(bytes.data() + at + kCentralSize), nameLength);
        _entries.push_back(std::move(entry));
        at = next;
    }
    return true;
}

std::vector<std::string> ZipArchive::names() const
{
    std::vector<std::string> out;
    for (const auto &entry : _entries)
        out.push_back(entry.name);
    return out;
}

bool ZipArchive::read(std::string_view name, std::string &content, std::string *error) const
{
    const Entry *found = nullptr;
    for (const auto &entry : _entries)
        if (entry.name == name) {
            found = &entry;
            break;
        }
    if (!found)
        return fail(error, "no entry " + std::string(name) + " in the zip archive");
    const Entry &entry = *found;
    if (entry.flags & 0x0001)
        return fail(error, "zip entry " + entry.name + " is encrypted");
    if (entry.method != 0 && entry.method != 8)
        return fail(error, "zip entry " + entry.name + " uses an unsupported method");
    if (entry.size > kMaxEntryBytes)
        return fail(error, "zip entry " + entry.name + " is too large");
    // The local header: its own name and extra lengths place the data.
    const std::size_t local = entry.localOffset;
    if (local > _directoryOffset || _directoryOffset - local < kLocalSize || le(_bytes, local, 4) != kLocalSignature)
        return fail(error, "zip entry " + entry.name + " has a broken local header");
    const std::size_t data = local + kLocalSize + le(_bytes, local + 26, 2) + le(_bytes, local + 28, 2);
    if (data > _directoryOffset || _directoryOffset - data < entry.compressedSize)
        return fail(error, "zip entry " + entry.name + " lies outside the archive");
    const std::uint8_t *compressed = _bytes.data() + data;

    content.assign(entry.size, '\0');
    if (entry.method == 0) {
        if (entry.compressedSize != entry.size)
            return fail(error, "zip entry " + entry.name + " has mismatched sizes");
        std::copy(compressed, compressed + entry.size, content.begin());
    } else {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return fail(error, "inflate could not start");
        stream.next_in = const_cast<Bytef *>(compressed);
        stream.avail_in = entry.compressedSize;
        // One byte more than announced: an entry that inflates past its size
        // is found out instead of cut.
        std::string out(static_cast<std::size_t>(entry.size) + 1, '\0');
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = inflate(&stream, Z_FINISH);
        const std::size_t produced = stream.total_out;
        inflateEnd(&stream);
        if (status != Z_STREAM_END || produced != entry.size)
            return fail(error, "zip entry " + entry.name + " does not inflate to its size");
        content.assign(out.data(), produced);
    }
    const auto crc = crc32(0L, reinterpret_cast<const Bytef *>(content.data()), static_cast<uInt>(content.size()));
    if (crc != entry.crc)
        return fail(error, "zip entry " + entry.name + " fails its CRC check");
    return true;
}

}  // namespace duikit
