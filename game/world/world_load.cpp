// The world's load in its logged order, and the unload that gives everything back.
#include "core/format_string.h"
#include "core/log.h"
#include "core/param.h"
#include "core/text.h"
#include "core/timer_factor.h"
#include "game/levels/labels.h"
#include "game/menus/menus.h"
#include "game/online/web_scoring.h"
#include "game/online/web_scoring_settings.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_helpers.h"
#include "platform/win32/windows.h"
#include "present/brightness_manager.h"
#include "present/managed_object3d.h"
#include "present/strings_manager.h"
#include "sound/music_manager.h"
#include "sound/sounds_manager.h"

#include <cstdlib>
#include <new>

namespace
{
// The step's line before its work.
void LogStep(const WCHAR* logPath, const WCHAR* step)
{
    // The line goes out before the work, so when a load stops, the last such line in the log tells
    // which step it had reached.
    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - %s\n", step);
}

// A load step that failed on a file without saying which: the error box names it.
ResultCode FailNaming(CWorldPrivate* p, const WCHAR* folder, const WCHAR* name)
{
    // A text already recorded by the failing step is kept, since it is closer to the cause. Folder
    // and name are joined with nothing between them, so a folder must bring its own separator, or
    // be empty when the name is already a full path.
    if (p->m_szLastError[0] == 0)
        FormatStringN(p->m_szLastError, MAX_PATH, u"Cannot read file: %s%s", folder, name);
    return RESULT_FAIL;
}

// Releases and deletes the element; the pointer is cleared.
template <typename Element> void ReleaseHudElement(Element*& element)
{
    // A load that stopped early leaves the element null, and the unload still comes through here.
    if (element == nullptr)
        return;
    // Release has to run while the object still exists. The parameter is a reference to the
    // world's own pointer, so clearing it makes a second call do nothing.
    element->Release();
    delete element;
    element = nullptr;
}

// Releases and deletes every element of the array, skipping empty entries, then frees the array.
void ReleaseElements(CManagedObject3D**& elements, uint32_t count)
{
    // The array is null when the load stopped before allocating it, whatever the count says.
    if (elements == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        // AllocateElements zeroes the table, so a load that stopped at entry 3 of 10 leaves
        // entries 4 to 9 null.
        if (elements[i] == nullptr)
            continue;
        elements[i]->Release();
        delete elements[i];
        elements[i] = nullptr;
    }
    // The table comes from calloc, hence free and not delete[]. The count is a copy and the
    // world's own count keeps its number, so the null array is the sign that nothing is left.
    std::free(elements);
    elements = nullptr;
}
} // namespace

