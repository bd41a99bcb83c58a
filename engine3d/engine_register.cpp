/*
 * Takes new resources into the engine's lists and gives them back. A Register method stores the
 * parameters the resource keeps, runs its Init(), Load() or Create(), and lists it last, so the
 * setup can read those fields and a resource whose setup failed is not listed. From the call on
 * the engine owns a non-null pointer: on failure the resource is destroyed and the caller must not
 * touch it again. The Release methods pass the pointer to the list's Remove and answer its result.
 */
#include "engine3d/engine.h"

#include "engine3d/object.h"
#include "engine3d/object_index.h"
#include "engine3d/shader.h"
#include "engine3d/stencil_shadow.h"
#include "engine3d/texture.h"

ResultCode C3DEngine::RegisterObject(C3DObject* object, uint32_t format, uint32_t renderFlags)
{
    if (object == nullptr)
        return RESULT_FAIL;
    object->m_nFormat = format;
    object->m_nRenderFlags = renderFlags;
    object->m_p3DEngine = this;
    if (Failed(object->Init()) || Failed(m_plistObjects.AddTail(object, format & OBJECT_FORMAT_SHARED)))
    {
        object->ReleaseBuffers();
        delete object;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DEngine::RegisterObjectIndex(C3DObjectIndex* index, uint32_t, uint32_t kind)
{
    if (index == nullptr)
        return RESULT_FAIL;
    // ReleaseObjectIndex later checks this kind before it accepts the index.
    index->m_nKind = kind;
    if (Failed(index->Load()) || Failed(m_plistObjectsIndex.AddTail(index)))
    {
        DestroyObjectIndex(index);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DEngine::RegisterTexture(C3DTexture* texture, uint32_t flags, uint32_t format)
{
    if (texture == nullptr)
        return RESULT_FAIL;
    // TEXTURE_OBJECT describes the request, not the texture. FindSharedTexture tests m_nFlags for
    // equality with flags that have this bit cleared, so storing it would prevent a match.
    texture->m_nFlags = flags & ~static_cast<uint32_t>(TEXTURE_OBJECT);
    texture->m_nFormat = format;
    if (Failed(texture->Load()) || Failed(m_plistTextures.AddTail(texture, flags & TEXTURE_SHARED)))
    {
        DestroyTexture(texture);
        return RESULT_FAIL;
    }
    // The second count stands for the objects as a group, so it is taken only while it is 0. It
    // belongs to the list entry and therefore has to wait for AddTail.
    if ((flags & TEXTURE_OBJECT) && m_plistTextures.GetRefCount2(texture) == 0)
        m_plistTextures.AddRef2(texture);
    return RESULT_OK;
}

ResultCode C3DEngine::RegisterShader(C3DShader* shader, uint32_t flags, uint32_t)
{
    if (shader == nullptr)
        return RESULT_FAIL;
    // Only bit 0 of flags is passed on to the list.
    if (Failed(shader->Load()) || Failed(m_plistShaders.AddTail(shader, flags & 0x1)))
    {
        DestroyShader(shader);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DEngine::RegisterStencilShadow(C3DStencilShadow* shadow, uint32_t casterCount, uint32_t value)
{
    if (shadow == nullptr)
        return RESULT_FAIL;
    if (Failed(shadow->Create(casterCount, value)) || Failed(m_listStencilShadow.AddTail(shadow)))
    {
        DestroyStencilShadow(shadow);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DEngine::ReleaseObject(C3DObject* object)
{
    if (object == nullptr)
        return RESULT_FAIL;
    return m_plistObjects.Remove(object);
}

ResultCode C3DEngine::ReleaseObjectIndex(C3DObjectIndex* index)
{
    // An index of another kind is refused and stays listed.
    if (index == nullptr || (index->m_nKind != INDEX_KIND_16 && index->m_nKind != INDEX_KIND_32))
        return RESULT_FAIL;
    return m_plistObjectsIndex.Remove(index);
}

ResultCode C3DEngine::ReleaseShader(C3DShader* shader)
{
    if (shader == nullptr)
        return RESULT_FAIL;
    return m_plistShaders.Remove(shader);
}

ResultCode C3DEngine::ReleaseStencilShadow(C3DStencilShadow* shadow)
{
    if (shadow == nullptr)
        return RESULT_FAIL;
    return m_listStencilShadow.Remove(shadow);
}
