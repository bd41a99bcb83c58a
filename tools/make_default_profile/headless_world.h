#pragma once
// The game's world loaded as the program loads it, without a window, sound or network: the recording 3D
// back end draws nothing, the settings are the built-in ones and the data folder is "Data_full_Win32/"
// of the current folder.
#include "core/managed_world.h"
#include "platform/win32/win32_types.h"

#include <string>
#include <vector>

class CHiddenObjectsWorld;
class CParamMemory;

class CHeadlessWorld
{
public:
    CHeadlessWorld();
    // Unloads and deletes the world.
    ~CHeadlessWorld();
    CHeadlessWorld(const CHeadlessWorld&) = delete;
    CHeadlessWorld& operator=(const CHeadlessWorld&) = delete;

    // Every step of the program's start that the world needs; false when one failed.
    bool Load();
    CHiddenObjectsWorld* World() const { return m_pWorld; }
    // The lines logged while the world was alive, also those passed with logging off.
    const std::vector<std::u16string>& Lines() const;

private:
    CParamMemory* m_pEngineReader = nullptr;
    CParamMemory* m_pGameReader = nullptr;
    CHiddenObjectsWorld* m_pWorld = nullptr;
    WCHAR m_szAppName[WORLD_NAME_SIZE] = {};
    WCHAR m_szLogPath[MAX_PATH] = {};
    WCHAR m_szArchivePath[MAX_PATH] = {};
};
