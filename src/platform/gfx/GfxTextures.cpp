/*
 * Runs the life of a texture on its device: registration, initializing, finalizing and detaching,
 * with the backend's work left to DoInitialize and DoFinalize. Each change of content passes
 * through ContentChanging, which settles pending users and then takes a fresh serial. Render
 * targets also track what was drawn since the last clear, as one bounding rectangle and a grid of
 * squares.
 */
#include "platform/gfx/GfxTextures.h"

#include "platform/gfx/GfxDevice.h"

#include <algorithm>
#include <atomic>

namespace quorvane::platform {

namespace {

uint64_t NextContentSerial()
{
    // Textures are made and drawn on the thread of their device, but serials stay unique anyway.
    static std::atomic<uint64_t> serial{0};
    // The first serial handed out is 1, and all textures share the one counter.
    return ++serial;
}

} // namespace

TGfxTexture::TGfxTexture(TGfxDevice* Device) : FDevice(Device), FContentSerial(NextContentSerial())
{
    if (FDevice) {
        FDevice->RegisterTexture(this);
    }
}

TGfxTexture::~TGfxTexture()
{
    // Derived textures finalize in their own destructors; here only the device link goes.
    if (FDevice) {
        FDevice->UnregisterTexture(this);
    }
}

void TGfxTexture::SetSize(int32_t Width, int32_t Height)
{
    if (Width == FWidth && Height == FHeight) {
        return;
    }
    // Finalize clears FActive, so the state is remembered first. An inactive texture just takes
    // the new size, while an active one that cannot be made again ends up inactive.
    const bool wasActive = FActive;
    Finalize();
    FWidth = Width;
    FHeight = Height;
    if (wasActive) {
        Initialize();
    }
}

void TGfxTexture::SetFormat(TGfxPixelFormat Format)
{
    if (!FActive) {
        FFormat = Format;
    }
}

void TGfxTexture::SetMipMapping(bool Value)
{
    if (!FActive) {
        FMipMapping = Value;
    }
}

bool TGfxTexture::Initialize()
{
    Finalize();
    if (!FDevice || FWidth < 1 || FHeight < 1 || FWidth > MaxTextureSize || FHeight > MaxTextureSize) {
        return false;
    }
    ContentChanging();
    FActive = DoInitialize();
    return FActive;
}

void TGfxTexture::Finalize()
{
    if (FActive) {
        // Users of the old pixels are settled while the pixels still exist, so this precedes
        // DoFinalize.
        ContentChanging();
        DoFinalize();
        FActive = false;
    }
}

void TGfxTexture::ContentChanging()
{
    if (FDevice) {
        FDevice->SettleUsersOf(this);
    }
    FContentSerial = NextContentSerial();
}

void TGfxRenderTargetTexture::SetCleared(uint32_t Color)
{
    FClearedColor = Color;
    FDrawnArea = {};
    // Rounds up so a partial square at the edge counts: a width of 100 gives (100 + 31) / 32 = 4
    // columns.
    FTileColumns = (Width() + DrawnTileSize - 1) / DrawnTileSize;
    const int32_t rows = (Height() + DrawnTileSize - 1) / DrawnTileSize;
    FDrawnTiles.assign(static_cast<size_t>(std::max(FTileColumns * rows, 0)), false);
}

bool TGfxRenderTargetTexture::DrawnTile(int32_t TileX, int32_t TileY) const
{
    // The column is checked by itself because one too large would index into the next row. A row
    // too large is caught by the size check below.
    if (FDrawnTiles.empty() || TileX < 0 || TileY < 0 || TileX >= FTileColumns) {
        return true;
    }
    const auto index = static_cast<size_t>(TileY) * static_cast<size_t>(FTileColumns) + static_cast<size_t>(TileX);
    return index >= FDrawnTiles.size() || FDrawnTiles[index];
}

void TGfxRenderTargetTexture::AddDrawn(const TRect& Rect)
{
    if (Rect.Width() <= 0 || Rect.Height() <= 0) {
        return;
    }
    if (!FDrawnTiles.empty()) {
        const int32_t rows = static_cast<int32_t>(FDrawnTiles.size()) / std::max(FTileColumns, 1);
        // Right and Bottom are exclusive, hence the - 1: a right edge of 32 stays in column 0, and
        // 33 reaches column 1.
        const int32_t right = std::min((Rect.Right - 1) / DrawnTileSize, FTileColumns - 1);
        const int32_t bottom = std::min((Rect.Bottom - 1) / DrawnTileSize, rows - 1);
        for (int32_t y = std::max(Rect.Top, 0) / DrawnTileSize; y <= bottom; ++y) {
            for (int32_t x = std::max(Rect.Left, 0) / DrawnTileSize; x <= right; ++x) {
                FDrawnTiles[static_cast<size_t>(y) * static_cast<size_t>(FTileColumns) + static_cast<size_t>(x)] = true;
            }
        }
    }
    // An empty area is replaced, not merged, since a union with its zero corners would stretch the
    // result to the origin.
    if (FDrawnArea.Width() <= 0 || FDrawnArea.Height() <= 0) {
        FDrawnArea = Rect;
        return;
    }
    FDrawnArea = {std::min(FDrawnArea.Left, Rect.Left), std::min(FDrawnArea.Top, Rect.Top),
                  std::max(FDrawnArea.Right, Rect.Right), std::max(FDrawnArea.Bottom, Rect.Bottom)};
}

void TGfxRenderTargetTexture::ForgetDrawnWithin(const TRect& Rect)
{
    if (FDrawnTiles.empty()) {
        return;
    }
    const int32_t rows = static_cast<int32_t>(FDrawnTiles.size()) / std::max(FTileColumns, 1);
    // Rounds the near edge up while the far edge rounds down, so squares covered in part keep
    // their mark. In a picture 200 wide, a rectangle from 10 to 100 clears columns 1 and 2.
    const auto first = [](int32_t v) { return (std::max(v, 0) + DrawnTileSize - 1) / DrawnTileSize; };
    // A square counts when it lies inside, or reaches past the picture's edge from inside.
    const auto last = [](int32_t v, int32_t size, int32_t count) {
        return v >= size ? count : std::max(v, 0) / DrawnTileSize;
    };
    const int32_t right = last(Rect.Right, Width(), FTileColumns);
    const int32_t bottom = last(Rect.Bottom, Height(), rows);
    for (int32_t y = first(Rect.Top); y < bottom; ++y) {
        for (int32_t x = first(Rect.Left); x < right; ++x) {
            FDrawnTiles[static_cast<size_t>(y) * static_cast<size_t>(FTileColumns) + static_cast<size_t>(x)] = false;
        }
    }
}

void TGfxTexture::DetachDevice()
{
    // Finalizing needs the device link, so it comes before the link is dropped. The destructor
    // then skips unregistering.
    Finalize();
    FDevice = nullptr;
}

} // namespace quorvane::platform
