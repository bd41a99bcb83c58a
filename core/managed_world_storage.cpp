/*
 * Opens named resources from the one source that the storage flags select: an archive, data built
 * into the program, or the disk. OpenFile picks the stream type and returns it already opened;
 * LoadRawFile builds on it and checks a version and a tag before handing over the body. The
 * external archive and the external parameter reader belong to the world, and opening or loading
 * another replaces the one held. SetStorage has to run first, since the initial flags select no
 * file source. LoadRawFile and OpenExternalArchive leave their reason for failure in
 * m_szLastError.
 */
#include "core/managed_world.h"

#include "core/data_path.h"
#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/little_endian.h"
#include "core/log.h"
#include "core/packer.h"
#include "core/param_file.h"
#include "core/param_packer.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/stream_packer.h"
#include "core/text.h"
#include "platform/win32/file_io.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// The rest of the text behind the prefix, or null when the text does not start with it.
const WCHAR* SkipPrefix(const WCHAR* text, const WCHAR* prefix)
{
    // A text shorter than the prefix stops at its own terminator, which differs from the prefix
    // character. An empty prefix matches everything and returns the whole text.
    for (; *prefix != 0; ++prefix, ++text)
        if (*text != *prefix)
            return nullptr;
    return text;
}

// A disk name stays inside the data folder: behind the folder (when the name starts with it) it is
// neither absolute nor steps up with "..".
bool StaysInDataFolder(const WCHAR* name, const WCHAR* dataFolder)
{
    // With the folder "data/", the name "data/../x" is judged by its rest, "../x", so the leading
    // folder cannot hide a step upwards.
    if (const WCHAR* rest = SkipPrefix(name, dataFolder))
        name = rest;
    return StaysInsideFolder(name);
}

void DeleteStream(CStream* stream)
{
    stream->Close();
    delete stream;
}

// A header cut short or made for another program: the error box names the file.
CStream* RefuseHeader(CWorldPrivate* p, CStream* stream, const WCHAR* name)
{
    // Ends the stream as well as setting the text, so a caller can return the result directly and
    // must not touch the stream again.
    FormatStringN(p->m_szLastError, MAX_PATH, u"Cannot read file: %s", name);
    DeleteStream(stream);
    return nullptr;
}
} // namespace

void CManagedWorld::SetStorage(uint32_t storageFlags, const WCHAR* className, const WCHAR* appName,
                               const WCHAR* dataFolder, int32_t resourceNameOffset)
{
    // For example, 0x4002 gives file source 4 (disk) and texture source 2 (archive).
    m_nStorageFlags = storageFlags;
    StringCopyW(m_szClassName, WORLD_NAME_SIZE, className != nullptr ? className : u"");
    StringCopyW(m_szAppName, WORLD_NAME_SIZE, appName != nullptr ? appName : u"");
    uint32_t i = 0;
    // Keeps the low byte of each unit: U+00E9 stays 0xE9, while U+0416 becomes 0x16. Both arrays
    // have the same size, so the terminator of the wide name also bounds this copy.
    for (; m_szAppName[i] != 0; ++i)
        m_szAppNameA[i] = static_cast<char>(m_szAppName[i] & 0xFF);
    m_szAppNameA[i] = 0;
    StringCopyW(m_pPrivate->m_szDataFolder, MAX_PATH, dataFolder != nullptr ? dataFolder : u"");
    m_pPrivate->m_nResourceNameOffset = resourceNameOffset;
}

