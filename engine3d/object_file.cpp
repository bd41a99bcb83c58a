// The model-file object's record, its loaders by source and its save.
#include "engine3d/object_file.h"

#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/stream_packer.h"
#include "core/text.h"
#include "platform/win32/file_io.h"

#include <new>

namespace
{
// The extension is compared with its dot and without regard to case, so "A.3DX" matches ".3dx". A
// null name matches nothing, which is how the loaders come to refuse a null path.
bool HasExtension(const WCHAR* name, const WCHAR* extension)
{
    return name != nullptr && CompareNoCase(GetFileExtension(name), extension) == RESULT_OK;
}

// The stream's length when it can seek; it is left at its start.
uint64_t MeasureStream(CStream* stream)
{
    // A stream that cannot seek is still readable: an unknown size only means that the header's
    // counts cannot be checked against it beforehand.
    if (!stream->Seek(0, STREAM_SEEK_END))
        return SOURCE_SIZE_UNKNOWN;
    const int32_t end = stream->Tell();
    // The rewind comes first in the test so that it is tried even when Tell gave a negative
    // length. Reading starts from the position left here.
    if (!stream->Seek(0, STREAM_SEEK_SET) || end < 0)
        return SOURCE_SIZE_UNKNOWN;
    return static_cast<uint64_t>(end);
}

// The length of a disk file, or SOURCE_SIZE_UNKNOWN.
uint64_t MeasureFile(const WCHAR* path)
{
    // Binary mode makes the end position a byte count, which SaveToFile compares with the number
    // of bytes written.
    FILE* file = _wfopen(path, u"rb");
    if (file == nullptr)
        return SOURCE_SIZE_UNKNOWN;
    uint64_t size = SOURCE_SIZE_UNKNOWN;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long end = std::ftell(file);
        if (end >= 0)
            size = static_cast<uint64_t>(end);
    }
    std::fclose(file);
    return size;
}
} // namespace

C3DObjectFile::C3DObjectFile(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock), m_pRawData(nullptr) {}

C3DObjectFile::~C3DObjectFile() = default;

ResultCode C3DObjectFile::OutOfMemory()
{
    // The world block may be null; the error is then only returned.
    if (m_pPrivate != nullptr)
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
    return RESULT_OUT_OF_MEMORY;
}

ResultCode C3DObjectFile::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    // The member is replaced only after the allocation succeeded, so a failure leaves the record
    // held before in place.
    C3DObjectRawData* record = AllocateRawData(subsetCount, vertexCount, indexCount);
    if (record == nullptr)
        return OutOfMemory();
    m_pRawData = record;
    return RESULT_OK;
}

ResultCode C3DObjectFile::Release()
{
    FreeRawData(m_pRawData);
    m_pRawData = nullptr;
    return RESULT_OK;
}

ResultCode C3DObjectFile::ReadThrough(CStream* stream, uint64_t sourceSize)
{
    // This method owns the stream from here on. The callers pass the result of a non-throwing new
    // straight in, so null can only mean that the allocation failed.
    if (stream == nullptr)
        return OutOfMemory();
    ResultCode result = stream->Open();
    if (result == RESULT_OK)
    {
        if (sourceSize == SOURCE_SIZE_UNKNOWN)
            sourceSize = MeasureStream(stream);
        result = Read3dx(stream, sourceSize);
    }
    else
    {
        // Whatever code Open gave is reduced to RESULT_FAIL. The stream is closed and deleted on
        // this path too.
        result = RESULT_FAIL;
    }
    stream->Close();
    delete stream;
    return result;
}

ResultCode C3DObjectFile::MakeFromAddress(const void* address, uint32_t size, const WCHAR* name)
{
    if (!HasExtension(name, u".3dx"))
        return RESULT_FAIL;
    // The stream is gone before this returns, so the block has to stay valid only for the length
    // of the call.
    return ReadThrough(new (std::nothrow) CStreamMemory(STREAM_READ, address, size), size);
}

ResultCode C3DObjectFile::LoadFromPacker(PackerRecord* record)
{
    if (record == nullptr || !HasExtension(record->m_szEntryName, u".3dx"))
        return RESULT_FAIL;
    return ReadThrough(new (std::nothrow) CStreamPacker(STREAM_READ, record), record->m_nEntrySize);
}

ResultCode C3DObjectFile::LoadFromFile(const WCHAR* path)
{
    // The size is left unknown here because the file is not open yet; ReadThrough measures it
    // after Open.
    if (HasExtension(path, u".3dx"))
        return ReadThrough(new (std::nothrow) CStreamFile(STREAM_READ, path), SOURCE_SIZE_UNKNOWN);
    if (HasExtension(path, u".3ds"))
        return Import3ds(path);
    if (HasExtension(path, u".obj"))
        return LoadObj(path);
    return RESULT_FAIL;
}

ResultCode C3DObjectFile::SaveToFile(const WCHAR* path, uint32_t flags)
{
    if (!HasExtension(path, u".3dx") || m_pRawData == nullptr)
        return RESULT_FAIL;

    WCHAR temporary[MAX_PATH];
    // Four characters for ".tmp" plus the terminator must fit. With MAX_PATH at 260 the longest
    // accepted path has 255 characters: 255 + 4 = 259.
    if (StringLengthW(path) + 4 >= MAX_PATH)
        return RESULT_FAIL;
    StringCopyW(temporary, MAX_PATH, path);
    StringAppendW(temporary, MAX_PATH, u".tmp");

    CStreamFile* stream = new (std::nothrow) CStreamFile(STREAM_WRITE, temporary);
    if (stream == nullptr)
        return OutOfMemory();
    if (stream->Open() != RESULT_OK)
    {
        stream->Close();
        delete stream;
        return RESULT_FAIL;
    }
    uint64_t written = 0;
    ResultCode result = Write3dxCounted(stream, flags, &written);
    // Closing has to come before the size check and the rename, as bytes may still be buffered and
    // Windows does not normally rename a file that is open.
    stream->Close();
    delete stream;

    // Buffered bytes that did not reach the disk show as a shorter file.
    if (result == RESULT_OK && MeasureFile(temporary) != written)
        result = RESULT_FAIL;
    if (result == RESULT_OK && _wrename(temporary, path) != 0)
        result = RESULT_FAIL;
    // A write, size or rename failure discards the temporary file, and the first failure skips the
    // steps after it.
    if (result != RESULT_OK)
        _wremove(temporary);
    return result;
}
