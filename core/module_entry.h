/*
 * Data types that tie a catalogue row to the functions that create and destroy its module.
 */
#pragma once
// Platform module catalogue rows and registered entries.
#include "platform/win32/win32_types.h"

#include <cstdint>

class CBaseObject;
struct CWorldPrivate;

// The registry indexes the world's per-kind arrays with these values, so they must stay
// consecutive from 0, with the count last.
enum ModuleKind : uint32_t
{
    MODULE_3D = 0,
    MODULE_AUDIO = 1,
    MODULE_INPUT = 2,
    MODULE_NETWORK = 3,
    MODULE_KIND_COUNT = 4
};

struct ModuleDescriptor
{
    uint32_t m_nId;
    const WCHAR* m_szCode;
    const WCHAR* m_szName;
    uint32_t m_nVersion;
    uint32_t m_nMask;
};

typedef CBaseObject* (*ModuleCreateFunction)(CWorldPrivate* privateBlock);
typedef void (*ModuleDestroyFunction)(CBaseObject* engine);

struct ModuleEntry
{
    const ModuleDescriptor* m_pDescriptor;
    ModuleCreateFunction m_pfnCreate;
    ModuleDestroyFunction m_pfnDestroy;
};