// Runs the base load, the screenshot, the sounds manager and LoadWorld in turn and returns at the
// first failure, without undoing the steps before it. The last two parameters are ignored: the
// reference size given to the base class comes from the CAMERA settings instead.
ResultCode CHiddenObjectsWorld::Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth,
                                     uint8_t fullscreen, uint8_t resizable, uint8_t vsync, uint32_t rotation,
                                     const WCHAR* dataFolder, uint16_t, uint16_t)
{
    CWorldPrivate* p = m_pPrivate;
    // LoadWorld uses both pointers without testing them again, so this check stands for it too.
    if (p == nullptr || GameData() == nullptr)
        return RESULT_FAIL;
    const WCHAR* logPath = p->m_szLogPath;
    // Every image loaded from here on must have power-of-two sides.
    p->m_bTexturePow2 = 1;

    const CParam* game = p->m_pParamPath;
    // Without a settings file the reference size is 1024 by 768. Both numbers are cut to 16 bits
    // for the base load, so they must stay within 0 to 65535: 66560 would arrive as 1024.
    const int32_t defaultWidth = game != nullptr ? game->GetInt(u"CAMERA", u"DEFAULT_WIDTH", 1024) : 1024;
    const int32_t defaultHeight = game != nullptr ? game->GetInt(u"CAMERA", u"DEFAULT_HEIGHT", 768) : 768;
    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - CManagedWorld::Load\n");
    if (Failed(CManagedWorld::Load(window, width, height, colorDepth, fullscreen, resizable, vsync, rotation,
                                   dataFolder, static_cast<uint16_t>(defaultWidth),
                                   static_cast<uint16_t>(defaultHeight))))
    {
        Log(logPath, 0, u"# CWorld::Load failed! internal error\n");
        return RESULT_FAIL;
    }

    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - LoadScreenshot\n");
    if (Failed(LoadScreenshot()))
        return RESULT_FAIL;

    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - LoadSoundsManager\n");
    // A missing sound engine is no failure: the game loads silent and m_pSoundsManager is not made
    // here, which is why later code tests that pointer before using it.
    if (m_pSoundEngine != nullptr)
    {
        if (Failed(LoadSoundsManager()))
            return RESULT_FAIL;
        m_pSoundsManager->SetVolume(m_fSoundVolume);
    }

    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - LoadWorld\n");
    if (Failed(LoadWorld()))
        return RESULT_FAIL;

    // Windows counts ShowCursor calls, so this adds one to the count instead of setting a state.
    // Only a load that succeeded gets here.
    ShowCursor(TRUE);
    // The loading time does not count as a frame.
    if (m_pTimerFactor != nullptr)
        m_pTimerFactor->Update();
    return RESULT_OK;
}

