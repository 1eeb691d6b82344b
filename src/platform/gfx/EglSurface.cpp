/*
 * Brings up an EGL context that is current with no surface, then uses it to build a colour
 * renderbuffer attached to a framebuffer. Create returns null at the first step that fails. The
 * handles go into the object as soon as the context exists, so the destructor also cleans up a
 * half-built surface.
 */
#include "platform/gfx/EglSurface.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace quorvane::platform {

namespace {

bool Fail(std::string* Error, const char* Text)
{
    if (Error) {
        *Error = Text;
    }
    return false;
}

} // namespace

std::unique_ptr<TEglSurface> TEglSurface::Create(TPoint2i Size, std::string* Error)
{
    if (Size.x < 1 || Size.y < 1) {
        Fail(Error, "surface size below 1 x 1");
        return nullptr;
    }
    // Asked without a display, EGL lists its client extensions, which can be read before any
    // display is open.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        Fail(Error, "EGL has no surfaceless platform");
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Fail(Error, "cannot open the surfaceless EGL display");
        return nullptr;
    }
    // The bound API is per-thread and starts as OpenGL ES, so this must come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail(Error, "EGL offers no desktop OpenGL");
        return nullptr;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        Fail(Error, "cannot create an OpenGL 3.3 core context");
        return nullptr;
    }
    // From here an early return runs the destructor, which skips the GL names still at 0.
    std::unique_ptr<TEglSurface> surface(new TEglSurface());
    surface->FDisplay = display;
    surface->FContext = context;
    surface->FSize = Size;
    if (!surface->MakeCurrent()) {
        Fail(Error, "cannot make the EGL context current");
        return nullptr;
    }
    glGenRenderbuffers(1, &surface->FColor);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->FColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Size.x, Size.y);
    glGenFramebuffers(1, &surface->FFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->FFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->FColor);
    // A size beyond the renderbuffer limit gets no storage, which shows up here as an incomplete
    // framebuffer.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Fail(Error, "cannot make the frame buffer");
        return nullptr;
    }
    return surface;
}

TEglSurface::~TEglSurface()
{
    // GL names can be deleted only with their context current; failing that, they go with the
    // context.
    if (FContext && MakeCurrent()) {
        if (FFramebuffer) {
            glDeleteFramebuffers(1, &FFramebuffer);
        }
        if (FColor) {
            glDeleteRenderbuffers(1, &FColor);
        }
    }
    if (FContext) {
        // EGL puts off destroying a context while it is current, so it is released first.
        eglMakeCurrent(FDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(FDisplay, FContext);
    }
    // The display stays initialized: EGL hands the same one to the next surface, and
    // terminating it leaves a small leak inside Mesa behind.
}

bool TEglSurface::MakeCurrent()
{
    // Skips a redundant switch, which could cost a flush.
    if (eglGetCurrentContext() == FContext) {
        return true;
    }
    return eglMakeCurrent(FDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, FContext) == EGL_TRUE;
}

void TEglSurface::SwapBuffers()
{
    // There is no back buffer to exchange; this submits the queued commands without waiting for
    // them.
    glFlush();
}

} // namespace quorvane::platform
