// Writing the raw mesh record as a ".3dx" file of layout 16.
#include "engine3d/model_3dx_io.h"
#include "engine3d/object_file.h"

#include <cstdlib>

using namespace model_3dx;

namespace
{
// Passes writes on to another stream and counts the bytes that went through.
class CCountingStream : public CStream
{
public:
    // The target is borrowed: it must outlive this object, which neither opens, closes nor deletes
    // it.
    explicit CCountingStream(CStream* target) : CStream(STREAM_WRITE), m_pTarget(target), m_nWritten(0) {}

    // Opening and closing stay with the owner of the target, so both do nothing and report
    // success.
    ResultCode Open() override { return RESULT_OK; }
    ResultCode Close() override { return RESULT_OK; }
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override
    {
        // A failed write adds nothing to the count, even if the target took part of it.
        if (!m_pTarget->Write(buffer, itemSize, count))
            return false;
        // Widened before multiplying: 0x40000000 items of 4 bytes would wrap to 0 in 32 bits.
        m_nWritten += static_cast<uint64_t>(itemSize) * count;
        return true;
    }

    uint64_t Written() const { return m_nWritten; }

private:
    CStream* m_pTarget;
    uint64_t m_nWritten;
};

bool WriteWord(CStream* stream, uint32_t value)
{
    return stream->Write(&value, 4, 1);
}

// Writes the fields in the order in which Read3dxSubsetsAndVertices reads them for layout 16:
// batch, name, texture flags, format, material.
bool WriteSubset(CStream* stream, uint32_t flags, const C3DObjectRawData& record, uint32_t k)
{
    if (!WriteBatch(stream, record.m_pBatches[k]))
        return false;
    if (flags & C3DX_TEXTURE_NAME)
    {
        // The length goes first and only that many bytes follow; an empty name is just a zero
        // word. The reader adds the terminator itself.
        const uint32_t length = RawNameLength(record.TextureName(k));
        if (!WriteWord(stream, length) || (length != 0 && !stream->Write(record.TextureName(k), 1, length)))
            return false;
    }
    if ((flags & C3DX_TEXTURE_FLAGS) && !WriteWord(stream, record.m_pTextureFlags[k]))
        return false;
    if ((flags & C3DX_TEXTURE_FORMAT) && !WriteWord(stream, record.m_pTextureFormats[k]))
        return false;
    if ((flags & C3DX_MATERIAL) && !WriteMaterial(stream, record.m_pMaterials[k]))
        return false;
    return true;
}
} // namespace

// For callers that do not need the byte count.
ResultCode C3DObjectFile::Write3dx(CStream* stream, uint32_t flags)
{
    uint64_t written = 0;
    return Write3dxCounted(stream, flags, &written);
}

// A null target or missing record returns before written is set. After any later failure it holds
// the bytes of the writes that succeeded. One subset of a single triangle with only positions
// flagged and 16-bit indices gives 20 + 32 + 36 + 4 + 6 = 98.
ResultCode C3DObjectFile::Write3dxCounted(CStream* target, uint32_t flags, uint64_t* written)
{
    const C3DObjectRawData* record = m_pRawData;
    if (target == nullptr || record == nullptr)
        return RESULT_FAIL;
    CCountingStream counting(target);
    CStream* stream = &counting;

    // The flags are stored as passed in and also select the fields written below, so a reader
    // works out the same record sizes.
    const uint32_t header[5] = {record->m_nSubsetCount, record->m_nVertexCount, record->m_nIndexCount,
                                C3DX_LAYOUT_16, flags};
    // Each later step runs only while this is RESULT_OK, so the first failure ends the output but
    // still reaches the line that reports the count.
    ResultCode result = RESULT_OK;
    for (uint32_t i = 0; result == RESULT_OK && i < 5; ++i)
        if (!WriteWord(stream, header[i]))
            result = RESULT_FAIL;
    for (uint32_t k = 0; result == RESULT_OK && k < record->m_nSubsetCount; ++k)
        if (!WriteSubset(stream, flags, *record, k))
            result = RESULT_FAIL;
    for (uint64_t k = 0; result == RESULT_OK && k < record->m_nVertexCount; ++k)
        if (!WriteVertex(stream, flags, *record, k))
            result = RESULT_FAIL;

    // Without indices the width word is left out too, as Read3dxLayout16 expects.
    if (result == RESULT_OK && record->m_nIndexCount != 0)
    {
        if (!WriteWord(stream, record->m_nIndexWidth))
            result = RESULT_FAIL;
        else if (record->m_nIndexWidth != RAW_INDEX_WIDTH_16)
            result = stream->Write(record->m_pIndices, 4, record->m_nIndexCount) ? RESULT_OK : RESULT_FAIL;
        else
        {
            // Indices are 32-bit in memory, so the 16-bit form needs a temporary array; the count
            // is not 0 here.
            auto* narrow = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * record->m_nIndexCount));
            if (narrow == nullptr)
                result = OutOfMemory();
            else
            {
                // The cast keeps the low 16 bits, so a record of this width must hold no index
                // above 65535: 65536 would become 0.
                for (uint32_t i = 0; i < record->m_nIndexCount; ++i)
                    narrow[i] = static_cast<uint16_t>(record->m_pIndices[i]);
                if (!stream->Write(narrow, 2, record->m_nIndexCount))
                    result = RESULT_FAIL;
                // Reached whether or not the write succeeded.
                std::free(narrow);
            }
        }
    }
    *written = counting.Written();
    return result;
}
