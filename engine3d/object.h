#pragma once
// The mesh interface shared by every renderer: vertices in one of four formats, an index buffer with one
// batch record per subset, a material and two texture stages per subset, the node's matrix, a colour and
// the render switches. The 105 virtual operations keep a fixed order; the renderer-independent core
// (C3DObjectPrivate) and the renderer classes fill them in. Objects are made and given back only by the
// engine.
#include "core/packer.h"
#include "core/result.h"
#include "core/world_private.h"
#include "engine3d/batch.h"
#include "engine3d/node.h"
#include "engine3d/vector.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DEngine;
class C3DObjectFile;
class C3DObjectIndex;
class C3DTexture;

enum C3DObjectFormat : uint32_t
{
    OBJECT_FORMAT_SHARED = 0x1,
    OBJECT_FORMAT_LIT = 0x2,        // position, normal, diffuse, specular, u v: 40 bytes
    OBJECT_FORMAT_LIT_MULTI = 0x4,  // as 0x2 plus a second u v pair: 48 bytes
    OBJECT_FORMAT_POINT = 0x8,      // position, diffuse: 16 bytes, drawn as point sprites
    OBJECT_FORMAT_COLOR_TEX = 0x10, // position, diffuse, u v: 24 bytes
    OBJECT_FORMAT_VERTEX_MASK = 0x1E,
    OBJECT_FORMAT_COMPUTE_NORMALS = 0x2000,
    OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS = 0x4000,
    OBJECT_FORMAT_INDEX16 = 0x8000,
    OBJECT_FORMAT_INDEX32 = 0x10000,
    OBJECT_FORMAT_DYNAMIC = 0x20000
};

enum C3DRenderFlags : uint32_t
{
    RENDER_LIGHTS = 0x1,
    RENDER_LIGHTING = 0x2,
    RENDER_FOG = 0x4,
    RENDER_ALPHA_BLEND = 0x8,
    RENDER_SPECULAR = 0x10,
    RENDER_COLOR_MATERIAL = 0x20,
    RENDER_CULL_MODE_0 = 0x40, // cull mode given to every batch of a loaded, merged or generated mesh
    RENDER_CULL_MODE_1 = 0x80,
    RENDER_CULL_MODE_2 = 0x100,
    RENDER_STATES_PER_DRAW = 0x400,
    RENDER_TEXTURE_STAGE0 = 0x800,
    RENDER_TEXTURE_STAGES01 = 0x1000,
    RENDER_ALPHA_TEST = 0x2000,
    RENDER_WIREFRAME = 0x4000,
    RENDER_DEPTH_TEST = 0x8000,
    RENDER_DEPTH_WRITE = 0x10000,
    RENDER_OBJECT_COLOR = 0x20000
};

// The material of one subset in the Direct3D 8 layout. The 32 bits of the diffuse alpha are the game's
// per-subset flag word: copy materials bit for bit, never through float arithmetic.
struct C3DMaterial
{
    float m_afDiffuse[4]; // r, g, b, a
    float m_afAmbient[4];
    float m_afSpecular[4];
    float m_afEmissive[4];
    float m_fPower;
};

static_assert(sizeof(C3DMaterial) == 17 * sizeof(float), "C3DMaterial is 17 packed floats");

// Diffuse 1, 1, 1, 0; ambient 1, 1, 1, 1; specular and emissive 0, 0, 0, 1; power 20.
void SetDefaultMaterial(C3DMaterial* material);
// The diffuse alpha read as the game's flag word, and written back.
uint32_t GetMaterialFlags(const C3DMaterial& material);
void SetMaterialFlags(C3DMaterial* material, uint32_t flags);

class C3DObject : public C3DNode
{
public:
    explicit C3DObject(CWorldPrivate* privateBlock);
    // Frees the stage array, the material array and the file name.
    ~C3DObject() override;

