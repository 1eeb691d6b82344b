#include "platform/gfx/GfxDevice.h"

#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxFactory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <thread>

namespace quorvane::platform {

namespace {

// The pixels a quad may touch, within a picture of the size; all of it for a corner that is
// not a finite number.
TRect PixelBounds(const TPoint4& Points, int32_t Width, int32_t Height)
{
    float left = Points[0].x, right = left, top = Points[0].y, bottom = top;
    for (const TPoint2& p : Points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return {0, 0, Width, Height};
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const auto clamp = [](float v, int32_t size) {
        return static_cast<int32_t>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    return {clamp(std::floor(left), Width), clamp(std::floor(top), Height), clamp(std::ceil(right), Width),
            clamp(std::ceil(bottom), Height)};
}

bool Overlap(const TRect& A, const TRect& B)
{
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TRect Union(const TRect& A, const TRect& B)
{
    if (A.Width() <= 0 || A.Height() <= 0) {
        return B;
    }
    if (B.Width() <= 0 || B.Height() <= 0) {
        return A;
    }
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

int64_t Area(const TRect& R)
{
    return int64_t{R.Width()} * R.Height();
}

// Adds the pixels to disjoint parts: a part they overlap or touch takes them in, and so on
// while parts meet. Past a few parts, the two whose union adds the fewest pixels become one.
void AddPart(std::vector<TRect>& Parts, TRect Pixels)
{
    if (Pixels.Width() <= 0 || Pixels.Height() <= 0) {
        return;
    }
    const auto meet = [](const TRect& A, const TRect& B) {
        return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
    };
    for (auto it = Parts.begin(); it != Parts.end();) {
        if (meet(*it, Pixels)) {
            Pixels = Union(*it, Pixels);
            Parts.erase(it);
            it = Parts.begin();
        } else {
            ++it;
        }
    }
    Parts.push_back(Pixels);
    constexpr size_t kMostParts = 16;
    if (Parts.size() <= kMostParts) {
        return;
    }
    size_t first = 0, second = 1;
    int64_t least = INT64_MAX;
    for (size_t a = 0; a < Parts.size(); ++a) {
        for (size_t b = a + 1; b < Parts.size(); ++b) {
            const int64_t added = Area(Union(Parts[a], Parts[b])) - Area(Parts[a]) - Area(Parts[b]);
            if (added < least) {
                least = added;
                first = a;
                second = b;
            }
        }
    }
    const TRect joined = Union(Parts[first], Parts[second]);
    Parts.erase(Parts.begin() + static_cast<std::ptrdiff_t>(second));
    Parts.erase(Parts.begin() + static_cast<std::ptrdiff_t>(first));
    AddPart(Parts, joined);
}

// The pixels of a target of the size where the quad may sample the texels of its texture: all
// its bounds unless it is upright within the texture.
TRect SampledPixels(const TGfxQuad& Quad, const TRect& Texels, int32_t Width, int32_t Height)
{
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
                         m[0].y == m[1].y && m[2].y == m[3].y && m[0].x == m[3].x && m[1].x == m[2].x;
    const bool within = std::all_of(m.begin(), m.end(), [](const TPoint2& uv) {
        return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
    });
    const auto w = static_cast<float>(Quad.Texture->Width());
    const auto h = static_cast<float>(Quad.Texture->Height());
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!upright || !within ||
        !SpanOfTexels(p[0].x, p[1].x, m[0].x * w, m[1].x * w, Texels.Left, Texels.Right, x0, x1) ||
        !SpanOfTexels(p[0].y, p[3].y, m[0].y * h, m[3].y * h, Texels.Top, Texels.Bottom, y0, y1)) {
        return PixelBounds(p, Width, Height);
    }
    // One pixel more for rounding.
    const auto clamp = [](float v, int32_t size) {
        return static_cast<int32_t>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    return {clamp(std::floor(x0) - 1.0f, Width), clamp(std::floor(y0) - 1.0f, Height),
            clamp(std::ceil(x1) + 1.0f, Width), clamp(std::ceil(y1) + 1.0f, Height)};
}

bool SameBits(const void* A, const void* B, size_t Size)
{
    return std::memcmp(A, B, Size) == 0;
}

// The same draw: the same texture, corners, texture corners, colours and effect, bit for bit.
bool SameQuad(const TGfxQuad& A, const TGfxQuad& B)
{
    return A.Texture == B.Texture && A.Effect == B.Effect && SameBits(&A.Points, &B.Points, sizeof A.Points) &&
           SameBits(&A.Mapping, &B.Mapping, sizeof A.Mapping) && SameBits(&A.Colors, &B.Colors, sizeof A.Colors);
}

uint64_t HashBits(uint64_t Hash, const void* Bits, size_t Size)
{
    const auto* bytes = static_cast<const unsigned char*>(Bits);
    for (size_t i = 0; i < Size; ++i) {
        Hash = (Hash ^ bytes[i]) * 0x100000001B3ull;
    }
    return Hash;
}

// The pairing of two passes' steps (TGfxDevice::PairSteps), on the steps' fields alone.

// A hash of what SameStep compares.
template <class TStep>
uint64_t HashOfStep(const TStep& S)
{
    uint64_t h = 0xCBF29CE484222325ull;
    h = HashBits(h, &S.Kind, sizeof S.Kind);
    h = HashBits(h, &S.Color, sizeof S.Color);
    h = HashBits(h, &S.TextureSerial, sizeof S.TextureSerial);
    if (S.Kind == TStep::kQuad) {
        h = HashBits(h, &S.Drawn.Texture, sizeof S.Drawn.Texture);
        h = HashBits(h, &S.Drawn.Effect, sizeof S.Drawn.Effect);
        h = HashBits(h, &S.Drawn.Points, sizeof S.Drawn.Points);
        h = HashBits(h, &S.Drawn.Mapping, sizeof S.Drawn.Mapping);
        h = HashBits(h, &S.Drawn.Colors, sizeof S.Drawn.Colors);
    }
    return h;
}

// One pass's clears and quads to be paired, with their hashes.
template <class TStep>
struct TSide {
    std::vector<const TStep*> Steps;
    std::vector<uint64_t> Hashes;
};

// Steps First..Last of From into the side; the flushes, which leave no pixels, go to Unpaired.
template <class TStep>
void GatherSide(const std::vector<TStep>& From, size_t First, size_t Last, TSide<TStep>& To,
                std::vector<const TStep*>& Unpaired)
{
    for (size_t i = First; i < Last; ++i) {
        if (From[i].Kind == TStep::kFlush) {
            Unpaired.push_back(&From[i]);
        } else {
            To.Steps.push_back(&From[i]);
            To.Hashes.push_back(HashOfStep(From[i]));
        }
    }
}

// Old steps OldFirst..OldLast against new steps NewFirst..NewLast, still to be paired.
struct TStretch {
    size_t OldFirst, OldLast, NewFirst, NewLast;
};

// The same steps at either end of the stretch are paired: the stretch leaves them out.
template <class TSame>
void TrimSameEnds(TStretch& S, const TSame& Same)
{
    while (S.OldFirst < S.OldLast && S.NewFirst < S.NewLast && Same(S.OldFirst, S.NewFirst)) {
        ++S.OldFirst;
        ++S.NewFirst;
    }
    while (S.OldFirst < S.OldLast && S.NewFirst < S.NewLast && Same(S.OldLast - 1, S.NewLast - 1)) {
        --S.OldLast;
        --S.NewLast;
    }
}

struct THashEntry {
    uint64_t Hash;
    bool New;
    size_t Index;
};

// The steps of the stretch that occur once on each side, as pairs of their old and new indices
// in the old order.
template <class TSame>
void OnceOnEachSide(const std::vector<uint64_t>& OldHashes, const std::vector<uint64_t>& NewHashes, const TStretch& S,
                    const TSame& Same, std::vector<THashEntry>& Entries,
                    std::vector<std::pair<size_t, size_t>>& Anchors)
{
    Anchors.clear();
    if (S.OldFirst >= S.OldLast || S.NewFirst >= S.NewLast) {
        return;
    }
    Entries.clear();
    for (size_t i = S.OldFirst; i < S.OldLast; ++i) {
        Entries.push_back({OldHashes[i], false, i});
    }
    for (size_t j = S.NewFirst; j < S.NewLast; ++j) {
        Entries.push_back({NewHashes[j], true, j});
    }
    std::sort(Entries.begin(), Entries.end(), [](const THashEntry& a, const THashEntry& b) {
        return a.Hash != b.Hash ? a.Hash < b.Hash : a.New < b.New;
    });
    for (size_t k = 0; k < Entries.size();) {
        size_t end = k + 1;
        while (end < Entries.size() && Entries[end].Hash == Entries[k].Hash) {
            ++end;
        }
        if (end - k == 2 && !Entries[k].New && Entries[k + 1].New && Same(Entries[k].Index, Entries[k + 1].Index)) {
            Anchors.emplace_back(Entries[k].Index, Entries[k + 1].Index);
        }
        k = end;
    }
    std::sort(Anchors.begin(), Anchors.end());
}

// Run gets the indices into Anchors of the longest run of them rising in the new order too, in
// order (patience sorting: piles[n] ends the best run of n + 1 pairs found so far at its lowest
// new index).
void LongestRisingRun(const std::vector<std::pair<size_t, size_t>>& Anchors, std::vector<size_t>& Run)
{
    std::vector<size_t> piles, previous(Anchors.size());
    for (size_t k = 0; k < Anchors.size(); ++k) {
        const auto pile = std::lower_bound(piles.begin(), piles.end(), Anchors[k].second,
                                           [&](size_t a, size_t j) { return Anchors[a].second < j; });
        previous[k] = pile == piles.begin() ? SIZE_MAX : *(pile - 1);
        if (pile == piles.end()) {
            piles.push_back(k);
        } else {
            *pile = k;
        }
    }
    Run.clear();
    for (size_t k = piles.empty() ? SIZE_MAX : piles.back(); k != SIZE_MAX; k = previous[k]) {
        Run.push_back(k);
    }
    std::reverse(Run.begin(), Run.end());
}

} // namespace

bool TGfxDevice::SameStep(const Step& A, const Step& B)
{
    return A.Kind == B.Kind && A.Color == B.Color && A.TextureSerial == B.TextureSerial &&
           (A.Kind != Step::kQuad || SameQuad(A.Drawn, B.Drawn));
}

TGfxDevice::TGfxDevice() = default;

TGfxDevice::~TGfxDevice()
{
    FPictures.clear();
    for (TGfxTexture* texture : std::vector<TGfxTexture*>(FTextures)) {
        texture->DetachDevice();
    }
    for (TGfxCanvas* canvas : FCanvases) {
        canvas->FDevice = nullptr;
    }
    Factory().DeviceGone(this);
}

void TGfxDevice::ShutDown()
{
    Disconnect();
    FPictures.clear();
    for (TGfxTexture* texture : std::vector<TGfxTexture*>(FTextures)) {
        texture->DetachDevice();
    }
}

bool TGfxDevice::Connect()
{
    if (FConnected) {
        return true;
    }
    GfxEvents().Notify(evDeviceInit, this);
    if (!DoConnect()) {
        return false;
    }
    FConnected = true;
    TGfxEventParam param;
    param.Device = this;
    if (!GfxEvents().Notify(evDeviceCreated, param)) {
        Disconnect();
        return false;
    }
    GfxEvents().Notify(evDeviceReset, this);
    GfxEvents().Notify(evTimerReset, this);
    return true;
}

void TGfxDevice::Disconnect()
{
    if (!FConnected) {
        return;
    }
    GfxEvents().Notify(evDeviceDestroyed, this);
    FPictures.clear();
    for (TGfxTexture* texture : std::vector<TGfxTexture*>(FTextures)) {
        texture->Finalize();
    }
    FTargets.clear();
    DoDisconnect();
    FConnected = false;
}

int32_t TGfxDevice::AddSwapChain(GLSurface* Surface, TPoint2i Size)
{
    FSwapChains.push_back({Surface, {std::max(Size.x, 1), std::max(Size.y, 1)}});
    return SwapChainCount() - 1;
}

void TGfxDevice::RemoveAllSwapChains()
{
    FSwapChains.clear();
    ForgetPicture(nullptr);
}

TPoint2i TGfxDevice::SwapChainSize(int32_t Index) const
{
    if (Index < 0 || Index >= SwapChainCount()) {
        return {};
    }
    return FSwapChains[static_cast<size_t>(Index)].Size;
}

bool TGfxDevice::Resize(int32_t Index, TPoint2i Size)
{
    if (Index < 0 || Index >= SwapChainCount() || Size.x < 1 || Size.y < 1) {
        return false;
    }
    FSwapChains[static_cast<size_t>(Index)].Size = Size;
    return true;
}

const TGfxDevice::SwapChain* TGfxDevice::MainSwapChain() const
{
    return FSwapChains.empty() ? nullptr : &FSwapChains.front();
}

void TGfxDevice::WaitNotReady()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool TGfxDevice::Render(uint32_t Background, const TGfxRenderHandler& Handler)
{
    if (!FConnected || FSwapChains.empty()) {
        WaitNotReady();
        return false;
    }
    Flush();
    TGfxRenderTargetTexture* frameTarget = FKeepPictures ? FrameTarget() : nullptr;
    if (!BindTarget(frameTarget)) {
        Rebind();
        return false;
    }
    const bool lost = MainSwapChain()->Surface && MainSwapChain()->Surface->TakePictureLost();
    if (lost) {
        ForgetPicture(nullptr);
    }
    const uint64_t serialBefore = frameTarget ? frameTarget->ContentSerial() : 0;
    FLastFrameInParts = false;
    FFrameParts.clear();
    FFrameDrawnWhole = false;
    FTargets.push_back({frameTarget, false, true, Background});
    FTargets.back().Frame = frameTarget != nullptr;
    Follow(FTargets.back(), true, Background);
    if (Handler) {
        Handler();
    }
    Flush();
    if (frameTarget) {
        FTargets.pop_back();
        // A window uncovered shows nothing of the last frame: the kept one is presented again.
        PresentFrameTarget(*frameTarget, lost ? 0 : serialBefore);
        Rebind();
        return true;
    }
    Binding& frame = FTargets.back();
    FLastFrameKept = false;
    if (frame.Kept && frame.Kept->Comparing) {
        if (frame.Kept->Matched == frame.Kept->Steps.size()) {
            frame.Kept->Comparing = false;
            FLastFrameKept = true;
        } else {
            Diverge(frame);
            FlushNow(frame);
        }
    }
    FTargets.pop_back();
    if (!FLastFrameKept) {
        PresentFrame();
    }
    Rebind();
    return true;
}

bool TGfxDevice::RenderTo(uint32_t Background, bool FillBk, TGfxRenderTargetTexture* Target,
                          const TGfxRenderHandler& Handler)
{
    if (!FConnected || !Target || !Target->Active() || Target->Device() != this) {
        return false;
    }
    Flush();
    if (!BindTarget(Target)) {
        Rebind();
        return false;
    }
    FTargets.push_back({Target, false, FillBk, Background});
    Follow(FTargets.back(), FillBk, Background);
    if (Handler) {
        Handler();
    }
    Flush();
    FTargets.pop_back();
    Rebind();
    return true;
}

void TGfxDevice::PresentFrameTarget(TGfxRenderTargetTexture& Target, uint64_t SerialBefore)
{
    FFrameOnScreen = false;
    FEndingFrame = true;
    if (Picture* kept = PictureOf(&Target)) {
        Settle(*kept);
    }
    FEndingFrame = false;
    FLastFrameKept = !FFrameOnScreen && Target.ContentSerial() == SerialBefore;
    if (FLastFrameKept) {
        return;
    }
    const bool bound = !FFrameOnScreen && BindTarget(nullptr);
    // Only a frame drawn again in parts over the one the screen shows is presented in parts: a
    // frame drawn whole, the first and one whose picture on the screen was lost go whole.
    const bool inParts =
        bound && FLastFrameInParts && !FFrameDrawnWhole && SerialBefore != 0 && !FFrameParts.empty() && PresentsParts();
    const TPoint2i size{Target.Width(), Target.Height()};
    if (bound) {
        // After a swap, or in a buffer of another size, the screen's buffer holds nothing of the
        // frame: it takes all of it once.
        const bool kept = FScreenKeepsFrame && FScreenKeptSize.x == size.x && FScreenKeptSize.y == size.y;
        CopyFrameTarget(Target, inParts && kept ? &FFrameParts : nullptr);
    }
    FFrameOnScreen = false;
    if (inParts) {
        PresentParts(FFrameParts);
    } else {
        PresentFrame();
    }
    FScreenKeepsFrame = inParts;
    FScreenKeptSize = size;
}

void TGfxDevice::CopyFrameTarget(TGfxRenderTargetTexture& Target, const std::vector<TRect>* Parts)
{
    const float width = static_cast<float>(Target.Width());
    const float height = static_cast<float>(Target.Height());
    const TRect whole{0, 0, Target.Width(), Target.Height()};
    const std::vector<TRect> all{whole};
    TGfxQuad copy;
    copy.Texture = &Target;
    copy.Colors = Colors4(0xFFFFFFFF);
    for (const TRect& part : Parts ? *Parts : all) {
        const float left = static_cast<float>(part.Left), top = static_cast<float>(part.Top);
        const float w = static_cast<float>(part.Width()), h = static_cast<float>(part.Height());
        copy.Points = QuadBounds(left, top, w, h);
        copy.Mapping = QuadBounds(left / width, top / height, w / width, h / height);
        SubmitQuad(copy);
    }
    FlushQuads();
}

void TGfxDevice::SetKeepUnchangedPictures(bool Value)
{
    for (const auto& kept : FPictures) {
        Settle(*kept);
    }
    FKeepPictures = Value;
    FPictures.clear();
    for (Binding& binding : FTargets) {
        binding.Kept = nullptr;
    }
}

void TGfxDevice::ForgetPicture(const TGfxRenderTargetTexture* Target)
{
    for (const auto& kept : FPictures) {
        // The frame's picture is kept in a target of its own or in none.
        if (kept->Target == Target || (!Target && kept->Frame)) {
            Settle(*kept);
            kept->Known = false;
        }
    }
}

TGfxDevice::Picture* TGfxDevice::PictureOf(const TGfxRenderTargetTexture* Target)
{
    for (const auto& kept : FPictures) {
        if (kept->Target == Target) {
            return kept.get();
        }
    }
    return nullptr;
}

bool TGfxDevice::Holds(const Picture& Kept) const
{
    if (!Kept.Known) {
        return false;
    }
    if (Kept.Target) {
        return Kept.Target->ContentSerial() == Kept.Serial;
    }
    return MainSwapChain() && MainSwapChain()->Size.x == Kept.Size.x && MainSwapChain()->Size.y == Kept.Size.y;
}

void TGfxDevice::Follow(Binding& Target, bool FillBk, uint32_t Background)
{
    if (!FKeepPictures) {
        return;
    }
    Picture* kept = PictureOf(Target.Target);
    if (!kept) {
        FPictures.push_back(std::make_unique<Picture>());
        kept = FPictures.back().get();
        kept->Target = Target.Target;
    }
    if (!FillBk) {
        // More drawn over the picture: matched on, or written down as it is drawn.
        if (!kept->Comparing && !Holds(*kept)) {
            kept->Known = false;
            return;
        }
        Target.Kept = kept;
        return;
    }
    Target.Kept = kept;
    kept->Frame = Target.Frame;
    // Steps gathered and never drawn: the target still holds the old ones, matched afresh.
    kept->Gathering = false;
    kept->Fresh.clear();
    kept->Damage.clear();
    kept->Resampled.clear();
    if (Holds(*kept)) {
        kept->Comparing = true;
        kept->Matched = 0;
        Target.ClearPending = false;
        Matches(Target, {.Kind = Step::kClear, .Color = Background});
        return;
    }
    kept->Comparing = false;
    kept->Known = true;
    kept->OnScreen = false;
    kept->Steps.clear();
    kept->Steps.push_back({.Kind = Step::kClear, .Color = Background});
    if (!Target.Target && MainSwapChain()) {
        kept->Size = MainSwapChain()->Size;
    }
}

bool TGfxDevice::Matches(Binding& Target, const Step& Next)
{
    Picture& kept = *Target.Kept;
    if (kept.Comparing) {
        if (!kept.Gathering) {
            if (kept.Matched < kept.Steps.size() && (SameStep(kept.Steps[kept.Matched], Next) ||
                                                     ResampledInParts(Target, kept.Steps[kept.Matched], Next))) {
                ++kept.Matched;
                return true;
            }
            if (Target.Target && RedrawsParts()) {
                kept.Gathering = true;
                kept.Fresh.clear();
            } else {
                Diverge(Target);
            }
        }
        if (kept.Gathering) {
            kept.Fresh.push_back(Next);
            return true;
        }
    }
    kept.Steps.push_back(Next);
    if (Next.Kind == Step::kClear) {
        Target.ClearPending = true;
        Target.ClearColor = Next.Color;
    }
    return false;
}

bool TGfxDevice::ResampledInParts(Binding& Target, const Step& Old, const Step& Next)
{
    if (!Target.Target || !RedrawsParts() || Old.Kind != Step::kQuad || Next.Kind != Step::kQuad ||
        !Next.Drawn.Texture || !SameQuad(Old.Drawn, Next.Drawn)) {
        return false;
    }
    const TGfxRenderTargetTexture* source = Next.Drawn.Texture->AsRenderTarget();
    const Picture* changed = source ? PictureOf(source) : nullptr;
    if (!changed || changed->Changes.empty() || changed->Changes.back().To != Next.TextureSerial) {
        return false;
    }
    const auto since = std::find_if(changed->Changes.begin(), changed->Changes.end(),
                                    [&](const Picture::Change& c) { return c.From == Old.TextureSerial; });
    if (since == changed->Changes.end()) {
        return false;
    }
    Picture& kept = *Target.Kept;
    for (auto change = since; change != changed->Changes.end(); ++change) {
        for (const TRect& part : change->Parts) {
            AddPart(kept.Damage, SampledPixels(Next.Drawn, part, Target.Target->Width(), Target.Target->Height()));
        }
    }
    kept.Resampled.emplace_back(kept.Matched, Next.TextureSerial);
    return true;
}

void TGfxDevice::TakeResampled(Picture& Kept)
{
    for (const auto& [step, serial] : Kept.Resampled) {
        if (step < Kept.Steps.size()) {
            Kept.Steps[step].TextureSerial = serial;
        }
    }
    Kept.Resampled.clear();
}

void TGfxDevice::NoteChangedParts(Picture& Kept, uint64_t Before, const std::vector<TRect>& Parts)
{
    // A few repairs one after the other are kept; after anything else they start anew.
    constexpr size_t kMostChanges = 8;
    if (!Kept.Changes.empty() && Kept.Changes.back().To != Before) {
        Kept.Changes.clear();
    }
    if (Kept.Changes.size() == kMostChanges) {
        Kept.Changes.erase(Kept.Changes.begin());
    }
    Kept.Changes.push_back({Before, Kept.Target->ContentSerial(), Parts});
}

void TGfxDevice::DivergeOnScreen(Binding& Target)
{
    if (!BindTarget(nullptr)) {
        BindTarget(Target.Target);
        Diverge(Target);
        return;
    }
    Target.Target = nullptr;
    Diverge(Target);
    Target.Kept->OnScreen = true;
    FFrameOnScreen = true;
}

void TGfxDevice::Diverge(Binding& Target)
{
    Picture& kept = *Target.Kept;
    FFrameDrawnWhole = FFrameDrawnWhole || kept.Frame;
    TakeResampled(kept);
    kept.Damage.clear();
    kept.OnScreen = false;
    kept.Comparing = false;
    std::vector<Step> steps = std::move(kept.Steps);
    steps.resize(kept.Matched);
    kept.Steps.clear();
    kept.Steps.reserve(steps.capacity());
    for (const Step& step : steps) {
        kept.Steps.push_back(step);
        switch (step.Kind) {
        case Step::kClear:
            Target.ClearPending = true;
            Target.ClearColor = step.Color;
            break;
        case Step::kQuad: DrawNow(Target, step.Drawn); break;
        case Step::kFlush: FlushNow(Target); break;
        }
    }
    if (!Target.Target && MainSwapChain()) {
        kept.Size = MainSwapChain()->Size;
    }
}

void TGfxDevice::Settle(Picture& Kept)
{
    if (!Kept.Comparing) {
        return;
    }
    // A target holds the matched picture already; the frame's buffer holds nothing once presented.
    if (Kept.Target && Kept.Matched == Kept.Steps.size() && !Kept.Gathering && Kept.Damage.empty()) {
        TakeResampled(Kept);
        Kept.Comparing = false;
        return;
    }
    if (Drawing() && !FTargets.back().Gone) {
        FlushQuads();
    }
    if (BindTarget(Kept.Target)) {
        FTargets.push_back({Kept.Target, false, false, 0, &Kept});
        if (Kept.Target && RedrawsParts()) {
            Repair(FTargets.back());
        } else {
            Diverge(FTargets.back());
        }
        FlushNow(FTargets.back());
        FTargets.pop_back();
    } else {
        Kept.Comparing = false;
        Kept.Known = false;
    }
    Rebind();
}

void TGfxDevice::Repair(Binding& Target)
{
    Picture& kept = *Target.Kept;
    TakeResampled(kept);
    std::vector<Step>& old = kept.Steps;
    const std::vector<Step>& fresh = kept.Fresh;
    // The old and new steps agree up to Matched and over a common tail, and between them in the
    // pairs PairSteps finds; outside the pixels of the steps left unpaired, the same quads are
    // drawn in the same order, so those pixels stay.
    size_t tail = 0;
    while (tail < old.size() - kept.Matched && tail < fresh.size() &&
           SameStep(old[old.size() - 1 - tail], fresh[fresh.size() - 1 - tail])) {
        ++tail;
    }
    const TGfxRenderTargetTexture& target = *kept.Target;
    const TRect whole{0, 0, target.Width(), target.Height()};
    bool all = target.ContentSerial() != kept.Serial;
    std::vector<TRect> parts = std::move(kept.Damage);
    kept.Damage.clear();
    std::vector<const Step*> unpaired;
    PairSteps(old, kept.Matched, old.size() - tail, fresh, fresh.size() - tail, unpaired);
    for (const Step* step : unpaired) {
        if (step->Kind == Step::kClear) {
            all = true;
        } else if (step->Kind == Step::kQuad) {
            AddPart(parts, PixelBounds(step->Drawn.Points, whole.Right, whole.Bottom));
        }
    }
    old.resize(kept.Matched);
    old.insert(old.end(), fresh.begin(), fresh.end());
    kept.Matched = old.size();
    kept.Gathering = false;
    kept.Fresh.clear();
    int64_t area = 0;
    for (const TRect& part : parts) {
        area += int64_t{part.Width()} * part.Height();
    }
    // A few parts of three quarters of the target still cost less than drawing it whole (four
    // item cards and a scroll bar of a window: seven tenths); beyond that the whole is drawn.
    all = all || 4 * area > 3 * int64_t{whole.Width()} * whole.Height();
    // A frame on the screen alone has no picture in its target to draw parts into: a frame that
    // changed in parts is drawn whole into the target again, one changed all over on the screen.
    if (all || kept.OnScreen) {
        if (all && kept.Frame && FEndingFrame) {
            DivergeOnScreen(Target);
        } else {
            Diverge(Target);
        }
        return;
    }
    kept.Comparing = false;
    if (parts.empty()) {
        return;
    }
    const uint64_t before = target.ContentSerial();
    Changing(Target);
    kept.Serial = target.ContentSerial();
    Target.InPart = true;
    for (const TRect& part : parts) {
        ClipToPart(&part);
        kept.Target->ForgetDrawnWithin(part);
        for (const Step& step : old) {
            switch (step.Kind) {
            case Step::kClear: ClearTarget(step.Color); break;
            case Step::kQuad:
                if (Overlap(PixelBounds(step.Drawn.Points, whole.Right, whole.Bottom), part)) {
                    DrawNow(Target, step.Drawn);
                }
                break;
            case Step::kFlush: break;
            }
        }
    }
    ClipToPart(nullptr);
    Target.InPart = false;
    NoteChangedParts(kept, before, parts);
    if (kept.Frame) {
        FLastFrameInParts = true;
        FFrameParts.insert(FFrameParts.end(), parts.begin(), parts.end());
    }
}

void TGfxDevice::PairSteps(const std::vector<Step>& Old, size_t OldFrom, size_t OldTo, const std::vector<Step>& New,
                           size_t NewTo, std::vector<const Step*>& Unpaired)
{
    // A flush leaves no pixels: only the clears and quads are paired, the flushes left unpaired.
    // A step the same in both may stand alone between changes (a card's frame between its old
    // and new texts, in one pass without a flush), so the two are set side by side as a whole:
    // steps that occur once on each side are paired where their order allows, the most of them,
    // and the same is done again between each two pairs, after pairing the same steps at either
    // end of the stretch.
    TSide<Step> old, fresh;
    GatherSide(Old, OldFrom, OldTo, old, Unpaired);
    GatherSide(New, 0, NewTo, fresh, Unpaired);
    const auto same = [&](size_t i, size_t j) {
        return old.Hashes[i] == fresh.Hashes[j] && SameStep(*old.Steps[i], *fresh.Steps[j]);
    };
    std::vector<TStretch> stretches{{0, old.Steps.size(), 0, fresh.Steps.size()}};
    std::vector<THashEntry> entries;
    std::vector<std::pair<size_t, size_t>> anchors;
    std::vector<size_t> run;
    while (!stretches.empty()) {
        TStretch s = stretches.back();
        stretches.pop_back();
        TrimSameEnds(s, same);
        OnceOnEachSide(old.Hashes, fresh.Hashes, s, same, entries, anchors);
        LongestRisingRun(anchors, run);
        if (run.empty()) {
            for (size_t i = s.OldFirst; i < s.OldLast; ++i) {
                Unpaired.push_back(old.Steps[i]);
            }
            for (size_t j = s.NewFirst; j < s.NewLast; ++j) {
                Unpaired.push_back(fresh.Steps[j]);
            }
            continue;
        }
        // The stretches between the pairs, from the last pair back.
        size_t oldLast = s.OldLast, newLast = s.NewLast;
        for (auto k = run.rbegin(); k != run.rend(); ++k) {
            stretches.push_back({anchors[*k].first + 1, oldLast, anchors[*k].second + 1, newLast});
            oldLast = anchors[*k].first;
            newLast = anchors[*k].second;
        }
        stretches.push_back({s.OldFirst, oldLast, s.NewFirst, newLast});
    }
}

void TGfxDevice::SettlePicture(const TGfxRenderTargetTexture* Target)
{
    if (Picture* kept = PictureOf(Target)) {
        Settle(*kept);
    }
}

void TGfxDevice::SettleUsersOf(const TGfxTexture* Texture)
{
    for (const auto& kept : FPictures) {
        if (!kept->Comparing || kept->Target == Texture) {
            continue;
        }
        const auto uses = [Texture](const Step& s) { return s.Kind == Step::kQuad && s.Drawn.Texture == Texture; };
        const auto first = kept->Steps.begin();
        const auto last = first + static_cast<std::ptrdiff_t>(kept->Matched);
        if (std::any_of(first, last, uses) || std::any_of(kept->Fresh.begin(), kept->Fresh.end(), uses)) {
            Settle(*kept);
        }
    }
}

void TGfxDevice::Changing(Binding& Target)
{
    if (TGfxRenderTargetTexture* target = Target.Target) {
        target->ContentChanging();
        if (Target.Kept) {
            Target.Kept->Serial = target->ContentSerial();
        }
    }
}

void TGfxDevice::Rebind()
{
    if (!FTargets.empty() && !FTargets.back().Gone) {
        BindTarget(FTargets.back().Target);
    }
}

TGfxRenderTargetTexture* TGfxDevice::CurrentTarget() const
{
    return FTargets.empty() || FTargets.back().Frame ? nullptr : FTargets.back().Target;
}

void TGfxDevice::ClearNow(Binding& Target, uint32_t Color)
{
    Target.ClearPending = false;
    Changing(Target);
    ClearTarget(Color);
    if (Target.Target) {
        Target.Target->SetCleared(Color);
    }
}

bool TGfxDevice::ClearInsteadOf(Binding& Target, const TGfxQuad& Quad)
{
    if (!MergesClearsWithCovers()) {
        return false;
    }
    const TPoint2i size =
        Target.Target ? TPoint2i{Target.Target->Width(), Target.Target->Height()} : MainSwapChain()->Size;
    const auto& p = Quad.Points;
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
    if (!upright || std::min(p[0].x, p[1].x) > 0.0f || std::max(p[0].x, p[1].x) < static_cast<float>(size.x) ||
        std::min(p[0].y, p[3].y) > 0.0f || std::max(p[0].y, p[3].y) < static_cast<float>(size.y)) {
        return false;
    }
    if (Quad.Effect != beNormal && Quad.Effect != beUnknown) {
        return false;
    }
    const uint32_t colour = Quad.Colors[0];
    const bool flat = !Quad.Texture &&
                      std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [colour](uint32_t c) { return c == colour; });
    const bool opaque =
        (!Quad.Texture || Quad.Texture->Format() == apf_X8R8G8B8) &&
        std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [](uint32_t c) { return AlphaOf(c) == 255; });
    if (opaque && !flat) {
        // What lay under it never shows: the pending clear goes, and the quad is drawn.
        if (Target.ClearPending) {
            Target.ClearPending = false;
            if (Target.Target) {
                Target.Target->SetCleared(Target.ClearColor);
            }
        }
        return false;
    }
    if (!flat) {
        return false;
    }
    // The one colour the whole target holds, if it is known.
    uint32_t under = 0;
    if (Target.ClearPending) {
        under = Target.ClearColor;
    } else if (Target.Target && Target.Target->DrawnArea().Width() <= 0) {
        under = Target.Target->ClearedColor();
    } else {
        return false;
    }
    // Only the blends that no rounding touches: an opaque colour replaces the target, and black
    // over black leaves black while the alphas add up.
    uint32_t result = 0;
    if (AlphaOf(colour) == 255) {
        result = colour;
    } else if ((colour & 0xFFFFFF) == 0 && (under & 0xFFFFFF) == 0) {
        result = std::min<uint32_t>(255, uint32_t{AlphaOf(colour)} + AlphaOf(under)) << 24;
    } else {
        return false;
    }
    FlushQuads();
    ClearNow(Target, result);
    return true;
}

void TGfxDevice::DrawQuad(const TGfxQuad& Quad)
{
    if (!Drawing() || FTargets.back().Gone) {
        return;
    }
    if (FKeepPictures && Quad.Texture) {
        if (const TGfxRenderTargetTexture* source = Quad.Texture->AsRenderTarget()) {
            SettlePicture(source);
        }
    }
    Binding& binding = FTargets.back();
    if (binding.Kept && Matches(binding, {.Kind = Step::kQuad,
                                          .TextureSerial = Quad.Texture ? Quad.Texture->ContentSerial() : 0,
                                          .Drawn = Quad})) {
        return;
    }
    DrawNow(binding, Quad);
}

void TGfxDevice::DrawNow(Binding& binding, const TGfxQuad& Quad)
{
    if (!binding.InPart && ClearInsteadOf(binding, Quad)) {
        return;
    }
    if (binding.ClearPending) {
        ClearNow(binding, binding.ClearColor);
    }
    if (TGfxRenderTargetTexture* target = binding.Target) {
        MarkDrawn(*target, Quad);
    }
    Changing(binding);
    SubmitQuad(Quad);
}

void TGfxDevice::MarkDrawn(TGfxRenderTargetTexture& Target, const TGfxQuad& Quad)
{
    Target.AddDrawn(PixelBounds(Quad.Points, Target.Width(), Target.Height()));
}

void TGfxDevice::AddDrawn(TGfxRenderTargetTexture& Target, const TRect& Pixels)
{
    Target.AddDrawn(Pixels);
}

void TGfxDevice::Flush()
{
    if (!Drawing() || FTargets.back().Gone) {
        return;
    }
    Binding& binding = FTargets.back();
    if (binding.Kept && Matches(binding, {.Kind = Step::kFlush})) {
        return;
    }
    FlushNow(binding);
}

void TGfxDevice::FlushNow(Binding& Target)
{
    if (Target.ClearPending) {
        ClearNow(Target, Target.ClearColor);
    }
    FlushQuads();
}

void TGfxDevice::RegisterTexture(TGfxTexture* Texture)
{
    FTextures.push_back(Texture);
}

void TGfxDevice::UnregisterTexture(TGfxTexture* Texture)
{
    std::erase(FTextures, Texture);
    // A render target freed while it is being drawn must not stay bound.
    for (auto& binding : FTargets) {
        if (binding.Target == Texture) {
            binding.Target = nullptr;
            binding.Gone = true;
            binding.Kept = nullptr;
        }
    }
    std::erase_if(FPictures, [Texture](const auto& kept) { return kept->Target == Texture; });
    // A texture that goes without being finalized drew as no texture; its steps say so, so
    // that no step points to it.
    for (const auto& kept : FPictures) {
        for (std::vector<Step>* steps : {&kept->Steps, &kept->Fresh}) {
            for (Step& step : *steps) {
                if (step.Drawn.Texture == Texture) {
                    step.Drawn.Texture = nullptr;
                }
            }
        }
    }
}

void TGfxDevice::RegisterCanvas(TGfxCanvas* Canvas)
{
    FCanvases.push_back(Canvas);
}

void TGfxDevice::UnregisterCanvas(TGfxCanvas* Canvas)
{
    std::erase(FCanvases, Canvas);
}

} // namespace quorvane::platform
