/*
 * Turns packed image records and PNG pictures into device textures and keeps the images in a list
 * searched by name. An image listed from an archive holds its packed record in FDeferred until
 * something asks for its textures; MakeDeferredTextures then inflates it and hands it to
 * LoadFromStream, and ReleaseTextures goes the other way. Code that reads Textures by index must
 * therefore call TextureCount or MakeDeferredTextures first. The list hands out slot numbers that
 * stay fixed while single images come and go, and it rebuilds its sorted name search at the next
 * lookup after SearchDirty was set.
 */
#include "core/GfxImages.h"

#include "core/ArchivePrefetch.h"
#include "core/ImageReadAhead.h"

#include "core/MediaUtils.h"
#include "core/rtl/TextUtils.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/window/PngImage.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace quorvane {

using namespace platform;

std::unique_ptr<TGfxImages> GameImages;

namespace {

// Where deferred records are inflated; kept, so that its memory is used again.
thread_local std::vector<uint8_t> DeferredBytes;

// Splits at the last separator of either kind, so "a/b\c" gives "c". A path without one comes back
// whole, and one that ends in a separator gives an empty name.
std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The header of an image record and what follows from it for reading the rows.
struct TGfxImage::TRecordLayout : TImageRecordHeader {
    // The header's format byte as an enum value; TakeLayout rejects bytes that are no pixel format
    // before anything relies on it.
    TGfxPixelFormat stored = apf_Unknown;
    // Length of one stored row without padding. It is 64 bits wide so that the size of all the
    // pixel data can be multiplied out from it.
    int64_t rowBytes = 0;
};

// The offsets given to At are the running sum of the field sizes: 1 + 2 + 2 = 5, then 4 more make
// 9, 2 + 2 make 13, and three UInt16 end at 19, which is ImageRecordHeaderSize. A changed field
// moves every later offset and that constant.
void Transfer(TRecordIO& io, TImageRecordHeader& h)
{
    io.At(0);
    Transfer(io, h.format);
    Transfer(io, h.patternWidth);
    Transfer(io, h.patternHeight);
    io.At(5);
    Transfer(io, h.patternCount);
    io.At(9);
    Transfer(io, h.visibleWidth);
    Transfer(io, h.visibleHeight);
    io.At(13);
    Transfer(io, h.textureWidth);
    Transfer(io, h.textureHeight);
    Transfer(io, h.textureCount);
    io.At(ImageRecordHeaderSize);
}

TGfxImage::TGfxImage() = default;

TGfxImage::~TGfxImage() = default;

// Although const, this may inflate a record and create textures. If that fails the count is 0, and
// the next call tries again.
int32_t TGfxImage::TextureCount() const
{
    MakeDeferredTextures();
    return int32_t(Textures.size());
}

TGfxLockableTexture* TGfxImage::Texture(int32_t index) const
{
    // The order of the tests matters: TextureCount fills Textures before it is indexed. The image
    // keeps ownership, so the pointer dies with RemoveAllTextures, ReleaseTextures or the next
    // load.
    return index >= 0 && index < TextureCount() ? Textures[size_t(index)].get() : nullptr;
}

void TGfxImage::HandleDeviceReset()
{
    // Goes over Textures directly, not through TextureCount, so a device event does not make the
    // textures of an image still deferred.
    for (auto& texture : Textures)
        texture->HandleDeviceReset();
}

void TGfxImage::HandleDeviceLost()
{
    for (auto& texture : Textures)
        texture->HandleDeviceLost();
}

TGfxLockableTexture* TGfxImage::InsertTexture()
{
    // The recorded textures have to exist before one is appended. Made later, they would come
    // through LoadFromStream, which begins by removing every texture, the new one included.
    MakeDeferredTextures();
    auto texture = Factory().CreateLockableTexture();
    if (!texture)
        return nullptr;
    Textures.push_back(std::move(texture));
    return Textures.back().get();
}

TGfxLockableTexture* TGfxImage::InsertTexture(int32_t width, int32_t height)
{
    MakeDeferredTextures();
    auto texture = Factory().CreateLockableTexture();
    if (!texture)
        return nullptr;
    // Size, format and flags are set before Initialize, which creates the texture from them. On
    // refusal the local pointer frees it, and Textures is unchanged.
    texture->SetSize(width, height);
    texture->SetFormat(FPixelFormat);
    texture->SetMipMapping(FMipMapping);
    texture->SetDynamicTexture(FDynamicImage);
    if (!texture->Initialize())
        return nullptr;
    Textures.push_back(std::move(texture));
    return Textures.back().get();
}

int32_t TGfxImage::IndexOfTexture(const TGfxTexture* texture) const
{
    // The comparison is by address alone, so a null or foreign pointer gives -1 without being
    // dereferenced.
    MakeDeferredTextures();
    for (size_t i = 0; i < Textures.size(); ++i)
        if (Textures[i].get() == texture)
            return int32_t(i);
    return -1;
}

void TGfxImage::RemoveTexture(int32_t index)
{
    // TextureCount makes deferred textures first, so the index counts the recorded ones. Those
    // behind the removed texture move down by one.
    if (index >= 0 && index < TextureCount())
        Textures.erase(Textures.begin() + index);
}

void TGfxImage::RemoveAllTextures()
{
    // A record still waiting is dropped without being inflated. FSource stays, because
    // LoadFromStream calls this while making a deferred image, whose textures can later be
    // released only through that source.
    Textures.clear();
    FDeferred.reset();
}

bool TGfxImage::TakeLayout(TStream& stream, int64_t recordSize, TRecordLayout& h)
{
    ReadRecordInto(stream, static_cast<TImageRecordHeader&>(h));
    h.stored = TGfxPixelFormat(h.format);
    // An unknown format is accepted only for a record with no textures, as there are no rows to
    // interpret then.
    if (!IsPixelFormat(h.format) || (h.textureCount > 0 && h.stored == apf_Unknown))
        return false;
    // For example, two 256 x 256 textures in A8R8G8B8 have rows of 1024 bytes and need 1024 * 256
    // * 2 = 524288 bytes after the header.
    h.rowBytes = PixelRowBytes(h.stored, h.textureWidth);
    // Pixel data the stream cannot hold fails before any texture is made.
    if (h.rowBytes * h.textureHeight * h.textureCount > recordSize - stream.Position())
        return false;
    // A format chosen by the caller before loading wins, and the rows are converted to it;
    // otherwise the image takes the stored one. The image's fields are written only from here on,
    // so a rejected record leaves them as they were.
    if (FPixelFormat == apf_Unknown)
        FPixelFormat = h.stored;
    FPatternSize = {h.patternWidth, h.patternHeight};
    FPatternCount = h.patternCount;
    FVisibleSize = {h.visibleWidth, h.visibleHeight};
    return true;
}

bool TGfxImage::LoadDeferred(TPackedRecord packed, TStream& head, TImageRecordSource source)
{
    RemoveAllTextures();
    FSource = {};
    try {
        TRecordLayout h;
        // The head stream holds just the start of the record, so the pixel data is checked against
        // the unpacked size instead of the stream's. This has to come before packed is moved away.
        if (!TakeLayout(head, packed.OrigSize, h))
            return false;
        FDeferred = std::make_unique<TPackedRecord>(std::move(packed));
        // Set only on success. The image keeps a plain pointer to the archive, which must still
        // exist whenever ReleaseTextures is called.
        FSource = source;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TGfxImage::MakeDeferredTextures() const
{
    if (!FDeferred)
        return;
    // Images are never const objects: making the textures late changes nothing the image shows.
    auto* self = const_cast<TGfxImage*>(this);
    // Emptying FDeferred first is what stops recursion: LoadFromStream calls InsertTexture, which
    // calls this method again and now returns at once. It also keeps the record alive, since
    // RemoveAllTextures would free it.
    std::unique_ptr<TPackedRecord> packed = std::move(self->FDeferred);
    // TakeLayout writes the header's values over these three fields, so they are saved here and
    // put back after loading, whether or not it worked.
    const TPoint2i patternSize = FPatternSize;
    const int32_t patternCount = FPatternCount;
    const TPoint2i visibleSize = FVisibleSize;
    bool made = false;
    try {
        TMemoryStream stream;
        if (UnpackRecord(*packed, DeferredBytes)) {
            stream.Assign(std::move(DeferredBytes));
            made = self->LoadFromStream(stream);
            // The buffer is lent to the stream and taken back, even after a failed load, so that
            // the next image can inflate into the same memory.
            DeferredBytes = stream.TakeBytes();
        }
    } catch (const std::bad_alloc&) {
        made = false;
    }
    // What was set on the image since it was listed stays; a failure is tried again on the next
    // use, as it comes from the device or from memory, not from the record.
    self->FPatternSize = patternSize;
    self->FPatternCount = patternCount;
    self->FVisibleSize = visibleSize;
    if (!made)
        self->FDeferred = std::move(packed);
}

bool TGfxImage::ReleaseTextures()
{
    // Refuses when there is nothing to free or no record to return to. Dynamic images are refused
    // too, so their textures are not replaced by the recorded pixels.
    if (FDeferred || Textures.empty() || FDynamicImage || !FSource.Archive)
        return false;
    auto packed = std::make_unique<TPackedRecord>();
    // The packed bytes are fetched before the textures are dropped, so a failed read leaves a
    // usable image.
    if (!FSource.Archive->ReadPackedAt(FSource.Record, *packed))
        return false;
    Textures.clear();
    FDeferred = std::move(packed);
    // The inflating buffer keeps the size of the largest record made so far: the picture of a
    // screen that has closed must not leave its size with it.
    std::vector<uint8_t>().swap(DeferredBytes);
    return true;
}

bool TGfxImage::LoadFromStream(TStream& stream)
{
    RemoveAllTextures();
    try {
        TRecordLayout h;
        if (!TakeLayout(stream, stream.Size(), h))
            return false;
        const TGfxPixelFormat stored = h.stored;
        const int64_t rowBytes = h.rowBytes;

        // One row buffer of each kind serves all textures, as the header gives them a single size.
        std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
        std::vector<uint32_t> argb(static_cast<size_t>(h.textureWidth));
        for (int32_t t = 0; t < h.textureCount; ++t) {
            TGfxLockableTexture* texture = InsertTexture(h.textureWidth, h.textureHeight);
            void* bits = nullptr;
            int32_t pitch = 0;
            if (!texture || !texture->Lock(bits, pitch)) {
                RemoveAllTextures();
                return false;
            }
            // The format is asked of the texture once it is made, and that answer decides whether
            // rows are copied or converted.
            const TGfxPixelFormat target = texture->Format();
            bool complete = true;
            // Rows laid out as the texture wants them are read in one go.
            const bool whole = target == stored && pitch == rowBytes;
            // With 400-byte rows and a pitch of 400, one read fills the texture. With a pitch of
            // 512 it would put the second row 112 bytes too early, so the loop below places each
            // row by itself.
            if (whole) {
                const int64_t bytes = rowBytes * h.textureHeight;
                complete = stream.Read(bits, bytes) == bytes;
            }
            for (int32_t y = 0; y < h.textureHeight && complete && !whole; ++y) {
                auto* dest = static_cast<uint8_t*>(bits) + int64_t(y) * pitch;
                // 32-bit ARGB is the middle step of every conversion. Rows stored that way are
                // read straight into argb; other formats go through row first and need a second
                // conversion to reach the target.
                if (stored == apf_A8R8G8B8) {
                    complete = stream.Read(argb.data(), rowBytes) == rowBytes;
                    if (target == stored)
                        std::memcpy(dest, argb.data(), size_t(rowBytes));
                    else
                        ConvertRowFromArgb(argb.data(), dest, target, h.textureWidth);
                } else {
                    complete = stream.Read(row.data(), rowBytes) == rowBytes;
                    if (target == stored) {
                        std::memcpy(dest, row.data(), row.size());
                    } else {
                        ConvertRowToArgb(row.data(), argb.data(), stored, h.textureWidth);
                        ConvertRowFromArgb(argb.data(), dest, target, h.textureWidth);
                    }
                }
            }
            // Unlocked on success and on a short read alike, before the texture is removed or its
            // mipmaps are built from the top level.
            texture->Unlock();
            if (!complete) {
                RemoveAllTextures();
                return false;
            }
            if (texture->MipMapping())
                texture->UpdateMipmaps();
        }
        return true;
    } catch (const std::exception&) {
        RemoveAllTextures();
        return false;
    }
}

bool TGfxImage::LoadFromArchive(const std::string& key, TGfxArchive& archive)
{
    // The image no longer belongs to a listed record, so ReleaseTextures will refuse it from here
    // on, even if this load fails.
    FSource = {};
    TMemoryStream stream;
    if (!archive.ReadMemStream(key, stream))
        return false;
    stream.SetPosition(0);
    return LoadFromStream(stream);
}

bool TGfxImage::LoadFromFile(const std::string& fileName)
{
    RemoveAllTextures();
    FSource = {};
    const auto picture = LoadPngRgba(fileName);
    if (!picture || picture->Width > MaxTextureSize || picture->Height > MaxTextureSize)
        return false;
    // InsertTexture takes its format from FPixelFormat, so the field is switched for that one call
    // and then restored, leaving the caller's setting as it was.
    const TGfxPixelFormat preset = FPixelFormat;
    FPixelFormat = apf_A8R8G8B8;
    TGfxLockableTexture* texture = InsertTexture(picture->Width, picture->Height);
    FPixelFormat = preset;
    void* bits = nullptr;
    int32_t pitch = 0;
    if (!texture || !texture->Lock(bits, pitch)) {
        RemoveAllTextures();
        return false;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(picture->Width));
    for (int32_t y = 0; y < picture->Height; ++y) {
        for (int32_t x = 0; x < picture->Width; ++x) {
            const uint8_t* p = picture->Pixel(x, y);
            // The picture's bytes come as red, green, blue, alpha and are packed with alpha on
            // top: 11 22 33 FF in hex becomes FF112233.
            argb[size_t(x)] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        auto* dest = static_cast<uint8_t*>(bits) + int64_t(y) * pitch;
        if (texture->Format() == apf_A8R8G8B8)
            std::memcpy(dest, argb.data(), argb.size() * 4);
        else
            ConvertRowFromArgb(argb.data(), dest, texture->Format(), picture->Width);
    }
    texture->Unlock();
    if (texture->MipMapping())
        texture->UpdateMipmaps();
    return true;
}

int32_t TGfxImage::Locate(int32_t pattern, int32_t& x0, int32_t& y0) const
{
    // Rejecting sizes of zero or less here also protects the divisions below.
    if (pattern < 0 || FPatternSize.x <= 0 || FPatternSize.y <= 0)
        return -1;
    // rest finds the texture and pattern finds the cell. With 64 x 64 patterns on 256 x 128
    // textures there are 4 columns and 2 rows, so pattern 13 leaves 13 - 8 = 5 and lies in texture
    // 1, at column 13 % 4 = 1 and row (13 / 4) % 2 = 1, which is pixel (64, 64).
    int32_t rest = pattern;
    for (int32_t i = 0; i < TextureCount(); ++i) {
        const int32_t columns = Textures[size_t(i)]->Width() / FPatternSize.x;
        const int32_t rows = Textures[size_t(i)]->Height() / FPatternSize.y;
        if (columns <= 0 || rows <= 0)
            return -1;
        if (rest < columns * rows) {
            // Column and row come from the index as given: every texture has one size.
            x0 = (pattern % columns) * FPatternSize.x;
            y0 = ((pattern / columns) % rows) * FPatternSize.y;
            return i;
        }
        rest -= columns * rows;
    }
    return -1;
}

int32_t TGfxImage::RetrieveTex(int32_t pattern, TPoint4& mapping) const
{
    return RetrieveTex(pattern, TRect{0, 0, FVisibleSize.x, FVisibleSize.y}, false, false, mapping);
}

int32_t TGfxImage::RetrieveTex(int32_t pattern, const TRect& srcRect, bool mirror, bool flip, TPoint4& mapping) const
{
    int32_t x0 = 0, y0 = 0;
    const int32_t index = Locate(pattern, x0, y0);
    if (index < 0)
        return -1;
    const float w = float(Textures[size_t(index)]->Width());
    const float h = float(Textures[size_t(index)]->Height());
    // The source rectangle is cut to the visible size, so a larger one does not reach over into
    // the neighbouring pattern by its width or height.
    const int32_t width = std::min(srcRect.Width(), FVisibleSize.x);
    const int32_t height = std::min(srcRect.Height(), FVisibleSize.y);
    // Pixels become fractions of the texture: a pattern at x0 = 64, 64 wide, on a 256-wide texture
    // runs from 0.25 to 0.5.
    float left = float(x0 + srcRect.Left) / w, right = float(x0 + srcRect.Left + width) / w;
    float top = float(y0 + srcRect.Top) / h, bottom = float(y0 + srcRect.Top + height) / h;
    if (mirror)
        std::swap(left, right);
    if (flip)
        std::swap(top, bottom);
    // Corners run from top left clockwise. Mirror and flip have only exchanged the edge values, so
    // the order of the corners stays the same.
    mapping = {TPoint2{left, top}, TPoint2{right, top}, TPoint2{right, bottom}, TPoint2{left, bottom}};
    return index;
}

TGfxImages::TGfxImages()
{
    Archive.SetOpenMode(aomReadOnly);
    // The handlers capture this, so their ids are kept for the destructor to unsubscribe.
    // Destroying the device empties the list, and indices and image pointers held elsewhere are
    // invalid afterwards.
    Subscriptions.push_back(GfxEvents().Subscribe(evDeviceDestroyed, [this](TGfxEventParam&) { RemoveAll(); }));
    Subscriptions.push_back(GfxEvents().Subscribe(evDeviceReset, [this](TGfxEventParam&) {
        for (auto& image : Images)
            if (image)
                image->HandleDeviceReset();
    }));
    Subscriptions.push_back(GfxEvents().Subscribe(evDeviceLost, [this](TGfxEventParam&) {
        for (auto& image : Images)
            if (image)
                image->HandleDeviceLost();
    }));
}

TGfxImages::~TGfxImages()
{
    // Unsubscribing comes first, so that no device event can reach a list being taken down.
    for (const int32_t id : Subscriptions)
        GfxEvents().Unsubscribe(id);
    RemoveAll();
}

TGfxImage* TGfxImages::Items(int32_t index) const
{
    // Gives null for an emptied slot as well as for an index out of range, so loops up to
    // ItemCount must test each result.
    return index >= 0 && index < ItemCount() ? Images[size_t(index)].get() : nullptr;
}

// Takes the first empty slot and never moves other images: with slots 0 and 2 in use, the next
// image gets 1 and the one after it 3.
int32_t TGfxImages::Store(std::unique_ptr<TGfxImage> image)
{
    SearchDirty = true;
    for (size_t i = 0; i < Images.size(); ++i) {
        if (!Images[i]) {
            Images[i] = std::move(image);
            return int32_t(i);
        }
    }
    Images.push_back(std::move(image));
    return int32_t(Images.size() - 1);
}

int32_t TGfxImages::AddFromArchive(const std::string& key, TGfxArchive& archive, bool mipMapping,
                                   const std::string& name)
{
    return AddFromArchiveEx(key, archive, name, apf_Unknown, mipMapping, false);
}

int32_t TGfxImages::AddFromArchiveEx(const std::string& key, TGfxArchive& archive, const std::string& name,
                                     TGfxPixelFormat pixelFormat, bool mipMapping, bool dynamicImage)
{
    return AddLoaded(name.empty() ? MediaLinkLocalName(key) : name, pixelFormat, mipMapping, dynamicImage,
                     [&](TGfxImage& image) { return image.LoadFromArchive(key, archive); });
}

int32_t TGfxImages::AddDeferred(const std::string& name, TPackedRecord packed, TStream& head, TImageRecordSource source)
{
    // The record is moved out of packed inside the callback, which works because AddLoaded calls
    // it just once.
    return AddLoaded(name, apf_Unknown, false, false,
                     [&](TGfxImage& image) { return image.LoadDeferred(std::move(packed), head, source); });
}

int32_t TGfxImages::AddFromFile(const std::string& fileName, bool mipMapping, const std::string& name)
{
    return AddFromFileEx(fileName, name, apf_Unknown, mipMapping, false);
}

int32_t TGfxImages::AddFromFileEx(const std::string& fileName, const std::string& name, TGfxPixelFormat pixelFormat,
                                  bool mipMapping, bool dynamicImage)
{
    // The folder is cut off before the last dot is sought, so dots in folder names do not matter:
    // "ui.old/panel.v2.png" gives "panel.v2". Without a dot the whole name is kept.
    std::string fallback = FileNamePart(fileName);
    fallback = fallback.substr(0, fallback.rfind('.'));
    return AddLoaded(name.empty() ? fallback : name, pixelFormat, mipMapping, dynamicImage,
                     [&](TGfxImage& image) { return image.LoadFromFile(fileName); });
}

int32_t TGfxImages::AddLoaded(const std::string& name, TGfxPixelFormat pixelFormat, bool mipMapping, bool dynamicImage,
                              const std::function<bool(TGfxImage&)>& load)
{
    auto image = std::make_unique<TGfxImage>();
    image->SetName(name);
    // The settings must precede load, because InsertTexture reads them when it creates textures.
    image->SetMipMapping(mipMapping);
    image->SetDynamicImage(dynamicImage);
    image->SetPixelFormat(pixelFormat);
    if (!load(*image))
        return -1;
    // The name is copied because image is given away on the next line. OnItemLoad runs after
    // storing, so its handler can already find the image.
    const std::string stored = image->Name();
    const int32_t index = Store(std::move(image));
    if (OnItemLoad)
        OnItemLoad(stored);
    return index;
}

void TGfxImages::RebuildSearch() const
{
    SearchObjects.clear();
    // Holds slot numbers, not pointers, and skips empty slots, so the name getter used for sorting
    // and searching never meets a null image.
    for (size_t i = 0; i < Images.size(); ++i)
        if (Images[i])
            SearchObjects.push_back(int32_t(i));
    SortNameIndex(SearchObjects, [this](int32_t i) -> const std::string& { return Images[size_t(i)]->Name(); });
    SearchDirty = false;
    // The remembered result may point to a slot that was emptied or refilled, so it is forgotten
    // together with the old order.
    LastName.clear();
    LastIndex = -1;
}

int32_t TGfxImages::IndexOf(const std::string& name) const
{
    // Adding and removing set the flag themselves. SetName on a listed image does not, so
    // MarkSearchDirty has to follow a rename or the sorted order no longer fits the names.
    if (SearchDirty)
        RebuildSearch();
    // Only hits are reused, and only for the same spelling; a miss or a different case goes
    // through the search again.
    if (LastIndex >= 0 && name == LastName)
        return LastIndex;
    const int32_t index = SearchNameIndex(
        SearchObjects, name, [this](int32_t i) -> const std::string& { return Images[size_t(i)]->Name(); });
    LastName = name;
    LastIndex = index;
    return index;
}

int32_t TGfxImages::IndexOf(const TGfxImage* element) const
{
    if (!element)
        return -1;
    for (size_t i = 0; i < Images.size(); ++i)
        if (Images[i].get() == element)
            return int32_t(i);
    return -1;
}

TGfxImage* TGfxImages::GetImage(const std::string& name) const
{
    const int32_t index = IndexOf(name);
    return index < 0 ? nullptr : Images[size_t(index)].get();
}

int32_t TGfxImages::Include(TGfxImage* element)
{
    if (!element)
        return -1;
    const int32_t index = IndexOf(element);
    // An image already listed must not be wrapped in a second unique_ptr, which would delete it
    // twice.
    return index >= 0 ? index : Store(std::unique_ptr<TGfxImage>(element));
}

void TGfxImages::Remove(int32_t index)
{
    if (index < 0 || index >= ItemCount())
        return;
    // The slot is emptied, not erased, so the indices of the other images stay valid.
    Images[size_t(index)].reset();
    SearchDirty = true;
}

void TGfxImages::RemoveAll()
{
    Images.clear();
    SearchDirty = true;
}

int32_t TGfxImages::Resolve(const std::string& name)
{
    // Differs from IndexOf only in reporting a miss through OnItemFail, each time it happens.
    const int32_t index = IndexOf(name);
    if (index < 0 && OnItemFail)
        OnItemFail(name);
    return index;
}

std::string ArchiveImageName(const std::string& mediaFileName, const std::string& recordKey)
{
    const std::string part = FileNamePart(recordKey);
    if (mediaFileName == "MainMenu.asvf" || mediaFileName == "MissionGUI.asvf")
        return part;
    // Joined without a separator: "Units.asvf" and the key "gfx/tank" give "Units.asvftank". The
    // file name keeps equal record names from different archives apart.
    return mediaFileName + part;
}

int32_t AddArchiveImages(TGfxImages& images, TGfxArchive& archive, const std::string& mediaFileName)
{
    return AddArchiveImages(images, {TImageArchive{&archive, mediaFileName}});
}

int32_t AddArchiveImages(TGfxImages& images, const std::vector<TImageArchive>& archives, TImageReadAhead* ahead,
                         std::vector<const TGfxArchive*>* damaged)
{
    struct Entry {
        const TGfxArchive* Archive;
        int32_t Index;
        std::string Name;
        bool Ahead; // read already: Record holds it, and Read says whether it could be
        bool Read;
        TPrefetchedRecord Record;
    };
    std::vector<Entry> entries;
    std::vector<TPrefetchItem> items;
    for (const TImageArchive& source : archives)
        for (int32_t i = 0; i < source.Archive->RecordCount(); ++i) {
            if (source.Archive->RecordType(i) != artImage)
                continue;
            Entry entry{.Archive = source.Archive,
                        .Index = i,
                        .Name = ArchiveImageName(source.MediaFileName, source.Archive->RecordKey(i))};
            // A record taken from ahead is not queued for prefetching, and entries keeps archive
            // and table order whichever way a record arrives.
            entry.Ahead = ahead && ahead->Take(*source.Archive, i, entry.Record);
            entry.Read = entry.Ahead;
            if (!entry.Ahead)
                items.push_back({source.Archive, i});
            entries.push_back(std::move(entry));
        }
    // Every record is inflated and checked now, on worker threads; the textures are made when
    // an image is first drawn, so that start-up does not fill the device with all of them.
    TArchivePrefetch records(std::move(items), ImageRecordHeaderSize);
    int32_t added = 0;
    for (Entry& entry : entries) {
        // Next must be called once for each entry that was queued, in the same order, failed ones
        // included. Skipping a call would pair later names with the wrong records.
        if (!entry.Ahead)
            entry.Read = records.Next(entry.Record);
        // Record is taken apart here: Head feeds the header check, while Packed goes to the image
        // to be inflated on first use.
        TMemoryStream head(std::move(entry.Record.Head));
        if (entry.Read &&
            images.AddDeferred(entry.Name, std::move(entry.Record.Packed), head, {entry.Archive, entry.Index}) >= 0)
            ++added;
        else if (damaged && std::find(damaged->begin(), damaged->end(), entry.Archive) == damaged->end())
            damaged->push_back(entry.Archive);
    }
    return added;
}

} // namespace quorvane
