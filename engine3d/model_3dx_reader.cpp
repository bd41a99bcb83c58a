// Reading ".3dx" mesh files of the layouts 16, 8, 4 and 2 into the raw mesh record.
#include "engine3d/model_3dx_io.h"
#include "engine3d/object_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace model_3dx;

namespace
{
constexpr uint32_t LAYOUT2_NAME_BYTES = 512;
// The sum of what the layout 2 decoder steps over and copies: 12 + 12 + 12 + 12 + 4 + 4 + 8 + 8 =
// 72.
constexpr uint32_t LAYOUT2_VERTEX_BYTES = 72;
// The 512-byte name, 60 skipped bytes, nine floats (36) and four words (16) add up to 624; the
// subset's vertices and indices come on top.
constexpr uint32_t LAYOUT2_SUBSET_BYTES = 624;

struct Header3dx
{
    // Five words in file order, the 20 bytes of HEADER_BYTES.
    uint32_t m_nSubsetCount;
    uint32_t m_nVertexCount;
    uint32_t m_nIndexCount;
    uint32_t m_nLayout;
    uint32_t m_nFlags;
};

// Bytes of one subset record of layouts 16, 8 and 4, without the subset's own vertices and indices.
uint64_t SubsetBytes(uint32_t layout, uint32_t flags)
{
    // In layout 16 a name costs at least its 4-byte length word, since the text may be empty; the
    // other layouts store a fixed 128 bytes. With every optional field, a subset takes 32 + 4 + 4
    // + 4 + 68 = 112 bytes in layout 16 and 236 in layouts 8 and 4.
    uint64_t bytes = BATCH_BYTES;
    if (flags & C3DX_TEXTURE_NAME)
        bytes += layout == C3DX_LAYOUT_16 ? 4 : FIXED_NAME_BYTES;
    if (flags & C3DX_TEXTURE_FLAGS)
        bytes += 4;
    if (flags & C3DX_TEXTURE_FORMAT)
        bytes += 4;
    if (flags & C3DX_MATERIAL)
        bytes += 4 * MATERIAL_FLOATS;
    return bytes;
}

// The fewest bytes a file with the header's counts can have. Every vertex of the record costs at least
// one byte of the file (its fields, or in a file that holds none, a byte of the rest), so that a tiny file
// cannot ask for a huge record.
uint64_t MinimumBytes(const Header3dx& header)
{
    // Widened to 64 bits so that the products below cannot wrap for any 32-bit counts.
    const uint64_t subsets = header.m_nSubsetCount;
    const uint64_t vertices = header.m_nVertexCount;
    const uint64_t indices = header.m_nIndexCount;
    if (header.m_nLayout == C3DX_LAYOUT_2)
        return HEADER_BYTES + subsets * LAYOUT2_SUBSET_BYTES + vertices * LAYOUT2_VERTEX_BYTES + indices * 4;
    const uint32_t vertexBytes = VertexBytes(header.m_nFlags);
    uint64_t bytes =
        HEADER_BYTES + subsets * SubsetBytes(header.m_nLayout, header.m_nFlags) + vertices * vertexBytes;
    // Layout 16 puts a width word before its indices, but only when there are some, and the
    // narrower width of 2 bytes gives the minimum: 36 indices need at least 4 + 72 = 76 bytes,
    // against 144 in layouts 8 and 4.
    if (header.m_nLayout == C3DX_LAYOUT_16)
        bytes += indices != 0 ? 4 + 2 * indices : 0;
    else
        bytes += 4 * indices;
    return std::max(bytes, vertices);
}

// The sum is made in 64 bits: first = 0xFFFFFFFF with count = 2 would wrap to 1 in 32 bits and
// pass. A count of 0 at first == total is accepted.
bool InRange(uint32_t first, uint32_t count, uint32_t total)
{
    return static_cast<uint64_t>(first) + count <= total;
}
} // namespace

