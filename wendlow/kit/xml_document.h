#pragma once
// The XML the kit's layouts are written in: a subset read strictly. Elements
// with attributes (single or double quotes), the five named entities and
// numeric character references, comments, a leading declaration and byte-order
// mark. Text between elements may only be white space (layouts carry their
// texts in attributes); DOCTYPE, CDATA and processing instructions inside the
// document are refused, as is nesting deeper than kMaxXmlDepth.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duikit {

inline constexpr int kMaxXmlDepth = 64;

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order, UTF-8
    std::vector<XmlElement> children;
    int line = 0;

    // The value of the first attribute with this name, or nullptr.
    const std::string *attribute(std::string_view key) const;
};

// The root element; false with a message naming the line on any fault.
bool ParseXml(std::string_view text, XmlElement &root, std::string *error);

}  // namespace duikit
