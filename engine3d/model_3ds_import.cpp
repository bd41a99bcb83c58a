// Importing ".3ds" scenes through lib3ds: one triangle-list subset per scene material holding the faces
// of every object mesh that uses it, x mirrored and the winding reversed.
#include "engine3d/model_3ds_clean.h"
#include "engine3d/model_table.h"
#include "engine3d/object_file.h"
#include "platform/win32/file_io.h"

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace
{
// lib3ds keeps names in 64-byte fields.
constexpr size_t LIB3DS_NAME_BYTES = 64;

// What makes an output vertex distinct within a material: point 5 of two meshes gives two
// vertices. The mesh belongs to the scene, so the scene must outlive the pairs.
struct C3dsPair
{
    const Lib3dsMesh* m_pMesh;
    uint16_t m_nPoint;
};

// A name field of the library as a terminated text, whatever the field holds.
struct FieldText
{
    // Stops at a zero or after 64 characters; the array's 65th byte leaves room for the terminator
    // when the field is full.
    explicit FieldText(const char* field)
    {
        size_t n = 0;
        for (; n < LIB3DS_NAME_BYTES && field[n] != 0; ++n)
            m_szText[n] = field[n];
        m_szText[n] = 0;
    }
    const char* Text() const { return m_szText; }
    bool IsEmpty() const { return m_szText[0] == 0; }
    size_t Length() const { return std::strlen(m_szText); }

    char m_szText[LIB3DS_NAME_BYTES + 1];
};

// A colour component in 0 ... 1 as a byte: times 255, cut to a whole number, kept inside the byte.
uint32_t Channel(float component)
{
    const float scaled = component * 255.0f;
    // Written as a negation so that NaN also ends up here; converting NaN to an integer would be
    // undefined. For ordinary values, 0.5 gives 127.5 and so 127.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}

// Moves alpha from last place to the top byte: red 1, green 0.5, blue 0, alpha 1 gives 0xFFFF7F00.
uint32_t ToArgb(const Lib3dsRgba color)
{
    return Channel(color[3]) << 24 | Channel(color[0]) << 16 | Channel(color[1]) << 8 | Channel(color[2]);
}

struct SceneDeleter
{
    void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};

// For blocks that come from malloc, which must go back through free and not delete.
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
typedef std::unique_ptr<uint8_t, FreeDeleter> ByteBlock;

// The whole file in a malloc'd block; RESULT_FAIL when it cannot be read.
ResultCode ReadWholeFile(const WCHAR* path, ByteBlock* block, size_t* size)
{
    FILE* file = _wfopen(path, u"rb");
    if (file == nullptr)
        return RESULT_FAIL;
    ResultCode result = RESULT_FAIL;
    long end = -1;
    // The size is the position at the end of the file. If a step of this chain fails, result keeps
    // its initial RESULT_FAIL and the file is still closed below.
    if (std::fseek(file, 0, SEEK_END) == 0 && (end = std::ftell(file)) >= 0 &&
        std::fseek(file, 0, SEEK_SET) == 0)
    {
        *size = static_cast<size_t>(end);
        // An empty file asks for 1 byte because malloc(0) may return null, which would look like
        // running out of memory.
        block->reset(static_cast<uint8_t*>(std::malloc(*size != 0 ? *size : 1)));
        if (*block == nullptr)
            result = RESULT_OUT_OF_MEMORY;
        else if (std::fread(block->get(), 1, *size, file) == *size)
            result = RESULT_OK;
    }
    std::fclose(file);
    return result;
}

// lib3ds reads the cleaned image from memory.
struct MemoryIo
{
    // Borrowed from the caller; the block must stay alive while lib3ds reads through this struct.
    const uint8_t* m_pData;
    size_t m_nSize;
    long m_nAt;
};

Lib3dsBool MemoryError(void*)
{
    return LIB3DS_FALSE;
}

long MemorySeek(void* self, long offset, Lib3dsIoSeek origin)
{
    MemoryIo* io = static_cast<MemoryIo*>(self);
    const long base = origin == LIB3DS_SEEK_SET   ? 0
                      : origin == LIB3DS_SEEK_CUR ? io->m_nAt
                                                  : static_cast<long>(io->m_nSize);
    // Only positions before the start are refused. One past the end is accepted, and MemoryRead
    // then delivers 0 bytes.
    if (base + offset < 0)
        return -1;
    io->m_nAt = base + offset;
    return 0;
}

long MemoryTell(void* self)
{
    return static_cast<MemoryIo*>(self)->m_nAt;
}

size_t MemoryRead(void* self, void* buffer, size_t size)
{
    MemoryIo* io = static_cast<MemoryIo*>(self);
    const size_t at = static_cast<size_t>(io->m_nAt);
    // The comparison comes first because the unsigned subtraction would wrap to a huge count when
    // the position lies past the end.
    const size_t left = at < io->m_nSize ? io->m_nSize - at : 0;
    const size_t count = size < left ? size : left;
    if (count != 0)
        std::memcpy(buffer, io->m_pData + at, count);
    io->m_nAt += static_cast<long>(count);
    return count;
}

// The import only reads; this fills the write slot that lib3ds_io_new takes and reports 0 bytes
// written.
size_t MemoryWrite(void*, const void*, size_t)
{
    return 0;
}

// The scene of the file through lib3ds, or null (*result tells why).
Lib3dsFile* LoadScene(const WCHAR* path, ResultCode* result)
{
    ByteBlock bytes;
    size_t size = 0;
    *result = ReadWholeFile(path, &bytes, &size);
    if (*result != RESULT_OK)
        return nullptr;
    uint8_t* cleaned = nullptr;
    size_t cleanedSize = 0;
    *result = Clean3dsImage(bytes.get(), size, &cleaned, &cleanedSize);
    // Takes ownership before the result is tested, so every later return frees the image. On
    // failure the pointer is null, as Clean3dsImage clears it first and sets it only on success.
    const ByteBlock image(cleaned);
    if (*result != RESULT_OK)
        return nullptr;

    MemoryIo memory = {image.get(), cleanedSize, 0};
    Lib3dsIo* io = lib3ds_io_new(&memory, MemoryError, MemorySeek, MemoryTell, MemoryRead, MemoryWrite);
    // Leaving scene null when io is null lets the one test below cover both failures; it then
    // frees io if that was the part that succeeded.
    Lib3dsFile* scene = io != nullptr ? lib3ds_file_new() : nullptr;
    if (scene == nullptr)
    {
        if (io != nullptr)
            lib3ds_io_free(io);
        *result = RESULT_OUT_OF_MEMORY;
        return nullptr;
    }
    const bool read = lib3ds_file_read(scene, io) != 0;
    // io refers to the local memory struct, so it is released before returning, whether or not the
    // read succeeded.
    lib3ds_io_free(io);
    if (!read)
    {
        lib3ds_file_free(scene);
        *result = RESULT_FAIL;
        return nullptr;
    }
    return scene;
}
} // namespace

// Declared outside the unnamed namespace because C3DObjectFile::AddUniquePair, a member function
// with external linkage, has it in its signature.
struct C3dsVertexTable
{
    CModelTable<C3dsPair> m_Pairs;
};

namespace
{
// The faces of one scene material.
struct C3dsMaterialRecord
{
    // Owned by the scene; GatherFaces compares this address to find the record of a face's
    // material.
    Lib3dsMaterial* m_pMaterial = nullptr;
    C3dsVertexTable m_Vertices;
    CModelTable<uint32_t> m_Triangles; // three vertex-table numbers per face
};

// Adds the faces of a mesh to the records of their materials; false when a table cannot grow.
bool GatherFaces(Lib3dsFile* scene, const Lib3dsMesh* mesh, C3dsMaterialRecord* records, uint32_t count)
{
    for (Lib3dsDword f = 0; f < mesh->faces; ++f)
    {
        const Lib3dsFace& face = mesh->faceL[f];
        const FieldText materialName(face.material);
        if (materialName.IsEmpty())
            continue;
        const Lib3dsMaterial* material = lib3ds_file_material_by_name(scene, materialName.Text());
        uint32_t m = 0;
        // Compares addresses, not names: the lookup returns an entry of the scene's own material
        // list, from which the records were filled.
        while (m < count && records[m].m_pMaterial != material)
            ++m;
        if (material == nullptr || m == count)
            continue;
        // A face naming a point the mesh lacks is dropped.
        if (face.points[0] >= mesh->points || face.points[1] >= mesh->points ||
            face.points[2] >= mesh->points)
            continue;
        // All three points have been checked by now, so a dropped face adds no corners and
        // m_Triangles stays a multiple of 3 as long as the tables can grow.
        for (int corner = 0; corner < 3; ++corner)
        {
            uint32_t number;
            if (!C3DObjectFile::AddUniquePair(&records[m].m_Vertices, mesh, face.points[corner], &number) ||
                !records[m].m_Triangles.Append(number))
                return false;
        }
    }
    return true;
}
} // namespace

// Gives a pair its index in the table, appending it if it is new. Corners 5, 7, 5 of one mesh in
// an empty table get 0, 1, 0. Entries are not moved or removed here, so numbers already handed out
// stay valid. The search is linear, so its cost grows with the vertices of the material.
bool C3DObjectFile::AddUniquePair(C3dsVertexTable* table, const void* mesh, uint16_t point, uint32_t* number)
{
    CModelTable<C3dsPair>& pairs = table->m_Pairs;
    for (size_t i = 0; i < pairs.Count(); ++i)
        if (pairs[i].m_nPoint == point && pairs[i].m_pMesh == mesh)
        {
            *number = static_cast<uint32_t>(i);
            return true;
        }
    if (!pairs.Append(C3dsPair{static_cast<const Lib3dsMesh*>(mesh), point}))
        return false;
    *number = static_cast<uint32_t>(pairs.Count() - 1);
    return true;
}

ResultCode C3DObjectFile::Import3ds(const WCHAR* path)
{
    if (path == nullptr)
        return RESULT_FAIL;
    ResultCode loaded;
    const std::unique_ptr<Lib3dsFile, SceneDeleter> scene(LoadScene(path, &loaded));
    if (scene == nullptr)
        return loaded == RESULT_OUT_OF_MEMORY ? OutOfMemory() : RESULT_FAIL;

    uint32_t materialCount = 0;
    for (Lib3dsMaterial* material = scene->materials; material != nullptr; material = material->next)
        ++materialCount;
    // A scene without materials still gets a non-null array of length 0, so it is not mistaken for
    // a failed allocation.
    std::unique_ptr<C3dsMaterialRecord[]> records(new (std::nothrow) C3dsMaterialRecord[materialCount]);
    if (records == nullptr)
        return OutOfMemory();
    // Records follow the order of the scene's list, and that position later serves as the batch
    // and texture number.
    uint32_t m = 0;
    for (Lib3dsMaterial* material = scene->materials; material != nullptr; material = material->next)
        records[m++].m_pMaterial = material;

    // Top-level object nodes only; a mesh is found by the node's morph target, else by its name.
    for (Lib3dsNode* node = scene->nodes; node != nullptr; node = node->next)
    {
        if (node->type != LIB3DS_OBJECT_NODE)
            continue;
        // The temporary FieldText lives until the end of this statement, so its text remains valid
        // during the lookup.
        Lib3dsMesh* mesh = lib3ds_file_mesh_by_name(scene.get(), FieldText(node->data.object.morph).Text());
        if (mesh == nullptr)
        {
            const FieldText name(node->name);
            if (std::strcmp(name.Text(), "$$$DUMMY") == 0)
                continue;
            mesh = lib3ds_file_mesh_by_name(scene.get(), name.Text());
        }
        if (mesh == nullptr)
            continue;
        if (!GatherFaces(scene.get(), mesh, records.get(), materialCount))
            return OutOfMemory();
    }

    // 64-bit sums let a total beyond 32 bits show up in the check below instead of wrapping; after
    // it the casts lose nothing.
    uint64_t vertexTotal = 0;
    uint64_t indexTotal = 0;
    for (m = 0; m < materialCount; ++m)
    {
        vertexTotal += records[m].m_Vertices.m_Pairs.Count();
        indexTotal += records[m].m_Triangles.Count();
    }
    if (vertexTotal > UINT32_MAX || indexTotal > UINT32_MAX)
        return RESULT_FAIL;
    // Comes after the scene has been read and counted, so a file that fails to load returns before
    // Release is called.
    Release();
    if (Failed(Create(materialCount, static_cast<uint32_t>(vertexTotal), static_cast<uint32_t>(indexTotal))))
        return RESULT_FAIL;

    C3DObjectRawData* record = m_pRawData;
    uint32_t firstVertex = 0;
    uint32_t firstIndex = 0;
    for (m = 0; m < materialCount; ++m)
    {
        // Each material fills one unbroken range of vertices and one of indices, starting at
        // firstVertex and firstIndex, in the order used for the totals above.
        const C3dsMaterialRecord& source = records[m];
        const Lib3dsMaterial* material = source.m_pMaterial;
        const uint32_t color = ToArgb(material->diffuse);
        const uint32_t secondColor = ToArgb(material->specular);
        float su = 1.0f, sv = 1.0f;
        const FieldText texture(material->texture1_map.name);
        // Without a texture name the scales stay 1, so the coordinates below are not stretched.
        if (!texture.IsEmpty())
        {
            CopyRawName(record->TextureName(m), texture.Text(), texture.Length());
            record->m_pTextureFlags[m] = IMPORTED_TEXTURE_FLAGS;
            record->m_pTextureFormats[m] = IMPORTED_TEXTURE_FORMAT;
            su = material->texture1_map.scale[0];
            sv = material->texture1_map.scale[1];
        }

        const uint32_t vertexCount = static_cast<uint32_t>(source.m_Vertices.m_Pairs.Count());
        for (uint32_t k = 0; k < vertexCount; ++k)
        {
            const C3dsPair& pair = source.m_Vertices.m_Pairs[k];
            const size_t v = static_cast<size_t>(firstVertex) + k;
            // The index is within the mesh because GatherFaces dropped faces with points out of
            // range.
            const float* position = pair.m_pMesh->pointL[pair.m_nPoint].pos;
            record->m_pPositions[3 * v + 0] = -position[0];
            record->m_pPositions[3 * v + 1] = position[1];
            record->m_pPositions[3 * v + 2] = position[2];
            record->m_pColors[v] = color;
            record->m_pSecondColors[v] = secondColor;
            // A mesh may have fewer texture coordinates than points; for the points beyond them
            // nothing is written here.
            if (pair.m_nPoint < pair.m_pMesh->texels)
            {
                const float* uv = pair.m_pMesh->texelL[pair.m_nPoint];
                record->m_pUVs[2 * v + 0] = uv[0] * su;
                // The flip comes before the scale: v 0.25 with scale 2 gives 0.75 x 2 = 1.5,
                // whereas scaling first would give 1 - 0.5 = 0.5.
                record->m_pUVs[2 * v + 1] = (1.0f - uv[1]) * sv;
            }
        }

        const uint32_t indexCount = static_cast<uint32_t>(source.m_Triangles.Count());
        for (uint32_t i = 0; i + 2 < indexCount; i += 3)
        {
            uint32_t* out = &record->m_pIndices[static_cast<size_t>(firstIndex) + i];
            // Indices count from the material's own first vertex, not from the start of the whole
            // array; the batch carries firstVertex alongside. Negating x turns each triangle's
            // facing around, and swapping the last two corners (0, 1, 2 becomes 0, 2, 1) turns it
            // back.
            out[0] = source.m_Triangles[i];
            out[1] = source.m_Triangles[i + 2];
            out[2] = source.m_Triangles[i + 1];
        }
        // Written even for a material without faces, with zero counts, so that batch m keeps
        // matching material m.
        record->m_pBatches[m] = {m,
                                 firstVertex,
                                 vertexCount,
                                 firstIndex,
                                 indexCount,
                                 indexCount / 3,
                                 PRIMITIVE_TRIANGLE_LIST,
                                 CULL_NONE};
        // Advanced only after the batch has recorded the old values; the next material starts
        // where this one ended.
        firstVertex += vertexCount;
        firstIndex += indexCount;
    }
    return RESULT_OK;
}
