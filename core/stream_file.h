#pragma once
// A stream over a disk file named by a wide path.
#include "core/stream.h"
#include "platform/win32/win32_types.h"

#include <cstdio>

class CStreamFile : public CStream
{
public:
    CStreamFile(uint8_t flags, const WCHAR* path);

    // Read and write: "r+b"; read only: "rb"; write only: "wb". With neither flag,
    // succeeds only when a file is already held.
    ResultCode Open() override;
    ResultCode Close() override;
    bool Read(void* buffer, uint32_t itemSize, uint32_t count) override;
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override;
    bool Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

private:
    WCHAR m_szPath[MAX_PATH];
    [[maybe_unused]] int32_t m_nOpenPosition; // always 0
    FILE* m_pFile;
};
