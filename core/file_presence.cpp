/*
 * Asks stat about the POSIX form of the path, so a file without read permission still counts as
 * present.
 */
#include "core/file_presence.h"

#include "platform/win32/file_io.h"

#include <sys/stat.h>

bool FileIsPresent(const WCHAR* path)
{
    if (path == nullptr || path[0] == 0)
        return false;
    struct stat status;
    return ::stat(WidePathToPosix(path).c_str(), &status) == 0;
}

const WCHAR* FileFailureFormat(bool present)
{
    return present ? u"Cannot read file: %s" : u"Missing file: %s";
}
