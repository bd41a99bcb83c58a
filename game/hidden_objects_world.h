#pragma once
// The game's world: the one world object of the run. It loads the game on top of the managed world and
// drives it each frame.
#include "core/managed_world.h"
#include "game/game_data.h"
#include "game/profile_blocks.h"
#include "present/language_table.h"

class CWebScoring;
struct PlatformRow;

#include <cstdint>

class CManagedObject;
class CMenus;
class CStream;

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

    // Finds the more-games list in the archives, keeps its reader and reads whether the page is offered.
    virtual ResultCode LoadMoreGames();
    // Looks the partner list up; nothing of it is kept.
    virtual ResultCode OnLoadPartners();

    HiddenObjectsGameData* GameData() const;
    // The running platform's row, or null.
    const PlatformRow* GetPlatformRow() const;

    // Save folder and start flags.
    // The value of "APPDATA" and a "/" into out (MAX_PATH); empty when there is none.
    void GetAppDataFolder(WCHAR* out);
    // The path of a saved file in the user's save folder into out (MAX_PATH; empty when it does not
    // fit). With create set the folders are made first; without, a file of the older naming is moved to
    // the path. Always 0.
    ResultCode GetSaveFilePath(const WCHAR* name, uint8_t create, WCHAR* out);
    // The start flags of "prefetch.params" in the data folder; RESULT_FAIL only when it does not open.
    ResultCode LoadPrefetchParams();
    // One profile name of the options file: marker 2 and 32 characters (always terminated in memory).
    ResultCode ReadProfileName(WCHAR* name, CStream* stream);
    ResultCode WriteProfileName(const WCHAR* name, CStream* stream);
    // The options file's fields after its version and marker, into the world and the game block.
    ResultCode ReadOptionFields(CStream* stream);
    // The key of the account password in the protected storage.
    void GetPasswordKey(WCHAR* out);

    // Profiles. mode and slot select the record mode x 3 + slot; PLAY_MODE_NONE and slots past 2 fail.
    // Reads the slot's profile file into its record; with full set the world and its elements too when
    // the record says a game is in progress.
    ResultCode OnLoadProfile(uint32_t mode, uint32_t slot, uint8_t full);
    ResultCode OnSaveProfile(uint32_t mode, uint32_t slot);
    // Nothing (0) while the current game is a bonus replay.
    ResultCode SaveCurrentProfile(uint32_t slot, uint32_t mode);
    // The record and the world start from the default profile; the record's completed flag stays.
    ResultCode OnLoadVirginProfile(uint32_t mode, uint32_t slot);
    // Empties the slot's file of that mode and resets its record, with clearName its name too.
    void DeleteProfile(uint32_t mode, uint32_t slot, uint8_t clearName);
    // The frame's time onto the record's play time and the current level's time.
    void AddPlayTime(uint32_t mode, uint32_t slot);
    // Rewrites only the record part of the slot's file, keeping the saved game behind it: for a record
    // changed outside the game being played (an accepted score). RESULT_FAIL without a valid file.
    ResultCode SaveProfileRecord(uint32_t mode, uint32_t slot);
    // The reader and the writer of a profile file body.
    ResultCode LoadProfile(CStream* stream, ProfileData* record, uint8_t full, uint8_t isDefault);
    ResultCode SaveProfile(CStream* stream, const ProfileData* record);
    void ResetProfileData(ProfileData* record, uint32_t levelCount);
    void CopyProfileData(ProfileData* destination, const ProfileData* source, uint32_t levelCount);
    // The play time becomes the best time when it is not longer; else RESULT_FAIL.
    ResultCode KeepBestTime(ProfileData* record);
    // Every record gets a level-time table with all times none, then the normal and timed files of
    // every slot are read (record part only).
    ResultCode PrepareProfiles();
    // Frees the level-time tables of the records.
    void ReleaseProfiles();

    // The online score client, only with a network engine and the online scores offered.
    CWebScoring* m_pWebScoring;
    uint32_t m_nLanguage;
    float m_fMusicVolume;
    float m_fSoundVolume;
    uint16_t m_nBrightness;

    // The objects that keep their state in the profile; held, not owned, by this world.
    CProfileBlock* m_pHint;
    CProfileBlock* m_pToolbar;
    CManagedObject* m_pGameTimer;
    CManagedObject** m_ppLevels;
    uint32_t m_nLevelCount;
    int32_t m_nCurrentLevel;
    int32_t m_nNextLevel;
    int32_t m_nNextParam;
    CManagedObject** m_ppTooltips;
    uint32_t m_nTooltipCount;
    CProfileMessageBox* m_pPopupObjective;
    int32_t m_nObjectiveMessage;
    CProfileMessageBox* m_pPopupWaiting;
    CProfileMessageBox* m_pPopupIngame;
    CProfileMessageBox* m_pPopupTuto;
    // The camera (-1 zoom: the fit zoom) and the click-abuse series.
    float m_fZoom;
    float m_vCamera[3];
    float m_fAbuseTimer;
    uint8_t m_nAbuseCount;

    // Menus: the paged menu dialog of the game (owned), or null before it is made in the loading order.
    CMenus* m_pMenuDialog = nullptr;
    // End of the menus' block.
};

// A new game world, or null when memory runs out.
CHiddenObjectsWorld* CreateWorld();
