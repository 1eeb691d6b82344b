/*
 * Drives a null graphics device through connecting, drawing, reading back and teardown, then
 * checks the quads, pixels and event names it leaves behind. Most drawing tests connect a device,
 * wrap a canvas and a target list around it, and issue canvas calls inside the callbacks of Render
 * or RenderTo, since a fill made outside them is not recorded. What was drawn is then read from
 * the device's quad list in call order. The event hub and the factory are reached through global
 * functions and shared between tests, so a test that subscribes or picks a provider has to undo it
 * before it ends.
 */
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvane::platform;

namespace {

// Subscribes to events for one test and records their names in order.
class EventLog {
public:
    // Subscribes one handler per name. Each handler keeps a pointer to this log, so the log must
    // stay at the same address while subscribed, and the names must view text that outlives it, as
    // they are not copied until an event arrives.
    explicit EventLog(std::vector<std::string_view> Names)
    {
        for (auto name : Names) {
            FIds.push_back(GfxEvents().Subscribe(name, [this, name](TGfxEventParam& Param) {
                Seen.emplace_back(name);
                if (name == evDeviceCreated) {
                    Param.Success = CreatedSucceeds;
                }
            }));
        }
    }
    // Removes each subscription by its id; a handler left behind would write into a destroyed log
    // when a later test raises the same event.
    ~EventLog()
    {
        for (int32_t id : FIds) {
            GfxEvents().Unsubscribe(id);
        }
    }
    std::vector<std::string> Seen;
    // Read when the created event fires, not when subscribing, so a test can change it between two
    // connection attempts.
    bool CreatedSucceeds = true;

private:
    std::vector<int32_t> FIds;
};

// An image of one 256 x 256 texture whose pattern n maps to (n, n)-(n + 1, n + 1) in texels.
class FakeImage : public TGfxImageSource {
public:
    explicit FakeImage(TGfxDevice& Device) : FTexture(Device.CreateLockableTexture())
    {
        FTexture->SetSize(256, 256);
        FTexture->Initialize();
    }
    // Returns the texture index, 0 since there is just one, or -1 for a negative pattern, in which
    // case Mapping is left untouched. Pattern 3 maps to 3/256 through 4/256 on both axes, with the
    // corners running top left, top right, bottom right, bottom left.
    int32_t RetrieveTex(int32_t Pattern, TPoint4& Mapping) const override
    {
        if (Pattern < 0) {
            return -1;
        }
        const float a = static_cast<float>(Pattern) / 256.0f;
        const float b = static_cast<float>(Pattern + 1) / 256.0f;
        Mapping = {TPoint2{a, a}, TPoint2{b, a}, TPoint2{b, b}, TPoint2{a, b}};
        return 0;
    }
    // Ignores the source rectangle and the second flag. Mirroring swaps the corners within the top
    // pair and within the bottom pair, which flips the mapping left to right; a failed lookup
    // skips the swap because Mapping was not filled.
    int32_t RetrieveTex(int32_t Pattern, const TRect&, bool Mirror, bool, TPoint4& Mapping) const override
    {
        const int32_t index = RetrieveTex(Pattern, Mapping);
        if (index >= 0 && Mirror) {
            std::swap(Mapping[0], Mapping[1]);
            std::swap(Mapping[2], Mapping[3]);
        }
        return index;
    }
    TGfxTexture* Texture(int32_t Index) const override { return Index == 0 ? FTexture.get() : nullptr; }

private:
    std::unique_ptr<TGfxLockableTexture> FTexture;
};

// Gives the device a 320 x 200 swap chain before connecting it and hands back the same device. A
// failed connection is reported but does not stop the calling test.
TNullDevice& Connected(TNullDevice& Device)
{
    Device.AddSwapChain(nullptr, {320, 200});
    EXPECT_TRUE(Device.Connect());
    return Device;
}

} // namespace

TEST(GfxNullDevice, ConnectRaisesTheDeviceEventsOnce)
{
    EventLog log({evDeviceInit, evDeviceCreated, evDeviceReset, evTimerReset, evDeviceDestroyed});
    TNullDevice device;
    device.AddSwapChain(nullptr, {320, 200});
    ASSERT_TRUE(device.Connect());
    // Connecting again while connected succeeds but raises nothing, which is why the log below
    // still holds a single set of names.
    ASSERT_TRUE(device.Connect());
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"device-init", "created", "reset", "timer-reset"}));
    device.Disconnect();
    EXPECT_EQ(log.Seen.back(), "destroyed");
    EXPECT_FALSE(device.Connected());
}

