#pragma once
// Field readers and writers shared by the ".3dx" passes: every value goes through its own stream call
// with its own item size, in the file's little-endian order.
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
// The fields of vertex k that the flags select, in the order position, normal, colour, second colour,
// texture coordinates.
bool ReadVertex(CStream* stream, uint32_t flags, C3DObjectRawData* record, uint64_t k);
bool WriteVertex(CStream* stream, uint32_t flags, const C3DObjectRawData& record, uint64_t k);
// Reads and drops count bytes.
bool Skip(CStream* stream, uint64_t count);
} // namespace model_3dx
