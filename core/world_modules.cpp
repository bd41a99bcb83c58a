/*
 * Keeps one growing, null-terminated array of module entries per kind. The lists own their
 * entries: AddModule hands out a pointer for the caller to fill, and FreeModuleLists releases it.
 */
#include "core/world.h"
#include "core/world_module.h"

#include <cstdlib>

CWorldModule::~CWorldModule() = default;
CInputModule::~CInputModule() = default;

ModuleEntry* CWorld::AddModule(uint32_t kind, CWorldPrivate* privateBlock)
{
    // The kind indexes the list array, so it is checked first.
    if (privateBlock == nullptr || kind >= MODULE_KIND_COUNT)
        return nullptr;
    ModuleEntry**& list = privateBlock->m_apModuleLists[kind];
    size_t count = 0;
    while (list != nullptr && list[count] != nullptr)
        ++count;

    ModuleEntry* entry = static_cast<ModuleEntry*>(std::calloc(1, sizeof(ModuleEntry)));
    if (entry == nullptr)
        return nullptr;
    // The entries, the new one and the terminating null.
    ModuleEntry** grown = static_cast<ModuleEntry**>(std::realloc(list, (count + 2) * sizeof(ModuleEntry*)));
    // A failed realloc leaves the old list intact, so only the new entry is freed.
    if (grown == nullptr)
    {
        std::free(entry);
        return nullptr;
    }
    grown[count] = entry;
    grown[count + 1] = nullptr;
    list = grown;
    return entry;
}

void CWorld::FreeModuleLists(CWorldPrivate* privateBlock)
{
    if (privateBlock == nullptr)
        return;
    for (ModuleEntry**& list : privateBlock->m_apModuleLists)
    {
        if (list == nullptr)
            continue;
        for (size_t i = 0; list[i] != nullptr; ++i)
            std::free(list[i]);
        std::free(list);
        // A null list makes a repeated call skip this kind.
        list = nullptr;
    }
}