TEST(GfxNullDevice, ConnectFailures)
{
    EventLog log({evDeviceInit, evDeviceCreated, evDeviceReset, evDeviceDestroyed});
    TNullDevice device;
    device.SetConnectFails(true);
    // The failure comes after the init event and before the created one, so no destroyed event
    // follows: there was nothing to tear down.
    EXPECT_FALSE(device.Connect());
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"device-init"}));

    // A created handler that reports failure fails the connection and the device is freed again.
    log.Seen.clear();
    device.SetConnectFails(false);
    log.CreatedSucceeds = false;
    EXPECT_FALSE(device.Connect());
    EXPECT_FALSE(device.Connected());
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"device-init", "created", "destroyed"}));

    bool ran = false;
    // Rendering on an unconnected device returns false and must not run the callback.
    EXPECT_FALSE(device.Render(0xFF000000, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(GfxNullDevice, RecordsQuadsInDrawOrderWithEffectAndTarget)
{
    TNullDevice device;
    Connected(device);
    TGfxCanvas canvas(&device);
    FakeImage image(device);
    TGfxRenderTargets targets(&device);
    ASSERT_EQ(targets.Add(1, 64, 32), 0);
    TGfxRenderTargetTexture* target = targets.GetTexture(0);

    canvas.FillRect(0, 0, 10, 10, 0xFFFFFFFF); // outside any drawing: ignored
    // Drawing into a target needs no surrounding Render. This pass adds the first quad but
    // presents no frame, so the frame count checked at the end is 1.
    ASSERT_TRUE(device.RenderTo(0, true, target, [&] {
        canvas.UseImagePt(&image, 3);
        canvas.TexMap(QuadBounds(1, 2, 3, 4), Colors4(0x80FF0000), beAdd);
    }));
    ASSERT_TRUE(device.Render(0xFF000000, [&] {
        canvas.FillRect(Bounds(5, 6, 7, 8), Colors4(1, 2, 3, 4), beShadow);
        canvas.UseTexture(target, QuadBounds(0, 0, 1, 1));
        canvas.TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF), beSrcColorAdd);
        // Selecting no image also drops the target texture chosen two calls earlier, so the next
        // quad is recorded without a texture.
        canvas.UseImagePt(nullptr, 0);
        canvas.TexMap(QuadBounds(0, 0, 1, 1), Colors4(0xFF00FF00), beMultiply);
        // RetrieveTex answers -1 for this pattern; the quad is still drawn, only untextured.
        canvas.UseImagePt(&image, -1);
        canvas.TexMap(QuadBounds(0, 0, 1, 1), Colors4(0xFF00FF00), beInvMultiply);
    }));

    const auto& q = device.Quads();
    // One quad from the target pass and four from the frame; the fill made before either is
    // absent.
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].Target, target);
    EXPECT_EQ(q[0].Texture, image.Texture(0));
    EXPECT_EQ(q[0].Effect, beAdd);
    // Corner 2 is the bottom right one: pattern 3 ends at texel 4, and the bounds 1, 2, 3, 4 are
    // left, top, width and height, giving x = 1 + 3 = 4 and y = 2 + 4 = 6.
    EXPECT_FLOAT_EQ(q[0].Mapping[2].x, 4.0f / 256.0f);
    EXPECT_FLOAT_EQ(q[0].Points[2].x, 4.0f);
    EXPECT_FLOAT_EQ(q[0].Points[2].y, 6.0f);
    EXPECT_EQ(q[0].Colors[3], 0x80FF0000u);

    EXPECT_EQ(q[1].Target, nullptr);
    EXPECT_EQ(q[1].Texture, nullptr);
    EXPECT_EQ(q[1].Effect, beShadow);
    EXPECT_EQ(q[1].Colors, Colors4(1, 2, 3, 4));
    // Right edge 5 + 7 = 12, bottom edge 6 + 8 = 14.
    EXPECT_FLOAT_EQ(q[1].Points[1].x, 12.0f);
    EXPECT_FLOAT_EQ(q[1].Points[3].y, 14.0f);

    EXPECT_EQ(q[2].Texture, target);
    EXPECT_EQ(q[2].Effect, beSrcColorAdd);
    EXPECT_EQ(q[3].Texture, nullptr);
    EXPECT_EQ(q[4].Texture, nullptr);
    EXPECT_EQ(q[4].Effect, beInvMultiply);
    EXPECT_EQ(device.FramesPresented(), 1);
}

