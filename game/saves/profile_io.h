#pragma once
// Single items and play times through a stream, in the host's (little-endian) byte order.
#include "core/stream.h"
#include "game/saves/play_time.h"

template <typename T> bool ReadItem(CStream* stream, T* value)
{
    return stream->Read(value, sizeof(T), 1);
}

template <typename T> bool WriteItem(CStream* stream, const T& value)
{
    return stream->Write(&value, sizeof(T), 1);
}

// Ticks, minutes, hours: 6 bytes.
inline bool ReadPlayTime(CStream* stream, PlayTime* time)
{
    return ReadItem(stream, &time->m_fTicks) && ReadItem(stream, &time->m_nMinutes) &&
           ReadItem(stream, &time->m_nHours);
}

inline bool WritePlayTime(CStream* stream, const PlayTime& time)
{
    return WriteItem(stream, time.m_fTicks) && WriteItem(stream, time.m_nMinutes) &&
           WriteItem(stream, time.m_nHours);
}
