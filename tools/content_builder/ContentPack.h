#pragma once

// Writing the content pack: archives through TGfxArchive's writing operations, and image
// records in the game's format (A8R8G8B8 pixels, patterns packed row by row into textures of
// at most 1024x1024, every texture of an image the same size).
//
//   ImageSheet sheet("marker_64x32", 64, 32);      // record key, pattern size
//   Picture& p = sheet.AddPattern();                // draw pattern 0 into p.cr
//   ...
//   PackArchive(ctx, "graphics/Map.asvf").AddImage(sheet);
//
// Several recipes may add to one archive: the first PackArchive of a path in a run of the
// builder starts the file anew, later ones add records to it. The steps run side by side, so a
// writer only keeps its records; once every step is done, WritePendingArchives writes them in
// the order of the steps, and the files come out the same whatever ran first. Contact sheets
// (one picture per archive, see WriteContactSheets) are made on request.

#include "ArtKit.h"
#include "BuildStep.h"
#include "core/GfxArchives.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace quorvane::content {

inline constexpr int MaxTextureSide = 1024;
// A pattern larger than a texture (a window's panel for a wide screen) gets a texture of its own.
inline constexpr int MaxPatternSide = 2048;

class ImageSheet {
public:
    ImageSheet(std::string key, int patternWidth, int patternHeight);

    // A new transparent pattern to draw into.
    Picture& AddPattern();
    void AddPattern(Picture&& picture); // must have the pattern size
    void AddPatterns(std::vector<Picture>&& pictures);
    // The drawn part of each pattern; the whole pattern unless set.
    void SetVisibleSize(int width, int height);

    const std::string& Key() const { return FKey; }
    int PatternWidth() const { return FWidth; }
    int PatternHeight() const { return FHeight; }
    int PatternCount() const { return int(FPatterns.size()); }
    const Picture& Pattern(int index) const { return FPatterns[size_t(index)]; }

    // The image record's bytes; throws when the patterns cannot be packed.
    std::vector<uint8_t> EncodeRecord() const;

private:
    std::string FKey;
    int FWidth, FHeight;
    int FVisibleWidth, FVisibleHeight;
    std::vector<Picture> FPatterns;
};

// Texture layout of an image: columns and rows of patterns per texture, and how many textures.
struct TextureLayout {
    int columns = 0, rows = 0, textureCount = 0;
};
TextureLayout LayoutPatterns(int patternWidth, int patternHeight, int patternCount);

// The archive records one step makes, in the order it made them.
struct PendingArchives {
    struct Record {
        std::string key;
        std::vector<uint8_t> data;
        TArchiveRecordType type;
    };
    struct Archive {
        std::string path;
        std::vector<Record> records;
    };
    std::deque<Archive> archives; // a deque, so that a writer's archive stays where it is
};

class ArchiveWriter {
public:
    // relativePath is below DATA/, for example "graphics/Map.asvf".
    ArchiveWriter(const BuildContext& ctx, const std::string& relativePath);

    void AddImage(const ImageSheet& sheet);
    void AddText(const std::string& key, const std::string& text);
    void AddRecord(const std::string& key, const std::vector<uint8_t>& data, TArchiveRecordType type);

private:
    PendingArchives::Archive* FArchive;
};

ArchiveWriter PackArchive(const BuildContext& ctx, const std::string& relativePath);

// Writes the records of every step into their archives, the steps in the given order. Archives
// are written on up to `threads` threads; each one's records in order. Throws on a write error.
void WritePendingArchives(const std::vector<const PendingArchives*>& steps, int threads);

// Fixed date stored in every record, so that a rebuild of unchanged sources gives equal files.
inline constexpr double PackDate = 46000.5;

// A contact sheet per archive of dataDir under dataDir/../contact/: every image with its name, pattern size and
// count and its numbered patterns at real size (a pattern wider than the sheet at a scale the
// label gives), several images a row, in pages of at most 4000 pixels ("<archive>_2.png", ...).
void WriteContactSheets(const std::filesystem::path& dataDir);

} // namespace quorvane::content