TEST(GfxNullDevice, NestedRenderToContinuesTheOuterTarget)
{
    TNullDevice device;
    Connected(device);
    TGfxCanvas canvas(&device);
    TGfxRenderTargets targets(&device);
    ASSERT_EQ(targets.Add(2, 16, 16, apf_X8R8G8B8), 0);
    TGfxRenderTargetTexture* a = targets.GetTexture(0);
    TGfxRenderTargetTexture* b = targets.GetTexture(1);
    device.Render(0, [&] {
        device.RenderTo(0, false, a, [&] {
            canvas.FillRect(0, 0, 1, 1, 1);
            // Leaving the inner pass must restore the target that was current before it, not the
            // screen, so fill 3 lands in a again. Fill 4, after the outer pass, goes to the
            // screen, recorded as a null target.
            device.RenderTo(0, false, b, [&] { canvas.FillRect(0, 0, 1, 1, 2); });
            canvas.FillRect(0, 0, 1, 1, 3);
        });
        canvas.FillRect(0, 0, 1, 1, 4);
    });
    const auto& q = device.Quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].Target, a);
    EXPECT_EQ(q[1].Target, b);
    EXPECT_EQ(q[2].Target, a);
    EXPECT_EQ(q[3].Target, nullptr);
    EXPECT_EQ(device.CurrentTarget(), nullptr);
    EXPECT_FALSE(device.Drawing());
}

TEST(GfxNullDevice, RenderToClearsOnlyWithFillBk)
{
    TNullDevice device;
    Connected(device);
    TGfxRenderTargets targets(&device);
    ASSERT_EQ(targets.Add(1, 4, 2), 0);
    TGfxRenderTargetTexture* target = targets.GetTexture(0);
    std::vector<uint32_t> pixels;
    TPoint2i size;

    // A null callback is accepted, which makes this a plain clear: 4 x 2 gives the 8 equal pixels
    // expected below.
    ASSERT_TRUE(device.RenderTo(0x11223344, true, target, nullptr));
    ASSERT_TRUE(device.ReadPixels(target, pixels, size));
    EXPECT_EQ(size.x, 4);
    EXPECT_EQ(size.y, 2);
    EXPECT_EQ(pixels, std::vector<uint32_t>(8, 0x11223344));

    // With the fill flag off the colour argument is ignored, and the last pixel keeps the value of
    // the earlier clear.
    ASSERT_TRUE(device.RenderTo(0xFFFFFFFF, false, target, nullptr));
    ASSERT_TRUE(device.ReadPixels(target, pixels, size));
    EXPECT_EQ(pixels[7], 0x11223344u);

    EXPECT_FALSE(device.RenderTo(0, true, nullptr, nullptr));
    TNullDevice other;
    Connected(other);
    // A target belongs to the device that made it, so another connected device refuses both to
    // draw into it and to read it.
    EXPECT_FALSE(other.RenderTo(0, true, target, nullptr));
    EXPECT_FALSE(other.ReadPixels(target, pixels, size));
}

TEST(GfxNullDevice, RenderTargetList)
{
    TNullDevice device;
    Connected(device);
    TGfxRenderTargets targets(&device);
    EXPECT_EQ(targets.Add(2, 100, 50), 0);
    // Add returns the index of the first target it appended: two already exist, so this one gets
    // 2. A zero width or a zero count returns -1 and leaves the list at three.
    EXPECT_EQ(targets.Add(1, 10, 10, apf_X8R8G8B8), 2);
    EXPECT_EQ(targets.Add(1, 0, 10), -1);
    EXPECT_EQ(targets.Add(0, 10, 10), -1);
    ASSERT_EQ(targets.Count(), 3);
    EXPECT_EQ(targets.GetTexture(1)->Width(), 100);
    EXPECT_EQ(targets.GetTexture(2)->Format(), apf_X8R8G8B8);
    EXPECT_EQ(targets.GetTexture(-1), nullptr);
    EXPECT_EQ(targets.GetTexture(3), nullptr);

    // Resizing an initialized target makes it anew at the new size.
    targets.GetTexture(0)->SetSize(30, 20);
    EXPECT_TRUE(targets.GetTexture(0)->Active());
    EXPECT_EQ(targets.GetTexture(0)->Height(), 20);

    targets.RemoveAll();
    EXPECT_EQ(targets.Count(), 0);
    EXPECT_EQ(targets.Add(1, 8, 8), 0);
    // Disconnecting the device empties the list by itself, so pointers obtained from GetTexture
    // must not be kept across it.
    device.Disconnect();
    EXPECT_EQ(targets.Count(), 0);
}