// Builds the world on top of the loaded base. The order matters: the external settings come first
// because the brightness and online scoring steps read them, and the menu object must exist before
// the scoring and the first menu page use it. A failing step returns at once and undoes nothing
// here.
ResultCode CHiddenObjectsWorld::LoadWorld()
{
    CWorldPrivate* p = m_pPrivate;
    HiddenObjectsGameData* data = GameData();
    const WCHAR* logPath = p->m_szLogPath;

    LogStep(logPath, u"LoadExternalParam");
    const PlatformRow* platform = PlatformRowOf(m_nPlatform);
    // A platform without a row gets a type that matches neither accepted one, so it fails in the
    // same branch and is logged as -1. Past that check the row is known to be non-null, and its
    // name can be used for the path.
    const uint32_t type = platform != nullptr ? platform->m_nType : 0xFFFFFFFFu;
    if (type != PLATFORM_TYPE_DESKTOP && type != PLATFORM_TYPE_EMBEDDED)
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::Load failed! invalid platform type (%d)\n",
            static_cast<int>(type));
        return RESULT_FAIL;
    }
    WCHAR path[MAX_PATH];
    // With an application name "game" and a platform name "pc", the archive is
    // "game_external_pc.pak" in the default data folder.
    FormatStringN(path, MAX_PATH, u"%s%s_external_%s.pak", DEFAULT_DATA_FOLDER, m_szAppName,
                  platform->m_szName);
    // The settings are read only if the archive opened. Either failure names the archive, whose
    // path already holds the folder, hence the empty first part.
    if (Failed(OpenExternalArchive(path)) ||
        Failed(LoadExternalParam_FromPacker(type == PLATFORM_TYPE_DESKTOP ? EXTERNAL_SETTINGS_DESKTOP
                                                                          : EXTERNAL_SETTINGS_EMBEDDED)))
        return FailNaming(p, u"", path);

    LogStep(logPath, u"LoadFont");
    ReadTextStyles();
    if (Failed(LoadFont(m_bCharsetFont)))
        return RESULT_FAIL;

    LogStep(logPath, u"OnRawSounds");
    // The manager itself was made in Load; only its table of sounds is read here, and the volume
    // is set again after it.
    if (m_pSoundEngine != nullptr && m_pSoundsManager != nullptr)
    {
        if (Failed(m_pSoundsManager->OnRawSounds(STRINGS_FOLDER)))
            return FailNaming(p, STRINGS_FOLDER, u"_sounds.ascii.ucs2.raw");
        m_pSoundsManager->SetVolume(m_fSoundVolume);
    }

    LogStep(logPath, u"LoadMusicManager");
    if (m_pSoundEngine != nullptr)
    {
        // Unlike FailNaming, both texts below replace whatever the failing step had recorded. A
        // manager that exists after the failure knows its file name; without one only a general
        // text is possible.
        if (Failed(LoadMusicManager()))
        {
            // The file the settings name, missing or cut.
            if (m_pMusicManager != nullptr)
                FormatStringN(p->m_szLastError, MAX_PATH, u"Cannot read file: %s",
                              m_pMusicManager->m_szFileName);
            else
                StringCopyW(p->m_szLastError, MAX_PATH, u"Missing music file");
            return RESULT_FAIL;
        }
        m_pMusicManager->m_fVolume = m_fMusicVolume;
    }

    LogStep(logPath, u"LoadBrightnessManager");
    if (Failed(LoadBrightnessManager()))
        return RESULT_FAIL;
    // 0xFFFF stands for no brightness chosen yet. Another value is used as it is; this one is
    // replaced by the external setting, or by BRIGHTNESS_DEFAULT if there are no external
    // settings.
    if (m_nBrightness == 0xFFFF)
        m_nBrightness = static_cast<uint16_t>(
            m_pParamExternal != nullptr
                ? m_pParamExternal->GetInt(u"BRIGHTNESS", u"DEFAULT_BRIGHTNESS", BRIGHTNESS_DEFAULT)
                : BRIGHTNESS_DEFAULT);
    m_pBrightnessManager->SetBrightness(m_nBrightness);

    LogStep(logPath, u"OnLoadPartners");
    OnLoadPartners();

    LogStep(logPath, u"LoadStringsManager");
    if (Failed(LoadStringsManager()))
        return RESULT_FAIL;
    CStringsManager* strings = m_pStringsManager;
    // The chosen language is set before the symbol and string tables are read; LANGUAGE_NONE
    // leaves the manager's own language alone.
    if (m_nLanguage != LANGUAGE_NONE)
        strings->m_nLanguage = m_nLanguage;
    // The temporary path holds the table that was last opened.
    if (Failed(strings->OnRawSymbols(m_nFontType, STRINGS_FOLDER)))
        return FailNaming(p, u"", p->m_szTempPath);
    if (Failed(strings->SetLineBreakChars(m_nFontType)) ||
        Failed(strings->DetectLanguages(m_nFontType, STRINGS_FOLDER, 0)))
        return RESULT_FAIL;
    if (Failed(LoadGameStrings(LANGUAGE_NONE)))
        return FailNaming(p, u"", p->m_szTempPath);
    // The scene elements copy the reference size when they are made, so it is read before them.
    ReadBackgroundSizes();

    LogStep(logPath, u"CBackground");
    m_nGameState = ReadLogoKeys();
    if (Failed(LoadBackground()))
        return RESULT_FAIL;

    LogStep(logPath, u"CMenus");
    // From here on Menus() finds an object, which SetScorePages and SetMenuPage below rely on.
    if (Failed(LoadMenuRecord()))
        return RESULT_FAIL;

    LogStep(logPath, u"CWebScoring");
    // Both a network engine and the game's own switch are needed. Otherwise m_pWebScoring is not
    // made here, and ReleaseMenuDialog tests it for that reason.
    if (m_pNetworkEngine != nullptr && data->m_bOnlineScores != 0)
    {
        m_pWebScoring = new (std::nothrow) CWebScoring(p);
        if (m_pWebScoring == nullptr || Failed(m_pWebScoring->Load()))
        {
            Log(logPath, 0, u"# CHiddenObjectsWorld::Load failed! CWebScoring error\n");
            return RESULT_FAIL;
        }
        m_pWebScoring->SetScorePages(Menus());
    }
    ReadWebScoringSettings(m_pParamExternal, data);
    if (Failed(ReadGameConstants()))
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::Load error ON_BUTTON_PARTICULE_INDEX invalid index !!!\n");
        return RESULT_FAIL;
    }
    // While the play mode is PLAY_MODE_NONE, UnloadWorld skips its save, so the blank records set
    // below are not written over a saved game.
    data->m_nPlayMode = PLAY_MODE_NONE;
    for (uint32_t i = 0; i < PROFILE_SLOT_COUNT; ++i)
        data->m_aProfiles[i] = ProfileData{};
    data->m_nPartTotal = 0;
    data->m_nParamTotal = 0;

    LogStep(logPath, u"GET_PARAMETERS_MORE_GAMES");
    LoadMoreGames();
    data->m_nTextFlags = 12;

    if (Failed(LoadWidgets()))
        return RESULT_FAIL;

    LogStep(logPath, u"OnPrepareGame");
    // If a raw file was at fault, its name is already in the last error text; this branch only
    // adds a log line.
    if (Failed(OnPrepareGame(0)))
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::Load failed! OnPrepareGame error\n");
        return RESULT_FAIL;
    }

    LogStep(logPath, u"UniqueIdentifier");
    data->m_nAppNameLength = GetAppNameA(data->m_szAppNameA);
    if (data->m_bTimedMode)
        ReadTimedSettings();
    SetMenuPage(MENU_PAGE_MAIN);

    LogStep(logPath, u"OnLoadProfile");
    // A profile that does not load leaves its record as prepared.
    PrepareProfiles();
    SetBackgroundMatrix();
    KeepOptionsAsSaved();
    return RESULT_OK;
}

