#pragma once

// Images: one or more textures on the device cut into equal patterns (animation frames or
// tiles) that sprites and GUI elements address by index, and the program-wide list of them.
//
// An image record (record type artImage) holds, little-endian, a 19-byte header (pixel format
// byte, UInt16 pattern width and height, Int32 pattern count, UInt16 visible width and height,
// UInt16 texture width and height, UInt16 texture count) and then every texture's rows from the
// top, packed in the stored format without padding.

#include "core/GfxArchives.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxPixelFormats.h"
#include "platform/gfx/GfxTextures.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

inline constexpr int ImageRecordHeaderSize = 19;

// The header of an image record, as the game reads it and the content builder writes it.
struct TImageRecordHeader {
    uint8_t format = 0;
    uint16_t patternWidth = 0, patternHeight = 0;
    int32_t patternCount = 0;
    uint16_t visibleWidth = 0, visibleHeight = 0;
    uint16_t textureWidth = 0, textureHeight = 0, textureCount = 0;
};

void Transfer(TRecordIO& io, TImageRecordHeader& h);

// The archive record an image was listed from.
struct TImageRecordSource {
    const TGfxArchive* Archive = nullptr;
    int32_t Record = -1;
};

class TGfxImage : public platform::TGfxImageSource {
public:
    TGfxImage();
    ~TGfxImage() override;
    TGfxImage(const TGfxImage&) = delete;
    TGfxImage& operator=(const TGfxImage&) = delete;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    platform::TGfxLockableTexture* Texture(int32_t index) const override;
    int32_t TextureCount() const;
    int32_t PatternCount() const { return FPatternCount; }
    platform::TPoint2i PatternSize() const { return FPatternSize; }
    void SetPatternSize(platform::TPoint2i size) { FPatternSize = size; }
    platform::TPoint2i VisibleSize() const { return FVisibleSize; }
    void SetVisibleSize(platform::TPoint2i size) { FVisibleSize = size; }
    bool MipMapping() const { return FMipMapping; }
    void SetMipMapping(bool value) { FMipMapping = value; }
    platform::TGfxPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(platform::TGfxPixelFormat format) { FPixelFormat = format; }
    bool DynamicImage() const { return FDynamicImage; }
    void SetDynamicImage(bool value) { FDynamicImage = value; }

    virtual void HandleDeviceReset();
    virtual void HandleDeviceLost();

    // Replaces every texture by the image record at the stream's position.
    bool LoadFromStream(TStream& stream);
    // Checks an image record by its header (the first bytes of its contents, which the packed
    // record has been proved to hold) and takes its layout like LoadFromStream, but makes the
    // textures only when they are first asked for, from the packed bytes kept; the record's place
    // in its archive, when given, lets ReleaseTextures take the bytes back later.
    bool LoadDeferred(TPackedRecord packed, TStream& head, TImageRecordSource source = {});
    // Frees the textures of an image listed from an archive record and takes the packed record
    // back from the archive, so that the next use makes them again as LoadDeferred does. False,
    // and the image as it was, when there is no record to go back to or it cannot be read.
    bool ReleaseTextures();
    // Whether the textures exist now; an image listed from an archive makes them on first use.
    bool TexturesMade() const { return !FDeferred && !Textures.empty(); }
    bool LoadFromArchive(const std::string& key, TGfxArchive& archive);
    // An ordinary PNG picture as one A8R8G8B8 texture of its size; pattern fields untouched.
    bool LoadFromFile(const std::string& fileName);

    // The texture index of a pattern and its visible part's corners, or -1 (a negative
    // pattern, one past the last texture, or a pattern size that fits no pattern).
    int32_t RetrieveTex(int32_t pattern, platform::TPoint4& mapping) const override;
    int32_t RetrieveTex(int32_t pattern, const platform::TRect& srcRect, bool mirror, bool flip,
                        platform::TPoint4& mapping) const override;

    // Appends an empty texture of the current device (nil without one).
    platform::TGfxLockableTexture* InsertTexture();
    // Appends a texture of that size in the image's format, mipmapping and dynamic flag, made
    // on the device; nil (and nothing appended) when the device refuses.
    platform::TGfxLockableTexture* InsertTexture(int32_t width, int32_t height);
    int32_t IndexOfTexture(const platform::TGfxTexture* texture) const;
    void RemoveTexture(int32_t index);
    void RemoveAllTextures();

private:
    // The texture of a pattern and the pixel position of the pattern's top-left corner.
    int32_t Locate(int32_t pattern, int32_t& x0, int32_t& y0) const;
    // Turns a deferred record into textures; an image without one is left as it is.
    void MakeDeferredTextures() const;
    struct TRecordLayout;
    // Reads an image record's header, checks it against the pixel data that follows in a record
    // of recordSize bytes from the stream's start and takes its pattern layout; false for a
    // record that cannot be loaded.
    bool TakeLayout(TStream& stream, int64_t recordSize, TRecordLayout& layout);

