// The game's flow: choosing a game, selecting and starting levels, the end of play, the in-game screens,
// the title scenes, web pages and quitting. Levels, widgets and menus change the game only through these.
#include "core/format_string.h"
#include "core/log.h"
#include "core/text.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/level.h"
#include "game/levels/tooltip.h"
#include "game/menus/menus.h"
#include "game/online/web_page.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/windows.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "present/strings_manager.h"
#include "sound/music_manager.h"
#include "sound/sounds_manager.h"

#include <ctime>

namespace
{
// The music at its stored volume.
constexpr float STORED_VOLUME = -1.0f;

// A null element counts as nothing to show, and one already visible is left alone, so Show never
// runs a second time on it.
void ShowWhenHidden(CManagedObject3D* element)
{
    if (element != nullptr && !element->m_bVisible)
        element->Show();
}

// The counterpart of ShowWhenHidden. Callers may pass a null level or screen straight in, as
// QuitToTitle does with CurrentLevel().
void HideWhenVisible(CManagedObject3D* element)
{
    if (element != nullptr && element->m_bVisible)
        element->Hide();
}
} // namespace

// Play mode and slot together pick the record. The result is null when there is no game data or
// ProfileRecordIndex refuses the pair, so callers test it before they read or write.
ProfileData* CHiddenObjectsWorld::CurrentRecord() const
{
    HiddenObjectsGameData* data = GameData();
    uint32_t index = 0;
    if (data == nullptr || !ProfileRecordIndex(data->m_nPlayMode, data->m_nProfileSlot, &index))
        return nullptr;
    return &data->m_aProfiles[index];
}

// m_nCurrentLevel can lie outside the array: -1 while no level has started, and the level count
// once the adventure is over. Both give null here, as does an empty entry.
CManagedObject3D* CHiddenObjectsWorld::CurrentLevel() const
{
    if (m_ppLevels == nullptr || m_nCurrentLevel < 0 ||
        static_cast<uint32_t>(m_nCurrentLevel) >= m_nLevelCount)
        return nullptr;
    return m_ppLevels[m_nCurrentLevel];
}

// The cast gives null both when there is no timer and when the element is of another type, so one
// test covers both.
CGameTimer* CHiddenObjectsWorld::GameTimer() const
{
    return dynamic_cast<CGameTimer*>(m_pGameTimer);
}

// With no record, or an index past the table, the answer is "seen": a tutorial whose mark could
// not be stored is not reported as new.
bool CHiddenObjectsWorld::IsTutorialSeen(uint32_t tutorial) const
{
    const ProfileData* record = CurrentRecord();
    return record == nullptr || tutorial >= PROFILE_TUTORIAL_COUNT || record->m_abTutorial[tutorial] != 0;
}

// Out-of-range indices and a missing record are dropped silently. StartLevel passes 0 to make a
// tutorial count as unseen again.
void CHiddenObjectsWorld::MarkTutorialSeen(uint32_t tutorial, uint8_t seen)
{
    ProfileData* record = CurrentRecord();
    if (record != nullptr && tutorial < PROFILE_TUTORIAL_COUNT)
        record->m_abTutorial[tutorial] = seen;
}

// The play mode is set first because CurrentRecord finds its record through it. The level is only
// chosen here: SelectLevel leaves the index in m_nNextLevel, and StartLevel does the actual start.
ResultCode CHiddenObjectsWorld::NewGame(uint32_t mode)
{
    HiddenObjectsGameData* data = GameData();
    data->m_nPlayMode = mode;
    m_nGameSlot = data->m_nProfileSlot;
    if (Failed(OnLoadVirginProfile(mode, data->m_nProfileSlot)))
    {
        // Without the default profile no game can begin.
        WCHAR name[MAX_PATH];
        FormatStringN(name, MAX_PATH, u"%s_profile.full.raw", data->m_szRawFolder);
        FailOnUnreadableFile(name);
        return RESULT_FAIL;
    }
    if (CHint* hint = Hint())
        hint->ResetCharge();
    SelectLevel(0);
    return RESULT_OK;
}

