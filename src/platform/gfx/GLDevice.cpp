#include "platform/gfx/GLDevice.h"

#include "platform/gfx/GLTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace quorvane::platform {

namespace {

// The sources go after a line of the version and the variant's defines.
const char* const VertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec4 uProj;
out vec2 vUV;
out vec4 vColor;
void main()
{
    gl_Position = vec4(aPos * uProj.xy + uProj.zw, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// Vertex colours multiply the texel; what ends with alpha 0 is dropped, so a fully transparent
// pixel changes no channel of the target whatever the blending effect. The shader comes in four
// variants, with and without the texture and the drop: software rasterizers pay for every
// instruction on every pixel.
const char* const FragmentShader = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
#if TEXTURED
    vec4 c = vColor * texture(uTexture, vUV);
#else
    vec4 c = vColor;
#endif
#if DROP_TRANSPARENT
    if (c.a < 0.5 / 255.0)
        discard;
#endif
    fragColor = c;
}
)";

GLuint CompileShader(GLenum Kind, const char* Prefix, const char* Source)
{
    const GLuint shader = glCreateShader(Kind);
    const char* const parts[] = {Prefix, Source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

struct BlendFactors {
    GLenum Src;
    GLenum Dst;
};

BlendFactors FactorsOf(TBlendingEffect Effect)
{
    switch (Effect) {
    case beShadow: return {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
    case beAdd: return {GL_SRC_ALPHA, GL_ONE};
    case beMultiply: return {GL_ZERO, GL_SRC_COLOR};
    case beInvMultiply: return {GL_ZERO, GL_ONE_MINUS_SRC_COLOR};
    case beSrcColor: return {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR};
    case beSrcColorAdd: return {GL_SRC_COLOR, GL_ONE};
    case beUnknown:
    case beNormal: break;
    }
    return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// Under these effects a source of alpha 0 leaves the target as it is, dropped or not.
bool AlphaZeroKeepsTarget(TBlendingEffect Effect)
{
    return Effect == beNormal || Effect == beAdd || Effect == beShadow;
}

bool Whole(float Value)
{
    return std::abs(Value - std::round(Value)) < 1e-3f;
}

// The quad is an upright rectangle and so is its part of the texture (mirrored or flipped or
// not): its corners run top-left, top-right, bottom-right, bottom-left.
bool Upright(const TGfxQuad& Quad)
{
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x && m[0].y == m[1].y &&
           m[2].y == m[3].y && m[0].x == m[3].x && m[1].x == m[2].x;
}

// An upright quad on whole pixels whose texture corners fall on whole texels, one texel to a
// pixel: every pixel centre samples a texel centre, where linear filtering gives the texel itself.
bool MapsTexelsOneToOne(const TGfxQuad& Quad)
{
    if (!Upright(Quad)) {
        return false;
    }
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    const auto w = static_cast<float>(Quad.Texture->Width());
    const auto h = static_cast<float>(Quad.Texture->Height());
    for (size_t i = 0; i < 4; ++i) {
        if (!Whole(p[i].x) || !Whole(p[i].y) || !Whole(m[i].x * w) || !Whole(m[i].y * h)) {
            return false;
        }
    }
    return std::abs(std::abs(p[1].x - p[0].x) - std::abs(m[1].x - m[0].x) * w) < 1e-3f &&
           std::abs(std::abs(p[3].y - p[0].y) - std::abs(m[3].y - m[0].y) * h) < 1e-3f;
}

// Rectangles gathered row by row of squares: a run directly below one of the same span joins it.
class TRunList {
public:
    explicit TRunList(std::vector<TRect>& Rects) : FRects(Rects) {}
    void NextRow()
    {
        FPreviousRow = FRowStart;
        FRowStart = FRects.size();
    }
    void Add(const TRect& Rect)
    {
        if (Rect.Width() <= 0 || Rect.Height() <= 0) {
            return;
        }
        const auto first = FRects.begin() + static_cast<std::ptrdiff_t>(FPreviousRow);
        const auto last = FRects.begin() + static_cast<std::ptrdiff_t>(FRowStart);
        const auto above = std::find_if(first, last, [&](const TRect& r) {
            return r.Left == Rect.Left && r.Right == Rect.Right && r.Bottom == Rect.Top;
        });
        if (above != last) {
            above->Bottom = Rect.Bottom;
        } else {
            FRects.push_back(Rect);
        }
    }

private:
    std::vector<TRect>& FRects;
    size_t FPreviousRow = 0;
    size_t FRowStart = 0;
};

// An upright one-to-one quad with its texture the right way round.
bool RightWayRound(const TGfxQuad& Quad)
{
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    return p[1].x > p[0].x && p[3].y > p[0].y && m[1].x > m[0].x && m[3].y > m[0].y && MapsTexelsOneToOne(Quad);
}

// Where such a quad samples the drawn squares of the target within Area, and with Undrawn
// where it samples the others: disjoint rectangles of its pixels, so that none is drawn twice.
void ClipToDrawnTiles(const TGfxQuad& Quad, const TGfxRenderTargetTexture& Source, const TRect& Area,
                      std::vector<TRect>& Drawn, std::vector<TRect>* Undrawn)
{
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    constexpr int32_t size = TGfxRenderTargetTexture::DrawnTileSize;
    // Pixel = texel + offset.
    const auto dx = static_cast<int32_t>(std::lround(p[0].x - m[0].x * static_cast<float>(Source.Width())));
    const auto dy = static_cast<int32_t>(std::lround(p[0].y - m[0].y * static_cast<float>(Source.Height())));
    const TRect quad{static_cast<int32_t>(std::lround(p[0].x)), static_cast<int32_t>(std::lround(p[0].y)),
                     static_cast<int32_t>(std::lround(p[1].x)), static_cast<int32_t>(std::lround(p[3].y))};
    // The texels to go through: the drawn area alone, or all the quad samples.
    const TRect texels = Undrawn ? TRect{quad.Left - dx, quad.Top - dy, quad.Right - dx, quad.Bottom - dy} : Area;
    const auto pixels = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        return TRect{std::max(left + dx, quad.Left), std::max(top + dy, quad.Top), std::min(right + dx, quad.Right),
                     std::min(bottom + dy, quad.Bottom)};
    };
    const auto floorDiv = [](int32_t v) { return v >= 0 ? v / size : -((-v + size - 1) / size); };
    TRunList drawn(Drawn);
    std::vector<TRect> none;
    TRunList undrawn(Undrawn ? *Undrawn : none);
    for (int32_t ty = floorDiv(texels.Top); ty * size < texels.Bottom; ++ty) {
        drawn.NextRow();
        undrawn.NextRow();
        const int32_t top = std::max(ty * size, texels.Top);
        const int32_t bottom = std::min((ty + 1) * size, texels.Bottom);
        for (int32_t tx = floorDiv(texels.Left); tx * size < texels.Right;) {
            const auto isDrawn = [&](int32_t x) {
                return x * size < Area.Right && (x + 1) * size > Area.Left && (ty + 1) * size > Area.Top &&
                       ty * size < Area.Bottom && Source.DrawnTile(x, ty);
            };
            const bool kind = isDrawn(tx);
            const int32_t first = tx;
            while (tx * size < texels.Right && isDrawn(tx) == kind) {
                ++tx;
            }
            const int32_t left = std::max(first * size, texels.Left);
            const int32_t right = std::min(tx * size, texels.Right);
            if (kind) {
                // Only the drawn area within the squares holds anything but the cleared colour.
                drawn.Add(pixels(std::max(left, Undrawn ? left : Area.Left), std::max(top, Undrawn ? top : Area.Top),
                                 right, bottom));
            } else if (Undrawn) {
                undrawn.Add(pixels(left, top, right, bottom));
            }
        }
    }
}

// Outside what was drawn into it since its last clear, a render target cleared to alpha 0
// holds only pixels that change nothing whatever the effect, so a quad sampling it needs to
// be drawn only where it may sample the drawn part. Clips gets the pixels of the target drawn
// into that the quad is limited to (one texel more round the drawn part for linear filtering,
// one pixel more for rounding), nothing when it is not limited; false when the quad changes
// nothing at all.
bool ClipToDrawnArea(const TGfxQuad& Quad, const TGfxRenderTargetTexture& Source, std::vector<TRect>& Clips)
{
    Clips.clear();
    if (Source.Format() == apf_X8R8G8B8 || AlphaOf(Source.ClearedColor()) != 0) {
        return true;
    }
    const int32_t w = Source.Width();
    const int32_t h = Source.Height();
    const TRect& drawn = Source.DrawnArea();
    const TRect area{std::max(drawn.Left, 0), std::max(drawn.Top, 0), std::min(drawn.Right, w),
                     std::min(drawn.Bottom, h)};
    if (area.Width() <= 0 || area.Height() <= 0) {
        return false;
    }
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    // Pixel centres on texel centres: the drawn squares themselves.
    if (RightWayRound(Quad)) {
        ClipToDrawnTiles(Quad, Source, area, Clips, nullptr);
        return !Clips.empty();
    }
    if ((area.Left == 0 && area.Top == 0 && area.Right == w && area.Bottom == h) || !Upright(Quad)) {
        return true;
    }
    // Beyond the texture's edges clamping repeats the edge texels.
    for (const TPoint2& uv : m) {
        if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)) {
            return true;
        }
    }
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!SpanOfTexels(p[0].x, p[1].x, m[0].x * static_cast<float>(w), m[1].x * static_cast<float>(w), area.Left,
                      area.Right, x0, x1) ||
        !SpanOfTexels(p[0].y, p[3].y, m[0].y * static_cast<float>(h), m[3].y * static_cast<float>(h), area.Top,
                      area.Bottom, y0, y1)) {
        return true;
    }
    if (x0 >= x1 || y0 >= y1) {
        return false;
    }
    const auto pixel = [](float v) {
        return static_cast<int32_t>(std::clamp(v, -1.0f, static_cast<float>(MaxTextureSize) + 1.0f));
    };
    Clips.push_back(
        {pixel(std::floor(x0)) - 1, pixel(std::floor(y0)) - 1, pixel(std::ceil(x1)) + 1, pixel(std::ceil(y1)) + 1});
    return true;
}

// The pixels of an upright one-to-one quad in one colour, over a texture whose fully transparent
// squares are known, that sample a texel of alpha above 0: bands of the texture's squares, each
// cut to the span of its covered ones, a band of the same span as the one above joining it.
// Every other pixel of the quad samples alpha 0, which leaves the target as it is under every
// effect (the drop variant takes what the blending would not). False when the quad is not of
// that kind; then it is drawn whole.
bool CoveredParts(const TGfxQuad& Quad, std::vector<TRect>& Parts)
{
    const auto* texture = dynamic_cast<const TGLLockableTexture*>(Quad.Texture);
    if (!texture || !texture->KnowsCover() || !RightWayRound(Quad) ||
        !std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [&](uint32_t c) { return c == Quad.Colors[0]; })) {
        return false;
    }
    Parts.clear();
    constexpr int32_t size = TGLLockableTexture::CoverBlockSize;
    const auto& p = Quad.Points;
    const auto& m = Quad.Mapping;
    const auto left = static_cast<int32_t>(std::lround(m[0].x * static_cast<float>(texture->Width())));
    const auto top = static_cast<int32_t>(std::lround(m[0].y * static_cast<float>(texture->Height())));
    const auto right = static_cast<int32_t>(std::lround(m[1].x * static_cast<float>(texture->Width())));
    const auto bottom = static_cast<int32_t>(std::lround(m[3].y * static_cast<float>(texture->Height())));
    // Beyond the texture's edges clamping repeats the edge texels.
    if (left < 0 || top < 0 || right > texture->Width() || bottom > texture->Height()) {
        return false;
    }
    // Pixel = texel + offset.
    const int32_t dx = static_cast<int32_t>(std::lround(p[0].x)) - left;
    const int32_t dy = static_cast<int32_t>(std::lround(p[0].y)) - top;
    for (int32_t by = top / size; by * size < bottom; ++by) {
        int32_t first = -1, last = -1;
        for (int32_t bx = left / size; bx * size < right; ++bx) {
            if (texture->BlockCovered(bx, by)) {
                first = first < 0 ? bx : first;
                last = bx;
            }
        }
        if (first < 0) {
            continue;
        }
        const TRect band{std::max(first * size, left) + dx, std::max(by * size, top) + dy,
                         std::min((last + 1) * size, right) + dx, std::min((by + 1) * size, bottom) + dy};
        if (!Parts.empty() && Parts.back().Left == band.Left && Parts.back().Right == band.Right &&
            Parts.back().Bottom == band.Top) {
            Parts.back().Bottom = band.Bottom;
        } else {
            Parts.push_back(band);
        }
    }
    return true;
}

