#pragma once
// The engine's root object: creates the selected platform modules, the math object and the frame clock,
// reads the engine's rendering settings into the private block, drives one frame at a time and takes
// everything down again.
#include "core/base_object.h"
#include "core/module_entry.h"
#include "core/packer.h"
#include "core/result.h"
#include "core/world_private.h"
#include "core/world_records.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DMath;
class C3DModule;
class CInputModule;
class CParam;
class CTimerFactor;
class CWorldModule;

// Load's virtual width and height when the caller gives none.
constexpr uint16_t WORLD_NO_VIRTUAL_SIZE = 65535;

// A pixel size from a float: rounded down and kept within 0-65535 (0 for NaN).
uint16_t FloorToSize(float value);
// Formats the failure text into m_szLastError, cut at its size.
void SetLastErrorText(CWorldPrivate* privateBlock, const WCHAR* format, ...);

class CWorld : public CBaseObject
{
public:
    // The private block is allocated zero-filled; without it SetParameters and Load answer
    // RESULT_OUT_OF_MEMORY.
    CWorld();
    // Frees what is left of the module lists and the private block.
    ~CWorld() override;

    virtual ResultCode Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth,
                            uint8_t fullscreen, uint8_t resizable, uint8_t vsync, uint32_t rotation,
                            const WCHAR* dataFolder, uint16_t virtualWidth, uint16_t virtualHeight);
    virtual ResultCode Unload();
    // Records keyboard and mouse input. Always answers RESULT_FAIL ("not consumed"): a world class must
    // never return this answer from its own OnMessage, since the window procedure skips the default
    // processing for a negative answer.
    virtual ResultCode OnMessage(MessageRecord* message);
    virtual ResultCode SetResolution(int32_t width, uint16_t height, uint8_t apply);
    virtual ResultCode Update();
    virtual ResultCode Render();

    // RESULT_ARCHIVE_MISSING when the archive cannot be opened or its entries do not fill it as they say
    // (the error text then says the file cannot be read).
    ResultCode SetParameters(CParam* engineReader, CParam* gameReader, StaticDataFinder staticFinder,
                             const WCHAR* archivePath, uint32_t archiveBaseOffset, PackerFinder archiveFinder,
                             const WCHAR* logPath);
    // 0, or RESULT_FAIL when the world's Update failed.
    ResultCode Frame();

    // A new zeroed entry at the end of the kind's list for the caller to fill; null when the kind is
    // unknown or memory runs out (the list is then unchanged).
    static ModuleEntry* AddModule(uint32_t kind, CWorldPrivate* privateBlock);
    static void FreeModuleLists(CWorldPrivate* privateBlock);

    CWorldPrivate* m_pPrivate;
    C3DModule* m_p3DEngine;
    CWorldModule* m_pSoundEngine;
    CInputModule* m_pInputEngine;
    CWorldModule* m_pNetworkEngine;
    C3DMath* m_p3DMath;
    CTimerFactor* m_pTimerFactor;

protected:
    // The end of a frame: the keys and buttons pressed and released during it, their counters and the
    // typed character.
    void ClearFrameInput();

private:
    ResultCode CreateModules();
    ResultCode LoadOptionalModules(HWND window);
    // The engine settings of the rendering, fog, lights and gamma, from the engine reader.
    void ReadEngineSettings();
};