// A profile that does not load and a saved level that cannot be selected end the same way: the
// player gets a message box and the caller RESULT_FAIL. The play mode and game slot are already
// set by then.
ResultCode CHiddenObjectsWorld::ContinueGame(uint32_t mode)
{
    HiddenObjectsGameData* data = GameData();
    data->m_nPlayMode = mode;
    m_nGameSlot = data->m_nProfileSlot;
    if (Failed(OnLoadProfile(mode, data->m_nProfileSlot, 1)) || Failed(ContinueSavedLevel()))
    {
        ShowUnreadableProfile(mode, data->m_nProfileSlot);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

// With 10 levels, a saved index of 10 goes to the ending, -1 selects level 0 and 3 selects level
// 3, while 11 or -2 fail in SelectLevel's range check.
ResultCode CHiddenObjectsWorld::ContinueSavedLevel()
{
    // Only the saved level past the last one means the adventure is over; a game that never started a
    // level starts at the first one, and any other index is refused.
    if (m_nCurrentLevel == static_cast<int32_t>(m_nLevelCount))
    {
        OnGameFinished(0);
        return RESULT_OK;
    }
    if (m_nCurrentLevel == -1)
        return SelectLevel(0);
    return SelectLevel(m_nCurrentLevel);
}

// NewGame loads the default profile and selects level 0. The second SelectLevel then replaces that
// choice in m_nNextLevel before any level has been started.
ResultCode CHiddenObjectsWorld::PlayBonusLevel(uint32_t level)
{
    if (Failed(NewGame(PLAY_MODE_BONUS)))
        return RESULT_FAIL;
    return SelectLevel(static_cast<int32_t>(level));
}

// Records the choice in m_nNextLevel without showing anything. Indices out of range, empty entries
// and levels whose record flag is 0 are refused.
ResultCode CHiddenObjectsWorld::SelectLevel(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_nLevelCount || m_ppLevels[index] == nullptr)
        return RESULT_FAIL;
    CLevel* current = LevelOf(CurrentLevel());
    // Selecting the current level again, as ContinueSavedLevel does after a load, must not leave
    // it. A pending param does count as leaving, because StartLevel then starts the level afresh
    // instead of resuming it.
    if (current != nullptr && (index != m_nCurrentLevel || m_nNextParam != -1))
        current->Leave();
    // The record's flag byte makes a level available.
    if (m_ppLevels[index]->m_nRecordFlag == 0)
        return RESULT_FAIL;
    m_nNextLevel = index;
    return RESULT_OK;
}

// The param has to be stored before SelectLevel runs, since SelectLevel reads it to decide whether
// the current level is left. StartLevel sets it back to -1 once used.
ResultCode CHiddenObjectsWorld::SelectParam(int32_t param)
{
    m_nNextParam = param;
    return SelectLevel(m_nCurrentLevel);
}

// The index must already be checked by the caller. A level that is already visible counts as
// success, which is the normal case when only the param changes.
ResultCode CHiddenObjectsWorld::ShowLevel(int32_t index)
{
    CManagedObject3D* level = m_ppLevels[index];
    if (level->m_bVisible || !Failed(level->Show()))
        return RESULT_OK;
    // A level whose scene cannot be loaded has nothing to find; the box names the model that failed.
    const CLevel* shown = LevelOf(level);
    // The level may name its own model pattern; otherwise the common one is used. Both are filled
    // with the raw folder and the index, so index 3 gives a name ending in "_level_3.obj.3dx".
    const WCHAR* model = shown != nullptr && shown->m_szUnreadableModel != nullptr
                             ? shown->m_szUnreadableModel
                             : u"%s_level_%d.obj.3dx";
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, model, GameData()->m_szRawFolder, static_cast<int>(index));
    FailOnUnreadableFile(name);
    return RESULT_FAIL;
}