// No pixel of the quad ends with alpha 0: its texture has no alpha channel (or there is none) and
// no corner's alpha is 0, so that what lies between the corners has an alpha of at least 1/255.
bool NeverTransparent(const TGfxQuad& Quad)
{
    if (Quad.Texture && Quad.Texture->Format() != apf_X8R8G8B8) {
        return false;
    }
    return std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [](uint32_t c) { return AlphaOf(c) != 0; });
}

bool Opaque(const TGfxQuad& Quad)
{
    if (Quad.Texture && Quad.Texture->Format() != apf_X8R8G8B8) {
        return false;
    }
    return std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [](uint32_t c) { return AlphaOf(c) == 255; });
}

} // namespace

TGLDevice::TGLDevice()
{
    FBatch.reserve(static_cast<size_t>(MaxBatchQuads) * 4);
}

TGLDevice::~TGLDevice()
{
    // The frame's target goes first, while it can still leave the device's list of textures.
    FFrameTarget.reset();
    ShutDown();
}

bool TGLDevice::MakeCurrent()
{
    return FSurface && FSurface->MakeCurrent();
}

void TGLDevice::Finish()
{
    if (Connected() && MakeCurrent()) {
        Flush();
        glFinish();
    }
}

bool TGLDevice::DoConnect()
{
    const SwapChain* chain = MainSwapChain();
    if (!chain || !chain->Surface || !chain->Surface->MakeCurrent()) {
        return false;
    }
    if (epoxy_gl_version() < 33) {
        return false;
    }
    FSurface = chain->Surface;
    if (!CreateObjects()) {
        ReleaseObjects();
        FSurface = nullptr;
        return false;
    }
    FDrawCalls = 0;
    FQuadsDrawn = 0;
    return true;
}

