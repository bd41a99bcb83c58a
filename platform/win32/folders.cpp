/*
 * Creates folders and moves files through POSIX calls, reporting failures the Win32 way: FALSE
 * plus a last-error code. FailWith maps errno values to those codes, and success sets
 * ERROR_SUCCESS, so an older error does not linger.
 */
#include "platform/win32/folders.h"

#include "platform/win32/file_io.h"
#include "platform/win32/kernel.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Returns FALSE itself, so a caller can set the error and leave in one statement.
BOOL FailWith(int error)
{
    switch (error)
    {
    case EEXIST:
    case ENOTEMPTY:
        SetLastError(ERROR_ALREADY_EXISTS);
        break;
    case ENOENT:
    case ENOTDIR:
        SetLastError(ERROR_PATH_NOT_FOUND);
        break;
    default:
        SetLastError(ERROR_ACCESS_DENIED);
        break;
    }
    return FALSE;
}
} // namespace

BOOL CreateDirectoryW(LPCWSTR path, void*)
{
    if (path == nullptr || path[0] == 0)
        return FailWith(ENOENT);
    if (mkdir(WidePathToPosix(path).c_str(), 0700) != 0)
        return FailWith(errno);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to)
{
    if (from == nullptr || to == nullptr)
        return FailWith(ENOENT);
    const std::string source = WidePathToPosix(from);
    const std::string target = WidePathToPosix(to);
    struct stat info = {};
    // A missing source is told apart here as ERROR_FILE_NOT_FOUND; later, ENOENT means the
    // target's folder and becomes ERROR_PATH_NOT_FOUND. lstat looks at a link itself, so a
    // dangling link can still be moved.
    if (lstat(source.c_str(), &info) != 0)
    {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return FailWith(errno);
    // A file system without the no-replace rename: a second name, then the first one dropped.
    if (link(source.c_str(), target.c_str()) != 0)
        return FailWith(errno);
    unlink(source.c_str());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
