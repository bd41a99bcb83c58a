/*
 * Holds the catalogue of platform modules and turns registrations into one chosen module per kind.
 * RegisterModule fills an entry in the world's list for a kind. ValidPlatform later copies the
 * entries with the requested ids into the selected slots and frees the lists once a 3D module is
 * found. Registration therefore has to come before selection.
 */
#include "core/module_registry.h"

#include "core/base_object.h"
#include "core/world.h"

constexpr uint32_t MODULE_VERSION = 0x10000;

// The header's extern declarations give these const tables external linkage; without them they
// would be local to this source file.
const ModuleDescriptor RendererTable[RENDERER_TABLE_SIZE] = {
    {0, u"DX10", u"DirectX 10.0", MODULE_VERSION, 0x01000004},
    {1, u"DX9", u"DirectX 9.0", MODULE_VERSION, 0x01000002},
    {2, u"DX81", u"DirectX 8.1", MODULE_VERSION, 0x01000001},
    {3, u"DXM", u"DirectX Mobile", MODULE_VERSION, 0x01000008},
    {4, u"GL", u"OpenGL 1.2", MODULE_VERSION, 0x01000010},
    {5, u"GLES", u"OpenGLES 1.1", MODULE_VERSION, 0x01000020},
    {6, u"Qv3D", u"Quorvex3D Qv3D", MODULE_VERSION, 0x01000040},
    {7, u"PSGL", u"PS OpenGLES", MODULE_VERSION, 0x01000080},
    {8, u"PSPGU", u"PSP GU", MODULE_VERSION, 0x01000100},
    {9, u"FLASH", u"Flash AS3", MODULE_VERSION, 0x01000200},
};

const ModuleDescriptor AudioTable[AUDIO_TABLE_SIZE] = {
    {0, u"", u"-Disabled-", MODULE_VERSION, 0x02000000},
    {1, u"OS", u"Default OS Audio", MODULE_VERSION, 0x02010000},
    {2, u"DX81", u"DirectX Audio 8.1", MODULE_VERSION, 0x02020000},
    {3, u"AL1", u"OpenAL 1.0", MODULE_VERSION, 0x02040000},
    {4, u"FMOD4", u"FMOD 4", MODULE_VERSION, 0x02080000},
};

const ModuleDescriptor InputTable[INPUT_TABLE_SIZE] = {
    {0, u"", u"-Disabled-", MODULE_VERSION, 0x04000000},
    {1, u"OS", u"Default OS Input", MODULE_VERSION, 0x04100000},
    {2, u"DX81", u"DirectX Input 8.1", MODULE_VERSION, 0x04200000},
};

const ModuleDescriptor NetworkTable[NETWORK_TABLE_SIZE] = {
    {0, u"", u"-Disabled-", MODULE_VERSION, 0x08000000},
    {1, u"OS", u"Default OS Network", MODULE_VERSION, 0x08400000},
};

// Compares whole masks, matching the DX81, DX9, DX10 and DXM rows. The renderer rows share the bit
// 0x01000000, so testing for any common bit would also accept GL.
bool IsDirect3DFamily(uint32_t mask)
{
    return mask == 0x01000001 || mask == 0x01000002 || mask == 0x01000004 || mask == 0x01000008;
}

ResultCode RegisterModule(CWorld* world, uint32_t kind, const ModuleDescriptor* descriptor,
                          ModuleCreateFunction create, ModuleDestroyFunction destroy)
{
    // A null world is reported with the same code as a failed entry.
    if (world == nullptr)
        return RESULT_OUT_OF_MEMORY;
    ModuleEntry* entry = CWorld::AddModule(kind, world->m_pPrivate);
    if (entry == nullptr)
        return RESULT_OUT_OF_MEMORY;
    entry->m_pDescriptor = descriptor;
    entry->m_pfnCreate = create;
    entry->m_pfnDestroy = destroy;
    return RESULT_OK;
}

void DestroyModule(CBaseObject* engine)
{
    delete engine;
}

void DestroyModuleWith(const ModuleEntry& entry, CBaseObject* engine)
{
    if (entry.m_pfnDestroy != nullptr)
        entry.m_pfnDestroy(engine);
    else
        DestroyModule(engine);
}

namespace
{
// Copies the entry by value, so the selection does not depend on the list it came from.
void SelectModule(CWorldPrivate* p, uint32_t kind, uint16_t id)
{
    ModuleEntry& selected = p->m_aSelectedModules[kind];
    // Cleared first, so an id that is not registered leaves null pointers and not the previous
    // choice.
    selected = ModuleEntry();
    ModuleEntry** list = p->m_apModuleLists[kind];
    // The list ends at a null pointer, and a kind without a list is treated as empty.
    for (size_t i = 0; list != nullptr && list[i] != nullptr; ++i)
    {
        const ModuleDescriptor* descriptor = list[i]->m_pDescriptor;
        if (descriptor != nullptr && descriptor->m_nId == id)
        {
            selected = *list[i];
            return;
        }
    }
}
} // namespace

ResultCode ValidPlatform(uint16_t id3D, uint16_t idAudio, uint16_t idInput, uint16_t idNetwork,
                         CWorldPrivate* privateBlock)
{
    if (privateBlock == nullptr)
        return RESULT_FAIL;
    // Audio, input and network may stay unselected without an error; only the 3D kind is required.
    // These slots are already changed when the 3D check fails.
    SelectModule(privateBlock, MODULE_AUDIO, idAudio);
    SelectModule(privateBlock, MODULE_INPUT, idInput);
    SelectModule(privateBlock, MODULE_NETWORK, idNetwork);
    SelectModule(privateBlock, MODULE_3D, id3D);
    if (privateBlock->m_aSelectedModules[MODULE_3D].m_pDescriptor == nullptr)
        return RESULT_FAIL;
    // Must follow the four selections, since they read the lists. On failure this is not reached,
    // so a caller can try another 3D id.
    CWorld::FreeModuleLists(privateBlock);
    return RESULT_OK;
}
