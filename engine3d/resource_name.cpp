/*
 * Derives names from paths and manages new[] copies that the caller must delete[].
 * ResourceRelativeName allocates nothing: its result points into the given path and lasts only as
 * long.
 */
#include "engine3d/resource_name.h"

#include "core/text.h"
#include "core/world_private.h"

#include <cstring>
#include <new>

const WCHAR* ResourceRelativeName(const CWorldPrivate* privateBlock, const WCHAR* path)
{
    if (path == nullptr)
        return nullptr;
    const int32_t offset = privateBlock->m_nResourceNameOffset;
    if (offset == -1)
        return GetFileName(path);
    if (offset <= 0)
        return path;
    // With offset 8 a path of 5 characters skips 5, giving its terminator, an empty name.
    const uint32_t length = StringLengthW(path);
    const uint32_t skip = static_cast<uint32_t>(offset) < length ? static_cast<uint32_t>(offset) : length;
    return path + skip;
}

WCHAR* DuplicateName(const WCHAR* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = StringLengthW(text);
    WCHAR* copy = new (std::nothrow) WCHAR[length + 1];
    if (copy != nullptr)
        std::memcpy(copy, text, (length + 1) * sizeof(WCHAR));
    return copy;
}

void ReplaceName(WCHAR** name, const WCHAR* text)
{
    // Copying before freeing lets text point into the old name.
    WCHAR* copy = DuplicateName(text);
    delete[] * name;
    *name = copy;
}

bool JoinPath(WCHAR* out, size_t size, const WCHAR* folder, const WCHAR* name)
{
    // Using >= leaves room for the terminator: 4 + 3 characters need size 8.
    if (static_cast<size_t>(StringLengthW(folder)) + StringLengthW(name) >= size)
        return false;
    StringCopyW(out, size, folder);
    StringAppendW(out, size, name);
    return true;
}
