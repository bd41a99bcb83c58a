#pragma once
// The screen sizes, colour depths and platforms that the start-up and the platform choice know.
#include "platform/win32/win32_types.h"

#include <cstdint>

struct ResolutionRow
{
    uint16_t m_nIndex;
    uint16_t m_nWidth;
    uint32_t m_nHeight;
    const WCHAR* m_szLabel;
};

struct ColorDepthRow
{
    uint16_t m_nIndex;
    uint16_t m_nBits;
    const WCHAR* m_szLabel;
};

enum PlatformType : uint32_t
{
    PLATFORM_TYPE_DESKTOP = 0,
    PLATFORM_TYPE_EMBEDDED = 1,
};

struct PlatformRow
{
    const WCHAR* m_szCode;
    const WCHAR* m_szName;
    uint32_t m_nType;
    uint32_t m_nDefaultResolution; // row of ResolutionTable
};

constexpr uint32_t RESOLUTION_TABLE_SIZE = 21;
constexpr uint32_t COLOR_DEPTH_TABLE_SIZE = 2;
constexpr uint32_t PLATFORM_TABLE_SIZE = 13;

extern const ResolutionRow ResolutionTable[RESOLUTION_TABLE_SIZE];
extern const ColorDepthRow ColorDepthTable[COLOR_DEPTH_TABLE_SIZE];
extern const PlatformRow PlatformTable[PLATFORM_TABLE_SIZE];
