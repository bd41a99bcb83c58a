// Wavefront OBJ reading from a C stream over memory; an accepted record must keep every batch's indices
// on its vertices.
#include "engine3d/object_file.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0; // fmemopen needs a non-empty buffer
    static CWorldPrivate world{};
    std::vector<uint8_t> bytes(data, data + size);
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (stream == nullptr)
        return 0;
    C3DObjectFile file(&world);
    if (file.ReadObj(stream) == RESULT_OK)
    {
        const C3DObjectRawData& r = *file.GetRawData();
        Check(CheckRawRanges(r));
        for (uint32_t k = 0; k < r.m_nSubsetCount; ++k)
            Check(r.m_pBatches[k].m_nPrimitiveType == 1 && r.m_pTextureFormats[k] == 0x52);
    }
    file.Release();
    std::fclose(stream);
    return 0;
}