// Carries out a choice made by SelectLevel or SelectParam, either resuming the level or starting
// it afresh. If the level cannot be shown, the function returns before the record is marked as
// started or saved.
void CHiddenObjectsWorld::StartLevel(int32_t index)
{
    if (m_ppLevels == nullptr || index < 0 || static_cast<uint32_t>(index) >= m_nLevelCount ||
        m_ppLevels[index] == nullptr)
        return;
    HiddenObjectsGameData* data = GameData();
    CManagedObject3D* level = m_ppLevels[index];
    ProfileData* record = CurrentRecord();
    const bool paramChange = m_nNextParam != -1;

    // 1. The title scene goes (it stays behind a bonus level).
    if (data->m_nPlayMode != PLAY_MODE_BONUS)
        HideWhenVisible(m_pCurrentScreen);
    // 2. Resume the level of a started game.
    const bool savedMode = data->m_nPlayMode == PLAY_MODE_NORMAL || data->m_nPlayMode == PLAY_MODE_TIMED;
    // Resuming needs all of these. A loaded profile with level 4 under way and index 4 keeps its
    // progress, because NextStep and Activate are skipped. Another index, a pending param or a
    // bonus game takes the fresh start below.
    if (savedMode && record != nullptr && record->m_bStarted && index == m_nCurrentLevel && !paramChange)
    {
        m_nNextLevel = -1;
        if (Failed(ShowLevel(index)))
            return;
        if (CLevel* resumed = LevelOf(level))
            resumed->ResetAmbientSounds();
    }
    else
    {
        // 3. Start it.
        if (!paramChange)
            HideWhenVisible(CurrentLevel());
        // The view is centred only on a move to another level. A param change within the same
        // level keeps the direction the player was looking in.
        if (index != m_nCurrentLevel)
        {
            const float still[3] = {0.0f, 0.0f, 0.0f};
            SetViewDirection(still);
        }
        m_nCurrentLevel = index;
        m_nNextLevel = -1;
        CLevel* started = LevelOf(level);
        // A param past the level's count is ignored, and the level keeps the param it had.
        if (started != nullptr && paramChange && static_cast<uint32_t>(m_nNextParam) < started->m_nParamCount)
            started->m_nCurrentParam = static_cast<uint32_t>(m_nNextParam);
        m_nNextParam = -1;
        if (Failed(ShowLevel(index)))
            return;
        // A scene starts the first step of its param; the other kinds start the param.
        if (CHiddenObjectsScene* scene = HiddenObjectsSceneOf(level))
            scene->NextStep(1, -1, -1);
        else
            level->Activate(LEVEL_STATE_NOT_STARTED);
        // Snapshots are taken only on a fresh start, after the first step or param is set up. A
        // resumed level does not reach this line.
        level->TakeSnapshot();
        for (uint32_t i = 0; i < m_nTooltipCount; ++i)
            if (m_ppTooltips[i] != nullptr)
                m_ppTooltips[i]->TakeSnapshot();
        // A level that repeats its tutorial has the seen mark cleared at each fresh start, so
        // IsTutorialSeen answers false again. Resuming leaves the mark alone.
        if (started != nullptr && started->IsTutorialRepeated())
            MarkTutorialSeen(started->GetTutorialIndex(), 0);
    }

    // 4.
    if (record != nullptr)
        record->m_bStarted = 1;
    // The started flag is set just before, so the saved profile can be resumed by the branch
    // above. Developer sessions and bonus games are not written.
    if (!data->m_bDeveloper && data->m_nPlayMode != PLAY_MODE_BONUS)
        OnSaveProfile(data->m_nPlayMode, data->m_nProfileSlot);

    // 5. The scene's sounds; those of the old scene are given up.
    if (m_pSoundEngine != nullptr)
    {
        // The level, tooltips, hint and menus all ask for their sounds before ReleaseUnused runs.
        // Releasing first could drop sounds that the new scene is about to need.
        level->PlaySounds();
        for (uint32_t i = 0; i < m_nTooltipCount; ++i)
            if (m_ppTooltips[i] != nullptr)
                m_ppTooltips[i]->PlaySounds();
        if (CHint* hint = Hint())
            hint->PrepareSound();
        if (CMenus* menus = Menus())
            menus->LoadClickSound();
        if (m_pSoundsManager != nullptr)
            m_pSoundsManager->ReleaseUnused();
    }

    // 6.
    if (CHint* hint = Hint())
        hint->ResetMarker();
    UpdateCamera();
    if (CToolbar* toolbar = Toolbar())
        toolbar->RefreshButtons();
    if (m_pFlashlight != nullptr)
        m_pFlashlight->Reset();
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
        if (CTooltip* tooltip = TooltipOf(m_ppTooltips[i]))
            tooltip->ResetState();
    if (m_pSoundEngine != nullptr && m_pMusicManager != nullptr)
        m_pMusicManager->Play(STORED_VOLUME, true);
}

