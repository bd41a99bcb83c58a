#pragma once
// A saved file written whole or not at all: the bytes go to "<path>.tmp" in the same folder, readable
// by the owner only, and replace the file at the path only when Commit found every write done. Closing
// without a commit removes the temporary file and leaves the old one as it was.
#include "core/stream.h"
#include "platform/win32/win32_types.h"

#include <string>

class CSaveFile : public CStream
{
public:
    explicit CSaveFile(const WCHAR* path);
    ~CSaveFile() override;

    // Creates the temporary file (an older one of that name is replaced).
    ResultCode Open() override;
    // Without a commit the temporary file is removed.
    ResultCode Close() override;
    // After a failed write every later one fails too.
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override;
    // Flushes the file to the disk and renames it over the path; RESULT_FAIL after any failed write.
    ResultCode Commit();

private:
    std::string m_path;
    std::string m_tempPath;
    int m_nFile;
    bool m_bFailed;
};

// Size of the file at the path in bytes; -1 when there is none.
long long SavedFileSize(const WCHAR* path);
// A file that cannot be read is kept beside, renamed "<path>.damaged" (or "<path>.damaged.<n>" when
// that name is taken), never written over; the new path into kept (may be null). False when it could
// not be renamed.
bool KeepDamagedFile(const WCHAR* path, std::string* kept);
// The "<path>.damaged" that an earlier run kept beside exists.
bool HasDamagedFile(const WCHAR* path);
// Removes the file and the damaged copies kept beside it: true when none is left.
bool RemoveSavedFile(const WCHAR* path);
// Removes the temporary files of saves cut short from the folder: the regular files whose names begin
// with prefix and end in ".sav.tmp". Anything else there stays.
void RemoveLeftoverSaves(const WCHAR* folder, const WCHAR* prefix);
