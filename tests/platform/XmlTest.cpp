/*
 * Parses XML from strings, raw bytes and files, then reads the tree from Root through Children and
 * Attribute. Malformed input yields a null pointer in place of a partial tree, which is why each
 * successful load is asserted before its root is used. Attribute values come back as UTF-8
 * whatever encoding the document declares.
 */
#include "platform/xml/Xml.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvane::platform {
namespace {

TEST(Xml, ReadsNamesAttributesAndChildrenInOrder)
{
    const auto doc = LoadXmlFromString(
        "<?xml version=\"1.0\"?>\n<!-- letters -->\n"
        "<font width=\"9\" HEIGHT=\"14\"><item id=\"65\"/>text<other/><!-- x --><ITEM id=\"66\"><sub/></ITEM></font>");
    ASSERT_NE(doc, nullptr);
    const XmlNode& root = doc->Root();
    EXPECT_EQ(root.Name(), "font");
    EXPECT_EQ(root.Attribute("Width"), "9");
    EXPECT_EQ(root.Attribute("height"), "14");
    EXPECT_EQ(root.Attribute("depth"), "");
    // Text and comments are not children, so just the three elements count. Names keep the
    // spelling of the document, while attribute lookup ignores ASCII case.
    ASSERT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(root.Children()[0]->Name(), "item");
    EXPECT_EQ(root.Children()[1]->Name(), "other");
    EXPECT_EQ(root.Children()[2]->Name(), "ITEM");
    EXPECT_EQ(root.Children()[2]->Attribute("ID"), "66");
    ASSERT_EQ(root.Children()[2]->Children().size(), 1u);
    EXPECT_TRUE(root.Children()[2]->Children()[0]->Children().empty());
}

TEST(Xml, AttributeMatchingIgnoresOnlyAsciiCase)
{
    const auto doc =
        LoadXmlFromString("<r a=\"first\" A=\"second\" \xC3\xA9t\xC3\xA9=\"summer\" v=\"&lt;&#233;&gt;\"/>");
    ASSERT_NE(doc, nullptr);
    // Two attributes differ only by case, and the first in the document wins.
    EXPECT_EQ(doc->Root().Attribute("a"), "first");
    // T matches t, but the two-byte accented letters must match exactly, so the capital form on
    // the next line finds nothing and gives an empty string.
    EXPECT_EQ(doc->Root().Attribute("\xC3\xA9T\xC3\xA9"), "summer");
    EXPECT_EQ(doc->Root().Attribute("\xC3\x89t\xC3\xA9"), "");
    EXPECT_EQ(doc->Root().Attribute("v"), "<\xC3\xA9>");
}

TEST(Xml, MalformedOrEmptyInputGivesNoTree)
{
    // A document needs exactly one closed root element, so a second root after the first is
    // refused as well.
    for (const char* text :
         {"", "   ", "<!-- only a comment -->", "<a><b></a>", "<a", "<a x=\"1></a>", "<a></a><b/>", "not xml at all"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoadXmlFromString(text), nullptr);
    }
    EXPECT_EQ(LoadXmlFromBytes(nullptr, 10), nullptr);
}

TEST(Xml, DeepNestingNeitherRecursesNorFails)
{
    // Deep enough that one call frame per level, in parsing or in freeing the tree, would risk
    // running out of stack. The check below walks down in a loop too.
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    const auto doc = LoadXmlFromString(text);
    ASSERT_NE(doc, nullptr);
    // Starts at 1 for the root, which the loop itself does not count.
    int levels = 1;
    for (const XmlNode* node = &doc->Root(); !node->Children().empty(); node = node->Children().front())
        ++levels;
    EXPECT_EQ(levels, depth);
}

TEST(Xml, LoadsFilesAndDeclaredEncodings)
{
    const fixtures::TempFolder folder("xml");
    const auto& dir = folder.path;
    const auto path = dir / "latin.xml";
    {
        // The inner block closes the stream, so the file is complete before it is loaded.
        std::ofstream out(path, std::ios::binary);
        // The literal is split because the a after the escape would be read as a hex digit. Byte
        // E7 in this encoding is U+00E7, which comes back as C3 A7.
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><lang name=\"Fran\xE7"
               "ais\"/>";
    }
    const auto doc = LoadXmlFromFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Root().Attribute("NAME"), "Fran\xC3\xA7"
                                             "ais");
    EXPECT_EQ(LoadXmlFromFile(dir / "missing.xml"), nullptr);
    EXPECT_EQ(LoadXmlFromFile(dir), nullptr);
}

} // namespace
} // namespace quorvane::platform
