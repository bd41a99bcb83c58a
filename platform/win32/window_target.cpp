/*
 * Gives a window in scaled full screen an offscreen framebuffer to draw into, and copies that
 * picture onto the real back buffer. BindWindowTarget comes before drawing and makes, reuses or
 * drops the framebuffer; ShowWindowTarget comes before the swap; ForgetWindowTargets comes when
 * the context goes. The first two work on the current context, and all three share the map of
 * targets. An entry that outlives BindWindowTarget has a complete framebuffer, which is why
 * ShowWindowTarget does not check the entry points again.
 */
#include "platform/win32/window_target.h"

#include "platform/win32/full_screen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <map>

namespace
{
// The entry points, looked up once: the context's library stays loaded (sdl_video.cpp).
struct CGlCalls
{
    // Tells that loading was tried, not that it worked, so a failed lookup is not repeated for
    // each frame.
    bool m_bLoaded = false;
    // True only when every entry point below was found. Otherwise some of them are null and none
    // may be called.
    bool m_bUsable = false;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
    void(APIENTRY* getFloatv)(GLenum, GLfloat*) = nullptr;
    void(APIENTRY* getBooleanv)(GLenum, GLboolean*) = nullptr;
    GLboolean(APIENTRY* isEnabled)(GLenum) = nullptr;
    void(APIENTRY* enable)(GLenum) = nullptr;
    void(APIENTRY* disable)(GLenum) = nullptr;
    void(APIENTRY* clearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* clear)(GLbitfield) = nullptr;
    void(APIENTRY* colorMask)(GLboolean, GLboolean, GLboolean, GLboolean) = nullptr;
};

template <typename Function> bool Load(Function* function, const char* name)
{
    *function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return *function != nullptr;
}

// The first call needs a current context, because SDL looks the functions up for that context;
// BindWindowTarget checks for one beforehand. The chain of && stops at the first missing function
// and leaves the later pointers null.
const CGlCalls& Gl()
{
    static CGlCalls gl;
    if (gl.m_bLoaded)
        return gl;
    gl.m_bLoaded = true;
    gl.m_bUsable = Load(&gl.genFramebuffers, "glGenFramebuffers") &&
                   Load(&gl.deleteFramebuffers, "glDeleteFramebuffers") &&
                   Load(&gl.bindFramebuffer, "glBindFramebuffer") &&
                   Load(&gl.genRenderbuffers, "glGenRenderbuffers") &&
                   Load(&gl.deleteRenderbuffers, "glDeleteRenderbuffers") &&
                   Load(&gl.bindRenderbuffer, "glBindRenderbuffer") &&
                   Load(&gl.renderbufferStorage, "glRenderbufferStorage") &&
                   Load(&gl.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                   Load(&gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
                   Load(&gl.blitFramebuffer, "glBlitFramebuffer") && Load(&gl.getIntegerv, "glGetIntegerv") &&
                   Load(&gl.getFloatv, "glGetFloatv") && Load(&gl.getBooleanv, "glGetBooleanv") &&
                   Load(&gl.isEnabled, "glIsEnabled") && Load(&gl.enable, "glEnable") &&
                   Load(&gl.disable, "glDisable") && Load(&gl.clearColor, "glClearColor") &&
                   Load(&gl.clear, "glClear") && Load(&gl.colorMask, "glColorMask");
    return gl;
}

// The object names mean something only in the context that is the key in the map. A name of 0
// stands for an object that was not made.
struct CTarget
{
    HWND m_hWnd = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    GLuint m_nFramebuffer = 0;
    GLuint m_nColor = 0;
    GLuint m_nDepth = 0;
};

// One target a context, for the window it draws into.
std::map<SDL_GLContext, CTarget>& Targets()
{
    static std::map<SDL_GLContext, CTarget> targets;
    return targets;
}

// Needs the owning context to be current, or the names would be deleted in another one. It copes
// with a half-made target by skipping names that are 0, and the reset at the end makes a second
// call harmless.
void Destroy(CTarget* target)
{
    const CGlCalls& gl = Gl();
    if (target->m_nFramebuffer != 0)
        gl.deleteFramebuffers(1, &target->m_nFramebuffer);
    if (target->m_nColor != 0)
        gl.deleteRenderbuffers(1, &target->m_nColor);
    if (target->m_nDepth != 0)
        gl.deleteRenderbuffers(1, &target->m_nDepth);
    *target = CTarget{};
}

// On success the new framebuffer stays bound, ready for drawing. On failure framebuffer 0 is bound
// and the target is empty again.
bool Create(CTarget* target, HWND window, int width, int height)
{
    const CGlCalls& gl = Gl();
    target->m_hWnd = window;
    target->m_nWidth = width;
    target->m_nHeight = height;
    gl.genRenderbuffers(1, &target->m_nColor);
    gl.bindRenderbuffer(GL_RENDERBUFFER, target->m_nColor);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.genRenderbuffers(1, &target->m_nDepth);
    gl.bindRenderbuffer(GL_RENDERBUFFER, target->m_nDepth);
    // Depth and stencil share one buffer of 24 and 8 bits, which is why it is attached below at
    // the combined depth and stencil point.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.genFramebuffers(1, &target->m_nFramebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, target->m_nFramebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->m_nColor);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               target->m_nDepth);
    // A driver may refuse this combination of formats or this size, and that shows only here, once
    // everything is attached.
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    Destroy(target);
    return false;
}
} // namespace

void BindWindowTarget(HWND window)
{
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context == nullptr)
        return;
    int width = 0, height = 0;
    CScreenFit fit;
    const bool scaled = ScaledFullScreenFit(window, true, &width, &height, &fit);
    // A window shown 1:1 with no target to give up: nothing to do (and no GL call).
    if ((!scaled && Targets().count(context) == 0) || !Gl().m_bUsable)
        return;
    // Makes an empty entry when the context has none yet. Its framebuffer of 0 fails the next
    // test, so the code goes on to Create.
    CTarget& target = Targets()[context];
    // Window and size must both match for reuse. When the picture goes from 640x480 to 800x600,
    // the old objects are deleted and new ones made.
    if (scaled && target.m_nFramebuffer != 0 && target.m_hWnd == window && target.m_nWidth == width &&
        target.m_nHeight == height)
    {
        Gl().bindFramebuffer(GL_FRAMEBUFFER, target.m_nFramebuffer);
        return;
    }
    // Remembered here because Destroy sets the name to 0.
    const bool had = target.m_nFramebuffer != 0;
    Destroy(&target);
    // Without a framebuffer object the picture is drawn into the window 1:1, as in a window.
    if (!scaled || !Create(&target, window, width, height))
    {
        if (had)
            Gl().bindFramebuffer(GL_FRAMEBUFFER, 0);
        // Ends the life of what target refers to, so nothing may use it after this. With no entry
        // left, later calls for an unscaled window return early, while a scaled one tries Create
        // again.
        Targets().erase(context);
    }
}

void ShowWindowTarget(HWND window)
{
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    auto it = context != nullptr ? Targets().find(context) : Targets().end();
    // The context may hold a target for a different window, whose picture must not appear in this
    // one.
    if (it == Targets().end() || it->second.m_hWnd != window)
        return;
    const CTarget& target = it->second;
    int width = 0, height = 0;
    CScreenFit fit;
    // The fit is worked out anew at each swap. Only the place on the screen is taken from it; the
    // source size comes from the target, which is what was really drawn.
    if (!ScaledFullScreenFit(window, true, &width, &height, &fit))
        return;
    const CGlCalls& gl = Gl();
    // The state the blit and the clear depend on, given back afterwards.
    const GLboolean scissor = gl.isEnabled(GL_SCISSOR_TEST);
    GLfloat clearColour[4] = {};
    GLboolean mask[4] = {};
    gl.getFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    gl.getBooleanv(GL_COLOR_WRITEMASK, mask);
    // The scissor box would cut both the clear and the blit, and a colour mask could keep the
    // clear from turning the bars black.
    gl.disable(GL_SCISSOR_TEST);
    gl.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, target.m_nFramebuffer);
    gl.clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears the whole back buffer, since the blit covers only the fitted area and the bars would
    // otherwise show old contents.
    gl.clear(GL_COLOR_BUFFER_BIT);
    // GL rows run bottom up.
    int screenWidth = 0, screenHeight = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &screenWidth, &screenHeight);
    // The fit measures from the top, GL from the bottom. With a screen 1200 high, a picture 1080
    // high placed at 40 leaves 1200 - 40 - 1080 = 80 rows below it.
    const int bottom = screenHeight - fit.m_nY - fit.m_nHeight;
    // At equal size each pixel is copied exactly; smoothing is used only when the picture is
    // really scaled.
    const bool same = fit.m_nWidth == target.m_nWidth && fit.m_nHeight == target.m_nHeight;
    gl.blitFramebuffer(0, 0, target.m_nWidth, target.m_nHeight, fit.m_nX, bottom, fit.m_nX + fit.m_nWidth,
                       bottom + fit.m_nHeight, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    // Binds the target for reading and drawing again, so drawing after the swap goes on into the
    // picture even without another BindWindowTarget.
    gl.bindFramebuffer(GL_FRAMEBUFFER, target.m_nFramebuffer);
    gl.clearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    gl.colorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor)
        gl.enable(GL_SCISSOR_TEST);
}

void ForgetWindowTargets(void* context)
{
    // The objects go with the context.
    Targets().erase(static_cast<SDL_GLContext>(context));
}
