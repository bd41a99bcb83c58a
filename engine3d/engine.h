#pragma once
// Renderer-independent part of the world's 3D module. Every 3D resource is made through the engine,
// registered in one of its six lists, counted there and given back to it; the engine deletes what is left
// when it is released. Textures are shared by name. Back ends supply the device work and the concrete
// resource classes.
#include "core/list.h"
#include "core/packer.h"
#include "core/ref_count_list.h"
#include "core/result.h"
#include "core/world_3d_module.h"
#include "engine3d/camera.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct CWorldPrivate;
class C3DContainer;
class C3DContainerObject;
class C3DContainerText;
class C3DObject;
class C3DObjectIndex;
class C3DShader;
class C3DStencilShadow;
class C3DTexture;

class C3DEngine : public C3DModule
{
public:
    explicit C3DEngine(CWorldPrivate* privateBlock);
    // Destroys the (already emptied) lists only.
    ~C3DEngine() override;

    // Creates the device and the camera. Base: 0.
    ResultCode Load(HWND window) override;
    // Deletes every resource still listed, logging one leak line per non-empty list (logging off).
    ResultCode Release() override;
    ResultCode SetDisplayMode(HWND window, uint16_t width, uint16_t height, uint8_t fullscreen,
                              uint8_t colorDepth, uint8_t reset) override;
    ResultCode ReleaseDisplayMode(uint8_t deviceLost) override;
    ResultCode SetLight(uint32_t light) override = 0;
    // SetLight for lights 0 to count - 1; 0xFFFFFFFF means 2.
    ResultCode LightingInit(uint32_t count) override;
    ResultCode PointSpriteInit() override = 0;
    ResultCode FogingInit() override = 0;
    ResultCode BeginFrame() override;
    ResultCode EndFrame() override;
    virtual void Clear();
    virtual C3DObject* CreateObject(uint32_t format, uint32_t renderFlags) = 0;
    virtual ResultCode ReleaseObject(C3DObject* object);
    // Kind 1: 16-bit, 2: 32-bit indices.
    virtual C3DObjectIndex* CreateObjectIndex(uint32_t indexCount, uint32_t kind) = 0;
    virtual ResultCode ReleaseObjectIndex(C3DObjectIndex* index);
    // One more direct use of a shared, listed texture; null otherwise.
    virtual C3DTexture* AddRefTexture(C3DTexture* texture);
    virtual C3DTexture* CreateTexture(uint32_t flags, uint32_t format) = 0;
    // direct 1: a holder that asked the engine; 0: an object's texture stage.
    virtual ResultCode ReleaseTexture(C3DTexture* texture, uint8_t direct);
    virtual C3DShader* CreateShader(uint32_t flags, uint32_t value) = 0;
    virtual ResultCode ReleaseShader(C3DShader* shader);
    virtual C3DStencilShadow* CreateStencilShadow(uint32_t casterCount, uint32_t value) = 0;
    virtual ResultCode ReleaseStencilShadow(C3DStencilShadow* shadow);
    virtual C3DContainer* CreateContainer(uint32_t flags, uint8_t root);
    virtual C3DContainerObject* CreateContainerObject(uint32_t flags, uint8_t root);
    virtual C3DContainerText* CreateContainerText(uint32_t flags, uint8_t root);
    // Children first; the container goes when no parent uses it any more.
    virtual ResultCode ReleaseContainer(C3DContainer* container);
    virtual ResultCode ReleaseContainerChildren(C3DContainer* container);
    // 0 when the device can draw stencil shadows.
    virtual ResultCode CheckStencilShadowSupport() = 0;

    // The texture factory: a cached shared texture or a new one loaded from the source; null on failure.
    C3DTexture* MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* address, uint32_t size,
                                       const WCHAR* name);
    C3DTexture* LoadTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record);
    C3DTexture* LoadTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path);

    // Called by the back ends' create operations right after new: store the arguments, run the item's
    // initialisation and list it. On failure the item is destroyed and RESULT_FAIL answered.
    ResultCode RegisterObject(C3DObject* object, uint32_t format, uint32_t renderFlags);
    ResultCode RegisterObjectIndex(C3DObjectIndex* index, uint32_t indexCount, uint32_t kind);
    ResultCode RegisterTexture(C3DTexture* texture, uint32_t flags, uint32_t format);
    ResultCode RegisterShader(C3DShader* shader, uint32_t flags, uint32_t value);
    ResultCode RegisterStencilShadow(C3DStencilShadow* shadow, uint32_t casterCount, uint32_t value);

    // Every camera of an engine is a C3DCamera.
    C3DCamera* GetCamera() const { return static_cast<C3DCamera*>(m_p3DCamera); }

    // The item's own release operation, then delete: what a back end runs once a base release answered 0.
    static void DestroyObject(C3DObject* object);
    static void DestroyObjectIndex(C3DObjectIndex* index);
    static void DestroyTexture(C3DTexture* texture);
    static void DestroyShader(C3DShader* shader);
    static void DestroyStencilShadow(C3DStencilShadow* shadow);

    CRefCountList m_plistObjects;
    CList m_plistObjectsIndex;
    CRefCountList m_plistTextures;
    CRefCountList m_plistShaders;
    CList m_listStencilShadow;
    CList m_listContainer;

private:
    // The shared-texture cache behind the three factory steps.
    enum class TextureSource
    {
        Address,
        Packer,
        File
    };
    C3DTexture* ObtainTexture(uint32_t flags, uint32_t format, TextureSource source, const void* address,
                              uint32_t size, PackerRecord* record, const WCHAR* key);
    C3DTexture* FindSharedTexture(uint32_t flags, uint32_t format, const WCHAR* key);
    void ClearTextureReferences(C3DTexture* texture);
    // Unlinks every child of the container, releasing each as ReleaseContainer does.
    void ReleaseChildren(C3DContainer* container);
};

// The world's 3D engine, or null before the world has one. Every 3D module the world makes is an engine.
C3DEngine* WorldEngine(const CWorldPrivate* privateBlock);
