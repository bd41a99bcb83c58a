#pragma once
// The catalogue of platform modules, their registration in the world's lists and the choice of one
// module per kind.
#include "core/module_entry.h"
#include "core/result.h"

#include <cstdint>

class CWorld;

constexpr uint32_t RENDERER_TABLE_SIZE = 10;
constexpr uint32_t AUDIO_TABLE_SIZE = 5;
constexpr uint32_t INPUT_TABLE_SIZE = 3;
constexpr uint32_t NETWORK_TABLE_SIZE = 2;

// Rows by id (row i has id i).
extern const ModuleDescriptor RendererTable[RENDERER_TABLE_SIZE];
extern const ModuleDescriptor AudioTable[AUDIO_TABLE_SIZE];
extern const ModuleDescriptor InputTable[INPUT_TABLE_SIZE];
extern const ModuleDescriptor NetworkTable[NETWORK_TABLE_SIZE];

// The renderers that give up their display mode when a full-screen window loses the activation.
bool IsDirect3DFamily(uint32_t mask);

// Appends an entry (descriptor, factory, destroy function) to the kind's list of the world: 0, or
// RESULT_OUT_OF_MEMORY (nothing registered) when the entry cannot be made or the kind is unknown.
ResultCode RegisterModule(CWorld* world, uint32_t kind, const ModuleDescriptor* descriptor,
                          ModuleCreateFunction create, ModuleDestroyFunction destroy);

// The registrations of the back ends compiled into the program; each back end defines its own.
ResultCode RegisterRendererDX81(CWorld* world);
ResultCode RegisterRendererOpenGL(CWorld* world);
ResultCode RegisterAudioDX81(CWorld* world);
ResultCode RegisterNetworkOS(CWorld* world);

// Deletes a module through its deleting destructor (nothing for null).
void DestroyModule(CBaseObject* engine);
// The entry's destroy function, or DestroyModule when it has none.
void DestroyModuleWith(const ModuleEntry& entry, CBaseObject* engine);

// Selects, per kind, the first registered entry with the id. RESULT_FAIL when no 3D module has the id:
// the lists then stay; otherwise they are freed.
ResultCode ValidPlatform(uint16_t id3D, uint16_t idAudio, uint16_t idInput, uint16_t idNetwork,
                         CWorldPrivate* privateBlock);
