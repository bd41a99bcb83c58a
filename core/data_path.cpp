/*
 * Checks names by their text alone, without touching the disk, and joins accepted ones to the data
 * folder.
 */
#include "core/data_path.h"

#include "core/text.h"

namespace
{
bool IsSeparator(WCHAR c)
{
    return c == u'\\' || c == u'/';
}
} // namespace

bool StaysInsideFolder(const WCHAR* name)
{
    if (IsSeparator(name[0]) || (name[0] != 0 && name[1] == u':'))
        return false;
    const WCHAR* part = name;
    for (const WCHAR* c = name;; ++c)
    {
        if (*c != 0 && !IsSeparator(*c))
            continue;
        // Just a part of exactly two dots fails: "a/../b" is refused, "a..b" passes.
        if (c - part == 2 && part[0] == u'.' && part[1] == u'.')
            return false;
        if (*c == 0)
            return true;
        part = c + 1;
    }
}

bool IsNameInsideDataFolder(const WCHAR* name)
{
    return name != nullptr && name[0] != 0 && StaysInsideFolder(name);
}

bool JoinDataFolderName(const WCHAR* dataFolder, const WCHAR* name, WCHAR* out, uint32_t size)
{
    if (size == 0)
        return false;
    out[0] = 0;
    if (!IsNameInsideDataFolder(name))
        return false;
    const uint32_t folderLength = StringLengthW(dataFolder);
    // The 64-bit sum cannot wrap, and >= keeps a unit for the terminator: 5 + 4 units need a size
    // of 10.
    if (static_cast<uint64_t>(folderLength) + StringLengthW(name) >= size)
        return false;
    StringCopyW(out, size, dataFolder != nullptr ? dataFolder : u"");
    StringAppendW(out, size, name);
    return true;
}