// Also has to cope with a world that was only partly loaded, so the release helpers accept null
// pointers and tables with gaps.
ResultCode CHiddenObjectsWorld::UnloadWorld()
{
    // Called ahead of the failure check, which holds back the saved game only.
    SaveOptions();
    CWorldPrivate* p = m_pPrivate;
    HiddenObjectsGameData* data = GameData();
    // A broken load never overwrites a saved game.
    const bool failureRecorded =
        p == nullptr || (p->m_nLastError & 0xFFFFFF) != 0 || p->m_szLastError[0] != 0 || m_bDataFault;
    // The world holds the game of the slot it was loaded for: not another slot chosen since, and not an
    // erased game (its record no longer started).
    const ProfileData* record = CurrentRecord();
    // With a world loaded for slot 0 and slot 1 chosen since, m_nProfileSlot is 1 and m_nGameSlot
    // is 0, so nothing is saved. Only the low 24 bits of the last error count as a failure:
    // 0x01000000 alone does not stop the save.
    if (m_pMenuDialog != nullptr && data != nullptr && data->m_nPlayMode != PLAY_MODE_NONE &&
        record != nullptr && record->m_bStarted && data->m_nProfileSlot == m_nGameSlot && !failureRecorded)
        SaveCurrentProfile(data->m_nProfileSlot, data->m_nPlayMode);

    // Teardown starts here. The save above tests the menu dialog and the profile record, so it
    // cannot move below these releases.
    ReleaseWidgets();

    ReleaseElements(m_ppLevels, m_nLevelCount);
    // -1 means no current level; an index kept from before would point into the table just freed.
    m_nCurrentLevel = -1;
    ReleaseElements(m_ppTooltips, m_nTooltipCount);
    ReleaseHudElement(m_pLabels);
    ReleaseHudElement(m_pGameTimer);
    ReleaseProfiles();
    if (Failed(ReleasePopups()))
        return RESULT_FAIL;
    ReleaseCreditsText();
    ReleaseTextLines();
    if (data != nullptr)
    {
        delete data->m_pMoreGamesList;
        data->m_pMoreGamesList = nullptr;
    }
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::Unload()
{
    // The result is dropped on purpose of order: the base class must be unloaded even when the
    // world's own part fails, and only the base result is reported.
    UnloadWorld();
    return Failed(CManagedWorld::Unload()) ? RESULT_FAIL : RESULT_OK;
}
