#pragma once
// Field readers and writers shared by the ".3dx" passes, in the file's little-endian order. Every value
// is read with its own item size, so the stream's byte swap applies to each 32-bit field.
#include "core/stream.h"
#include "engine3d/object_raw_data.h"

#include <cstdint>

namespace model_3dx
{
constexpr uint32_t HEADER_BYTES = 20;
constexpr uint32_t BATCH_BYTES = 32;
constexpr uint32_t MATERIAL_FLOATS = 17;
constexpr uint32_t FIXED_NAME_BYTES = 128;

// Bytes of one vertex record holding the fields the content flags select.
uint32_t VertexBytes(uint32_t flags);

bool ReadBatch(CStream* stream, C3DBatch* batch);
bool WriteBatch(CStream* stream, const C3DBatch& batch);
bool ReadMaterial(CStream* stream, C3DMaterial* material);
bool WriteMaterial(CStream* stream, const C3DMaterial& material);
// Reads count records of recordBytes (a multiple of 4, at most RECORD_CHUNK_WORDS words) as 32-bit words,
// a bounded chunk at a time, and hands each chunk to decode(bytes, firstRecord, records).
constexpr uint32_t RECORD_CHUNK_WORDS = 4096;
template <typename Decode>
bool ReadRecords(CStream* stream, uint32_t recordBytes, uint64_t count, Decode decode)
{
    if (recordBytes == 0 || count == 0)
        return true;
    const uint32_t recordWords = recordBytes / 4;
    const uint32_t perChunk = RECORD_CHUNK_WORDS / recordWords;
    uint32_t words[RECORD_CHUNK_WORDS];
    for (uint64_t done = 0; done < count;)
    {
        const uint32_t records = count - done < perChunk ? static_cast<uint32_t>(count - done) : perChunk;
        if (!stream->Read(words, 4, records * recordWords))
            return false;
        decode(reinterpret_cast<const uint8_t*>(words), done, records);
        done += records;
    }
    return true;
}
// The fields of the count vertices from first on that the flags select, each vertex in the order
// position, normal, colour, second colour, texture coordinates.
bool ReadVertices(CStream* stream, uint32_t flags, C3DObjectRawData* record, uint64_t first, uint64_t count);
bool WriteVertex(CStream* stream, uint32_t flags, const C3DObjectRawData& record, uint64_t k);
// Reads and drops count bytes.
bool Skip(CStream* stream, uint64_t count);
} // namespace model_3dx
