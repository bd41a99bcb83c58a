#pragma once
// The model-file object: owns one raw mesh record and everything that fills or empties it: the loaders
// by source (memory block, archive entry, disk file), the readers chosen by extension (".3dx", ".3ds",
// ".obj"), the ".3dx" writer, and builders that assemble a mesh subset by subset and vertex by vertex.
#include "core/base_object.h"
#include "core/packer.h"
#include "core/result.h"
#include "core/stream.h"
#include "core/world_private.h"
#include "engine3d/object_raw_data.h"

#include <cstdint>
#include <cstdio>

// Content flags of a ".3dx" file: which vertex and subset fields it holds.
enum C3DXFlags : uint32_t
{
    C3DX_POSITION = 0x10000,
    C3DX_NORMAL = 0x20000,
    C3DX_COLOR = 0x40000,
    C3DX_SECOND_COLOR = 0x80000,
    C3DX_UV = 0x100000,
    C3DX_VERTEX_FIELDS = 0x1F0000,
    C3DX_MATERIAL = 0x400000,
    C3DX_TEXTURE_NAME = 0x800000,
    C3DX_TEXTURE_FLAGS = 0x1000000,
    C3DX_TEXTURE_FORMAT = 0x2000000,
    C3DX_ALL = 0x3DF0000
};

// Layouts of the ".3dx" body; the writer always makes the newest.
constexpr uint32_t C3DX_LAYOUT_2 = 2;
constexpr uint32_t C3DX_LAYOUT_4 = 4;
constexpr uint32_t C3DX_LAYOUT_8 = 8;
constexpr uint32_t C3DX_LAYOUT_16 = 16;

// The texture flags and format given to the textures named by imported meshes (OBJ, 3DS, layout 2).
constexpr uint32_t IMPORTED_TEXTURE_FLAGS = 0x1;
constexpr uint32_t IMPORTED_TEXTURE_FORMAT = 0x52;

// A source whose size is not known to the reader.
constexpr uint64_t SOURCE_SIZE_UNKNOWN = UINT64_MAX;

struct C3dsVertexTable;

class C3DObjectFile : public CBaseObject
{
public:
    explicit C3DObjectFile(CWorldPrivate* privateBlock);
    // Does not release the record: owners call Release before deleting.
    ~C3DObjectFile() override;

    // A zero-filled record with the counts (a record held before is not released here).
    virtual ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount);
    virtual ResultCode Release();
    // ".3dx" only, from a block in memory.
    virtual ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name);
    // ".3dx" only, from the entry found last in the record.
    virtual ResultCode LoadFromPacker(PackerRecord* record);
    // ".3dx", ".3ds" or ".obj" by the path's extension.
    virtual ResultCode LoadFromFile(const WCHAR* path);
    // ".3dx" only, layout 16 with the content flags. Written to a temporary file beside the target,
    // which replaces the target only when complete.
    virtual ResultCode SaveToFile(const WCHAR* path, uint32_t flags);
    // Appends a copy of the other file's subset, one vertex per index position.
    virtual ResultCode CopySubset(C3DObjectFile* other, uint32_t subset);
    virtual ResultCode AddSubsets(uint32_t count, uint32_t primitiveType, uint32_t cullMode,
                                  const char* name);
    // Appends one vertex at the end of the record, counted in the subset.
    virtual ResultCode AddVertex(uint32_t subset, float x, float y, float z, uint32_t color, float u, float v,
                                 float nx, float ny, float nz, uint32_t secondColor);
    virtual ResultCode SetSubsetTexture(uint32_t subset, const char* name, uint32_t flags, uint32_t format);
    // Batch ranges laid end to end, primitive counts by type, indices 0 ... n - 1 per subset.
    virtual ResultCode Finalise();

    // ".3dx" reading of any layout. With a known source size, a header whose counts need more bytes
    // than the source holds is refused before anything is allocated.
    ResultCode Read3dx(CStream* stream, uint64_t sourceSize = SOURCE_SIZE_UNKNOWN);
    ResultCode Read3dxLayout16(CStream* stream, uint32_t flags);
    ResultCode Read3dxLayout8(CStream* stream, uint32_t flags);
    ResultCode Read3dxLayout4(CStream* stream, uint32_t flags);
    ResultCode Read3dxLayout2(CStream* stream);
    ResultCode Write3dx(CStream* stream, uint32_t flags);

    // Wavefront OBJ in UTF-16LE text.
    ResultCode LoadObj(const WCHAR* path);
    ResultCode ReadObj(FILE* file);

    ResultCode Import3ds(const WCHAR* path);
    // The number of the (mesh, point) pair in the table, appended when new; false when the table cannot
    // grow.
    static bool AddUniquePair(C3dsVertexTable* table, const void* mesh, uint16_t point, uint32_t* number);

    C3DObjectRawData* GetRawData() const { return m_pRawData; }

    CWorldPrivate* m_pPrivate;
    C3DObjectRawData* m_pRawData;

private:
    // 0x80000002, also left in the world's m_nLastError.
    ResultCode OutOfMemory();
    // Opens the stream, reads it with Read3dx, closes and deletes it (null: out of memory).
    ResultCode ReadThrough(CStream* stream, uint64_t sourceSize);
    // Write3dx that also counts the bytes it wrote.
    ResultCode Write3dxCounted(CStream* stream, uint32_t flags, uint64_t* written);
    // Texture name (length-prefixed or a fixed 128-byte field), texture flags and format of a subset.
    ResultCode Read3dxSubsetFields(CStream* stream, uint32_t flags, uint32_t subset, bool fixedName);
    // Every subset record (batch, texture fields, material), then every vertex: layouts 16 and 8.
    ResultCode Read3dxSubsetsAndVertices(CStream* stream, uint32_t flags, bool fixedName);
};
