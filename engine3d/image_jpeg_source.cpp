/*
 * Implements libjpeg's source callbacks for a file range and a memory block. A public function
 * installs the record and sets its input; the decoder then calls the init callback once per header
 * read and the fill callback whenever its buffer runs dry. A file arrives in pieces of up to
 * JPEG_READ_SIZE bytes, a block in one piece. The file or block stays the caller's and must remain
 * valid until decoding ends.
 */
#include "engine3d/image_jpeg_source.h"

#include <jerror.h>

namespace
{
constexpr uint32_t JPEG_READ_SIZE = 4096;
constexpr uint32_t NO_LIMIT = 0xFFFFFFFF;
const JOCTET kEndOfImage[2] = {0xFF, 0xD9};

struct JpegRangeSource
{
    // Must stay the first member: info->src points to it and is cast back to the whole record.
    jpeg_source_mgr m_Manager;
    FILE* m_pFile;         // null for a memory block
    uint32_t m_nLimit;     // NO_LIMIT for a memory block
    uint32_t m_nPosition;  // bytes handed to the decoder so far
    JOCTET* m_pReadBuffer; // JPEG_READ_SIZE bytes from the permanent pool
    const JOCTET* m_pBlock;
    uint32_t m_nCount; // bytes of the last read, or the block's size
    // 1 until the first fill, which tells an empty input (an error) from one that ends early (a
    // warning).
    uint8_t m_bStart;
};

void jpeg_range_init_source(j_decompress_ptr info)
{
    reinterpret_cast<JpegRangeSource*>(info->src)->m_bStart = 1;
}

void HandOver(JpegRangeSource* source, const JOCTET* bytes, size_t count)
{
    source->m_Manager.next_input_byte = bytes;
    source->m_Manager.bytes_in_buffer = count;
}

// Never suspends: at the limit, at the end of the data or after the block, the decoder gets FF D9.
boolean jpeg_range_fill_input_buffer(j_decompress_ptr info)
{
    JpegRangeSource* source = reinterpret_cast<JpegRangeSource*>(info->src);
    // A limit of 5000 gives reads of 4096 and 904 bytes, then this branch. The marker does not
    // advance the position, so further calls get it again. A limit of 0 comes here at once,
    // without the empty-input error.
    if (source->m_nPosition >= source->m_nLimit)
    {
        HandOver(source, kEndOfImage, sizeof kEndOfImage);
        source->m_bStart = 0;
        return TRUE;
    }

    uint32_t count = 0;
    const JOCTET* bytes = nullptr;
    if (source->m_pFile != nullptr)
    {
        const uint32_t left = source->m_nLimit - source->m_nPosition;
        count = static_cast<uint32_t>(std::fread(
            source->m_pReadBuffer, 1, left < JPEG_READ_SIZE ? left : JPEG_READ_SIZE, source->m_pFile));
        source->m_nCount = count;
        bytes = source->m_pReadBuffer;
    }
    else if (source->m_nPosition == 0)
    {
        // The whole block goes out on the first call. Afterwards the position equals its size,
        // count stays 0 and the marker follows.
        count = source->m_nCount;
        bytes = source->m_pBlock;
    }

    if (count == 0)
    {
        // ERREXIT does not return: the error handler has to leave the decoder, for instance by
        // longjmp.
        if (source->m_bStart)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        HandOver(source, kEndOfImage, sizeof kEndOfImage);
    }
    else
    {
        HandOver(source, bytes, count);
        source->m_nPosition += count;
    }
    source->m_bStart = 0;
    return TRUE;
}

void jpeg_range_skip_input_data(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* manager = info->src;
    // Skipping 5000 bytes with 4096 buffered leaves 904 to skip after the refill. Past the end
    // each refill supplies the 2 marker bytes, so the loop still finishes.
    while (count > static_cast<long>(manager->bytes_in_buffer))
    {
        count -= static_cast<long>(manager->bytes_in_buffer);
        jpeg_range_fill_input_buffer(info);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<size_t>(count);
}

void jpeg_range_term_source(j_decompress_ptr) {}

JpegRangeSource* InstallSource(j_decompress_ptr info)
{
    JpegRangeSource* source = reinterpret_cast<JpegRangeSource*>(info->src);
    // The init callback identifies a record made here. Another source manager is not reused, since
    // it may lack the extra fields.
    if (source == nullptr || source->m_Manager.init_source != jpeg_range_init_source)
    {
        source = static_cast<JpegRangeSource*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegRangeSource)));
        // Allocated for a memory block too, because the record may later be reused for a file. The
        // pool frees both with the decompressor.
        source->m_pReadBuffer = static_cast<JOCTET*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, JPEG_READ_SIZE));
        info->src = &source->m_Manager;
    }
    source->m_Manager.init_source = jpeg_range_init_source;
    source->m_Manager.fill_input_buffer = jpeg_range_fill_input_buffer;
    source->m_Manager.skip_input_data = jpeg_range_skip_input_data;
    source->m_Manager.resync_to_restart = jpeg_resync_to_restart;
    source->m_Manager.term_source = jpeg_range_term_source;
    source->m_Manager.next_input_byte = nullptr;
    // An empty buffer makes the decoder call the fill callback before it reads a byte.
    source->m_Manager.bytes_in_buffer = 0;
    source->m_pFile = nullptr;
    source->m_nLimit = NO_LIMIT;
    source->m_nPosition = 0;
    source->m_pBlock = nullptr;
    source->m_nCount = 0;
    source->m_bStart = 0;
    return source;
}
} // namespace

void jpeg_file_range_src(j_decompress_ptr info, FILE* file, uint32_t limit)
{
    // Needs a decompressor already created, as the record comes from its memory manager.
    JpegRangeSource* source = InstallSource(info);
    source->m_pFile = file;
    source->m_nLimit = limit;
}

void jpeg_memory_src(j_decompress_ptr info, const void* address, uint32_t size)
{
    JpegRangeSource* source = InstallSource(info);
    source->m_pBlock = static_cast<const JOCTET*>(address);
    // A null address counts as an empty block, so the first fill raises the empty-input error.
    source->m_nCount = address != nullptr ? size : 0;
}
