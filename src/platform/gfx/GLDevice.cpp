#include "platform/gfx/GLDevice.h"

#include "platform/gfx/GLTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace quorvane::platform {

namespace {

const char* const VertexShader = R"(#version 330 core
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
// pixel changes no channel of the target whatever the blending effect.
const char* const FragmentShader = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColor;
void main()
{
    vec4 c = uTextured ? vColor * texture(uTexture, vUV) : vColor;
    if (c.a < 0.5 / 255.0)
        discard;
    fragColor = c;
}
)";

GLuint CompileShader(GLenum Kind, const char* Source)
{
    const GLuint shader = glCreateShader(Kind);
    glShaderSource(shader, 1, &Source, nullptr);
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

} // namespace

TGLDevice::TGLDevice()
{
    FBatch.reserve(static_cast<size_t>(MaxBatchQuads) * 4);
}

TGLDevice::~TGLDevice()
{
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
}

bool TGLDevice::CreateObjects()
{
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, VertexShader);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, FragmentShader);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    FProgram = glCreateProgram();
    glAttachShader(FProgram, vs);
    glAttachShader(FProgram, fs);
    glLinkProgram(FProgram);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(FProgram, GL_LINK_STATUS, &linked);
    if (!linked) {
        return false;
    }
    FProjLocation = glGetUniformLocation(FProgram, "uProj");
    FTexturedLocation = glGetUniformLocation(FProgram, "uTextured");
    glUseProgram(FProgram);
    glUniform1i(glGetUniformLocation(FProgram, "uTexture"), 0);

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
    glActiveTexture(GL_TEXTURE0);
    FAppliedEffect = beUnknown;
    FAppliedTextured = -1;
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
    if (FProgram) {
        glDeleteProgram(FProgram);
    }
    FIbo = FVbo = FVao = FProgram = 0;
}

void TGLDevice::SetProjection(float Width, float Height, bool FlipY)
{
    // Pixels to clip space, y growing downwards on the screen. Into a texture the picture is
    // drawn upside down in GL terms, so that texture row 0 holds its top.
    if (FlipY) {
        glUniform4f(FProjLocation, 2.0f / Width, 2.0f / Height, -1.0f, -1.0f);
    } else {
        glUniform4f(FProjLocation, 2.0f / Width, -2.0f / Height, -1.0f, 1.0f);
    }
}

bool TGLDevice::BindTarget(TGfxRenderTargetTexture* Target)
{
    if (!MakeCurrent()) {
        return false;
    }
    glUseProgram(FProgram);
    glBindVertexArray(FVao);
    if (Target) {
        const auto* gl = dynamic_cast<TGLRenderTargetTexture*>(Target);
        if (!gl || !gl->Framebuffer()) {
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, gl->Framebuffer());
        glViewport(0, 0, Target->Width(), Target->Height());
        SetProjection(static_cast<float>(Target->Width()), static_cast<float>(Target->Height()), true);
        return true;
    }
    const TPoint2i drawable = FSurface->DrawableSize();
    const TPoint2i size = MainSwapChain()->Size;
    glBindFramebuffer(GL_FRAMEBUFFER, FSurface->DefaultFramebuffer());
    glViewport(0, 0, std::max(drawable.x, 1), std::max(drawable.y, 1));
    SetProjection(static_cast<float>(size.x), static_cast<float>(size.y), false);
    return true;
}

void TGLDevice::ClearTarget(uint32_t Color)
{
    glClearColor(RedOf(Color) / 255.0f, GreenOf(Color) / 255.0f, BlueOf(Color) / 255.0f, AlphaOf(Color) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void TGLDevice::ApplyEffect(TBlendingEffect Effect)
{
    if (Effect == beUnknown) {
        Effect = beNormal;
    }
    if (Effect != FAppliedEffect) {
        const BlendFactors f = FactorsOf(Effect);
        glBlendFuncSeparate(f.Src, f.Dst, GL_ONE, GL_ONE);
        FAppliedEffect = Effect;
    }
}

void TGLDevice::SubmitQuad(const TGfxQuad& Quad)
{
    const uint32_t texture = GLTextureHandle(Quad.Texture);
    const TBlendingEffect effect = Quad.Effect == beUnknown ? beNormal : Quad.Effect;
    if (!FBatch.empty() && (texture != FBatchTexture || effect != FBatchEffect)) {
        FlushQuads();
    }
    if (FBatch.size() >= static_cast<size_t>(MaxBatchQuads) * 4) {
        FlushQuads();
    }
    FBatchTexture = texture;
    FBatchEffect = effect;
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
    ApplyEffect(FBatchEffect);
    const int32_t textured = FBatchTexture ? 1 : 0;
    if (textured != FAppliedTextured) {
        glUniform1i(FTexturedLocation, textured);
        FAppliedTextured = textured;
    }
    glBindTexture(GL_TEXTURE_2D, FBatchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, FVbo);
    // Orphaning the buffer lets the driver keep drawing the previous batch from the old storage.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(MaxBatchQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(FBatch.size() * sizeof(Vertex)), FBatch.data());
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++FDrawCalls;
    FQuadsDrawn += quads;
    FBatch.clear();
}

void TGLDevice::PresentFrame()
{
    if (FCaptureFrames) {
        const TPoint2i size = FSurface->DrawableSize();
        std::vector<uint32_t> rows(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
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
    FSurface->SwapBuffers();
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

std::unique_ptr<TGfxLockableTexture> TGLDevice::CreateLockableTexture()
{
    return std::make_unique<TGLLockableTexture>(this);
}

std::unique_ptr<TGfxRenderTargetTexture> TGLDevice::CreateRenderTargetTexture()
{
    return std::make_unique<TGLRenderTargetTexture>(this);
}

} // namespace quorvane::platform
