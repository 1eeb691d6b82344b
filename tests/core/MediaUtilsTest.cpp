/*
 * Covers the texts that name a resource, either as archive path, bar and record key or as a plain
 * file path. The first tests check how such texts are recognised and split; the last loads XML
 * through both forms from a temporary folder.
 */
#include "core/GfxArchives.h"
#include "core/MediaUtils.h"
#include "support/ArchiveFixtures.h"

#include <gtest/gtest.h>

using namespace quorvane;

namespace {

TEST(MediaUtilsTest, RecognisesLinksByWhereTheFirstBarStands)
{
    // The first bar must be neither the first nor the last character: "a||" is a link because its
    // first bar stands at index 1 of 0 to 2.
    const std::pair<const char*, bool> cases[] = {
        {"|a", false},  {"ab|", false}, {"a|b", true},
        {"|ab", false}, {"a||", true},  {"a|b|c", true},
        {"abc", false}, {"", false},    {"DATA/graphics/Fonts.asvf | tahoma9b.xml", true},
    };
    for (const auto& [text, link] : cases)
        EXPECT_EQ(IsMediaLink(text), link) << text;
}

TEST(MediaUtilsTest, SplitsLinksIntoPathKeyAndLocalName)
{
    const std::string link = " /DATA\\graphics/Fonts.asvf | tahoma9b.xml\t";
    EXPECT_EQ(MediaLinkArchivePath(link), ProgramFolder() + "DATA/graphics/Fonts.asvf");
    EXPECT_EQ(MediaLinkKey(link), "tahoma9b.xml");
    // Local names use backslashes, while archive paths above use forward slashes; both lose a
    // leading slash.
    EXPECT_EQ(MediaLinkLocalName("/gui/panels/log.image"), "gui\\panels\\log.image");
    EXPECT_EQ(MediaLinkLocalName("marker_64x32"), "marker_64x32");
    EXPECT_EQ(MediaLinkKey("no bar"), "");
    EXPECT_EQ(MediaLinkArchivePath("plain.xml"), ProgramFolder() + "plain.xml");
}

TEST(MediaUtilsTest, LoadsXmlFromAnArchiveRecordOrAFile)
{
    fixtures::TempFolder dir("medialink");
    const std::string archivePath = dir / "Fonts.asvf";
    TGfxArchive writer;
    writer.SetOpenMode(aomOverwrite);
    writer.SetFileName(archivePath);
    const std::string xml = "<font width=\"256\" height=\"12\"><item ascii=\"65\"/></font>";
    ASSERT_TRUE(writer.WriteRecord("f.xml", xml.data(), xml.size(), artFile));
    // This record exists but holds an unclosed tag, which separates a parsing failure from a
    // missing key.
    ASSERT_TRUE(writer.WriteRecord("bad.xml", "<font", 5, artFile));

    // Links are relative to the program's folder: reach the temporary folder from there.
    std::string up;
    // Adds one step up for each folder above the program: "/a/b/" gives "../../".
    for (auto p = std::filesystem::path(ProgramFolder()).parent_path(); p.has_relative_path(); p = p.parent_path())
        up += "../";
    const std::string relative = up + archivePath.substr(1);
    // The record was written as f.xml, so this also shows that keys ignore case.
    auto doc = LoadXmlFromLink(relative + " | F.XML");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Root().Name(), "font");
    EXPECT_EQ(doc->Root().Attribute("HEIGHT"), "12");
    EXPECT_EQ(LoadXmlFromLink(relative + " | bad.xml"), nullptr);
    EXPECT_EQ(LoadXmlFromLink(relative + " | missing.xml"), nullptr);
    EXPECT_EQ(LoadXmlFromLink(up + "no/such/archive.asvf | f.xml"), nullptr);

    fixtures::WriteBytes(dir.path / "plain.xml", {xml.begin(), xml.end()});
    auto plain = LoadXmlFromLink(up + (dir / "plain.xml").substr(1));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Root().Children().size(), 1u);
}

} // namespace
