// ".3dx" reading from memory: every layout; an accepted record must keep its batches inside its arrays,
// and every value it holds is read so that a short array shows.
#include "engine3d/object_file.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace
{
void Touch(const C3DObjectRawData& r)
{
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < r.m_nIndexCount; ++i)
        sum = sum + r.m_pIndices[i];
    for (uint32_t i = 0; i < r.m_nVertexCount; ++i)
        sum = sum + r.m_pColors[i] + r.m_pSecondColors[i] + FloatBits(r.m_pPositions[3 * i + 2]) +
              FloatBits(r.m_pUVs[2 * i + 1]) + FloatBits(r.m_pNormals[3 * i + 2]);
    for (uint32_t k = 0; k < r.m_nSubsetCount; ++k)
        sum = sum + r.m_pBatches[k].m_nCullMode + r.m_pTextureFlags[k] + r.m_pTextureFormats[k] +
              RawNameLength(r.TextureName(k)) + RawNameLength(r.SubsetName(k)) +
              FloatBits(r.m_pMaterials[k].m_fPower);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorldPrivate world{};
    C3DObjectFile file(&world);
    const ResultCode result = file.MakeFromAddress(data, static_cast<uint32_t>(size), u"fuzz/input.3dx");
    if (result == RESULT_OK)
    {
        Check(file.GetRawData() != nullptr && CheckRawRanges(*file.GetRawData()));
        Touch(*file.GetRawData());
    }
    file.Release();
    return 0;
}
