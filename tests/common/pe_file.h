#pragma once
// A Windows program file read as data: the shipped 32-bit programs cannot run
// here, so their tests read the PE header, the resource types and the fixed
// version block. Offsets are checked: a short or foreign file reads as
// invalid instead of throwing.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace pe_test {

class PeFile {
public:
    // Nothing when the file is missing.
    static std::optional<PeFile> load(const char *path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return PeFile(std::string{std::istreambuf_iterator<char>(in), {}});
    }

    explicit PeFile(std::string bytes) : _bytes(std::move(bytes))
    {
        if (_bytes.size() < 0x40 || _bytes.compare(0, 2, "MZ") != 0)
            return;
        const std::size_t pe = le(0x3c, 4);
        if (pe + 24 > _bytes.size() || _bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
            return;
        machine = le(pe + 4, 2);
        const std::size_t sections = le(pe + 6, 2);
        const std::size_t optional = pe + 24;
        const std::size_t optionalSize = le(pe + 20, 2);
        magic = le(optional, 2);
        subsystem = le(optional + 68, 2);
        // The resource directory's entry: the 32-bit layout's data directories.
        const std::uint32_t resourceRva = le(optional + 96 + 2 * 8, 4);
        for (std::size_t s = 0; s < sections && resourceRva; ++s) {
            const std::size_t header = optional + optionalSize + s * 40;
            const std::uint32_t va = le(header + 12, 4);
            const std::uint32_t size = le(header + 16, 4);
            if (resourceRva >= va && resourceRva < va + size)
                _resourceRoot = le(header + 20, 4) + (resourceRva - va);
        }
        valid = _resourceRoot != 0;
        if (!valid)
            return;
        const std::size_t entries = le(_resourceRoot + 12, 2) + le(_resourceRoot + 14, 2);
        for (std::size_t e = 0; e < entries; ++e) {
            const std::uint32_t id = le(_resourceRoot + 16 + e * 8, 4);
            const std::size_t sub = _resourceRoot + (le(_resourceRoot + 16 + e * 8 + 4, 4) & 0x7FFFFFFF);
            if (id & 0x80000000u) {
                const std::size_t name = _resourceRoot + (id & 0x7FFFFFFF);
                std::u16string text;
                for (std::size_t i = 0; i < le(name, 2); ++i)
                    text += static_cast<char16_t>(le(name + 2 + 2 * i, 2));
                namedTypes[text] = sub;
            } else {
                numberedTypes[id] = sub;
            }
        }
    }

    // The ids in a resource type's directory (numberedTypes/namedTypes values).
    std::map<std::uint32_t, bool> idsIn(std::size_t directory) const
    {
        std::map<std::uint32_t, bool> ids;
        const std::size_t entries = le(directory + 12, 2) + le(directory + 14, 2);
        for (std::size_t e = 0; e < entries; ++e)
            ids[le(directory + 16 + e * 8, 4)] = true;
        return ids;
    }

    // File and product version from the fixed version block, as four parts
    // packed a.b.c.d into 0xAAAABBBBCCCCDDDD; 0 when there is none.
    std::uint64_t fileVersion() const { return version(8); }
    std::uint64_t productVersion() const { return version(16); }

    bool contains(const std::string &text) const { return _bytes.find(text) != std::string::npos; }

    std::uint32_t le(std::size_t at, int width) const
    {
        if (at + static_cast<std::size_t>(width) > _bytes.size())
            return 0;
        std::uint32_t v = 0;
        for (int i = width - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(_bytes[at + static_cast<std::size_t>(i)]);
        return v;
    }

    bool valid = false;
    std::uint32_t machine = 0;    // 0x14c: i386
    std::uint32_t magic = 0;      // 0x10b: PE32
    std::uint32_t subsystem = 0;  // 2: GUI
    std::map<std::uint32_t, std::size_t> numberedTypes;
    std::map<std::u16string, std::size_t> namedTypes;

private:
    std::uint64_t version(std::size_t offset) const
    {
        const std::size_t fixed = _bytes.find(std::string("\xbd\x04\xef\xfe", 4));
        if (fixed == std::string::npos)
            return 0;
        return static_cast<std::uint64_t>(le(fixed + offset, 4)) << 32 | le(fixed + offset + 4, 4);
    }

    std::string _bytes;
    std::size_t _resourceRoot = 0;
};

}  // namespace pe_test
