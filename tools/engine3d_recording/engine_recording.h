#pragma once
// A 3D back end without a device: makes objects of the four vertex formats, index buffers, textures,
// shaders and shadows in memory and records frames and draws, so that everything above the engine can be
// tested headless. Register it as the 3D module with Create3DEngineRecording.
#include "core/module_entry.h"
#include "engine3d/engine.h"
#include "tools/engine3d_recording/recording_counters.h"
#include "tools/engine3d_recording/recording_log.h"

class C3DEngineRecording : public C3DEngine
{
public:
    explicit C3DEngineRecording(CWorldPrivate* privateBlock);
    // Runs Release (which does nothing more once the lists are empty).
    ~C3DEngineRecording() override;

    // Makes the camera.
    ResultCode Load(HWND window) override;
    // The base release of every listed resource, then the camera.
    ResultCode Release() override;
    ResultCode SetLight(uint32_t light) override;
    ResultCode PointSpriteInit() override;
    ResultCode FogingInit() override;
    ResultCode BeginFrame() override;
    ResultCode EndFrame() override;
    void Clear() override;
    C3DObject* CreateObject(uint32_t format, uint32_t renderFlags) override;
    ResultCode ReleaseObject(C3DObject* object) override;
    C3DObjectIndex* CreateObjectIndex(uint32_t indexCount, uint32_t kind) override;
    ResultCode ReleaseObjectIndex(C3DObjectIndex* index) override;
    C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override;
    ResultCode ReleaseTexture(C3DTexture* texture, uint8_t direct) override;
    C3DShader* CreateShader(uint32_t flags, uint32_t value) override;
    ResultCode ReleaseShader(C3DShader* shader) override;
    C3DStencilShadow* CreateStencilShadow(uint32_t casterCount, uint32_t value) override;
    ResultCode ReleaseStencilShadow(C3DStencilShadow* shadow) override;
    ResultCode CheckStencilShadowSupport() override;

    C3DRecordLog m_Log;
    C3DRecordingCounters m_Counters;
    // Test switches: what objects answer to a device reset, and whether shadows are supported.
    ResultCode m_nDeviceResetResult;
    bool m_bStencilSupport;
};

// Module-registry entry points of the recording back end.
CBaseObject* Create3DEngineRecording(CWorldPrivate* privateBlock);
void Destroy3DEngineRecording(CBaseObject* engine);
extern const ModuleDescriptor RECORDING_3D_MODULE;