// A nonzero flag goes to the ending without touching the record. Otherwise the date, best time and
// finished mark are set before the save, so the file holds them, and ShowOutroScreen later tests
// the finished mark.
void CHiddenObjectsWorld::OnGameFinished(uint8_t flag)
{
    HiddenObjectsGameData* data = GameData();
    ProfileData* record = CurrentRecord();
    if (!flag && record != nullptr)
    {
        StampDate(record);
        KeepBestTime(record);
        record->m_bFinished = 1;
        SaveCurrentProfile(data->m_nProfileSlot, data->m_nPlayMode);
    }
    SetGameState(GAME_STATE_ENDING_LOADING, 1);
}

void CHiddenObjectsWorld::RequestMiniGameDone()
{
    SetGameState(GAME_STATE_MINIGAME_DONE, 1);
}

void CHiddenObjectsWorld::ShowMoreBonus()
{
    SetGameState(GAME_STATE_MORE_BONUS_LOADING, 1);
}

void CHiddenObjectsWorld::ShowPauseMenu()
{
    SetMenuPage(MENU_PAGE_PAUSE);
    SetGameState(GAME_STATE_PAUSE_MENU, 1);
}

void CHiddenObjectsWorld::ResumeGame()
{
    SetGameState(GAME_STATE_PLAYING, 1);
}

// A started normal or timed game is saved before the title comes up. A bonus level is not saved;
// it is hidden and forgotten at once, and the index of -1 makes CurrentLevel return null.
void CHiddenObjectsWorld::QuitToTitle()
{
    HiddenObjectsGameData* data = GameData();
    const ProfileData* record = CurrentRecord();
    if (data->m_nPlayMode != PLAY_MODE_BONUS && record != nullptr && record->m_bStarted)
        SaveCurrentProfile(data->m_nProfileSlot, data->m_nPlayMode);
    if (data->m_nPlayMode == PLAY_MODE_BONUS)
    {
        HideWhenVisible(CurrentLevel());
        m_nCurrentLevel = -1;
    }
    SetMenuPage(MENU_PAGE_MAIN);
    SetGameState(GAME_STATE_TITLE_LOADING, 1);
}

// Differs from QuitToTitle in opening the play page and in saving nothing; OnGameFinished has its
// own save.
void CHiddenObjectsWorld::EndingToTitle()
{
    SetMenuPage(MENU_PAGE_PLAY);
    SetGameState(GAME_STATE_TITLE_LOADING, 1);
}

// Clearing wins over any message given with it. So (5, 0) sets message 5, (5, 1) leaves none, and
// (-1, 0) keeps the old message. The toolbar is refreshed in every case.
void CHiddenObjectsWorld::SetObjectiveMessage(int32_t message, uint8_t clear)
{
    if (clear)
        m_nObjectiveMessage = -1;
    else if (message != -1)
        m_nObjectiveMessage = message;
    if (CToolbar* toolbar = Toolbar())
        toolbar->RefreshButtons();
}

