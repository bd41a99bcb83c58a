#pragma once
// The game's world: the one world object of the run. It loads the game on top of the managed world and
// drives it each frame.
#include "core/managed_world.h"
#include "game/game_data.h"
#include "present/language_table.h"

#include <cstdint>

class CBackground;
class CBorders;
class CFlashlight;
class CInertiaPosition;
class CPopupText;
class CTouchScreen;

// The data folder beside the program's working folder.
constexpr const WCHAR* DEFAULT_DATA_FOLDER = u"Data_full_Win32\\";
// The class name under which the game keeps its window and its saves.
constexpr const WCHAR* GAME_CLASS_NAME = u"Kiv Adventure";
// The external settings of the desktop platforms.
constexpr const WCHAR* EXTERNAL_SETTINGS_DESKTOP = u"HiddenObjects.External.Desktop.ini";

class CHiddenObjectsWorld : public CManagedWorld
{
public:
    // Allocates the zero-filled game data block; never fails (the block may be null).
    CHiddenObjectsWorld();
    ~CHiddenObjectsWorld() override;

    // The virtual size comes from the game settings; the last two arguments are not used.
    ResultCode Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth, uint8_t fullscreen,
                    uint8_t resizable, uint8_t vsync, uint32_t rotation, const WCHAR* dataFolder,
                    uint16_t virtualWidth, uint16_t virtualHeight) override;
    ResultCode Unload() override;
    ResultCode OnMessage(MessageRecord* message) override;
    // While the window has no focus the game pauses: only the frame clock restarts.
    ResultCode Update() override;
    ResultCode Render() override;

    void PreLoad(uint32_t value) override;
    // Sets up the storage; RESULT_FAIL while no options file is read (the defaults stay).
    ResultCode LoadOptions(const WCHAR* appName, const WCHAR* dataFolder) override;
    // RESULT_FAIL without the strings and brightness managers: nothing is written.
    ResultCode SaveOptions() override;
    // Without a strings manager: the subtitle, or the application name for a null subtitle.
    ResultCode GetTitle(const WCHAR* name, const WCHAR* subtitle, WCHAR* out) override;

    ResultCode OnPointerDown(float x, float y, uint32_t pointer) override;
    ResultCode OnPointerMove(float x, float y, uint32_t pointer) override;
    ResultCode OnPointerCancel(float x, float y, uint32_t pointer) override;
    ResultCode OnPointerUp(float x, float y, uint32_t pointer) override;
    ResultCode OnPinch(float scale) override;
    ResultCode OnZoom(float step) override;

    // The game's own loading, run inside Load: 0 or RESULT_FAIL.
    virtual ResultCode LoadWorld();
    // Makes the language current (LANGUAGE_NONE keeps the strings manager's) and loads its tables.
    virtual ResultCode LoadGameStrings(uint32_t language);
    // Saves and gives back what LoadWorld made.
    virtual ResultCode UnloadWorld();
    // The storage rules and the construction-file prefix; a null data folder means the default one.
    virtual void GetDataFolder(const WCHAR* appName, const WCHAR* dataFolder);

    HiddenObjectsGameData* GameData() const;

    uint32_t m_nLanguage;
    float m_fMusicVolume;
    float m_fSoundVolume;
    uint16_t m_nBrightness;

    // Widgets: inertia, flashlight, touch, borders, pop-ups, background
    CInertiaPosition* m_pInertiaCredits = nullptr;
    CInertiaPosition* m_pInertiaPos = nullptr;
    CBorders* m_pBorders = nullptr;
    CBackground* m_pBackground = nullptr;
    CFlashlight* m_pFlashlight = nullptr;
    CTouchScreen* m_pTouchScreen = nullptr;
    CPopupText* m_pPopupObjective = nullptr;
    CPopupText* m_pPopupWaiting = nullptr;
    CPopupText* m_pPopupIngame = nullptr;
    CPopupText* m_pPopupTuto = nullptr;
};

// A new game world, or null when memory runs out.
CHiddenObjectsWorld* CreateWorld();
