#pragma once
// Small helpers shared by the world's files.
#include "core/platform_tables.h"
#include "core/stream.h"

#include <cstdint>

inline const PlatformRow* PlatformRowOf(uint32_t platform)
{
    return platform < PLATFORM_TABLE_SIZE ? &PlatformTable[platform] : nullptr;
}

// Closes and deletes the held stream when it goes.
class CStreamHolder
{
public:
    explicit CStreamHolder(CStream* stream) : m_pStream(stream) {}
    ~CStreamHolder()
    {
        if (m_pStream != nullptr)
        {
            m_pStream->Close();
            delete m_pStream;
        }
    }
    CStreamHolder(const CStreamHolder&) = delete;
    CStreamHolder& operator=(const CStreamHolder&) = delete;

    CStream* Get() const { return m_pStream; }

private:
    CStream* m_pStream;
};