CStream* CManagedWorld::OpenFile(const WCHAR* name, uint32_t source)
{
    if (name == nullptr)
        return nullptr;
    CWorldPrivate* p = m_pPrivate;
    CStream* stream = nullptr;
    // Exactly one source is tried. Values other than the three modes, such as 0, leave the stream
    // null.
    switch (GetFileSource())
    {
    case STORAGE_ARCHIVE:
    {
        const PackerFinder finder = p->m_pfnPackerFinder;
        if (finder == nullptr)
            break;
        // The external archive is searched first and the main one is the fallback.
        // SOURCE_EXTERNAL_ONLY suppresses that fallback only while an external archive is open;
        // with none open, the main archive is still searched.
        const bool externalOpen = m_ExternalPacker.m_pFile != nullptr;
        if (externalOpen && !Failed(finder(name, &m_ExternalPacker)))
            stream = new (std::nothrow) CStreamPacker(STREAM_READ, &m_ExternalPacker);
        else if (!(externalOpen && source == SOURCE_EXTERNAL_ONLY) && p->m_MainPacker.m_pFile != nullptr &&
                 !Failed(finder(name, &p->m_MainPacker)))
            stream = new (std::nothrow) CStreamPacker(STREAM_READ, &p->m_MainPacker);
        break;
    }
    case STORAGE_STATIC:
        // The lookup result goes into a record shared by the whole world, so the next static
        // lookup through OpenFile overwrites it.
        if (p->m_pfnStaticFinder != nullptr && !Failed(p->m_pfnStaticFinder(name, &p->m_StaticData)))
            stream = new (std::nothrow)
                CStreamMemory(STREAM_READ, p->m_StaticData.m_pAddress, p->m_StaticData.m_nSize);
        break;
    case STORAGE_DISK:
        if (StaysInDataFolder(name, p->m_szDataFolder))
            stream = new (std::nothrow) CStreamFile(STREAM_READ, name);
        break;
    default:
        break;
    }
    // A stream that fails to open is destroyed here, so a non-null result is always open.
    if (stream != nullptr && Failed(stream->Open()))
    {
        DeleteStream(stream);
        stream = nullptr;
    }
    return stream;
}

CStream* CManagedWorld::LoadRawFile(const WCHAR* name, uint16_t version, const char* tag, uint32_t source)
{
    CStream* stream = OpenFile(name, source);
    if (stream == nullptr)
    {
        StringCopyW(m_pPrivate->m_szLastError, MAX_PATH,
                    u"Invalid construction,\na new construction must be made");
        return nullptr;
    }

    uint8_t head[4];
    // The version comes low byte first: 263 is stored as the bytes 07 01.
    if (!ReadStreamBytes(stream, head, 2))
        return RefuseHeader(m_pPrivate, stream, name);
    const uint16_t fileVersion = LoadLittleEndian16(head);
    // Checked before the tag, so a file of another version asks for a new construction instead of
    // being reported as unreadable.
    if (fileVersion != version)
    {
        StringCopyW(m_pPrivate->m_szLastError, MAX_PATH,
                    u"The raw version files changed,\na new construction must be made");
        DeleteStream(stream);
        return nullptr;
    }

    // A tag that does not fit the buffer is refused like a short header.
    uint8_t fileTag[RAW_TAG_MAX + 1];
    uint32_t tagLength = 0;
    // A length that cannot be read is replaced by one that is too large, so the test below refuses
    // both cases. That test compares the length before reading, which keeps the read within
    // fileTag.
    if (ReadStreamBytes(stream, head, 4))
        tagLength = LoadLittleEndian32(head);
    else
        tagLength = RAW_TAG_MAX + 1;
    if (tagLength > RAW_TAG_MAX || !ReadStreamBytes(stream, fileTag, tagLength))
        return RefuseHeader(m_pPrivate, stream, name);

    // The tag read ends at its length or at a zero byte among its bytes.
    uint32_t used = 0;
    while (used < tagLength && fileTag[used] != 0)
        ++used;
    // A null tag expects an empty one, so only a file whose tag is empty passes.
    const size_t expected = tag != nullptr ? std::strlen(tag) : 0;
    // Lengths are compared first: "ABC" does not pass for "ABCD", and memcmp stays within both
    // texts.
    if (used != expected || std::memcmp(fileTag, tag != nullptr ? tag : "", used) != 0)
        return RefuseHeader(m_pPrivate, stream, name);
    return stream;
}

void CManagedWorld::CloseExternalArchive()
{
    if (m_ExternalPacker.m_pFile != nullptr)
    {
        std::fclose(m_ExternalPacker.m_pFile);
        // Cleared because a null file is how the other methods recognise that no external archive
        // is open, and so that a second close does nothing.
        m_ExternalPacker.m_pFile = nullptr;
    }
}