// With no objective set, or no strings manager, the pop-up shows MISSING_STRING. The old text is
// cleared before the new one is set, and pages are made last because they depend on the text.
void CHiddenObjectsWorld::ShowObjective()
{
    if (CPopupText* popup = PopupText(m_pPopupObjective))
    {
        const WCHAR* text = MISSING_STRING;
        if (m_pStringsManager != nullptr && m_nObjectiveMessage >= 0)
            text = m_pStringsManager->GetEntry(static_cast<uint32_t>(m_nObjectiveMessage));
        popup->Clear();
        popup->SetText(m_nObjectiveMessage, text);
        popup->Paginate(true);
    }
    SetGameState(GAME_STATE_OBJECTIVE, 1);
}

// Does nothing without a current level, so the game cannot enter the tutorial state with no level
// to show it.
void CHiddenObjectsWorld::ShowTutorial(uint32_t tutorial)
{
    CManagedObject3D* current = CurrentLevel();
    if (current == nullptr)
        return;
    if (CLevel* level = LevelOf(current))
        level->OpenTutorial(0, tutorial);
    SetGameState(GAME_STATE_TUTORIAL, m_nGameState == GAME_STATE_PAUSE_MENU ? 0 : 1);
}

// Only raises a flag. The first test relies on the order of the enum: states up to the main menu
// are refused, as are a pending state change and the click penalty. OnZoom applies the same
// limits.
void CHiddenObjectsWorld::RequestZoomToggle()
{
    if (m_nGameState > GAME_STATE_MAIN_MENU && m_nPendingGameState == GAME_STATE_NONE &&
        m_nGameState != GAME_STATE_ABUSE_PENALTY)
        m_bZoomToggle = 1;
}

// The language stays stored after the request, which lets the developer's Ctrl+Numpad 0 ask for
// the same one again.
void CHiddenObjectsWorld::RequestLanguage(uint32_t language)
{
    m_nRequestedLanguage = language;
    SetGameState(GAME_STATE_CHANGE_LANGUAGE, 1);
}

// Only the low byte of the index counts, so 259 means tooltip 3. A tooltip that is already open is
// not opened again, but it is still enabled and the busy mark is set.
void CHiddenObjectsWorld::EnableTooltip(uint32_t index)
{
    CTooltip* tooltip = index % 256 < m_nTooltipCount ? TooltipOf(m_ppTooltips[index % 256]) : nullptr;
    if (tooltip == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CHiddenObjectsWorld::EnableTooltip - no tooltip %d\n",
            static_cast<int>(index % 256));
        return;
    }
    m_nTooltipBusy = TOOLTIP_BUSY;
    if (tooltip->m_nTooltipState != TOOLTIP_OPEN)
        tooltip->m_nTooltipState = TOOLTIP_OPENING;
    tooltip->m_bDisabled = 0;
}

// Uses the low byte of the index as EnableTooltip does. A closed tooltip has nothing to animate,
// so the busy mark stays as it was, but the tooltip is disabled all the same.
void CHiddenObjectsWorld::DisableTooltip(uint32_t index)
{
    CTooltip* tooltip = index % 256 < m_nTooltipCount ? TooltipOf(m_ppTooltips[index % 256]) : nullptr;
    if (tooltip == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CHiddenObjectsWorld::DisableTooltip - no tooltip %d\n",
            static_cast<int>(index % 256));
        return;
    }
    if (tooltip->m_nTooltipState != TOOLTIP_CLOSED)
    {
        tooltip->m_nTooltipState = TOOLTIP_CLOSING;
        m_nTooltipBusy = TOOLTIP_BUSY;
    }
    tooltip->m_bDisabled = 1;
}

void CHiddenObjectsWorld::ShowIntroScreen()
{
    HideWhenVisible(m_pOutroScreen);
    HideWhenVisible(CurrentLevel());
    ShowWhenHidden(m_pIntroScreen);
    if (m_pIntroScreen != nullptr)
        m_pIntroScreen->ResetProgress();
    // StartLevel hides whatever m_pCurrentScreen holds, so it must follow the screen now on show.
    m_pCurrentScreen = m_pIntroScreen;
    StartTitleSounds();
}