    std::string FName;
    std::vector<std::unique_ptr<platform::TGfxLockableTexture>> Textures;
    std::unique_ptr<TPackedRecord> FDeferred;
    TImageRecordSource FSource;
    int32_t FPatternCount = -1;
    platform::TPoint2i FPatternSize{};
    platform::TPoint2i FVisibleSize{};
    bool FMipMapping = false;
    platform::TGfxPixelFormat FPixelFormat = platform::apf_Unknown;
    bool FDynamicImage = false;
};

using TGfxImagesNotify = std::function<void(const std::string& name)>;

// The list of images, found by name with ASCII letters compared without case. A removed image
// leaves an empty slot that the next add fills.
class TGfxImages {
public:
    TGfxImages();
    ~TGfxImages();
    TGfxImages(const TGfxImages&) = delete;
    TGfxImages& operator=(const TGfxImages&) = delete;

    TGfxImage* Items(int32_t index) const;
    int32_t ItemCount() const { return int32_t(Images.size()); }
    TGfxImage* Image(const std::string& name) const { return GetImage(name); }

    TGfxImagesNotify OnItemLoad;
    TGfxImagesNotify OnItemFail;

    // The index of the new image, or -1 (the list stays as it was). An empty name takes
    // MediaLinkLocalName(key), or for files the file name without folder and extension.
    int32_t AddFromArchive(const std::string& key, TGfxArchive& archive, bool mipMapping, const std::string& name = "");
    int32_t AddFromArchiveEx(const std::string& key, TGfxArchive& archive, const std::string& name,
                             platform::TGfxPixelFormat pixelFormat, bool mipMapping, bool dynamicImage);
    // An image record read ahead (see TGfxImage::LoadDeferred).
    int32_t AddDeferred(const std::string& name, TPackedRecord packed, TStream& head, TImageRecordSource source = {});
    int32_t AddFromFile(const std::string& fileName, bool mipMapping, const std::string& name = "");
    int32_t AddFromFileEx(const std::string& fileName, const std::string& name, platform::TGfxPixelFormat pixelFormat,
                          bool mipMapping, bool dynamicImage);

    int32_t IndexOf(const std::string& name) const;
    int32_t IndexOf(const TGfxImage* element) const;
    TGfxImage* GetImage(const std::string& name) const;
    // Takes ownership of an image not yet in the list; gives its index.
    int32_t Include(TGfxImage* element);
    void Remove(int32_t index);
    void RemoveAll();
    void MarkSearchDirty() { SearchDirty = true; }
    int32_t Resolve(const std::string& name);

private:
    int32_t AddLoaded(const std::string& name, platform::TGfxPixelFormat pixelFormat, bool mipMapping,
                      bool dynamicImage, const std::function<bool(TGfxImage&)>& load);
    int32_t Store(std::unique_ptr<TGfxImage> image);
    void RebuildSearch() const;

    std::vector<std::unique_ptr<TGfxImage>> Images;
    mutable std::vector<int32_t> SearchObjects;
    mutable bool SearchDirty = true;
    // The last name looked up and what it found, until the search is rebuilt: the cells of a
    // map read back one after another mostly name the image of the cell before.
    mutable std::string LastName;
    mutable int32_t LastIndex = -1;
    TGfxArchive Archive;
    std::vector<int32_t> Subscriptions;
};

// The program-wide image list, created by the shell on the first frame and freed at shut-down.
extern std::unique_ptr<TGfxImages> GameImages;

// The name under which start-up lists an image record: the archive's file name followed by the
// file-name part of the record key, except that "MainMenu.asvf" and "MissionGUI.asvf" (exact
// case) give the bare part.
std::string ArchiveImageName(const std::string& mediaFileName, const std::string& recordKey);
// Adds every image record of the archive in table order under ArchiveImageName; records that
// fail to read, to match their checksum or to hold the pixels their header asks for are
// skipped. The textures are made when an image is first used. Gives the number added.
int32_t AddArchiveImages(TGfxImages& images, TGfxArchive& archive, const std::string& mediaFileName);

// An archive whose images are added under the names of the file it was opened from.
struct TImageArchive {
    const TGfxArchive* Archive;
    std::string MediaFileName;
};

class TImageReadAhead;

// The same for several archives, one after the other, read ahead as one list; records that
// `ahead` has read already are taken from it. Each archive with a record that was skipped is
// listed once in `damaged`, when given.
int32_t AddArchiveImages(TGfxImages& images, const std::vector<TImageArchive>& archives,
                         TImageReadAhead* ahead = nullptr, std::vector<const TGfxArchive*>* damaged = nullptr);

} // namespace quorvane