ResultCode CManagedWorld::OpenExternalArchive(const WCHAR* path)
{
    // The previous archive is closed before the path is looked at, so a failed call leaves none
    // open.
    CloseExternalArchive();
    if (path == nullptr)
        return RESULT_FAIL;
    m_ExternalPacker.m_pFile = _wfopen(path, u"rb");
    m_ExternalPacker.m_nBaseOffset = 0;
    StringCopyW(m_ExternalPacker.m_szPath, MAX_PATH, path);
    // A file whose entries fail the check is closed again, so the single null test below covers
    // both a missing and a damaged archive.
    if (m_ExternalPacker.m_pFile != nullptr && Failed(CheckPackerEntries(m_ExternalPacker.m_pFile, 0)))
        CloseExternalArchive();
    if (m_ExternalPacker.m_pFile == nullptr)
    {
        FormatStringN(m_pPrivate->m_szLastError, MAX_PATH, FileFailureFormat(FileIsPresent(path)), path);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

void CManagedWorld::SetExternalParam(CParam* reader)
{
    // Takes ownership of the new reader and ends the old one, so pointers to the old reader must
    // not be kept across a load.
    delete m_pParamExternal;
    m_pParamExternal = reader;
}

ResultCode CManagedWorld::LoadExternalParam_FromPacker(const WCHAR* name)
{
    if (GetFileSource() != STORAGE_ARCHIVE)
        return RESULT_FAIL;
    CWorldPrivate* p = m_pPrivate;
    // The old reader goes before the search, so a missing name leaves no reader at all.
    SetExternalParam(nullptr);
    // An open external archive is the only one searched; a name missing from it is not looked up
    // in the main archive.
    PackerRecord* archive = m_ExternalPacker.m_pFile != nullptr ? &m_ExternalPacker : &p->m_MainPacker;
    const PackerFinder finder = p->m_pfnPackerFinder;
    if (name != nullptr && finder != nullptr && archive->m_pFile != nullptr && !Failed(finder(name, archive)))
        SetExternalParam(new (std::nothrow) CParamPacker(name, finder, archive, PROGRAM_KEY));
    if (m_pParamExternal == nullptr)
    {
        // Passed with logging off, so this line is written only while everything is logged, or
        // seen by an observer.
        Log(p->m_szLogPath, 0,
            u"# CManagedWorld::LoadExternalParam_FromPacker failed! \"%s\" is missing !!!\n", name);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CManagedWorld::LoadExternalParam_FromStatic(const WCHAR* name)
{
    if (GetFileSource() != STORAGE_STATIC)
        return RESULT_FAIL;
    CWorldPrivate* p = m_pPrivate;
    // A local record keeps this lookup from disturbing the one OpenFile uses. If the lookup fails,
    // the previous reader stays in place, unlike in the archive variant.
    StaticDataRecord record = {};
    if (name == nullptr || p->m_pfnStaticFinder == nullptr || Failed(p->m_pfnStaticFinder(name, &record)))
    {
        Log(p->m_szLogPath, 0,
            u"# CManagedWorld::LoadExternalParam_FromStatic failed! Can't retrieve external param \"%s\"\n",
            name);
        return RESULT_FAIL;
    }
    SetExternalParam(new (std::nothrow) CParamText(record.m_pAddress, record.m_nSize));
    return m_pParamExternal != nullptr ? RESULT_OK : RESULT_OUT_OF_MEMORY;
}

ResultCode CManagedWorld::LoadExternalParam_FromFile(const WCHAR* path)
{
    // Works under every storage mode. RESULT_OK says only that the reader was allocated, not that
    // the file could be read.
    SetExternalParam(new (std::nothrow) CParamFile(path != nullptr ? path : u"", PROGRAM_KEY));
    return m_pParamExternal != nullptr ? RESULT_OK : RESULT_OUT_OF_MEMORY;
}

uint32_t CManagedWorld::GetAppNameA(char* out)
{
    const uint32_t length = StringLengthA(m_szAppNameA);
    if (out == nullptr)
        return length;
    // The extra byte carries the terminator, so a name of 5 characters writes 6 bytes. A null
    // buffer asks for the length only.
    std::memcpy(out, m_szAppNameA, length + 1);
    return length;
}