// Checks the header, makes room for its counts, then lets the reader of the layout fill the
// record. The order matters: the layout readers write straight into m_pRawData and rely on its
// arrays having the header's sizes.
ResultCode C3DObjectFile::Read3dx(CStream* stream, uint64_t sourceSize)
{
    if (stream == nullptr)
        return RESULT_FAIL;
    uint32_t words[5];
    for (uint32_t& word : words)
        if (!stream->Read(&word, 4, 1))
            return RESULT_FAIL;
    const Header3dx header = {words[0], words[1], words[2], words[3], words[4]};
    const uint32_t layout = header.m_nLayout;
    if (layout != C3DX_LAYOUT_2 && layout != C3DX_LAYOUT_4 && layout != C3DX_LAYOUT_8 &&
        layout != C3DX_LAYOUT_16)
        return RESULT_FAIL;
    // Layout 2 vertices have one fixed form holding every vertex field, so a header whose flags
    // lack one of them is refused. Its reader is not given the flags at all.
    if (layout == C3DX_LAYOUT_2 && (header.m_nFlags & C3DX_VERTEX_FIELDS) != C3DX_VERTEX_FIELDS)
        return RESULT_FAIL;
    // Done before Create, so the counts are weighed against the real size before memory is
    // requested for them. An unknown size skips the test.
    if (sourceSize != SOURCE_SIZE_UNKNOWN && MinimumBytes(header) > sourceSize)
        return RESULT_FAIL;

    // A header refused above leaves the previous mesh in place; from here on it is gone, even if
    // the read fails later.
    Release();
    if (Failed(Create(header.m_nSubsetCount, header.m_nVertexCount, header.m_nIndexCount)))
        return RESULT_FAIL;

    ResultCode result;
    switch (layout)
    {
    case C3DX_LAYOUT_16:
        result = Read3dxLayout16(stream, header.m_nFlags);
        break;
    case C3DX_LAYOUT_8:
        result = Read3dxLayout8(stream, header.m_nFlags);
        break;
    case C3DX_LAYOUT_4:
        result = Read3dxLayout4(stream, header.m_nFlags);
        break;
    // Only layout 2 can arrive here, as the test above let just four layouts through.
    default:
        result = Read3dxLayout2(stream);
        break;
    }
    // What the renderers will draw must stay inside the arrays.
    if (result == RESULT_OK && !CheckRawRanges(*m_pRawData))
        result = RESULT_FAIL;
    return result;
}

// Reads the optional fields between batch and material in layouts 16 and 8. The fixedName argument
// picks the 128-byte name of layout 8 over the length-prefixed one of layout 16. Layout 4 stores
// these fields before the batch and reads them itself.
ResultCode C3DObjectFile::Read3dxSubsetFields(CStream* stream, uint32_t flags, uint32_t subset,
                                              bool fixedName)
{
    C3DObjectRawData* record = m_pRawData;
    if (flags & C3DX_TEXTURE_NAME)
    {
        char name[FIXED_NAME_BYTES];
        if (fixedName)
        {
            if (!stream->Read(name, 1, FIXED_NAME_BYTES))
                return RESULT_FAIL;
            CopyRawName(record->TextureName(subset), name, FIXED_NAME_BYTES);
        }
        else
        {
            // Names longer than the slot are cut; the rest of the name is read past.
            uint32_t length;
            if (!stream->Read(&length, 4, 1))
                return RESULT_FAIL;
            char* slot = record->TextureName(subset);
            // At most RAW_NAME_MAX characters are kept, so the terminator goes no further than
            // slot[RAW_NAME_MAX]. A length of 0 reads no text and leaves an empty name.
            const uint32_t kept = length < RAW_NAME_MAX ? length : RAW_NAME_MAX;
            if (kept != 0 && !stream->Read(slot, 1, kept))
                return RESULT_FAIL;
            slot[kept] = 0;
            // Moves the stream to the next field; without it the tail of a long name would be
            // taken for the texture flags or whatever follows.
            if (!Skip(stream, length - kept))
                return RESULT_FAIL;
        }
    }
    if ((flags & C3DX_TEXTURE_FLAGS) && !stream->Read(&record->m_pTextureFlags[subset], 4, 1))
        return RESULT_FAIL;
    if ((flags & C3DX_TEXTURE_FORMAT) && !stream->Read(&record->m_pTextureFormats[subset], 4, 1))
        return RESULT_FAIL;
    return RESULT_OK;
}

// Shared front part of layouts 16 and 8: the subset records come first, then one block with the
// vertices of the whole mesh. On success the stream stands at the index data.
ResultCode C3DObjectFile::Read3dxSubsetsAndVertices(CStream* stream, uint32_t flags, bool fixedName)
{
    C3DObjectRawData* record = m_pRawData;
    for (uint32_t k = 0; k < record->m_nSubsetCount; ++k)
    {
        if (!ReadBatch(stream, &record->m_pBatches[k]))
            return RESULT_FAIL;
        if (Failed(Read3dxSubsetFields(stream, flags, k, fixedName)))
            return RESULT_FAIL;
        // Set first, so that a file without materials still gives each subset a defined one.
        SetDefaultMaterial(&record->m_pMaterials[k]);
        if ((flags & C3DX_MATERIAL) && !ReadMaterial(stream, &record->m_pMaterials[k]))
            return RESULT_FAIL;
    }
    return ReadVertices(stream, flags, record, 0, record->m_nVertexCount) ? RESULT_OK : RESULT_FAIL;
}

