/*
 * Runs the engine's resource handling with no graphics device behind it. Frame calls append an
 * event to m_Log, while the Create methods build a recording resource, pass it to the base class
 * to register and return null if either step fails. Resources are handed pointers to the engine,
 * its log or its counters, so they must be gone before the engine is. Load makes the camera, which
 * writes to the same log, and Release drops the base class's resources before it.
 */
#include "tools/engine3d_recording/engine_recording.h"

#include "core/world_private.h"
#include "engine3d/object.h"
#include "tools/engine3d_recording/camera_recording.h"
#include "tools/engine3d_recording/index_recording.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/engine3d_recording/shader_shadow_recording.h"
#include "tools/engine3d_recording/texture_recording.h"

#include <new>

// The extern declaration in the header gives this constant external linkage, which a const at
// namespace scope would otherwise lack.
const ModuleDescriptor RECORDING_3D_MODULE = {99, u"REC", u"Recording", 1, 0};

// Gives null when memory runs out. The new engine has no camera until Load is called.
CBaseObject* Create3DEngineRecording(CWorldPrivate* privateBlock)
{
    return new (std::nothrow) C3DEngineRecording(privateBlock);
}

void Destroy3DEngineRecording(CBaseObject* engine)
{
    delete engine;
}

C3DEngineRecording::C3DEngineRecording(CWorldPrivate* privateBlock)
    : C3DEngine(privateBlock), m_Counters{}, m_nDeviceResetResult(RESULT_OK), m_bStencilSupport(true)
{
}

// Release has to run here and not be left to the base destructor: virtual calls still reach this
// class's overrides, and m_Log and m_Counters, which resources may point to, are still alive.
C3DEngineRecording::~C3DEngineRecording()
{
    Release();
}