void TGLDevice::DoDisconnect()
{
    if (MakeCurrent()) {
        ReleaseObjects();
    }
    FSurface = nullptr;
    FBatch.clear();
    FFrame.clear();
    FCaptureRows.clear();
}

bool TGLDevice::CreateObjects()
{
    for (int32_t variant = 0; variant < ProgramVariants; ++variant) {
        const std::string defines = std::string("#version 330 core\n#define TEXTURED ") +
                                    ((variant & TexturedVariant) ? "1" : "0") + "\n#define DROP_TRANSPARENT " +
                                    ((variant & DropVariant) ? "1" : "0") + "\n";
        const GLuint vs = CompileShader(GL_VERTEX_SHADER, "#version 330 core\n", VertexShader);
        const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, defines.c_str(), FragmentShader);
        if (!vs || !fs) {
            glDeleteShader(vs);
            glDeleteShader(fs);
            return false;
        }
        Program& program = FPrograms[static_cast<size_t>(variant)];
        program.Handle = glCreateProgram();
        glAttachShader(program.Handle, vs);
        glAttachShader(program.Handle, fs);
        glLinkProgram(program.Handle);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = GL_FALSE;
        glGetProgramiv(program.Handle, GL_LINK_STATUS, &linked);
        if (!linked) {
            return false;
        }
        program.ProjLocation = glGetUniformLocation(program.Handle, "uProj");
        program.ProjSerial = 0;
        glUseProgram(program.Handle);
        glUniform1i(glGetUniformLocation(program.Handle, "uTexture"), 0);
    }
    FAppliedProgram = -1;
    ++FProjSerial;

    glGenSamplers(1, &FNearestSampler);
    glSamplerParameteri(FNearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(FNearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(FNearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(FNearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &FVao);
    glBindVertexArray(FVao);
    glGenBuffers(1, &FVbo);
    glBindBuffer(GL_ARRAY_BUFFER, FVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(MaxBatchQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, U)));
    glEnableVertexAttribArray(2);
    // GL_BGRA as the size reads the bytes B, G, R, A of an ARGB value into r, g, b, a.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, Color)));

    std::vector<GLushort> indices;
    indices.reserve(static_cast<size_t>(MaxBatchQuads) * 6);
    for (int32_t q = 0; q < MaxBatchQuads; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        for (const int i : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(base + i));
        }
    }
    glGenBuffers(1, &FIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    FBlending = true;
    glActiveTexture(GL_TEXTURE0);
    FAppliedEffect = beUnknown;
    FAppliedNearest = false;
    return glGetError() == GL_NO_ERROR;
}

void TGLDevice::ReleaseObjects()
{
    if (FIbo) {
        glDeleteBuffers(1, &FIbo);
    }
    if (FVbo) {
        glDeleteBuffers(1, &FVbo);
    }
    if (FVao) {
        glDeleteVertexArrays(1, &FVao);
    }
    for (Program& program : FPrograms) {
        if (program.Handle) {
            glDeleteProgram(program.Handle);
        }
        program = {};
    }
    if (FNearestSampler) {
        glBindSampler(0, 0);
        glDeleteSamplers(1, &FNearestSampler);
    }
    FIbo = FVbo = FVao = FNearestSampler = 0;
}

void TGLDevice::SetProjection(float Width, float Height, bool FlipY)
{
    // Pixels to clip space, y growing downwards on the screen. Into a texture the picture is
    // drawn upside down in GL terms, so that texture row 0 holds its top.
    if (FlipY) {
        FProj = {2.0f / Width, 2.0f / Height, -1.0f, -1.0f};
    } else {
        FProj = {2.0f / Width, -2.0f / Height, -1.0f, 1.0f};
    }
    ++FProjSerial;
}

void TGLDevice::UseProgram(int32_t Variant)
{
    Program& program = FPrograms[static_cast<size_t>(Variant)];
    if (Variant != FAppliedProgram) {
        glUseProgram(program.Handle);
        FAppliedProgram = Variant;
    }
    if (program.ProjSerial != FProjSerial) {
        glUniform4f(program.ProjLocation, FProj[0], FProj[1], FProj[2], FProj[3]);
        program.ProjSerial = FProjSerial;
    }
}

bool TGLDevice::BindTarget(TGfxRenderTargetTexture* Target)
{
    if (!MakeCurrent()) {
        return false;
    }
    FAppliedProgram = -1;
    glBindVertexArray(FVao);
    if (Target) {
        const auto* gl = dynamic_cast<TGLRenderTargetTexture*>(Target);
        if (!gl || !gl->Framebuffer()) {
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, gl->Framebuffer());
        glViewport(0, 0, Target->Width(), Target->Height());
        SetProjection(static_cast<float>(Target->Width()), static_cast<float>(Target->Height()), true);
        FBound = {true, 1.0f, 1.0f, Target->Height()};
        return true;
    }
    const TPoint2i drawable = FSurface->DrawableSize();
    const TPoint2i size = MainSwapChain()->Size;
    glBindFramebuffer(GL_FRAMEBUFFER, FSurface->DefaultFramebuffer());
    glViewport(0, 0, std::max(drawable.x, 1), std::max(drawable.y, 1));
    SetProjection(static_cast<float>(size.x), static_cast<float>(size.y), false);
    FBound = {false, static_cast<float>(std::max(drawable.x, 1)) / static_cast<float>(size.x),
              static_cast<float>(std::max(drawable.y, 1)) / static_cast<float>(size.y), std::max(drawable.y, 1)};
    return true;
}

void TGLDevice::Scissor(const TRect& Rect)
{
    const auto x0 = static_cast<GLint>(std::floor(static_cast<float>(Rect.Left) * FBound.ScaleX));
    const auto x1 = static_cast<GLint>(std::ceil(static_cast<float>(Rect.Right) * FBound.ScaleX));
    GLint y0 = static_cast<GLint>(std::floor(static_cast<float>(Rect.Top) * FBound.ScaleY));
    GLint y1 = static_cast<GLint>(std::ceil(static_cast<float>(Rect.Bottom) * FBound.ScaleY));
    if (!FBound.RowsFromTop) {
        // The frame's rows run from the bottom.
        std::swap(y0, y1);
        y0 = FBound.Height - y0;
        y1 = FBound.Height - y1;
    }
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void TGLDevice::ClipToPart(const TRect* Area)
{
    FlushQuads();
    FInPart = Area != nullptr;
    FPart = Area ? *Area : TRect{};
}

void TGLDevice::ClearTarget(uint32_t Color)
{
    glClearColor(RedOf(Color) / 255.0f, GreenOf(Color) / 255.0f, BlueOf(Color) / 255.0f, AlphaOf(Color) / 255.0f);
    if (FInPart) {
        glEnable(GL_SCISSOR_TEST);
        Scissor(FPart);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // A target that holds the colour outside what was drawn since needs only that part cleared.
    if (const TGfxRenderTargetTexture* target = CurrentTarget(); target && target->ClearedColor() == Color) {
        const TRect& drawn = target->DrawnArea();
        const TRect area{std::max(drawn.Left, 0), std::max(drawn.Top, 0), std::min(drawn.Right, target->Width()),
                         std::min(drawn.Bottom, target->Height())};
        if (area.Width() <= 0 || area.Height() <= 0) {
            return;
        }
        if (area.Left > 0 || area.Top > 0 || area.Right < target->Width() || area.Bottom < target->Height()) {
            glEnable(GL_SCISSOR_TEST);
            Scissor(area);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            return;
        }
    }
    glClear(GL_COLOR_BUFFER_BIT);
}

void TGLDevice::ApplyEffect(TBlendingEffect Effect, bool OpaqueSource)
{
    if (Effect == beUnknown) {
        Effect = beNormal;
    }
    // An opaque source drawn normally replaces the target: source times 1 plus target times 0,
    // and the target's alpha saturates at 1 either way.
    const bool blend = !(OpaqueSource && Effect == beNormal);
    if (blend != FBlending) {
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        FBlending = blend;
    }
    if (blend && Effect != FAppliedEffect) {
        const BlendFactors f = FactorsOf(Effect);
        glBlendFuncSeparate(f.Src, f.Dst, GL_ONE, GL_ONE);
        FAppliedEffect = Effect;
    }
}

bool TGLDevice::DrawOverClearedColor(const TGfxQuad& Quad, const TGfxRenderTargetTexture& Source)
{
    // Where nothing was drawn into a target cleared to a visible colour, drawing it as it is
    // gives what a quad of that colour gives, which needs no texture.
    const uint32_t cleared = Source.ClearedColor();
    if (Source.Format() == apf_X8R8G8B8 || AlphaOf(cleared) == 0 || !RightWayRound(Quad) ||
        !std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [](uint32_t c) { return c == 0xFFFFFFFF; })) {
        return false;
    }
    const TRect& drawn = Source.DrawnArea();
    const TRect area{std::max(drawn.Left, 0), std::max(drawn.Top, 0), std::min(drawn.Right, Source.Width()),
                     std::min(drawn.Bottom, Source.Height())};
    FQuadClips.clear();
    FFlatClips.clear();
    ClipToDrawnTiles(Quad, Source, area, FQuadClips, &FFlatClips);
    if (FFlatClips.empty()) {
        return false;
    }
    TGfxQuad flat = Quad;
    flat.Texture = nullptr;
    flat.Colors = Colors4(cleared);
    Append(flat, 0, FFlatClips);
    if (!FQuadClips.empty()) {
        Append(Quad, GLTextureHandle(Quad.Texture), FQuadClips);
    }
    return true;
}

void TGLDevice::SubmitQuad(const TGfxQuad& Quad)
{
    FQuadClips.clear();
    const std::vector<TRect>* parts = nullptr;
    if (const TGfxRenderTargetTexture* source = Quad.Texture ? Quad.Texture->AsRenderTarget() : nullptr) {
        if (DrawOverClearedColor(Quad, *source) || !ClipToDrawnArea(Quad, *source, FQuadClips)) {
            return;
        }
        // The drawn squares of a one-to-one quad in one colour go as parts of one batch, not as
        // a draw of the whole quad for each.
        if (!FQuadClips.empty() && RightWayRound(Quad) &&
            std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [&](uint32_t c) { return c == Quad.Colors[0]; })) {
            FCoveredParts.swap(FQuadClips);
            FQuadClips.clear();
            parts = &FCoveredParts;
        }
    } else if (CoveredParts(Quad, FCoveredParts)) {
        // Fewer pixels for the rasterizer.
        parts = &FCoveredParts;
    }
    if (parts) {
        // Each part maps the same texels to the same pixels as the quad does there.
        const auto w = static_cast<float>(Quad.Texture->Width());
        const auto h = static_cast<float>(Quad.Texture->Height());
        const float dx = std::round(Quad.Points[0].x) - std::round(Quad.Mapping[0].x * w);
        const float dy = std::round(Quad.Points[0].y) - std::round(Quad.Mapping[0].y * h);
        TGfxQuad part = Quad;
        for (const TRect& r : *parts) {
            const auto x0 = static_cast<float>(r.Left), x1 = static_cast<float>(r.Right);
            const auto y0 = static_cast<float>(r.Top), y1 = static_cast<float>(r.Bottom);
            part.Points = {TPoint2{x0, y0}, TPoint2{x1, y0}, TPoint2{x1, y1}, TPoint2{x0, y1}};
            const float u0 = (x0 - dx) / w, u1 = (x1 - dx) / w, v0 = (y0 - dy) / h, v1 = (y1 - dy) / h;
            part.Mapping = {TPoint2{u0, v0}, TPoint2{u1, v0}, TPoint2{u1, v1}, TPoint2{u0, v1}};
            Append(part, GLTextureHandle(Quad.Texture), FQuadClips);
        }
        return;
    }
    Append(Quad, GLTextureHandle(Quad.Texture), FQuadClips);
}

void TGLDevice::MarkDrawn(TGfxRenderTargetTexture& Target, const TGfxQuad& Quad)
{
    if (!CoveredParts(Quad, FCoveredParts)) {
        TGfxDevice::MarkDrawn(Target, Quad);
        return;
    }
    for (const TRect& r : FCoveredParts) {
        AddDrawn(Target, {std::clamp(r.Left, 0, Target.Width()), std::clamp(r.Top, 0, Target.Height()),
                          std::clamp(r.Right, 0, Target.Width()), std::clamp(r.Bottom, 0, Target.Height())});
    }
}

void TGLDevice::Append(const TGfxQuad& Quad, uint32_t Texture, const std::vector<TRect>& Clips)
{
    const TBlendingEffect effect = Quad.Effect == beUnknown ? beNormal : Quad.Effect;
    // A clipped quad is a batch of its own.
    if (!FBatch.empty() &&
        (Texture != FBatchTexture || effect != FBatchEffect || !Clips.empty() || !FBatchClips.empty())) {
        FlushQuads();
    }
    if (FBatch.size() >= static_cast<size_t>(MaxBatchQuads) * 4) {
        FlushQuads();
    }
    const bool opaque = Opaque(Quad);
    const bool oneToOne = Texture && MapsTexelsOneToOne(Quad);
    const bool mayDrop = !NeverTransparent(Quad);
    if (FBatch.empty()) {
        FBatchOpaque = opaque;
        FBatchOneToOne = oneToOne;
        FBatchMayDrop = mayDrop;
    } else {
        FBatchOpaque = FBatchOpaque && opaque;
        FBatchOneToOne = FBatchOneToOne && oneToOne;
        FBatchMayDrop = FBatchMayDrop || mayDrop;
    }
    FBatchTexture = Texture;
    FBatchEffect = effect;
    FBatchClips.assign(Clips.begin(), Clips.end());
    for (size_t i = 0; i < 4; ++i) {
        FBatch.push_back({Quad.Points[i].x, Quad.Points[i].y, Quad.Mapping[i].x, Quad.Mapping[i].y, Quad.Colors[i]});
    }
}

void TGLDevice::FlushQuads()
{
    if (FBatch.empty()) {
        return;
    }
    const auto quads = static_cast<GLsizei>(FBatch.size() / 4);
    ApplyEffect(FBatchEffect, FBatchOpaque);
    int32_t variant = FBatchTexture ? TexturedVariant : 0;
    // The drop costs the rasterizer on every pixel; a batch without a pixel of alpha 0 needs none.
    if (FBlending && !AlphaZeroKeepsTarget(FBatchEffect) && FBatchMayDrop) {
        variant |= DropVariant;
    }
    UseProgram(variant);
    // Nearest sampling is what linear filtering gives at texel centres, at a fraction of its cost.
    const bool nearest = FBatchTexture && FBatchOneToOne;
    if (nearest != FAppliedNearest) {
        glBindSampler(0, nearest ? FNearestSampler : 0);
        FAppliedNearest = nearest;
    }
    glBindTexture(GL_TEXTURE_2D, FBatchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, FVbo);
    // New storage of the batch's own size lets the driver keep drawing the previous batch from
    // the old one; storage of the largest batch would cost its allocation (and a software
    // driver's clearing of it) on every flush, which for a frame of many small batches is more
    // than their drawing.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(FBatch.size() * sizeof(Vertex)), FBatch.data(),
                 GL_STREAM_DRAW);
    if (FBatchClips.empty() && !FInPart) {
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++FDrawCalls;
    } else {
        if (FBatchClips.empty()) {
            FBatchClips.push_back(FPart);
        }
        glEnable(GL_SCISSOR_TEST);
        for (const TRect& clip : FBatchClips) {
            const TRect r = FInPart ? TRect{std::max(clip.Left, FPart.Left), std::max(clip.Top, FPart.Top),
                                            std::min(clip.Right, FPart.Right), std::min(clip.Bottom, FPart.Bottom)}
                                    : clip;
            if (r.Width() > 0 && r.Height() > 0) {
                Scissor(r);
                glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
                ++FDrawCalls;
            }
        }
        glDisable(GL_SCISSOR_TEST);
        FBatchClips.clear();
    }
    FQuadsDrawn += quads;
    FBatch.clear();
}