    // Point size factor 1, current matrix = own matrix = identity; 0x20000 in the render flags makes the
    // format dynamic.
    virtual ResultCode Init();
    // Gives the index buffer and every stage's texture back and empties the subsets; the object stays.
    virtual ResultCode ReleaseBuffers();
    virtual void Reserved13();
    virtual ResultCode Draw();
    virtual ResultCode DrawSubset(uint32_t subset);
    virtual uint32_t SetTextureAll(C3DTexture* texture, uint32_t stage);
    virtual void SetTexture(C3DTexture* texture, uint32_t subset, uint32_t stage);
    // The colour's top byte; red, green and blue stay.
    virtual void SetAlpha(uint8_t alpha);
    virtual void SetColor(uint32_t color);
    // Default: the engine camera's 3D projection.
    virtual ResultCode BeginDraw();
    virtual ResultCode DrawGeometry();
    virtual ResultCode DrawSubsetGeometry(uint32_t subset);
    virtual ResultCode PrepareSubset(uint32_t subset);
    virtual void Reserved24(uint32_t value);
    // Type and cull mode may be 0xFFFFFFFF, as the renderers define it.
    virtual ResultCode DrawPreparedSubset(uint32_t subset, uint32_t firstVertex, uint32_t primitiveCount,
                                          uint32_t primitiveType, uint32_t cullMode);
    virtual ResultCode EndDraw(uint32_t value);
    virtual void Reserved27(uint32_t value);
    virtual void Reserved28(uint32_t value1, uint32_t value2);
    virtual void Reserved29();
    virtual void Reserved30(uint32_t value);
    virtual void Reserved31(uint32_t value1, uint32_t value2);
    virtual void Reserved32(uint32_t value1, uint32_t value2);
    // Index array of the buffer in use and its index size in bytes (2 or 4).
    virtual void* GetIndices(uint8_t* indexSize);
    virtual void* GetVertices(uint8_t* stride);
    // Subsets, materials and the index buffer (re)made; renderers then make their vertex storage.
    virtual ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount);
    virtual ResultCode Lock();
    virtual void SetIndex(uint32_t position, uint32_t value);
    virtual uint32_t GetIndex(uint32_t position);
    // Writes every field the vertex format has; the others are ignored.
    virtual void SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v,
                           float nx, float ny, float nz, uint32_t specular);
    virtual void SetVertexPosition(uint32_t index, float x, float y, float z);
    virtual void SetVertexUV(uint32_t index, float u, float v);
    virtual void SetVertexUV2(uint32_t index, float u, float v);
    virtual void SetVertexNormal(uint32_t index, float x, float y, float z);
    virtual void SetVertexColor(uint32_t index, uint32_t color);
    virtual void SetVertexSpecular(uint32_t index, uint32_t color);
    // Fills the outputs that are not null (position and normal 3 floats, uv 2); a field the format lacks
    // leaves its output as it was.
    virtual void GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
                           uint32_t* specular);
    virtual C3DVector3 GetVertexPosition(uint32_t index);
    virtual C3DVector2 GetVertexUV(uint32_t index);
    virtual C3DVector2 GetVertexUV2(uint32_t index);
    virtual C3DVector3 GetVertexNormal(uint32_t index);
    virtual uint32_t GetVertexColor(uint32_t index);
    virtual uint32_t GetVertexSpecular(uint32_t index);
    virtual ResultCode GetBatchRecord(uint32_t batch, C3DBatch* record);
    virtual ResultCode GetBatch(uint32_t batch, uint32_t* firstVertex, uint32_t* vertexCount,
                                uint32_t* firstIndex, uint32_t* indexCount, uint32_t* primitiveCount,
                                uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id);
    virtual ResultCode Unlock(uint8_t recordStates);
    virtual void SetPrimitiveTypeAll(uint32_t primitiveType);
    virtual void SetBatchPrimitiveType(uint32_t batch, uint32_t primitiveType);
    virtual uint32_t GetBatchPrimitiveType(uint32_t batch);
    virtual void SetCullModeAll(uint32_t cullMode);
    virtual void SetBatchCullMode(uint32_t batch, uint32_t cullMode);
    virtual uint32_t GetBatchCullMode(uint32_t batch);
    virtual ResultCode ComputeNormals();
    virtual ResultCode ComputeSmoothNormals();
    // Point size = (maximum - minimum point-sprite size) x factor.
    virtual void SetPointSize(float factor);
    virtual ResultCode MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* address,
                                              uint32_t size, uint32_t stage, const WCHAR* name);
    // Subset 0xFFFFFFFF: every subset.
    virtual ResultCode MakeOneTextureFromAddress(uint32_t flags, uint32_t format, const void* address,
                                                 uint32_t size, uint32_t subset, uint32_t stage,
                                                 const WCHAR* name);
    virtual ResultCode LoadTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record,
                                             uint32_t stage);
    virtual ResultCode LoadOneTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record,
                                                uint32_t subset, uint32_t stage);
    virtual ResultCode LoadTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path,
                                           uint32_t stage);
    virtual ResultCode LoadOneTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path,
                                              uint32_t subset, uint32_t stage);
    virtual ResultCode SaveTextureToFile(const WCHAR* path);
    virtual C3DTexture* GetTexture(uint32_t subset, uint32_t stage);
    virtual ResultCode ReleaseTextures(uint32_t stage);
    virtual ResultCode ReleaseTexture(uint32_t subset, uint32_t stage);
    virtual ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name);
    virtual ResultCode MakeFromAddressEx(const void* address, uint32_t size, const WCHAR* name,
                                         PackerFinder packerFinder);
    virtual ResultCode LoadFromPacker(PackerRecord* record);
    virtual ResultCode LoadFromPackerEx(PackerRecord* record, StaticDataFinder staticFinder);
    virtual ResultCode LoadFromFile(const WCHAR* path, const WCHAR* textureFolder);
    virtual ResultCode LoadFromFileEx(const WCHAR* path, const WCHAR* textureFolder,
                                      StaticDataFinder staticFinder, PackerFinder packerFinder);
    virtual ResultCode SaveToFile(const WCHAR* path, uint32_t flags);
    virtual ResultCode LoadFromRaw(C3DObjectFile* file, StaticDataFinder staticFinder,
                                   PackerFinder packerFinder, const WCHAR* textureFolder);
    virtual ResultCode SaveToRaw(C3DObjectFile* file, uint32_t flags);
    // Kind 1 to 10 with the kind's parameter record (engine3d/primitives.h), which kinds 1-3 and 9 write
    // their clamped counts back into.
    virtual ResultCode CreatePrimitive(uint32_t kind, void* parameters);
    virtual ResultCode CreateFromObjects(C3DObject** objects, uint32_t count, const WCHAR* textureFolder);
    virtual ResultCode CreateNormalsFromObjects(C3DObject** objects, uint32_t count, float length,
                                                uint32_t color);
    virtual ResultCode RecordRenderStates();
    virtual void ApplyRenderStates();
    // The bounds answer the result of the closing Unlock (0).
    virtual ResultCode GetBoundingBox(float* minimum, float* maximum, uint8_t transform);
    virtual ResultCode GetSubsetBoundingBox(uint32_t subset, float* minimum, float* maximum,
                                            uint8_t transform);
    virtual ResultCode GetUVBounds(float* minimum, float* maximum);
    virtual ResultCode GetSubsetUVBounds(uint32_t subset, float* minimum, float* maximum);
    virtual ResultCode GetUV2Bounds(float* minimum, float* maximum);
    virtual ResultCode GetSubsetUV2Bounds(uint32_t subset, float* minimum, float* maximum);
    // Below 0 on a hit: the ray from `through` along through - from. The cache holds three vertex numbers
    // (0xFFFFFFFF first: empty).
    virtual float HitTest(const float* from, const float* through, uint32_t* cache);
    virtual ResultCode OnDeviceReset();
    virtual ResultCode OnDeviceLost();
    virtual void Reserved98();
    virtual void Reserved99(uint32_t value);
    virtual void Reserved100();
    virtual void Reserved101(uint32_t value);
    virtual void Reserved102(uint32_t value);
    virtual void Reserved103(uint32_t value1, uint32_t value2);
    virtual void Reserved104();

    // Through the index buffer in use.
    uint32_t SetSequentialIndices();
    uint32_t SetIndexRange(uint32_t first, uint32_t count);
    ResultCode SetBatch(uint32_t batch, uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
                        uint32_t indexCount, uint32_t primitiveCount, uint32_t primitiveType,
                        uint32_t cullMode, int32_t id);

    // The engine that registered the object (null before registration).
    C3DEngine* GetEngine() const { return m_p3DEngine; }
    uint32_t GetVertexCount() const { return m_nVertexCount; }
    uint32_t GetSubsetCount() const { return m_nSubsetCount; }
    uint32_t GetFormat() const { return m_nFormat; }
    uint32_t GetRenderFlags() const { return m_nRenderFlags; }
    uint32_t GetColor() const { return m_nColor; }
    C3DObjectIndex* GetIndexBuffer() const { return m_pIndex; }
    C3DMaterial* GetMaterial(uint32_t subset) const
    {
        return subset < m_nSubsetCount && m_pMaterials ? &m_pMaterials[subset] : nullptr;
    }

    uint32_t m_nColor;
    uint32_t m_nVertexCount;
    uint32_t m_nSubsetCount;
    WCHAR* m_szFileName;
    uint32_t m_nFormat;
    uint32_t m_nRenderFlags;
    C3DObjectIndex* m_pOwnIndex;
    C3DObjectIndex* m_pIndex;
    C3DTexture** m_ppTextures; // stage s of subset k at 2k + s
    C3DMaterial* m_pMaterials;
    float m_fPointSize;
    C3DEngine* m_p3DEngine;
};