ResultCode C3DObjectFile::Read3dxLayout16(CStream* stream, uint32_t flags)
{
    if (Failed(Read3dxSubsetsAndVertices(stream, flags, false)))
        return RESULT_FAIL;
    C3DObjectRawData* record = m_pRawData;
    // A mesh without indices has no width word in the file either, so reading one here would fail
    // or run past the mesh.
    if (record->m_nIndexCount == 0)
        return RESULT_OK;

    // Kept in the record, where Write3dxCounted finds it and stores the indices at the same width.
    if (!stream->Read(&record->m_nIndexWidth, 4, 1))
        return RESULT_FAIL;
    // Any other width value is read as 4-byte indices, straight into the record.
    if (record->m_nIndexWidth != RAW_INDEX_WIDTH_16)
        return stream->Read(record->m_pIndices, 4, record->m_nIndexCount) ? RESULT_OK : RESULT_FAIL;
    // The record holds 32-bit indices, so 16-bit ones go through a temporary array and are widened
    // one by one. They need their own read with item size 2 for the stream's byte swap to fit
    // them.
    auto* narrow = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * record->m_nIndexCount));
    if (narrow == nullptr)
        return OutOfMemory();
    // The outcome is kept until after the free, so that a failed read releases the buffer too.
    const bool read = stream->Read(narrow, 2, record->m_nIndexCount);
    if (read)
        for (uint32_t i = 0; i < record->m_nIndexCount; ++i)
            record->m_pIndices[i] = narrow[i];
    std::free(narrow);
    return read ? RESULT_OK : RESULT_FAIL;
}

// Like layout 16 but with fixed-size names, and with 32-bit indices that follow the vertices
// without a width word.
ResultCode C3DObjectFile::Read3dxLayout8(CStream* stream, uint32_t flags)
{
    if (Failed(Read3dxSubsetsAndVertices(stream, flags, true)))
        return RESULT_FAIL;
    C3DObjectRawData* record = m_pRawData;
    if (record->m_nIndexCount != 0 && !stream->Read(record->m_pIndices, 4, record->m_nIndexCount))
        return RESULT_FAIL;
    return RESULT_OK;
}

// Each subset carries its own vertices and indices right behind its material, so the arrays are
// filled piece by piece at the places the batches name.
ResultCode C3DObjectFile::Read3dxLayout4(CStream* stream, uint32_t flags)
{
    C3DObjectRawData* record = m_pRawData;
    for (uint32_t k = 0; k < record->m_nSubsetCount; ++k)
    {
        // The name, texture flags and format go to the record with the batch, once the subset is read.
        char name[FIXED_NAME_BYTES] = {};
        uint32_t textureFlags = 0;
        uint32_t textureFormat = 0;
        if ((flags & C3DX_TEXTURE_NAME) && !stream->Read(name, 1, FIXED_NAME_BYTES))
            return RESULT_FAIL;
        if ((flags & C3DX_TEXTURE_FLAGS) && !stream->Read(&textureFlags, 4, 1))
            return RESULT_FAIL;
        if ((flags & C3DX_TEXTURE_FORMAT) && !stream->Read(&textureFormat, 4, 1))
            return RESULT_FAIL;
        C3DBatch batch;
        if (!ReadBatch(stream, &batch))
            return RESULT_FAIL;
        SetDefaultMaterial(&record->m_pMaterials[k]);
        if ((flags & C3DX_MATERIAL) && !ReadMaterial(stream, &record->m_pMaterials[k]))
            return RESULT_FAIL;

        // The subset's own vertices and indices land at its batch's first vertex and first index.
        if (!InRange(batch.m_nFirstVertex, batch.m_nVertexCount, record->m_nVertexCount) ||
            !InRange(batch.m_nFirstIndex, batch.m_nIndexCount, record->m_nIndexCount))
            return RESULT_FAIL;
        // The range test above is what keeps this read inside the arrays, because ReadVertices
        // makes no check of its own.
        if (!ReadVertices(stream, flags, record, batch.m_nFirstVertex, batch.m_nVertexCount))
            return RESULT_FAIL;
        // An empty subset may have its first index equal to the total, one past the last element,
        // so nothing is addressed for a count of 0.
        if (batch.m_nIndexCount != 0 &&
            !stream->Read(&record->m_pIndices[batch.m_nFirstIndex], 4, batch.m_nIndexCount))
            return RESULT_FAIL;

        if (flags & C3DX_TEXTURE_NAME)
            CopyRawName(record->TextureName(k), name, FIXED_NAME_BYTES);
        if (flags & C3DX_TEXTURE_FLAGS)
            record->m_pTextureFlags[k] = textureFlags;
        if (flags & C3DX_TEXTURE_FORMAT)
            record->m_pTextureFormats[k] = textureFormat;
        record->m_pBatches[k] = batch;
    }
    return RESULT_OK;
}

