#pragma once
// Writes small ZIP archives for the kit's reader tests, with switches for the
// faults the reader must refuse.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wendlow_test {

struct ZipEntryOptions {
    std::string name = "main.xml";
    bool deflate = true;
    bool dataDescriptor = false;  // sizes and CRC after the data (flag bit 3)
    bool encrypted = false;       // flag bit 0
    std::int64_t crcDelta = 0;    // added to the stored CRC
    std::int64_t sizeDelta = 0;   // added to the stored uncompressed size
    std::uint16_t method = 0xFFFF;  // 0xFFFF: from deflate
};

inline void put(std::string &out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string rawDeflate(const std::string &data)
{
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, static_cast<uLong>(data.size())) + 16, '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// One archive holding each (content, options) entry.
inline std::string makeZip(const std::vector<std::pair<std::string, ZipEntryOptions>> &entries)
{
    std::string out, directory;
    for (const auto &[content, o] : entries) {
        const std::string data = o.deflate ? rawDeflate(content) : content;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef *>(content.data()), static_cast<uInt>(content.size())) +
            o.crcDelta);
        const auto size = static_cast<std::uint32_t>(static_cast<std::int64_t>(content.size()) + o.sizeDelta);
        const std::uint16_t flags = (o.encrypted ? 1 : 0) | (o.dataDescriptor ? 8 : 0);
        const std::uint16_t method = o.method != 0xFFFF ? o.method : (o.deflate ? 8 : 0);
        const auto offset = static_cast<std::uint32_t>(out.size());
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        put(out, flags, 2);
        put(out, method, 2);
        put(out, 0, 4);  // time, date
        put(out, o.dataDescriptor ? 0 : crc, 4);
        put(out, o.dataDescriptor ? 0 : static_cast<std::uint32_t>(data.size()), 4);
        put(out, o.dataDescriptor ? 0 : size, 4);
        put(out, static_cast<std::uint32_t>(o.name.size()), 2);
        put(out, 0, 2);
        out += o.name;
        out += data;
        if (o.dataDescriptor) {
            put(out, 0x08074b50, 4);
            put(out, crc, 4);
            put(out, static_cast<std::uint32_t>(data.size()), 4);
            put(out, size, 4);
        }
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, flags, 2);
        put(directory, method, 2);
        put(directory, 0, 4);
        put(directory, crc, 4);
        put(directory, static_cast<std::uint32_t>(data.size()), 4);
        put(directory, size, 4);
        put(directory, static_cast<std::uint32_t>(o.name.size()), 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 4);
        put(directory, offset, 4);
        directory += o.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4);
    put(out, directoryOffset, 4);
    put(out, 0, 2);
    return out;
}

}  // namespace wendlow_test
