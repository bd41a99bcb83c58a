#pragma once
// Renderer-independent core of every 3D object: texture stages and their loading through the engine's
// texture cache, the normal requests carried out at unlock, normals, merging and procedural shapes. Works
// only through the vertex and index accessors that the renderer classes supply.
#include "engine3d/object.h"

struct C3DPrimitiveAxes;
struct C3DPrimitiveBox;
struct C3DPrimitiveDisc;
struct C3DPrimitiveDish;
struct C3DPrimitivePlane;
struct C3DPrimitivePyramid;
struct C3DPrimitiveSphere;
struct C3DPrimitiveTerrain;
struct C3DPrimitiveTube;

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
    ResultCode CreatePrimitive(uint32_t kind, void* parameters) override;
    ResultCode CreateFromObjects(C3DObject** objects, uint32_t count, const WCHAR* textureFolder) override;
    ResultCode CreateNormalsFromObjects(C3DObject** objects, uint32_t count, float length,
                                        uint32_t color) override;

    // The shapes; each answers 0, or RESULT_FAIL when the mesh cannot be built.
    ResultCode CreateSphere(C3DPrimitiveSphere* parameters);
    ResultCode CreateHalfSphere(C3DPrimitiveSphere* parameters);
    ResultCode CreateDisc(C3DPrimitiveDisc* parameters);
    ResultCode CreatePlane(const C3DPrimitivePlane* parameters);
    ResultCode CreateBox(const C3DPrimitiveBox* parameters);
    ResultCode CreateAxes(const C3DPrimitiveAxes* parameters);
    ResultCode CreatePyramid(const C3DPrimitivePyramid* parameters);
    ResultCode CreateTerrain(const C3DPrimitiveTerrain* parameters);
    ResultCode CreateTube(C3DPrimitiveTube* parameters);
    ResultCode CreateDish(const C3DPrimitiveDish* parameters);

    // Steps of the normal generators, on a locked object.
    void AddFaceNormal(uint32_t a, uint32_t b, uint32_t c);
    void AddWeightedFaceNormal(uint32_t a, uint32_t b, uint32_t c, float weightA, float weightB,
                               float weightC);
    void NormalizeVertexNormal(uint32_t vertex);
    // Gives the vertices of the batch's range that share one position the mean of their normals.
    void WeldNormals(const C3DBatch* batch);

private:
    ResultCode CreateUVSphere(C3DPrimitiveSphere* parameters, bool half);
    // Loads the folder plus the texture's name, with its flags and format, into one stage.
    ResultCode ReloadTexture(C3DTexture* texture, const WCHAR* folder, uint32_t subset, uint32_t stage);
    // The unit normal of a triangle's corners (zero when degenerate).
    C3DVector3 FaceNormal(uint32_t a, uint32_t b, uint32_t c);
    // Puts the texture (or null) on one subset, or on all for 0xFFFFFFFF.
    ResultCode PutTexture(C3DTexture* texture, bool obtained, uint32_t subset, uint32_t stage);
};
