#pragma once
// Folders and file moves with wide names.
#include "platform/win32/win32_types.h"

#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_ALREADY_EXISTS 183

// The folder is made readable by its owner only (the attributes are not used). FALSE with
// ERROR_ALREADY_EXISTS when anything of that name exists, ERROR_PATH_NOT_FOUND when its parent does
// not, ERROR_ACCESS_DENIED otherwise.
BOOL CreateDirectoryW(LPCWSTR path, void* securityAttributes);
// Moves a file; an existing target is never replaced (FALSE with ERROR_ALREADY_EXISTS).
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