// The file stores no batches in this layout, only counts per subset, so the batches are built here
// from running totals.
ResultCode C3DObjectFile::Read3dxLayout2(CStream* stream)
{
    C3DObjectRawData* record = m_pRawData;
    uint32_t firstVertex = 0;
    uint32_t firstIndex = 0;
    for (uint32_t s = 0; s < record->m_nSubsetCount; ++s)
    {
        char name[LAYOUT2_NAME_BYTES];
        float diffuse[3], ambient[3], specular[3];
        uint32_t cullMode, primitiveType, vertexCount, indexCount;
        // The reads must follow the file's order exactly, and || stops at the first failure. The
        // skipped bytes have no place in the record.
        if (!stream->Read(name, 1, LAYOUT2_NAME_BYTES) || !Skip(stream, 12) || !stream->Read(diffuse, 4, 3) ||
            !Skip(stream, 12) || !stream->Read(ambient, 4, 3) || !Skip(stream, 12) ||
            !stream->Read(specular, 4, 3) || !Skip(stream, 24) || !stream->Read(&cullMode, 4, 1) ||
            !stream->Read(&primitiveType, 4, 1) || !stream->Read(&vertexCount, 4, 1) ||
            !stream->Read(&indexCount, 4, 1))
            return RESULT_FAIL;

        // Subsets follow each other: their running totals must stay inside the header's.
        if (!InRange(firstVertex, vertexCount, record->m_nVertexCount) ||
            !InRange(firstIndex, indexCount, record->m_nIndexCount))
            return RESULT_FAIL;
        // Each vertex: 12 bytes dropped, position, 12 bytes dropped, normal, colour, second colour,
        // 8 bytes dropped, texture coordinates.
        const auto decode = [record, firstVertex](const uint8_t* bytes, uint64_t done, uint32_t records)
        {
            // A chunk holds 4096 / 18 = 227 of these vertices. The lambda copies firstVertex, so
            // it must be created before the total advances below.
            for (uint64_t k = firstVertex + done, end = k + records; k < end;
                 ++k, bytes += LAYOUT2_VERTEX_BYTES)
            {
                std::memcpy(&record->m_pPositions[3 * k], bytes + 12, 12);
                std::memcpy(&record->m_pNormals[3 * k], bytes + 36, 12);
                std::memcpy(&record->m_pColors[k], bytes + 48, 4);
                std::memcpy(&record->m_pSecondColors[k], bytes + 52, 4);
                std::memcpy(&record->m_pUVs[2 * k], bytes + 64, 8);
            }
        };
        if (!ReadRecords(stream, LAYOUT2_VERTEX_BYTES, vertexCount, decode))
            return RESULT_FAIL;
        if (indexCount != 0 && !stream->Read(&record->m_pIndices[firstIndex], 4, indexCount))
            return RESULT_FAIL;

        CopyRawName(record->TextureName(s), name, LAYOUT2_NAME_BYTES);
        // The subset record yields no texture flags or format, so the constants for imported
        // meshes stand in, as they do for OBJ files.
        record->m_pTextureFlags[s] = IMPORTED_TEXTURE_FLAGS;
        record->m_pTextureFormats[s] = IMPORTED_TEXTURE_FORMAT;
        C3DMaterial& material = record->m_pMaterials[s];
        // Must come before the copies: the file gives three floats each for diffuse, ambient and
        // specular, and their remaining element, the emissive colour and the power keep the
        // defaults.
        SetDefaultMaterial(&material);
        std::memcpy(material.m_afDiffuse, diffuse, sizeof(diffuse));
        std::memcpy(material.m_afAmbient, ambient, sizeof(ambient));
        std::memcpy(material.m_afSpecular, specular, sizeof(specular));
        // The primitive count is derived as for a triangle list, so 36 indices give 12.
        record->m_pBatches[s] = {s,          firstVertex,    vertexCount,   firstIndex,
                                 indexCount, indexCount / 3, primitiveType, cullMode};
        // After a subset of 24 vertices and 36 indices the next one starts at vertex 24 and index
        // 36. The range test above keeps both sums within the header's counts, so they cannot
        // wrap.
        firstVertex += vertexCount;
        firstIndex += indexCount;
    }
    return RESULT_OK;
}
