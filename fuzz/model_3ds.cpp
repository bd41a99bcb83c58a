// ".3ds" import from a file: the bytes are cleaned and rebuilt before lib3ds reads them; an accepted
// record must keep its batches inside its arrays, triangle lists of whole triangles, and every value it
// holds is read so that a short array shows.
#include "engine3d/object_file.h"
#include "fuzz/fuzz_check.h"
#include "platform/win32/utf16.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// One scratch file per process, removed at exit.
struct ScratchFile
{
    ScratchFile()
    {
        char pattern[] = "/tmp/fuzz_model_3ds_XXXXXX.3ds";
        const int fd = mkstemps(pattern, 4);
        Check(fd >= 0);
        close(fd);
        m_szPath = pattern;
        m_szWidePath = Utf8ToUtf16(pattern);
    }
    ~ScratchFile() { std::remove(m_szPath.c_str()); }

    bool Write(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(m_szPath.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

    std::string m_szPath;
    std::u16string m_szWidePath;
};

void Touch(const C3DObjectRawData& r)
{
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < r.m_nIndexCount; ++i)
        sum = sum + r.m_pIndices[i];
    for (uint32_t i = 0; i < r.m_nVertexCount; ++i)
        sum = sum + r.m_pColors[i] + r.m_pSecondColors[i] + FloatBits(r.m_pPositions[3 * i + 2]) +
              FloatBits(r.m_pUVs[2 * i + 1]);
    for (uint32_t k = 0; k < r.m_nSubsetCount; ++k)
        sum = sum + r.m_pTextureFlags[k] + r.m_pTextureFormats[k] + RawNameLength(r.TextureName(k));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorldPrivate world{};
    static const ScratchFile scratch;
    if (!scratch.Write(data, size))
        return 0;
    C3DObjectFile file(&world);
    if (file.Import3ds(scratch.m_szWidePath.c_str()) == RESULT_OK)
    {
        const C3DObjectRawData& r = *file.GetRawData();
        Check(CheckRawRanges(r));
        for (uint32_t k = 0; k < r.m_nSubsetCount; ++k)
        {
            const C3DBatch& b = r.m_pBatches[k];
            Check(b.m_nPrimitiveType == PRIMITIVE_TRIANGLE_LIST && b.m_nIndexCount % 3 == 0);
            for (uint32_t i = 0; i < b.m_nIndexCount; ++i)
                Check(r.m_pIndices[b.m_nFirstIndex + i] < b.m_nVertexCount);
        }
        Touch(r);
    }
    file.Release();
    return 0;
}
