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

// The base release's answer; when it is 0 the item's own release runs and the item is deleted.
template <typename Item>
ResultCode DestroyWhenReleased(ResultCode released, void (*destroy)(Item*), Item* item)
{
    if (Failed(released))
        return RESULT_FAIL;
    destroy(item);
    return RESULT_OK;
}

inline ResultCode ReleaseAndDestroyObject(C3DEngine* engine, C3DObject* object)
{
    return DestroyWhenReleased(engine->C3DEngine::ReleaseObject(object), &C3DEngine::DestroyObject, object);
}

inline ResultCode ReleaseAndDestroyObjectIndex(C3DEngine* engine, C3DObjectIndex* index)
{
    return DestroyWhenReleased(engine->C3DEngine::ReleaseObjectIndex(index), &C3DEngine::DestroyObjectIndex,
                               index);
}

inline ResultCode ReleaseAndDestroyTexture(C3DEngine* engine, C3DTexture* texture, uint8_t direct)
{
    return DestroyWhenReleased(engine->C3DEngine::ReleaseTexture(texture, direct), &C3DEngine::DestroyTexture,
                               texture);
}

inline ResultCode ReleaseAndDestroyShader(C3DEngine* engine, C3DShader* shader)
{
    return DestroyWhenReleased(engine->C3DEngine::ReleaseShader(shader), &C3DEngine::DestroyShader, shader);
}

inline ResultCode ReleaseAndDestroyStencilShadow(C3DEngine* engine, C3DStencilShadow* shadow)
{
    return DestroyWhenReleased(engine->C3DEngine::ReleaseStencilShadow(shadow),
                               &C3DEngine::DestroyStencilShadow, shadow);
}

// The engine's camera given back and deleted, the pointer cleared.
inline void ReleaseAndDeleteCamera(C3DModuleCamera*& camera)
{
    if (camera == nullptr)
        return;
    camera->Release();
    delete camera;
    camera = nullptr;
}
