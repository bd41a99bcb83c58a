/*
 * Translates batches, materials and vertices between the in-memory mesh record and a stream, as
 * the building blocks of the ".3dx" reader and writer. Batches and materials pass through a flat
 * local array of 4-byte items, which fixes their order in the file. Vertex data is driven by the
 * content flags: VertexBytes gives the record size, and ReadVertices and WriteVertex walk the same
 * flags in the same order, so a change to one needs the same change in the others. Failures come
 * back as false.
 */
#include "engine3d/model_3dx_io.h"

#include "engine3d/object_file.h"

#include <cstring>

namespace model_3dx
{
namespace
{
// The material as its 17 floats, in file order, copied bit for bit (the diffuse alpha is a flag word).
void MaterialToFloats(const C3DMaterial& material, float* values)
{
    std::memcpy(values + 0, material.m_afDiffuse, sizeof(material.m_afDiffuse));
    std::memcpy(values + 4, material.m_afAmbient, sizeof(material.m_afAmbient));
    std::memcpy(values + 8, material.m_afSpecular, sizeof(material.m_afSpecular));
    std::memcpy(values + 12, material.m_afEmissive, sizeof(material.m_afEmissive));
    std::memcpy(values + 16, &material.m_fPower, sizeof(material.m_fPower));
}

// Inverse of MaterialToFloats: the offsets 0, 4, 8, 12 and 16 must stay the same in both.
void FloatsToMaterial(const float* values, C3DMaterial* material)
{
    std::memcpy(material->m_afDiffuse, values + 0, sizeof(material->m_afDiffuse));
    std::memcpy(material->m_afAmbient, values + 4, sizeof(material->m_afAmbient));
    std::memcpy(material->m_afSpecular, values + 8, sizeof(material->m_afSpecular));
    std::memcpy(material->m_afEmissive, values + 12, sizeof(material->m_afEmissive));
    std::memcpy(&material->m_fPower, values + 16, sizeof(material->m_fPower));
}
} // namespace

uint32_t VertexBytes(uint32_t flags)
{
    // With the five fields selected a vertex takes 12 + 12 + 4 + 4 + 8 = 40 bytes; with none the
    // result is 0, which ReadRecords takes as nothing to read.
    uint32_t bytes = 0;
    if (flags & C3DX_POSITION)
        bytes += 12;
    if (flags & C3DX_NORMAL)
        bytes += 12;
    if (flags & C3DX_COLOR)
        bytes += 4;
    if (flags & C3DX_SECOND_COLOR)
        bytes += 4;
    if (flags & C3DX_UV)
        bytes += 8;
    return bytes;
}

bool ReadBatch(CStream* stream, C3DBatch* batch)
{
    // Eight words of 4 bytes make up the 32 of BATCH_BYTES. The batch is filled only after the
    // whole read succeeds.
    uint32_t fields[8];
    if (!stream->Read(fields, 4, 8))
        return false;
    batch->m_nId = fields[0];
    batch->m_nFirstVertex = fields[1];
    batch->m_nVertexCount = fields[2];
    batch->m_nFirstIndex = fields[3];
    batch->m_nIndexCount = fields[4];
    batch->m_nPrimitiveCount = fields[5];
    batch->m_nPrimitiveType = fields[6];
    batch->m_nCullMode = fields[7];
    return true;
}

bool WriteBatch(CStream* stream, const C3DBatch& batch)
{
    // Same order as the assignments in ReadBatch.
    const uint32_t fields[8] = {
        batch.m_nId,         batch.m_nFirstVertex,    batch.m_nVertexCount,   batch.m_nFirstIndex,
        batch.m_nIndexCount, batch.m_nPrimitiveCount, batch.m_nPrimitiveType, batch.m_nCullMode};
    return stream->Write(fields, 4, 8);
}

bool ReadMaterial(CStream* stream, C3DMaterial* material)
{
    // Reading into a local array leaves the caller's material, often preset to defaults, unchanged
    // when the read fails.
    float values[MATERIAL_FLOATS];
    if (!stream->Read(values, 4, MATERIAL_FLOATS))
        return false;
    FloatsToMaterial(values, material);
    return true;
}

bool WriteMaterial(CStream* stream, const C3DMaterial& material)
{
    float values[MATERIAL_FLOATS];
    MaterialToFloats(material, values);
    return stream->Write(values, 4, MATERIAL_FLOATS);
}

// The caller must have checked that first + count fits the record's arrays. Arrays of unselected
// fields are not touched.
bool ReadVertices(CStream* stream, uint32_t flags, C3DObjectRawData* record, uint64_t first, uint64_t count)
{
    const auto decode = [flags, record, first](const uint8_t* bytes, uint64_t done, uint32_t records)
    {
        // For 40-byte vertices a chunk holds 4096 / 10 = 409 records, so the second call has done
        // = 409 and continues at first + 409.
        for (uint64_t k = first + done, end = k + records; k < end; ++k)
        {
            if (flags & C3DX_POSITION)
            {
                std::memcpy(&record->m_pPositions[3 * k], bytes, 12);
                bytes += 12;
            }
            if (flags & C3DX_NORMAL)
            {
                std::memcpy(&record->m_pNormals[3 * k], bytes, 12);
                bytes += 12;
            }
            if (flags & C3DX_COLOR)
            {
                std::memcpy(&record->m_pColors[k], bytes, 4);
                bytes += 4;
            }
            if (flags & C3DX_SECOND_COLOR)
            {
                std::memcpy(&record->m_pSecondColors[k], bytes, 4);
                bytes += 4;
            }
            if (flags & C3DX_UV)
            {
                std::memcpy(&record->m_pUVs[2 * k], bytes, 8);
                bytes += 8;
            }
        }
    };
    return ReadRecords(stream, VertexBytes(flags), count, decode);
}

bool WriteVertex(CStream* stream, uint32_t flags, const C3DObjectRawData& record, uint64_t k)
{
    // Each array is written with 4-byte items; a failure midway leaves part of the vertex in the
    // stream.
    if ((flags & C3DX_POSITION) && !stream->Write(&record.m_pPositions[3 * k], 4, 3))
        return false;
    if ((flags & C3DX_NORMAL) && !stream->Write(&record.m_pNormals[3 * k], 4, 3))
        return false;
    if ((flags & C3DX_COLOR) && !stream->Write(&record.m_pColors[k], 4, 1))
        return false;
    if ((flags & C3DX_SECOND_COLOR) && !stream->Write(&record.m_pSecondColors[k], 4, 1))
        return false;
    if ((flags & C3DX_UV) && !stream->Write(&record.m_pUVs[2 * k], 4, 2))
        return false;
    return true;
}

bool Skip(CStream* stream, uint64_t count)
{
    uint8_t scratch[256];
    while (count != 0)
    {
        // Skipping 600 bytes takes reads of 256, 256 and 88; a count of 0 reads nothing and
        // succeeds.
        const uint32_t step = count < sizeof(scratch) ? static_cast<uint32_t>(count) : sizeof(scratch);
        if (!stream->Read(scratch, 1, step))
            return false;
        count -= step;
    }
    return true;
}
} // namespace model_3dx
