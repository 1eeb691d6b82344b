/*
 * Turns XML bytes into a tree of elements with their names and attributes, and compares names
 * without regard to ASCII case. The file loader passes what it read to the string loader and that
 * one to the byte loader, so the tests for acceptable XML stand in one place. The parser's own
 * tree lasts only for that call: strings are copied into nodes the returned document owns.
 */
#include "platform/xml/Xml.h"

#include <fstream>
#include <iterator>
#include <pugixml.hpp>

namespace quorvane::platform {

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Equal lengths also keep b[i] in range in the loop.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string XmlNode::Attribute(std::string_view attributeName) const
{
    for (const auto& [key, value] : attributes_) {
        if (SameTextAscii(key, attributeName))
            return value;
    }
    return {};
}

std::unique_ptr<XmlDocument> LoadXmlFromBytes(const void* data, std::size_t size)
{
    pugi::xml_document parsed;
    if (!data || size == 0 || !parsed.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        return nullptr;
    // A well-formed document has exactly one top element; the parser alone accepts several.
    int topElements = 0;
    for (const pugi::xml_node node : parsed.children())
        topElements += node.type() == pugi::node_element ? 1 : 0;
    if (topElements != 1)
        return nullptr;
    const pugi::xml_node top = parsed.document_element();

    auto document = std::unique_ptr<XmlDocument>(new XmlDocument);
    // A work list instead of recursion: a hostile file may nest very deeply.
    std::vector<std::pair<pugi::xml_node, XmlNode*>> pending;
    // A deque that grows at its end never moves its elements, so the pointers in pending and
    // children_ stay valid; a vector would break them. The first node is the one Root() returns.
    document->nodes_.emplace_back();
    pending.emplace_back(top, &document->nodes_.back());
    while (!pending.empty()) {
        // The last entry is taken first, yet document order holds: for children a and b, children_
        // already reads a, b when b is popped.
        auto [source, target] = pending.back();
        pending.pop_back();
        target->name_ = source.name();
        for (const pugi::xml_attribute attribute : source.attributes())
            target->attributes_.emplace_back(attribute.name(), attribute.value());
        for (const pugi::xml_node child : source.children()) {
            if (child.type() != pugi::node_element)
                continue;
            document->nodes_.emplace_back();
            XmlNode* node = &document->nodes_.back();
            target->children_.push_back(node);
            pending.emplace_back(child, node);
        }
    }
    return document;
}

std::unique_ptr<XmlDocument> LoadXmlFromString(std::string_view text)
{
    return LoadXmlFromBytes(text.data(), text.size());
}

std::unique_ptr<XmlDocument> LoadXmlFromFile(const std::filesystem::path& path)
{
    std::error_code error;
    // With the error code, a missing path gives false instead of an exception.
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    std::string bytes;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return nullptr;
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad())
            return nullptr;
    } catch (const std::ios_base::failure&) {
        return nullptr;
    }
    return LoadXmlFromString(bytes);
}

} // namespace quorvane::platform