// Shared by the intro and outro screens. As in StartLevel, the click sound is loaded before unused
// sounds are released.
void CHiddenObjectsWorld::StartTitleSounds()
{
    if (m_pSoundEngine == nullptr)
        return;
    if (CMenus* menus = Menus())
        menus->LoadClickSound();
    if (m_pSoundsManager != nullptr)
        m_pSoundsManager->ReleaseUnused();
    if (m_pMusicManager != nullptr)
        m_pMusicManager->Play(STORED_VOLUME, true);
}

void CHiddenObjectsWorld::ShowOutroScreen()
{
    const ProfileData* record = CurrentRecord();
    CManagedObject3D* level = CurrentLevel();
    // A finished game leaves its level and puts the level's ending message in the "ingame" pop-up.
    if (record != nullptr && record->m_bFinished && level != nullptr)
    {
        if (CLevel* left = LevelOf(level))
            left->Leave();
        level->Reset();
        ShowLevelMessage(GAME_STATE_LEVEL_MESSAGE);
    }
    HideWhenVisible(level);
    HideWhenVisible(m_pIntroScreen);
    ShowWhenHidden(m_pOutroScreen);
    if (m_pOutroScreen != nullptr)
        m_pOutroScreen->ResetProgress();
    m_pCurrentScreen = m_pOutroScreen;
    StartTitleSounds();
}

// The first two components are limited to -1..1 and the third is copied as it is: 1.3 becomes 1,
// and -0.4 stays. Callers that add up drags or sensor readings rely on this limit.
void CHiddenObjectsWorld::SetViewDirection(const float* direction)
{
    float* view = GameData()->m_vViewDirection;
    for (int i = 0; i < 2; ++i)
        view[i] = direction[i] < -1.0f ? -1.0f : direction[i] > 1.0f ? 1.0f : direction[i];
    view[2] = direction[2];
}

// Works in two steps. A call with an address stores it and brings up the quit page; a later call
// with null opens the stored page. An empty address just wipes what was stored and leaves the
// menus alone.
void CHiddenObjectsWorld::RequestWebPage(const WCHAR* address)
{
    HiddenObjectsGameData* data = GameData();
    if (address != nullptr)
    {
        StringCopyW(data->m_szPendingWebPage, MAX_PATH, address);
        // The quit page asks the player to confirm leaving the game.
        if (address[0] != 0)
        {
            SetMenuPage(MENU_PAGE_QUIT);
            SetGameState(GAME_STATE_MAIN_MENU, 1);
        }
        return;
    }
    // The page the player confirmed opens in the browser.
    if (data->m_szPendingWebPage[0] != 0)
        OpenWebPage(data->m_szPendingWebPage, 0);
    // Emptied after use, so another call with null opens nothing.
    data->m_szPendingWebPage[0] = 0;
}

// Opens a stored web page first, if there is one. PostQuitMessage only queues WM_QUIT, so this
// function returns and the message loop ends afterwards.
void CHiddenObjectsWorld::QuitGame()
{
    RequestWebPage(nullptr);
    PostQuitMessage(0);
}

// Uses local time. The C library counts years from 1900 and months from 0, so tm_year 124 and
// tm_mon 0 are stored as 2024 and 1. The record is marked completed along with the date.
void CHiddenObjectsWorld::StampDate(ProfileData* record)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    record->m_nYear = static_cast<uint16_t>(local.tm_year + 1900);
    record->m_nMonth = static_cast<uint8_t>(local.tm_mon + 1);
    record->m_nDay = static_cast<uint8_t>(local.tm_mday);
    record->m_nHour = static_cast<uint8_t>(local.tm_hour);
    record->m_nMinute = static_cast<uint8_t>(local.tm_min);
    record->m_nSecond = static_cast<uint8_t>(local.tm_sec);
    record->m_bCompleted = 1;
}
