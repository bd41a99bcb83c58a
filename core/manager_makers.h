#pragma once
// The world's managers (main font, screen managers, strings, sound table, music, mouse cursor) belong to
// the libraries above core. Each of those libraries supplies a maker for its kinds and the game's world
// registers them, so that the managed world makes, loads, drives and releases its managers without
// depending on the libraries above it.
#include "core/result.h"
#include "core/world_private.h"

#include <cstdint>
#include <new>

class CManagedWorld;

// In the order in which the world releases them.
enum ManagerKind : uint32_t
{
    MANAGER_FONT = 0,
    MANAGER_SCREENSHOT = 1,
    MANAGER_BRIGHTNESS = 2,
    MANAGER_STRINGS = 3,
    MANAGER_SOUNDS = 4,
    MANAGER_MUSIC = 5,
    MANAGER_CURSOR = 6,
    MANAGER_KIND_COUNT = 7
};

// What the world does with one kind of manager. Every operation may be null: no load makes nothing and
// answers RESULT_FAIL, the others then do nothing.
struct ManagerMaker
{
    // Makes the manager into its member of the world and loads it; the argument is the loader's own
    // (charset flag, storage flags, cursor flags) or 0.
    ResultCode (*m_pfnLoad)(CManagedWorld* world, uint32_t argument);
    // Releases and deletes the held manager, if any, and clears its member.
    void (*m_pfnRelease)(CManagedWorld* world);
    // The per-frame update and drawing of a manager that has them.
    ResultCode (*m_pfnUpdate)(CManagedWorld* world);
    ResultCode (*m_pfnRender)(CManagedWorld* world);
    // What the manager does when the window gains (1) or loses (0) the keyboard focus.
    void (*m_pfnFocus)(CManagedWorld* world, uint8_t focused) = nullptr;
};

// Releases (its Release) and deletes the manager in the slot; nothing for an empty slot.
template <class Manager> void ReleaseManager(Manager*& slot)
{
    if (slot == nullptr)
        return;
    slot->Release();
    delete slot;
    slot = nullptr;
}

// The one pattern of the manager loaders: a held manager is released and deleted, a new one is made with
// the private block and load(manager) runs. An allocation failure leaves RESULT_OUT_OF_MEMORY as the last
// error and answers it; a failing load answers RESULT_FAIL and the manager stays for the world's unload.
template <class Manager, class Load>
ResultCode RemakeManager(CWorldPrivate* privateBlock, Manager*& slot, Load load)
{
    ReleaseManager(slot);
    slot = new (std::nothrow) Manager(privateBlock);
    if (slot == nullptr)
    {
        privateBlock->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    return Failed(load(*slot)) ? RESULT_FAIL : RESULT_OK;
}