TEST(GfxNullDevice, TargetFreedWhileDrawnIntoDropsTheRest)
{
    TNullDevice device;
    Connected(device);
    TGfxCanvas canvas(&device);
    TGfxRenderTargets targets(&device);
    ASSERT_EQ(targets.Add(1, 8, 8), 0);
    device.Render(0, [&] {
        device.RenderTo(0, true, targets.GetTexture(0), [&] {
            // Frees the target while its own pass is still running. The fill that follows is
            // neither recorded nor redirected to the screen, and once the pass ends the outer
            // frame draws normally, leaving just the quad with colour 2.
            targets.RemoveAll();
            canvas.FillRect(0, 0, 1, 1, 1);
        });
        canvas.FillRect(0, 0, 1, 1, 2);
    });
    ASSERT_EQ(device.Quads().size(), 1u);
    EXPECT_EQ(device.Quads()[0].Colors[0], 2u);
}

TEST(GfxNullDevice, LockableTextures)
{
    TNullDevice device;
    auto texture = device.CreateLockableTexture();
    texture->SetSize(3, 2);
    texture->SetFormat(apf_R5G6B5);
    texture->SetMipMapping(true);
    ASSERT_TRUE(texture->Initialize());
    void* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(texture->Lock(bits, pitch));
    // Three pixels of two bytes each make a row of 6 bytes, so the byte written at offset pitch
    // below is the first of the second row, and it is found again at index 6 of the pixel store.
    EXPECT_EQ(pitch, 6);
    // A texture that is already locked refuses a second lock until Unlock is called.
    EXPECT_FALSE(texture->Lock(bits, pitch));
    static_cast<uint8_t*>(bits)[pitch] = 0x5A;
    texture->Unlock();
    texture->UpdateMipmaps();
    auto& null = static_cast<TNullLockableTexture&>(*texture);
    EXPECT_EQ(null.Pixels()[6], 0x5A);
    EXPECT_EQ(null.MipmapUpdates(), 1);

    auto unknown = device.CreateLockableTexture();
    unknown->SetSize(2, 2);
    unknown->SetFormat(apf_Unknown);
    ASSERT_TRUE(unknown->Initialize());
    // An unknown format is replaced by a concrete one by the time initialization has succeeded.
    EXPECT_EQ(unknown->Format(), apf_A8R8G8B8);

    // Each pair has one bad dimension: zero, negative, or one past the maximum. A texture that
    // failed to initialize cannot be locked either.
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{MaxTextureSize + 1, 4}}) {
        auto bad = device.CreateLockableTexture();
        bad->SetSize(w, h);
        EXPECT_FALSE(bad->Initialize()) << w << " x " << h;
        EXPECT_FALSE(bad->Lock(bits, pitch));
    }
}

TEST(GfxNullDevice, ObjectsOutlivingTheirDeviceStayInert)
{
    auto device = std::make_unique<TNullDevice>();
    Connected(*device);
    auto texture = device->CreateLockableTexture();
    texture->SetSize(4, 4);
    ASSERT_TRUE(texture->Initialize());
    TGfxCanvas canvas(device.get());
    // Destroys the device ahead of the texture and canvas made from it; both must then report no
    // device instead of keeping a dangling pointer.
    device.reset();

    EXPECT_FALSE(texture->Active());
    EXPECT_EQ(texture->Device(), nullptr);
    EXPECT_FALSE(texture->Initialize());
    EXPECT_EQ(canvas.Device(), nullptr);
    // Nothing is left to inspect here: the calls only have to return without touching the
    // destroyed device.
    canvas.FillRect(0, 0, 1, 1, 1);
    canvas.Flush();
}

