#include "engine3d/model_3ds_clean.h"

#include "core/little_endian.h"

#include <lib3ds/chunk.h>

#include <cstdlib>
#include <cstring>

namespace
{
constexpr size_t CHUNK_HEADER = 6;
// lib3ds reads names into 64-byte fields.
constexpr size_t NAME_LIMIT = 63;

struct Span
{
    const uint8_t* m_pData;
    size_t m_nSize;

    Span From(size_t offset) const { return {m_pData + offset, m_nSize - offset}; }
};

struct Chunk
{
    uint16_t m_nId;
    Span m_Body;
};

// The chunks that follow each other in a span; the framing is broken when one does not fit.
class CChunks
{
public:
    explicit CChunks(Span span) : m_Span(span), m_nAt(0), m_bBroken(false) {}

    bool Next(Chunk* chunk)
    {
        if (m_bBroken || m_nAt == m_Span.m_nSize)
            return false;
        const size_t left = m_Span.m_nSize - m_nAt;
        const uint8_t* p = m_Span.m_pData + m_nAt;
        const uint32_t size = left >= CHUNK_HEADER ? LoadLittleEndian32(p + 2) : 0;
        if (left < CHUNK_HEADER || size < CHUNK_HEADER || size > left)
        {
            m_bBroken = true;
            return false;
        }
        chunk->m_nId = LoadLittleEndian16(p);
        chunk->m_Body = {p + CHUNK_HEADER, size - CHUNK_HEADER};
        m_nAt += size;
        return true;
    }
    bool Broken() const { return m_bBroken; }

private:
    Span m_Span;
    size_t m_nAt;
    bool m_bBroken;
};

// The length of the zero-terminated name at the start of the span, with its terminator; 0 when it has
// none or is too long.
size_t NameBytes(Span span)
{
    for (size_t n = 0; n < span.m_nSize && n <= NAME_LIMIT; ++n)
        if (span.m_pData[n] == 0)
            return n + 1;
    return 0;
}

// The rebuilt image, grown with realloc; chunk sizes are filled in when a chunk is closed.
class CImage
{
public:
    ~CImage() { std::free(m_pData); }