void TGLDevice::PresentFrame()
{
    CaptureFrame();
    FSurface->SwapBuffers();
}

bool TGLDevice::PresentsParts() const
{
    return FSurface && FSurface->PresentsParts();
}

void TGLDevice::PresentParts(const std::vector<TRect>& Parts)
{
    CaptureFrame();
    FSurface->PresentParts(Parts);
}

void TGLDevice::CaptureFrame()
{
    if (FCaptureFrames) {
        const TPoint2i size = FSurface->DrawableSize();
        // The read rows are kept between frames: a frame's worth of fresh zeros every frame cost
        // a test run that captures its frames a fifth of its time.
        std::vector<uint32_t>& rows = FCaptureRows;
        rows.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.x, size.y, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        // The frame buffer's rows run from the bottom.
        FFrame.resize(rows.size());
        for (int32_t y = 0; y < size.y; ++y) {
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(size.y - 1 - y) * size.x, size.x,
                        FFrame.begin() + static_cast<std::ptrdiff_t>(y) * size.x);
        }
        FFrameSize = size;
    }
}

bool TGLDevice::ReadPixels(const TGfxRenderTargetTexture* Target, std::vector<uint32_t>& Pixels, TPoint2i& Size)
{
    if (!Target) {
        if (FFrame.empty()) {
            return false;
        }
        Pixels = FFrame;
        Size = FFrameSize;
        return true;
    }
    const auto* gl = dynamic_cast<const TGLRenderTargetTexture*>(Target);
    if (!gl || Target->Device() != this || !Target->Active() || !MakeCurrent()) {
        return false;
    }
    SettlePicture(Target);
    Flush();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, gl->Framebuffer());
    Size = {Target->Width(), Target->Height()};
    Pixels.resize(static_cast<size_t>(Size.x) * static_cast<size_t>(Size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, Size.x, Size.y, GL_BGRA, GL_UNSIGNED_BYTE, Pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return true;
}

TGfxRenderTargetTexture* TGLDevice::FrameTarget()
{
    const SwapChain* chain = MainSwapChain();
    if (!chain || !FSurface) {
        return nullptr;
    }
    // A frame drawn at another scale than its pixels goes straight to the screen.
    const TPoint2i size = chain->Size;
    const TPoint2i drawable = FSurface->DrawableSize();
    if (drawable.x != size.x || drawable.y != size.y) {
        return nullptr;
    }
    if (!FFrameTarget) {
        FFrameTarget = CreateRenderTargetTexture();
    }
    if (!FFrameTarget->Active() || FFrameTarget->Width() != size.x || FFrameTarget->Height() != size.y) {
        FFrameTarget->SetSize(size.x, size.y);
        FFrameTarget->SetFormat(apf_X8R8G8B8);
        if (!FFrameTarget->Initialize()) {
            return nullptr;
        }
    }
    return FFrameTarget.get();
}

std::unique_ptr<TGfxLockableTexture> TGLDevice::CreateLockableTexture()
{
    return std::make_unique<TGLLockableTexture>(this);
}

std::unique_ptr<TGfxRenderTargetTexture> TGLDevice::CreateRenderTargetTexture()
{
    return std::make_unique<TGLRenderTargetTexture>(this);
}

} // namespace quorvane::platform
