/*
 * Writes a saved file through a temporary one, so that its path holds either the old content or
 * the complete new one. Open creates the temporary file, Write fills it, and Commit flushes it and
 * renames it into place; Close or the destructor before that deletes it. These steps share the
 * descriptor m_nFile, where -1 means that nothing is open and no temporary file is left to remove.
 * The free functions manage the files on disk around this: they measure a save, set a damaged one
 * aside, delete a save with its damaged copies and clear out abandoned temporary files.
 */
#include "game/saves/save_folder_file.h"

#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A null or empty path leaves m_path empty, which makes Open fail later; the constructor itself
// touches no file.
CSaveFile::CSaveFile(const WCHAR* path) : CStream(STREAM_WRITE), m_nFile(-1), m_bFailed(false)
{
    if (path != nullptr && path[0] != 0)
    {
        m_path = WidePathToPosix(path);
        m_tempPath = m_path + ".tmp";
    }
}

CSaveFile::~CSaveFile()
{
    Close();
}

ResultCode CSaveFile::Open()
{
    // Opening again drops an uncommitted earlier attempt and its temporary file.
    Close();
    if (m_path.empty())
        return RESULT_FAIL;
    m_bFailed = false;
    // O_NOFOLLOW makes the call fail when the temporary name is a symbolic link, so the link's
    // target is not truncated.
    m_nFile = open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_nFile < 0)
        return RESULT_FAIL;
    // An older temporary file keeps its mode through O_TRUNC.
    if (fchmod(m_nFile, 0600) != 0)
    {
        Close();
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CSaveFile::Close()
{
    if (m_nFile >= 0)
    {
        close(m_nFile);
        m_nFile = -1;
        unlink(m_tempPath.c_str());
    }
    return RESULT_OK;
}

bool CSaveFile::Write(const void* buffer, uint32_t itemSize, uint32_t count)
{
    if (m_nFile < 0 || m_bFailed)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Widened before multiplying: with a 64-bit size_t, 65536 items of 65536 bytes stay 4294967296
    // instead of wrapping to 0.
    size_t remaining = static_cast<size_t>(itemSize) * count;
    while (remaining > 0)
    {
        const ssize_t written = write(m_nFile, bytes, remaining);
        // A signal that interrupts the call before any byte is written is no error, so the same
        // bytes are tried again. A partial write moves on through the rest below.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            m_bFailed = true;
            return false;
        }
        bytes += written;
        remaining -= static_cast<size_t>(written);
    }
    return true;
}

ResultCode CSaveFile::Commit()
{
    // The flush comes before the rename so that the final name does not come to stand for data
    // still unwritten. A failure here keeps the descriptor open, and Close then removes the
    // temporary file.
    if (m_nFile < 0 || m_bFailed || fsync(m_nFile) != 0)
        return RESULT_FAIL;
    const int file = m_nFile;
    // Cleared first, so that a later Close neither closes the descriptor twice nor unlinks
    // anything.
    m_nFile = -1;
    if (close(file) != 0 || rename(m_tempPath.c_str(), m_path.c_str()) != 0)
    {
        unlink(m_tempPath.c_str());
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

namespace
{
constexpr int kDamagedNames = 10;

std::string DamagedName(const std::string& path, int n)
{
    // Numbers run from 0 to kDamagedNames - 1: "x.damaged", "x.damaged.1" and so on up to
    // "x.damaged.9".
    return n == 0 ? path + ".damaged" : path + ".damaged." + std::to_string(n);
}

bool Exists(const std::string& path)
{
    struct stat info = {};
    // lstat looks at the name itself, so a symbolic link whose target is gone still counts as
    // taken.
    return lstat(path.c_str(), &info) == 0;
}
} // namespace

long long SavedFileSize(const WCHAR* path)
{
    struct stat info = {};
    if (path == nullptr || path[0] == 0 || stat(WidePathToPosix(path).c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return -1;
    return static_cast<long long>(info.st_size);
}

bool KeepDamagedFile(const WCHAR* path, std::string* kept)
{
    if (path == nullptr || path[0] == 0)
        return false;
    const std::string from = WidePathToPosix(path);
    for (int n = 0; n < kDamagedNames; ++n)
    {
        const std::string to = DamagedName(from, n);
        // An older damaged copy stays as it is.
        if (Exists(to))
            continue;
        if (rename(from.c_str(), to.c_str()) != 0)
            return false;
        if (kept != nullptr)
            *kept = to;
        return true;
    }
    // With all ten names taken the file stays where it is and nothing is renamed.
    return false;
}

bool HasDamagedFile(const WCHAR* path)
{
    // Testing the first name is enough for this, as KeepDamagedFile fills it before the numbered
    // ones.
    return path != nullptr && path[0] != 0 && Exists(DamagedName(WidePathToPosix(path), 0));
}

bool RemoveSavedFile(const WCHAR* path)
{
    if (path == nullptr || path[0] == 0)
        return true;
    const std::string file = WidePathToPosix(path);
    bool removed = unlink(file.c_str()) == 0 || errno == ENOENT;
    // The unlink stands left of && so that each copy is tried even after an earlier failure. A
    // name that does not exist counts as removed.
    for (int n = 0; n < kDamagedNames; ++n)
        removed = (unlink(DamagedName(file, n).c_str()) == 0 || errno == ENOENT) && removed;
    return removed;
}

void RemoveLeftoverSaves(const WCHAR* folder, const WCHAR* prefix)
{
    if (folder == nullptr || folder[0] == 0 || prefix == nullptr || prefix[0] == 0)
        return;
    const std::string path = WidePathToPosix(folder);
    const std::string start = Utf16ToUtf8(prefix);
    const std::string end = ".sav.tmp";
    DIR* found = opendir(path.c_str());
    if (found == nullptr)
        return;
    const int folderFile = dirfd(found);
    while (const dirent* entry = readdir(found))
    {
        const std::string name = entry->d_name;
        struct stat info = {};
        // The length test keeps prefix and ending from sharing characters: for "Demo.v2." and
        // ".sav.tmp" a name needs at least 16. Links are not followed, so they fail the
        // regular-file test and stay.
        if (name.size() < start.size() + end.size() || name.compare(0, start.size(), start) != 0 ||
            name.compare(name.size() - end.size(), end.size(), end) != 0 ||
            fstatat(folderFile, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        unlinkat(folderFile, name.c_str(), 0);
    }
    closedir(found);
}
