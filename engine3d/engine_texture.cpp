/*
 * Finds, loads and releases textures. The three loaders differ in source and key and meet in
 * ObtainTexture, which looks for a matching shared texture first and otherwise creates and loads a
 * new one. m_plistTextures keeps two counts per texture: a plain one for uses, and a second one
 * that is taken once for the objects as a group, however many of them ask. ReleaseTexture gives
 * back either kind of use and, after a successful removal, clears the pointers that objects and
 * containers still have.
 */
#include "engine3d/engine.h"

#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container_object.h"
#include "engine3d/object.h"
#include "engine3d/resource_name.h"
#include "engine3d/texture.h"

C3DTexture* C3DEngine::AddRefTexture(C3DTexture* texture)
{
    // The flags are read before the list lookup, so the pointer must still refer to a live
    // texture. A texture that is not shared is refused.
    if (texture == nullptr || !(texture->m_nFlags & TEXTURE_SHARED) ||
        m_plistTextures.Find(texture) == nullptr)
        return nullptr;
    m_plistTextures.AddRef(texture);
    return texture;
}

C3DTexture* C3DEngine::MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* address,
                                              uint32_t size, const WCHAR* name)
{
    return ObtainTexture(flags, format, TextureSource::Address, address, size, nullptr, name);
}

C3DTexture* C3DEngine::LoadTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record)
{
    if (record == nullptr)
        return nullptr;
    // The entry name doubles as the key under which a shared texture is found again.
    return ObtainTexture(flags, format, TextureSource::Packer, nullptr, 0, record, record->m_szEntryName);
}

C3DTexture* C3DEngine::LoadTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path)
{
    if (path == nullptr)
        return nullptr;
    return ObtainTexture(flags, format, TextureSource::File, nullptr, 0, nullptr, path);
}

C3DTexture* C3DEngine::FindSharedTexture(uint32_t flags, uint32_t format, const WCHAR* key)
{
    if (key == nullptr)
        return nullptr;
    for (void* item = m_plistTextures.GetFirst(); item != nullptr; item = m_plistTextures.GetNext())
    {
        C3DTexture* texture = static_cast<C3DTexture*>(item);
        // The flags must be equal as a whole, so the caller clears TEXTURE_OBJECT beforehand.
        // GetFlag() takes no texture: it reads the entry the walk currently stands on. A match is
        // returned without adding a use.
        if (m_plistTextures.GetFlag() && texture->m_nFlags == flags && texture->m_nFormat == format &&
            texture->m_szName != nullptr && CompareNoCase(texture->m_szName, key) == RESULT_OK)
            return texture;
    }
    return nullptr;
}

C3DTexture* C3DEngine::ObtainTexture(uint32_t flags, uint32_t format, TextureSource source,
                                     const void* address, uint32_t size, PackerRecord* record,
                                     const WCHAR* name)
{
    const bool object = (flags & TEXTURE_OBJECT) != 0;
    flags &= ~static_cast<uint32_t>(TEXTURE_OBJECT);

    if (flags & TEXTURE_SHARED)
    {
        // Stored names are relative to the data folder; compare the key in the same form.
        C3DTexture* shared = FindSharedTexture(flags, format, ResourceRelativeName(m_pPrivate, name));
        if (shared != nullptr)
        {
            // A direct caller adds one use per call. The first object request takes the group hold
            // plus one use to back it; later object requests add nothing. For example, two direct
            // hits and three object hits on a texture without a hold add 3 uses and 1 hold.
            if (!object)
            {
                m_plistTextures.AddRef(shared);
            }
            else if (m_plistTextures.GetRefCount2(shared) == 0)
            {
                m_plistTextures.AddRef2(shared);
                m_plistTextures.AddRef(shared);
            }
            return shared;
        }
    }

    C3DTexture* texture = CreateTexture(flags, format);
    if (texture == nullptr)
        return nullptr;
    ResultCode loaded = RESULT_FAIL;
    switch (source)
    {
    case TextureSource::Address:
        loaded = texture->MakeFromAddress(address, size, name);
        break;
    case TextureSource::Packer:
        loaded = texture->LoadFromPacker(record);
        break;
    case TextureSource::File:
        loaded = texture->LoadFromFile(name);
        break;
    }
    if (Failed(loaded))
    {
        // Released as a direct use, because the hold for objects is taken only after a successful
        // load.
        ReleaseTexture(texture, 1);
        return nullptr;
    }
    // No AddRef goes with the hold here, unlike on the shared path: the texture is new, so no
    // direct holder has a use to be kept apart from it.
    if (object && m_plistTextures.GetRefCount2(texture) == 0)
        m_plistTextures.AddRef2(texture);
    return texture;
}

ResultCode C3DEngine::ReleaseTexture(C3DTexture* texture, uint8_t direct)
{
    if (texture == nullptr || m_plistTextures.Find(texture) == nullptr)
        return RESULT_FAIL;
    const uint32_t hold = m_plistTextures.GetRefCount2(texture);
    // This is the texture's own count, distinct from the two in the list. While it is not 0, a
    // release on behalf of objects is refused.
    if (texture->GetRefCount() != 0)
    {
        if (!direct)
            return RESULT_FAIL;
        // A direct holder may give its use back while objects show the texture; only a release that
        // would take the objects' own hold away is refused.
        if (hold != 0 && m_plistTextures.GetRefCount(texture) <= 1)
            return RESULT_FAIL;
    }
    if (!direct)
    {
        if (hold != 1)
            return RESULT_FAIL;
        // The hold goes before Remove, while the list entry is certain to exist.
        m_plistTextures.Release2(texture);
    }
    if (Failed(m_plistTextures.Remove(texture)))
        return RESULT_FAIL;
    // The texture may already be destroyed here, so the pointer serves for comparison only.
    ClearTextureReferences(texture);
    return RESULT_OK;
}

void C3DEngine::ClearTextureReferences(C3DTexture* texture)
{
    for (void* item = m_plistObjects.GetFirst(); item != nullptr; item = m_plistObjects.GetNext())
    {
        C3DObject* object = static_cast<C3DObject*>(item);
        if (object->m_ppTextures == nullptr)
            continue;
        // The array has two entries per subset: 3 subsets give entries 0 to 5. The same texture
        // may fill several, so the search does not stop at the first match.
        for (uint32_t entry = 0; entry < 2 * object->m_nSubsetCount; ++entry)
        {
            if (object->m_ppTextures[entry] == texture)
                object->m_ppTextures[entry] = nullptr;
        }
    }
    for (void* item = m_listContainer.GetFirst(); item != nullptr; item = m_listContainer.GetNext())
    {
        C3DContainer* container = static_cast<C3DContainer*>(item);
        if (container->GetType() != CONTAINER_TYPE_OBJECT)
            continue;
        // The cast is valid only after the type test above.
        C3DContainerObject* objectContainer = static_cast<C3DContainerObject*>(container);
        if (objectContainer->GetTexture() == texture)
            objectContainer->SetTexture(nullptr);
    }
}
