/*
 * Checks a relative file name and joins it to the data folder without ever writing a cut-off path.
 */
#include "sound/data_file_name.h"

#include "core/data_path.h"
#include "core/text.h"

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
    // One unit stays for the ending zero: 10 + 5 characters need a size of 16.
    if (static_cast<uint64_t>(folderLength) + StringLengthW(name) >= size)
        return false;
    StringCopyW(out, size, dataFolder != nullptr ? dataFolder : u"");
    StringAppendW(out, size, name);
    return true;
}
