/*
 * Splits media links at their first bar and loads XML through them. LoadXmlFromLink decides
 * whether a text is a link, then either reads a file directly or copies the keyed record into
 * memory and parses it there. The string helpers keep no state and can be called in any order.
 */
#include "core/MediaUtils.h"

#include "core/GfxArchives.h"

#include <algorithm>

namespace quorvane {

namespace {

// Drops spaces and control characters at both ends.
std::string Trim(const std::string& text)
{
    size_t first = 0, last = text.size();
    // The cast keeps UTF-8 bytes above 127 from counting as negative, and so as blanks, where char
    // is signed.
    while (first < last && uint8_t(text[first]) <= ' ')
        ++first;
    while (last > first && uint8_t(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

std::string BeforeBar(const std::string& link)
{
    return link.substr(0, link.find('|'));
}

} // namespace

bool IsMediaLink(const std::string& text)
{
    const size_t bar = text.find('|');
    // The size test comes first, so size() - 2 cannot wrap. "a|b" passes with the bar at 1; "ab|"
    // fails, as 2 exceeds 1.
    return text.size() >= 3 && bar != std::string::npos && bar >= 1 && bar <= text.size() - 2;
}

std::string MediaLinkArchivePath(const std::string& link)
{
    std::string path = Trim(BeforeBar(link));
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    return ProgramFolder() + path;
}

std::string MediaLinkKey(const std::string& link)
{
    const size_t bar = link.find('|');
    return bar == std::string::npos ? std::string() : Trim(link.substr(bar + 1));
}

std::string MediaLinkLocalName(const std::string& link)
{
    std::string name = BeforeBar(link);
    std::replace(name.begin(), name.end(), '/', '\\');
    name = Trim(name);
    if (!name.empty() && name.front() == '\\')
        name.erase(0, 1);
    return name;
}

std::unique_ptr<platform::XmlDocument> LoadXmlFromLink(const std::string& link)
{
    // The path still ends at a bar here, so "a.xml|" loads a.xml.
    if (!IsMediaLink(link))
        return platform::LoadXmlFromFile(MediaLinkArchivePath(link));
    TGfxArchive archive;
    archive.SetOpenMode(aomReadOnly);
    archive.SetFileName(MediaLinkArchivePath(link));
    TMemoryStream stream;
    if (!archive.Ready() || !archive.ReadStream(MediaLinkKey(link), stream))
        return nullptr;
    return platform::LoadXmlFromBytes(stream.Memory(), size_t(stream.Size()));
}

} // namespace quorvane
