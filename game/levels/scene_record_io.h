#pragma once
// Field-by-field reads and writes of the scene's records and saved state (little-endian items).
#include "core/stream.h"

#include <cstdint>
#include <vector>

inline bool ReadU8(CStream* stream, uint8_t* value)
{
    return stream->Read(value, 1, 1);
}
inline bool ReadU16(CStream* stream, uint16_t* value)
{
    return stream->Read(value, 2, 1);
}
inline bool ReadU32(CStream* stream, uint32_t* value)
{
    return stream->Read(value, 4, 1);
}
inline bool ReadF32(CStream* stream, float* value)
{
    return stream->Read(value, 4, 1);
}
inline bool ReadI32(CStream* stream, int32_t* value)
{
    return stream->Read(value, 4, 1);
}
inline bool WriteU8(CStream* stream, uint8_t value)
{
    return stream->Write(&value, 1, 1);
}
inline bool WriteU16(CStream* stream, uint16_t value)
{
    return stream->Write(&value, 2, 1);
}
inline bool WriteU32(CStream* stream, uint32_t value)
{
    return stream->Write(&value, 4, 1);
}
inline bool WriteI32(CStream* stream, int32_t value)
{
    return stream->Write(&value, 4, 1);
}

// count x u32 read one by one, so that a count from the file allocates no more than the file brings.
inline bool ReadU32List(CStream* stream, uint32_t count, std::vector<uint32_t>* out)
{
    out->clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t value = 0;
        if (!ReadU32(stream, &value))
        {
            out->clear();
            return false;
        }
        out->push_back(value);
    }
    return true;
}
