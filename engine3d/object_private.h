#pragma once
// Renderer-independent core of every 3D object: texture stages and their loading through the engine's
// texture cache, the normal requests carried out at unlock, normals, merging and procedural shapes. Works
// only through the vertex and index accessors that the renderer classes supply.
#include "engine3d/object.h"

class C3DObjectPrivate : public C3DObject
{
public:
    explicit C3DObjectPrivate(CWorldPrivate* privateBlock);
    ~C3DObjectPrivate() override = default;

    uint32_t SetTextureAll(C3DTexture* texture, uint32_t stage) override;
    void SetTexture(C3DTexture* texture, uint32_t subset, uint32_t stage) override;
    // Renderers run this first, while their vertex storage is still open.
    ResultCode Unlock(uint8_t recordStates) override;
    ResultCode ComputeNormals() override;
    ResultCode ComputeSmoothNormals() override;
    ResultCode MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* address, uint32_t size,
                                      uint32_t stage, const WCHAR* name) override;
    ResultCode MakeOneTextureFromAddress(uint32_t flags, uint32_t format, const void* address, uint32_t size,
                                         uint32_t subset, uint32_t stage, const WCHAR* name) override;
    ResultCode LoadTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record,
                                     uint32_t stage) override;
    ResultCode LoadOneTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record,
                                        uint32_t subset, uint32_t stage) override;
    ResultCode LoadTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path,
                                   uint32_t stage) override;
    ResultCode LoadOneTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path, uint32_t subset,
                                      uint32_t stage) override;
    ResultCode SaveTextureToFile(const WCHAR* path) override;
    C3DTexture* GetTexture(uint32_t subset, uint32_t stage) override;
    ResultCode ReleaseTextures(uint32_t stage) override;
    ResultCode ReleaseTexture(uint32_t subset, uint32_t stage) override;
    ResultCode CreatePrimitive(uint32_t kind, const void* parameters) override;
    ResultCode CreateFromObjects(C3DObject** objects, uint32_t count, const WCHAR* textureFolder) override;
    ResultCode CreateNormalsFromObjects(C3DObject** objects, uint32_t count, float length,
                                        uint32_t color) override;

private:
    // Puts the texture (or null) on one subset, or on all for 0xFFFFFFFF.
    ResultCode PutTexture(C3DTexture* texture, bool obtained, uint32_t subset, uint32_t stage);
};
