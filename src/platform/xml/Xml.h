#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::platform {

// One element of a parsed XML tree. Only elements are kept: text, comments and
// processing instructions carry nothing the game reads.
class XmlNode {
public:
    const std::string& Name() const { return name_; }
    // The value of the attribute whose name matches ignoring ASCII case; the first
    // such attribute wins, and a missing one reads as "".
    std::string Attribute(std::string_view attributeName) const;
    const std::vector<const XmlNode*>& Children() const { return children_; }

private:
    friend std::unique_ptr<class XmlDocument> LoadXmlFromBytes(const void* data, std::size_t size);
    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<const XmlNode*> children_;
};

// Owns every node of one tree in a flat store, so that neither building nor freeing
// a deeply nested document recurses.
class XmlDocument {
public:
    const XmlNode& Root() const { return nodes_.front(); }

private:
    friend std::unique_ptr<XmlDocument> LoadXmlFromBytes(const void* data, std::size_t size);
    std::deque<XmlNode> nodes_;
};

// Each loader gives the parsed tree, or nullptr when the text is not well-formed XML,
// has no root element, or the file cannot be read.
std::unique_ptr<XmlDocument> LoadXmlFromBytes(const void* data, std::size_t size);
std::unique_ptr<XmlDocument> LoadXmlFromString(std::string_view text);
std::unique_ptr<XmlDocument> LoadXmlFromFile(const std::filesystem::path& path);

// ASCII letters compare without case; every other byte compares exactly, so the
// result never depends on the locale.
bool SameTextAscii(std::string_view a, std::string_view b);

} // namespace quorvane::platform