TEST(GfxNullDevice, FactoryMakesObjectsOnItsLastDevice)
{
    // A fresh factory has no provider and so creates no device. The rest of the test uses the
    // shared factory instead.
    TGfxFactory factory;
    EXPECT_EQ(factory.CreateDevice(), nullptr);
    Factory().UseProvider(TGfxProviderKind::Null);
    auto device = Factory().CreateDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Factory().CurrentDevice(), device.get());
    auto canvas = Factory().CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Device(), device.get());
    auto texture = Factory().CreateLockableTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Device(), device.get());
    // Destroying the device also clears the factory's current device, after which it returns null
    // for textures and canvases.
    device.reset();
    EXPECT_EQ(Factory().CurrentDevice(), nullptr);
    EXPECT_EQ(Factory().CreateLockableTexture(), nullptr);
    EXPECT_EQ(Factory().CreateCanvas(), nullptr);
    // Puts the shared factory back to having no provider, so later tests do not inherit the null
    // one.
    Factory().UseProvider(TGfxProviderKind::None);
}

TEST(GfxNullDevice, LinesAndFramesCoverWholePixels)
{
    TNullDevice device;
    Connected(device);
    TGfxCanvas canvas(&device);
    device.Render(0, [&] {
        // A horizontal line becomes a quad 10 wide and 1 high. The start colour goes to the two
        // left corners, 0 and 3, and the end colour to the two right ones, 1 and 2.
        canvas.Line({0, 0}, {10, 0}, 0xFF0000FF, 0xFF00FF00);
        canvas.FrameRect(Bounds(10, 20, 4, 3), Colors4(0xFFFFFFFF));
    });
    const auto& q = device.Quads();
    // One quad for the line plus four for the frame.
    ASSERT_EQ(q.size(), 5u);
    const TPoint4 line = {TPoint2{0, 0}, TPoint2{10, 0}, TPoint2{10, 1}, TPoint2{0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[0].Points[i].x, line[i].x, 1e-5) << i;
        EXPECT_NEAR(q[0].Points[i].y, line[i].y, 1e-5) << i;
    }
    EXPECT_EQ(q[0].Colors, Colors4(0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF));

    // The frame's pieces cover the 4 x 3 border exactly once: 10 pixels.
    float area = 0;
    // Sums width times height of each piece. Four full-length sides would give 4 + 4 + 3 + 3 = 14
    // by counting the corners twice, so a total of 10 shows that they do not overlap.
    for (size_t i = 1; i < q.size(); ++i) {
        area += (q[i].Points[1].x - q[i].Points[0].x) * (q[i].Points[3].y - q[i].Points[0].y);
        EXPECT_GE(q[i].Points[0].x, 10.0f);
        EXPECT_LE(q[i].Points[2].x, 14.0f);
        EXPECT_GE(q[i].Points[0].y, 20.0f);
        EXPECT_LE(q[i].Points[2].y, 23.0f);
    }
    EXPECT_FLOAT_EQ(area, 10.0f);
}

TEST(GfxEvents, HandlersMayUnsubscribeDuringAnEvent)
{
    std::vector<int> calls;
    // Declared ahead of the first handler, which captures it by reference; the id is filled in by
    // the second Subscribe and read only when the event fires.
    int32_t second = 0;
    const int32_t first = GfxEvents().Subscribe("test-event", [&](TGfxEventParam&) {
        calls.push_back(1);
        // Removes a handler that the running Notify has not reached yet. It must be skipped in
        // that same round, so only 1 is recorded.
        GfxEvents().Unsubscribe(second);
    });
    second = GfxEvents().Subscribe("test-event", [&](TGfxEventParam&) { calls.push_back(2); });
    const int32_t other = GfxEvents().Subscribe("other-event", [&](TGfxEventParam&) { calls.push_back(3); });
    EXPECT_TRUE(GfxEvents().Notify("test-event"));
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(GfxEvents().Count("test-event"), 1);
    GfxEvents().Unsubscribe(first);
    GfxEvents().Unsubscribe(other);
    EXPECT_EQ(GfxEvents().Count("test-event"), 0);
}

TEST(GfxEvents, ConnectRaisesCreateThenTimerResetOnce)
{
    EventLog log({evGfxCreate, evTimerReset, evGfxDestroy});
    // The connection is global state, so this test needs it to be down at the start and takes it
    // down again itself. The repeated connect still returns true, and neither repeated call raises
    // a second event.
    ASSERT_FALSE(GfxConnected());
    EXPECT_TRUE(GfxConnect());
    EXPECT_TRUE(GfxConnect());
    GfxDisconnect();
    GfxDisconnect();
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"create", "timer-reset", "destroy"}));
}