// The window is ignored. A repeated call keeps the existing camera, so pointers to it stay valid.
ResultCode C3DEngineRecording::Load(HWND)
{
    if (m_p3DCamera != nullptr)
        return RESULT_OK;
    m_p3DCamera = new (std::nothrow) C3DCameraRecording(m_pPrivate, &m_Log);
    if (m_p3DCamera == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    return Failed(m_p3DCamera->Load()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode C3DEngineRecording::Release()
{
    C3DEngine::Release();
    if (m_p3DCamera != nullptr)
    {
        m_p3DCamera->Release();
        delete m_p3DCamera;
        // Cleared so that a second Release, such as the destructor's, skips the camera and a later
        // Load makes a new one.
        m_p3DCamera = nullptr;
    }
    return RESULT_OK;
}

ResultCode C3DEngineRecording::SetLight(uint32_t light)
{
    m_Log.Add(C3DRecordKind::SetLight).m_nValue = light;
    return RESULT_OK;
}

ResultCode C3DEngineRecording::PointSpriteInit()
{
    m_Log.Add(C3DRecordKind::PointSpriteInit);
    return RESULT_OK;
}

ResultCode C3DEngineRecording::FogingInit()
{
    m_Log.Add(C3DRecordKind::FogingInit);
    return RESULT_OK;
}

ResultCode C3DEngineRecording::BeginFrame()
{
    m_Log.Add(C3DRecordKind::BeginFrame);
    return RESULT_OK;
}

ResultCode C3DEngineRecording::EndFrame()
{
    m_Log.Add(C3DRecordKind::EndFrame);
    return RESULT_OK;
}

void C3DEngineRecording::Clear()
{
    // Stores the clear colour in force at this call, so events from one frame can carry different
    // colours.
    m_Log.Add(C3DRecordKind::Clear).m_nColor = m_pPrivate->m_nClearColor;
}

namespace
{
// Null after setting the out-of-memory error when new gave nothing; else the registered item or null.
template <typename Item, typename Register>
Item* Registered(CWorldPrivate* privateBlock, Item* item, Register registration)
{
    // The registration must not run on a null item, so the allocation is tested first. Callers
    // hold the new item as a pointer to its base class, which makes Item the type their lambda
    // takes.
    if (item == nullptr)
    {
        privateBlock->m_nLastError = RESULT_OUT_OF_MEMORY;
        return nullptr;
    }
    return Failed(registration(item)) ? nullptr : item;
}
} // namespace

C3DObject* C3DEngineRecording::CreateObject(uint32_t format, uint32_t renderFlags)
{
    static const uint32_t VERTEX_FORMATS[] = {OBJECT_FORMAT_LIT, OBJECT_FORMAT_LIT_MULTI, OBJECT_FORMAT_POINT,
                                              OBJECT_FORMAT_COLOR_TEX};
    uint32_t vertexFormat = 0;
    // The first match in table order wins: a format carrying both the lit and the point bits makes
    // a lit object. The object receives only this single bit, while the registration below
    // receives the whole format.
    for (uint32_t candidate : VERTEX_FORMATS)
    {
        if (format & candidate)
        {
            vertexFormat = candidate;
            break;
        }
    }
    if (vertexFormat == 0)
    {
        // No vertex layout can be chosen without one of the four bits, so the call stops before
        // allocating anything.
        m_pPrivate->m_nLastError = RESULT_BAD_FORMAT;
        return nullptr;
    }
    C3DObject* object = new (std::nothrow) C3DObjectRecording(m_pPrivate, this, vertexFormat);
    return Registered(m_pPrivate, object,
                      [&](C3DObject* item) { return RegisterObject(item, format, renderFlags); });
}

// The kind picks the width of the stored indices. Any other kind returns null without changing
// m_nLastError.
C3DObjectIndex* C3DEngineRecording::CreateObjectIndex(uint32_t indexCount, uint32_t kind)
{
    C3DObjectIndex* index = nullptr;
    if (kind == INDEX_KIND_16)
        index =
            new (std::nothrow) C3DObjectIndexRecording<uint16_t>(m_pPrivate, &m_Log, &m_Counters.m_nIndices);
    else if (kind == INDEX_KIND_32)
        index =
            new (std::nothrow) C3DObjectIndexRecording<uint32_t>(m_pPrivate, &m_Log, &m_Counters.m_nIndices);
    else
        return nullptr;
    return Registered(m_pPrivate, index,
                      [&](C3DObjectIndex* item) { return RegisterObjectIndex(item, indexCount, kind); });
}

// Textures and shaders receive a counter but no log, unlike index buffers and shadows.
C3DTexture* C3DEngineRecording::CreateTexture(uint32_t flags, uint32_t format)
{
    C3DTexture* texture = new (std::nothrow) C3DTextureRecording(m_pPrivate, &m_Counters.m_nTextures);
    return Registered(m_pPrivate, texture,
                      [&](C3DTexture* item) { return RegisterTexture(item, flags, format); });
}

C3DShader* C3DEngineRecording::CreateShader(uint32_t flags, uint32_t value)
{
    C3DShader* shader = new (std::nothrow) C3DShaderRecording(m_pPrivate, &m_Counters.m_nShaders);
    return Registered(m_pPrivate, shader,
                      [&](C3DShader* item) { return RegisterShader(item, flags, value); });
}

C3DStencilShadow* C3DEngineRecording::CreateStencilShadow(uint32_t casterCount, uint32_t value)
{
    C3DStencilShadow* shadow =
        new (std::nothrow) C3DStencilShadowRecording(m_pPrivate, &m_Log, &m_Counters.m_nShadows);
    return Registered(m_pPrivate, shadow,
                      [&](C3DStencilShadow* item)
                      { return RegisterStencilShadow(item, casterCount, value); });
}

// The base release comes first, and the object is destroyed only if it succeeds. After RESULT_OK
// the caller's pointer must not be used again; any base failure is reported as RESULT_FAIL. The
// four release methods below follow the same order.
ResultCode C3DEngineRecording::ReleaseObject(C3DObject* object)
{
    if (Failed(C3DEngine::ReleaseObject(object)))
        return RESULT_FAIL;
    DestroyObject(object);
    return RESULT_OK;
}

ResultCode C3DEngineRecording::ReleaseObjectIndex(C3DObjectIndex* index)
{
    if (Failed(C3DEngine::ReleaseObjectIndex(index)))
        return RESULT_FAIL;
    DestroyObjectIndex(index);
    return RESULT_OK;
}

// The direct flag matters only to the base release; the texture is destroyed whatever its value.
ResultCode C3DEngineRecording::ReleaseTexture(C3DTexture* texture, uint8_t direct)
{
    if (Failed(C3DEngine::ReleaseTexture(texture, direct)))
        return RESULT_FAIL;
    DestroyTexture(texture);
    return RESULT_OK;
}

ResultCode C3DEngineRecording::ReleaseShader(C3DShader* shader)
{
    if (Failed(C3DEngine::ReleaseShader(shader)))
        return RESULT_FAIL;
    DestroyShader(shader);
    return RESULT_OK;
}

ResultCode C3DEngineRecording::ReleaseStencilShadow(C3DStencilShadow* shadow)
{
    if (Failed(C3DEngine::ReleaseStencilShadow(shadow)))
        return RESULT_FAIL;
    DestroyStencilShadow(shadow);
    return RESULT_OK;
}

// True from construction on; clearing m_bStencilSupport makes this fail, so that callers can be
// run without shadow support.
ResultCode C3DEngineRecording::CheckStencilShadowSupport()
{
    return m_bStencilSupport ? RESULT_OK : RESULT_FAIL;
}
