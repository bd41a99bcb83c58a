#pragma once
// Packed archives: a sequence of entries {u32 data size, u32 name length,
// name scrambled with the program key, data}, found by a linear scan.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdio>

// An open archive.
struct PackerRecord
{
    FILE* m_pFile;
    uint32_t m_nBaseOffset;
    WCHAR m_szPath[MAX_PATH];
    uint32_t m_nEntrySize; // data size of the entry found last
    WCHAR m_szEntryName[MAX_PATH];
    // Where the data of the entry found last starts, so that a stream over it
    // reads at its own position and never runs into the next entry.
    uint32_t m_nEntryOffset;
};

typedef ResultCode (*PackerFinder)(const WCHAR* name, PackerRecord* record);

// Finds the first entry whose name begins with the wanted one (ASCII letters
// without regard to case) and leaves the file at its first data byte.
// Entries whose name is longer than MAX_PATH bytes are skipped.
ResultCode FindPackerEntry(const WCHAR* name, PackerRecord* record);

// Whether the file holds entries from the base offset on, one after the other, each header, name and
// data inside the file and the last ending where the file ends; RESULT_FAIL for a file that cannot be
// read, holds no entry or ends inside one. Leaves the file position anywhere.
ResultCode CheckPackerEntries(FILE* file, uint32_t baseOffset);
