// The OpenGL kinds of the engine resources, and their counted release.
#include "core/world_private.h"
#include "engine3d/engine_backend.h"
#include "render_gl/engine_gl.h"
#include "render_gl/index_gl.h"
#include "render_gl/object_gl_kinds.h"
#include "render_gl/shader_gl.h"
#include "render_gl/stencil_shadow_gl.h"
#include "render_gl/texture_gl.h"

#include <new>

// The flags are tested in order and the first match decides: a format with both the lit and the
// colour-texture bit gives the lit kind. A format with none of the four records an error and
// creates nothing. renderFlags plays no part in the choice and goes only to the registration.
C3DObject* C3DEngineOpenGL12::CreateObject(uint32_t format, uint32_t renderFlags)
{
    C3DObject* object;
    if (format & OBJECT_FORMAT_LIT)
        object = new (std::nothrow) C3DObjectLitTexOpenGL12(m_pPrivate);
    else if (format & OBJECT_FORMAT_LIT_MULTI)
        object = new (std::nothrow) C3DObjectLitMultiTexOpenGL12(m_pPrivate);
    else if (format & OBJECT_FORMAT_POINT)
        object = new (std::nothrow) C3DObjectColorOpenGL12(m_pPrivate);
    else if (format & OBJECT_FORMAT_COLOR_TEX)
        object = new (std::nothrow) C3DObjectColorTexOpenGL12(m_pPrivate);
    else
    {
        m_pPrivate->m_nLastError = RESULT_BAD_FORMAT;
        return nullptr;
    }
    // A failed allocation is not handled here: the null pointer goes on to RegisteredItem together
    // with the registration step, as in the other create methods.
    return RegisteredItem(m_pPrivate, object,
                          [&](C3DObject* item) { return RegisterObject(item, format, renderFlags); });
}

// The kind is compared as a whole value, not as bits. An unknown kind returns null and, unlike in
// CreateObject, leaves the last error as it was.
C3DObjectIndex* C3DEngineOpenGL12::CreateObjectIndex(uint32_t indexCount, uint32_t kind)
{
    C3DObjectIndex* index;
    if (kind == INDEX_KIND_16)
        index = new (std::nothrow) C3DObjectIndex16OpenGL12(m_pPrivate);
    else if (kind == INDEX_KIND_32)
        index = new (std::nothrow) C3DObjectIndex32OpenGL12(m_pPrivate);
    else
        return nullptr;
    return RegisteredItem(m_pPrivate, index,
                          [&](C3DObjectIndex* item) { return RegisterObjectIndex(item, indexCount, kind); });
}

// One class serves all flags and formats; the two values reach the texture through
// RegisterTexture.
C3DTexture* C3DEngineOpenGL12::CreateTexture(uint32_t flags, uint32_t format)
{
    C3DTexture* texture = new (std::nothrow) C3DTextureOpenGL12(m_pPrivate);
    return RegisteredItem(m_pPrivate, texture,
                          [&](C3DTexture* item) { return RegisterTexture(item, flags, format); });
}

C3DShader* C3DEngineOpenGL12::CreateShader(uint32_t flags, uint32_t value)
{
    C3DShader* shader = new (std::nothrow) C3DShaderOpenGL12(m_pPrivate);
    return RegisteredItem(m_pPrivate, shader,
                          [&](C3DShader* item) { return RegisterShader(item, flags, value); });
}

C3DStencilShadow* C3DEngineOpenGL12::CreateStencilShadow(uint32_t casterCount, uint32_t value)
{
    C3DStencilShadow* shadow = new (std::nothrow) C3DStencilShadowOpenGL12(m_pPrivate);
    return RegisteredItem(m_pPrivate, shadow,
                          [&](C3DStencilShadow* item)
                          { return RegisterStencilShadow(item, casterCount, value); });
}

// Like the release methods below, this passes the engine and the item to a shared helper and
// returns its result unchanged. The helper may destroy the item, so the caller should give up its
// pointer after a success.
ResultCode C3DEngineOpenGL12::ReleaseObject(C3DObject* object)
{
    return ReleaseAndDestroyObject(this, object);
}

ResultCode C3DEngineOpenGL12::ReleaseObjectIndex(C3DObjectIndex* index)
{
    return ReleaseAndDestroyObjectIndex(this, index);
}

// The direct argument is handed on unread.
ResultCode C3DEngineOpenGL12::ReleaseTexture(C3DTexture* texture, uint8_t direct)
{
    return ReleaseAndDestroyTexture(this, texture, direct);
}

ResultCode C3DEngineOpenGL12::ReleaseShader(C3DShader* shader)
{
    return ReleaseAndDestroyShader(this, shader);
}

ResultCode C3DEngineOpenGL12::ReleaseStencilShadow(C3DStencilShadow* shadow)
{
    return ReleaseAndDestroyStencilShadow(this, shadow);
}
