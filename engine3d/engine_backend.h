#pragma once
// What every back end's create and release operations share: registering a new item, and the counted
// release that deletes the item once the engine gives it up.
#include "core/result.h"
#include "core/world_private.h"
#include "engine3d/camera.h"
#include "engine3d/engine.h"

// Null after setting the out-of-memory error when new gave nothing; else the registered item or null
// (a failed registration destroys the item itself).
template <typename Item, typename Register>
Item* RegisteredItem(CWorldPrivate* privateBlock, Item* item, Register registration)
{
    if (item == nullptr)
    {
        privateBlock->m_nLastError = RESULT_OUT_OF_MEMORY;
        return nullptr;
    }
    return Failed(registration(item)) ? nullptr : item;
}

// The base release; when it answers 0 the item's own release runs and the item is deleted.
inline ResultCode ReleaseAndDestroyObject(C3DEngine* engine, C3DObject* object)
{
    if (Failed(engine->C3DEngine::ReleaseObject(object)))
        return RESULT_FAIL;
    C3DEngine::DestroyObject(object);
    return RESULT_OK;
}

inline ResultCode ReleaseAndDestroyObjectIndex(C3DEngine* engine, C3DObjectIndex* index)
{
    if (Failed(engine->C3DEngine::ReleaseObjectIndex(index)))
        return RESULT_FAIL;
    C3DEngine::DestroyObjectIndex(index);
    return RESULT_OK;
}

inline ResultCode ReleaseAndDestroyTexture(C3DEngine* engine, C3DTexture* texture, uint8_t direct)
{
    if (Failed(engine->C3DEngine::ReleaseTexture(texture, direct)))
        return RESULT_FAIL;
    C3DEngine::DestroyTexture(texture);
    return RESULT_OK;
}

inline ResultCode ReleaseAndDestroyShader(C3DEngine* engine, C3DShader* shader)
{
    if (Failed(engine->C3DEngine::ReleaseShader(shader)))
        return RESULT_FAIL;
    C3DEngine::DestroyShader(shader);
    return RESULT_OK;
}

inline ResultCode ReleaseAndDestroyStencilShadow(C3DEngine* engine, C3DStencilShadow* shadow)
{
    if (Failed(engine->C3DEngine::ReleaseStencilShadow(shadow)))
        return RESULT_FAIL;
    C3DEngine::DestroyStencilShadow(shadow);
    return RESULT_OK;
}

// The engine's camera given back and deleted, the pointer cleared.
inline void ReleaseAndDeleteCamera(C3DCamera*& camera)
{
    if (camera == nullptr)
        return;
    camera->Release();
    delete camera;
    camera = nullptr;
}
