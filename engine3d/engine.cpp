/*
 * Looks after the engine's resource lists over their lifetime: it tells objects and index buffers
 * about device loss and reset, deletes whatever is still listed at release, and supplies the
 * destroy helpers. Loss and reset are paired: ReleaseDisplayMode with deviceLost set runs the
 * OnDeviceLost calls, and SetDisplayMode with reset set runs the OnDeviceReset calls. Load,
 * BeginFrame, EndFrame and Clear do no work at this level.
 */
#include "engine3d/engine.h"

#include "core/log.h"
#include "core/world.h"
#include "core/world_private.h"
#include "engine3d/camera.h"
#include "engine3d/container.h"
#include "engine3d/object.h"
#include "engine3d/object_index.h"
#include "engine3d/shader.h"
#include "engine3d/stencil_shadow.h"
#include "engine3d/texture.h"

#include <cmath>

C3DEngine::C3DEngine(CWorldPrivate* privateBlock) : C3DModule(privateBlock) {}

C3DEngine::~C3DEngine() = default;

C3DEngine* WorldEngine(const CWorldPrivate* privateBlock)
{
    // Null covers both a missing block and a block whose world is not set yet.
    if (privateBlock == nullptr || privateBlock->m_pWorld == nullptr)
        return nullptr;
    return static_cast<C3DEngine*>(privateBlock->m_pWorld->m_p3DEngine);
}

ResultCode C3DEngine::Load(HWND)
{
    return RESULT_OK;
}

namespace
{
// Takes every item from the head of the list; logs the leak line first when there is one.
template <typename Item, typename Destroy>
void EmptyList(CList& list, bool force, const WCHAR* logPath, const WCHAR* line, Destroy destroy)
{
    if (list.GetFirst() == nullptr)
        return;
    Log(logPath, 0, line);
    // GetFirst makes the head the current item for RemoveCurrent. The item leaves the list before
    // it is destroyed, so the list does not hold a deleted pointer and the loop moves on.
    while (Item* item = static_cast<Item*>(list.GetFirst()))
    {
        list.RemoveCurrent(force);
        destroy(item);
    }
}
} // namespace

ResultCode C3DEngine::Release()
{
    const WCHAR* logPath = m_pPrivate->m_szLogPath;
    EmptyList<C3DObject>(m_plistObjects, true, logPath,
                         u"# C3DEngine::m_plistObjects detected memory leaks !\n",
                         [](C3DObject* object)
                         {
                             object->ReleaseBuffers();
                             delete object;
                         });
    EmptyList<C3DObjectIndex>(m_plistObjectsIndex, false, logPath,
                              u"# C3DEngine::m_plistObjectsIndex detected memory leaks !\n",
                              DestroyObjectIndex);
    EmptyList<C3DTexture>(m_plistTextures, true, logPath,
                          u"# C3DEngine::m_plistTextures detected memory leaks !\n", DestroyTexture);
    EmptyList<C3DShader>(m_plistShaders, true, logPath,
                         u"# C3DEngine::m_plistShaders detected memory leaks !\n", DestroyShader);
    EmptyList<C3DStencilShadow>(m_listStencilShadow, false, logPath,
                                u"# C3DEngine::m_listStencilShadow detected memory leaks !\n",
                                DestroyStencilShadow);
    // Containers can be deleted in list order whatever their nesting: the destructor removes its
    // child links without deleting the children, which have their own entries here.
    EmptyList<C3DContainer>(m_listContainer, false, logPath,
                            u"# C3DEngine::m_listContainer detected memory leaks !\n",
                            [](C3DContainer* container) { delete container; });
    return RESULT_OK;
}

ResultCode C3DEngine::SetDisplayMode(HWND window, uint16_t width, uint16_t height, uint8_t fullscreen,
                                     uint8_t colorDepth, uint8_t reset)
{
    CWorldPrivate* p = m_pPrivate;
    // The new mode is stored before the items are reset, so their handlers can already read it.
    // When one of them fails, the values stay stored, later items are not reset and the viewport
    // is left as it was.
    p->m_nVirtualWidth = width;
    p->m_nVirtualHeight = height;
    p->m_bFullscreen = fullscreen;
    p->m_nColorDepth = colorDepth;
    p->m_hWnd = window;
    if (reset)
    {
        for (void* item = m_plistObjects.GetFirst(); item != nullptr; item = m_plistObjects.GetNext())
        {
            if (Failed(static_cast<C3DObject*>(item)->OnDeviceReset()))
                return RESULT_FAIL;
        }
        for (void* item = m_plistObjectsIndex.GetFirst(); item != nullptr;
             item = m_plistObjectsIndex.GetNext())
        {
            if (Failed(static_cast<C3DObjectIndex*>(item)->OnDeviceReset()))
                return RESULT_FAIL;
        }
    }
    if (m_p3DCamera != nullptr)
    {
        const auto scaled = [](uint16_t size, float scale) {
            // Rounds down: 767 at scale 0.5 is 383.5 and gives 383. The result is cut to 16 bits,
            // so 40000 at scale 2 is 80000 and wraps to 14464.
            return static_cast<uint16_t>(static_cast<int64_t>(std::floor(size * static_cast<double>(scale))));
        };
        m_p3DCamera->SetViewport(0, 0, scaled(width, p->m_fScaleX), scaled(height, p->m_fScaleY));
    }
    return RESULT_OK;
}

ResultCode C3DEngine::ReleaseDisplayMode(uint8_t deviceLost)
{
    if (!deviceLost)
        return RESULT_OK;
    // The walk stops at the first failure, so later objects and all index buffers are then not
    // told of the loss.
    for (void* item = m_plistObjects.GetFirst(); item != nullptr; item = m_plistObjects.GetNext())
    {
        if (Failed(static_cast<C3DObject*>(item)->OnDeviceLost()))
            return RESULT_FAIL;
    }
    for (void* item = m_plistObjectsIndex.GetFirst(); item != nullptr; item = m_plistObjectsIndex.GetNext())
    {
        if (Failed(static_cast<C3DObjectIndex*>(item)->OnDeviceLost()))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DEngine::LightingInit(uint32_t count)
{
    if (count == 0xFFFFFFFFu)
        count = 2;
    // A count of 0 sets no light. SetLight's results are not passed on.
    for (uint32_t light = 0; light < count; ++light)
        SetLight(light);
    return RESULT_OK;
}

ResultCode C3DEngine::BeginFrame()
{
    return RESULT_OK;
}

ResultCode C3DEngine::EndFrame()
{
    return RESULT_OK;
}

void C3DEngine::Clear() {}

void C3DEngine::DestroyObject(C3DObject* object)
{
    // An object whose format has no vertex bits skips ReleaseBuffers; Release above calls it for
    // every object left over.
    if (object->m_nFormat & OBJECT_FORMAT_VERTEX_MASK)
        object->ReleaseBuffers();
    delete object;
}

namespace
{
template <typename Item> void ReleaseAndDelete(Item* item)
{
    // Release has to come first, while the item still exists; its result does not stop the delete.
    // The item must not be null.
    item->Release();
    delete item;
}
} // namespace

void C3DEngine::DestroyObjectIndex(C3DObjectIndex* index)
{
    ReleaseAndDelete(index);
}

void C3DEngine::DestroyTexture(C3DTexture* texture)
{
    ReleaseAndDelete(texture);
}

void C3DEngine::DestroyShader(C3DShader* shader)
{
    ReleaseAndDelete(shader);
}

void C3DEngine::DestroyStencilShadow(C3DStencilShadow* shadow)
{
    ReleaseAndDelete(shadow);
}