    size_t Open(uint16_t id)
    {
        const size_t at = m_nSize;
        const uint8_t header[CHUNK_HEADER] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
        Put(header, CHUNK_HEADER);
        return at;
    }
    void Close(size_t at)
    {
        if (m_bFailed)
            return;
        const uint32_t size = static_cast<uint32_t>(m_nSize - at);
        for (int i = 0; i < 4; ++i)
            m_pData[at + 2 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    void Put(const uint8_t* bytes, size_t count)
    {
        if (m_bFailed || count == 0)
            return;
        if (m_nSize + count > m_nCapacity)
        {
            const size_t capacity = (m_nSize + count) * 2;
            void* grown = std::realloc(m_pData, capacity);
            if (grown == nullptr)
            {
                m_bFailed = true;
                return;
            }
            m_pData = static_cast<uint8_t*>(grown);
            m_nCapacity = capacity;
        }
        std::memcpy(m_pData + m_nSize, bytes, count);
        m_nSize += count;
    }
    // Room for a u16 filled in later; where it is.
    size_t ReserveWord()
    {
        const size_t at = m_nSize;
        const uint8_t zeros[2] = {};
        Put(zeros, 2);
        return at;
    }
    void Fail() { m_bFailed = true; }
    void PutWordAt(size_t at, uint16_t value)
    {
        if (m_bFailed)
            return;
        m_pData[at] = static_cast<uint8_t>(value & 0xFF);
        m_pData[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    // A whole chunk holding the bytes.
    void Leaf(uint16_t id, const uint8_t* bytes, size_t count)
    {
        const size_t at = Open(id);
        Put(bytes, count);
        Close(at);
    }
    bool Failed() const { return m_bFailed; }
    uint8_t* Take(size_t* size)
    {
        uint8_t* data = m_pData;
        *size = m_nSize;
        m_pData = nullptr;
        m_nSize = m_nCapacity = 0;
        return data;
    }

private:
    uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;
    bool m_bFailed = false;
};

// Each Clean function copies what lib3ds reads of one chunk's body and answers false for a malformed one.
bool CleanColor(Span body, CImage& out)
{
    CChunks chunks(body);
    for (Chunk c; chunks.Next(&c);)
    {
        const bool floats = c.m_nId == LIB3DS_COLOR_F || c.m_nId == LIB3DS_LIN_COLOR_F;
        const bool bytes = c.m_nId == LIB3DS_COLOR_24 || c.m_nId == LIB3DS_LIN_COLOR_24;
        if (!floats && !bytes)
            continue;
        const size_t need = floats ? 12 : 3;
        if (c.m_Body.m_nSize < need)
            return false;
        out.Leaf(c.m_nId, c.m_Body.m_pData, need);
    }
    return !chunks.Broken();
}

bool CleanTextureMap(Span body, CImage& out)
{
    CChunks chunks(body);
    for (Chunk c; chunks.Next(&c);)
    {
        if (c.m_nId == LIB3DS_MAT_MAPNAME)
        {
            const size_t name = NameBytes(c.m_Body);
            if (name == 0)
                return false;
            out.Leaf(c.m_nId, c.m_Body.m_pData, name);
        }
        else if (c.m_nId == LIB3DS_MAT_MAP_USCALE || c.m_nId == LIB3DS_MAT_MAP_VSCALE)
        {
            if (c.m_Body.m_nSize < 4)
                return false;
            out.Leaf(c.m_nId, c.m_Body.m_pData, 4);
        }
    }
    return !chunks.Broken();
}

bool CleanMaterial(Span body, CImage& out)
{
    CChunks chunks(body);
    for (Chunk c; chunks.Next(&c);)
    {
        if (c.m_nId == LIB3DS_MAT_NAME)
        {
            const size_t name = NameBytes(c.m_Body);
            if (name == 0)
                return false;
            out.Leaf(c.m_nId, c.m_Body.m_pData, name);
        }
        else if (c.m_nId == LIB3DS_MAT_DIFFUSE || c.m_nId == LIB3DS_MAT_SPECULAR ||
                 c.m_nId == LIB3DS_MAT_TEXMAP)
        {
            const size_t at = out.Open(c.m_nId);
            if (!(c.m_nId == LIB3DS_MAT_TEXMAP ? CleanTextureMap(c.m_Body, out) : CleanColor(c.m_Body, out)))
                return false;
            out.Close(at);
        }
    }
    return !chunks.Broken();
}

// Points (12 bytes each) and texture coordinates (8 bytes each) after a u16 count; the count of items.
bool CleanArray(const Chunk& c, size_t itemBytes, CImage& out, uint32_t* count)
{
    if (c.m_Body.m_nSize < 2)
        return false;
    *count = LoadLittleEndian16(c.m_Body.m_pData);
    const size_t bytes = 2 + itemBytes * *count;
    if (bytes > c.m_Body.m_nSize)
        return false;
    out.Leaf(c.m_nId, c.m_Body.m_pData, bytes);
    return true;
}

// Faces: u16 count, count records of three point indices and a flag word, then the material groups
// (name, u16 count, that many face numbers). lib3ds works out face normals from the points while it
// reads, so faces naming a point the mesh lacks are left out, and the groups renumbered.
bool CleanFaceList(Span body, uint32_t faces, uint32_t points, uint16_t* renumbered, CImage& out)
{
    const size_t list = 2 + 8 * static_cast<size_t>(faces);
    uint16_t kept = 0;
    for (uint32_t f = 0; f < faces; ++f)
    {
        const uint8_t* face = body.m_pData + 2 + 8 * f;
        renumbered[f] = kept;
        if (LoadLittleEndian16(face) < points && LoadLittleEndian16(face + 2) < points &&
            LoadLittleEndian16(face + 4) < points)
            ++kept;
    }
    renumbered[faces] = kept;
    const uint8_t count[2] = {static_cast<uint8_t>(kept & 0xFF), static_cast<uint8_t>(kept >> 8)};
    out.Put(count, 2);
    for (uint32_t f = 0; f < faces; ++f)
        if (renumbered[f + 1] != renumbered[f])
            out.Put(body.m_pData + 2 + 8 * f, 8);

    CChunks chunks(body.From(list));
    for (Chunk c; chunks.Next(&c);)
    {
        if (c.m_nId != LIB3DS_MSH_MAT_GROUP)
            continue;
        const size_t name = NameBytes(c.m_Body);
        if (name == 0 || name + 2 > c.m_Body.m_nSize)
            return false;
        const uint32_t entries = LoadLittleEndian16(c.m_Body.m_pData + name);
        if (name + 2 + 2 * static_cast<size_t>(entries) > c.m_Body.m_nSize)
            return false;
        const size_t group = out.Open(c.m_nId);
        out.Put(c.m_Body.m_pData, name);
        const size_t countAt = out.ReserveWord();
        uint16_t left = 0;
        for (uint32_t i = 0; i < entries; ++i)
        {
            const uint8_t* entry = c.m_Body.m_pData + name + 2 + 2 * i;
            const uint32_t f = LoadLittleEndian16(entry);
            if (f >= faces)
                return false;
            if (renumbered[f + 1] == renumbered[f])
                continue;
            const uint8_t number[2] = {static_cast<uint8_t>(renumbered[f] & 0xFF),
                                       static_cast<uint8_t>(renumbered[f] >> 8)};
            out.Put(number, 2);
            ++left;
        }
        out.PutWordAt(countAt, left);
        out.Close(group);
    }
    return !chunks.Broken();
}

// The face list with the new face numbers in a table of its own.
bool CleanFaces(Span body, uint32_t points, CImage& out)
{
    if (body.m_nSize < 2)
        return false;
    const uint32_t faces = LoadLittleEndian16(body.m_pData);
    const size_t list = 2 + 8 * static_cast<size_t>(faces);
    if (list > body.m_nSize)
        return false;
    // The new number of each face (kept faces count up), and one past the last.
    uint16_t* renumbered = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * (faces + 1)));
    if (renumbered == nullptr)
    {
        out.Fail();
        return true;
    }
    const bool clean = CleanFaceList(body, faces, points, renumbered, out);
    std::free(renumbered);
    return clean;
}

// The first point, texture-coordinate and face lists of a mesh, in that order.
bool CleanMesh(Span body, CImage& out)
{
    CChunks chunks(body);
    Chunk points{}, texels{}, faces{};
    for (Chunk c; chunks.Next(&c);)
    {
        Chunk* slot = c.m_nId == LIB3DS_POINT_ARRAY  ? &points
                      : c.m_nId == LIB3DS_TEX_VERTS  ? &texels
                      : c.m_nId == LIB3DS_FACE_ARRAY ? &faces
                                                     : nullptr;
        if (slot != nullptr && slot->m_nId == 0)
            *slot = c;
    }
    if (chunks.Broken())
        return false;
    uint32_t pointCount = 0, texelCount = 0;
    if (points.m_nId != 0 && !CleanArray(points, 12, out, &pointCount))
        return false;
    if (texels.m_nId != 0 && !CleanArray(texels, 8, out, &texelCount))
        return false;
    if (faces.m_nId != 0)
    {
        const size_t at = out.Open(faces.m_nId);
        if (!CleanFaces(faces.m_Body, pointCount, out))
            return false;
        out.Close(at);
    }
    return true;
}

// A named object is kept only when it holds a mesh.
bool CleanObject(Span body, CImage& out)
{
    const size_t name = NameBytes(body);
    if (name == 0)
        return false;
    CChunks chunks(body.From(name));
    for (Chunk c; chunks.Next(&c);)
    {
        if (c.m_nId != LIB3DS_N_TRI_OBJECT)
            continue;
        const size_t object = out.Open(LIB3DS_NAMED_OBJECT);
        out.Put(body.m_pData, name);
        const size_t mesh = out.Open(LIB3DS_N_TRI_OBJECT);
        if (!CleanMesh(c.m_Body, out))
            return false;
        out.Close(mesh);
        out.Close(object);
        break;
    }
    return !chunks.Broken();
}

bool CleanMeshData(Span body, CImage& out)
{
    CChunks chunks(body);
    for (Chunk c; chunks.Next(&c);)
    {
        if (c.m_nId == LIB3DS_MAT_ENTRY)
        {
            const size_t at = out.Open(c.m_nId);
            if (!CleanMaterial(c.m_Body, out))
                return false;
            out.Close(at);
        }
        else if (c.m_nId == LIB3DS_NAMED_OBJECT && !CleanObject(c.m_Body, out))
        {
            return false;
        }
    }
    return !chunks.Broken();
}

bool IsNodeTag(uint16_t id)
{
    return id >= LIB3DS_AMBIENT_NODE_TAG && id <= LIB3DS_SPOTLIGHT_NODE_TAG;
}

// Nodes with their id (u16; lib3ds numbers nodes without one by their place) and header (name, two flag
// words, parent id). lib3ds links a node to its parent by id and recurses for ever on a node that is its
// own parent, so a node keeps its parent only when that is another node read before it.
bool CleanKeyframes(Span body, CImage& out)
{
    uint8_t seen[65536 / 8] = {};
    uint32_t place = 0;
    CChunks chunks(body);
    for (Chunk c; chunks.Next(&c);)
    {
        if (!IsNodeTag(c.m_nId))
            continue;
        uint32_t id = place++ & 0xFFFF;
        Span header = {nullptr, 0};
        size_t name = 0;
        CChunks parts(c.m_Body);
        for (Chunk p; parts.Next(&p);)
        {
            if (p.m_nId == LIB3DS_NODE_ID)
            {
                if (p.m_Body.m_nSize < 2)
                    return false;
                id = LoadLittleEndian16(p.m_Body.m_pData);
            }
            else if (p.m_nId == LIB3DS_NODE_HDR && header.m_pData == nullptr)
            {
                name = NameBytes(p.m_Body);
                if (name == 0 || name + 6 > p.m_Body.m_nSize)
                    return false;
                header = p.m_Body;
            }
        }
        if (parts.Broken())
            return false;

        uint32_t parent = 0xFFFF;
        const size_t node = out.Open(c.m_nId);
        const uint8_t idBytes[2] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
        out.Leaf(LIB3DS_NODE_ID, idBytes, 2);
        const size_t at = out.Open(LIB3DS_NODE_HDR);
        if (header.m_pData != nullptr)
        {
            out.Put(header.m_pData, name + 4);
            parent = LoadLittleEndian16(header.m_pData + name + 4);
        }
        else
        {
            const uint8_t empty[5] = {};
            out.Put(empty, 5);
        }
        if (parent == id || (parent != 0xFFFF && !(seen[parent / 8] & (1 << (parent % 8)))))
            parent = 0xFFFF;
        const uint8_t parentBytes[2] = {static_cast<uint8_t>(parent & 0xFF),
                                        static_cast<uint8_t>(parent >> 8)};
        out.Put(parentBytes, 2);
        out.Close(at);
        out.Close(node);
        seen[id / 8] = static_cast<uint8_t>(seen[id / 8] | 1 << (id % 8));
    }
    return !chunks.Broken();
}
} // namespace

ResultCode Clean3dsImage(const uint8_t* data, size_t size, uint8_t** image, size_t* imageSize)
{
    *image = nullptr;
    *imageSize = 0;
    if (data == nullptr || size > UINT32_MAX)
        return RESULT_FAIL;
    CChunks file({data, size});
    Chunk root;
    if (!file.Next(&root))
        return RESULT_FAIL;

    CImage out;
    const size_t top = out.Open(LIB3DS_M3DMAGIC);
    if (root.m_nId == LIB3DS_MDATA)
    {
        const size_t at = out.Open(LIB3DS_MDATA);
        if (!CleanMeshData(root.m_Body, out))
            return RESULT_FAIL;
        out.Close(at);
    }
    else if (root.m_nId == LIB3DS_M3DMAGIC || root.m_nId == LIB3DS_MLIBMAGIC || root.m_nId == LIB3DS_CMAGIC)
    {
        CChunks parts(root.m_Body);
        for (Chunk c; parts.Next(&c);)
        {
            if (c.m_nId != LIB3DS_MDATA && c.m_nId != LIB3DS_KFDATA)
                continue;
            const size_t at = out.Open(c.m_nId);
            if (!(c.m_nId == LIB3DS_MDATA ? CleanMeshData(c.m_Body, out) : CleanKeyframes(c.m_Body, out)))
                return RESULT_FAIL;
            out.Close(at);
        }
        if (parts.Broken())
            return RESULT_FAIL;
    }
    else
    {
        return RESULT_FAIL;
    }
    out.Close(top);
    if (out.Failed())
        return RESULT_OUT_OF_MEMORY;
    *image = out.Take(imageSize);
    return RESULT_OK;
}
