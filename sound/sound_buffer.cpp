/*
 * Holds what sounds have in common: the world pointer, the flags and an owned copy of the name.
 * Every loader goes through SetName, which replaces the copy, and the destructor and Release both
 * clear it, so either order works.
 */
#include "sound/sound_buffer.h"

#include "core/stubs.h"
#include "core/text.h"
#include "core/world_private.h"

#include <new>

CSoundBuffer::CSoundBuffer(CWorldPrivate* privateBlock, uint32_t kindFlags, uint32_t stateFlags)
    : m_pPrivate(privateBlock), m_nKindFlags(kindFlags), m_nStateFlags(stateFlags), m_szName(nullptr)
{
}

CSoundBuffer::~CSoundBuffer()
{
    SetName(nullptr);
}

ResultCode CSoundBuffer::Load()
{
    return StubReturnZero();
}

ResultCode CSoundBuffer::Release()
{
    SetName(nullptr);
    return RESULT_OK;
}

ResultCode CSoundBuffer::LoadFromAddress(const void* /*address*/, uint32_t /*size*/, const WCHAR* name)
{
    SetName(GetFileName(name));
    return RESULT_OK;
}

ResultCode CSoundBuffer::LoadFromPacker(PackerRecord* archive)
{
    SetName(archive != nullptr ? archive->m_szEntryName : nullptr);
    return RESULT_OK;
}

// With an offset of 8, "C:/game/music/a.wav" is recorded as "music/a.wav"; an offset equal to the
// length records an empty name.
ResultCode CSoundBuffer::LoadFromFile(const WCHAR* path, bool keepPath)
{
    const int32_t offset = m_pPrivate != nullptr ? m_pPrivate->m_nResourceNameOffset : -1;
    if (path == nullptr)
        SetName(nullptr);
    else if (offset == -1)
        SetName(keepPath ? path : GetFileName(path));
    else if (offset < 0 || static_cast<uint32_t>(offset) > StringLengthW(path))
        SetName(GetFileName(path)); // an offset past the path keeps the file part
    else
        SetName(path + offset);
    return RESULT_OK;
}

ResultCode CSoundBuffer::Reserved22(void* argument)
{
    return StubReturnNotHandledArg1(argument);
}

void CSoundBuffer::SetName(const WCHAR* name)
{
    // The copy is made before the old name is freed, so the argument may point into the old name.
    // If memory runs out, the name becomes null.
    WCHAR* copy = nullptr;
    if (name != nullptr)
    {
        const uint32_t length = StringLengthW(name);
        copy = new (std::nothrow) WCHAR[length + 1];
        if (copy != nullptr)
            StringCopyW(copy, length + 1, name);
    }
    delete[] m_szName;
    m_szName = copy;
}
