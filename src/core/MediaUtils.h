#pragma once

// Media links name a record inside an archive: an archive path, the bar "|" and a record key,
// as in "DATA/graphics/Fonts.asvf | tahoma9b.xml". Archive paths are relative to the
// program's folder; either slash separates folders.

#include "platform/xml/Xml.h"

#include <memory>
#include <string>

namespace quorvane {

// True when the first "|" stands neither first nor last in a text of at least 3 characters.
bool IsMediaLink(const std::string& text);
// The part before the first "|" (all of it without one), trimmed, as a path under the
// program's folder with "/" separators.
std::string MediaLinkArchivePath(const std::string& link);
// The part after the first "|", trimmed ("" without one).
std::string MediaLinkKey(const std::string& link);
// The part before the first "|" as an image name: trimmed, "/" turned into "\", a leading "\"
// dropped; no folder in front.
std::string MediaLinkLocalName(const std::string& link);
// The XML of the linked record, or of the file at the path when the text is no link; nullptr
// when the archive, the record or the parse fails.
std::unique_ptr<platform::XmlDocument> LoadXmlFromLink(const std::string& link);

} // namespace quorvane
