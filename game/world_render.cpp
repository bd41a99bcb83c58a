// The drawing of each state, the menus' actions, and the state changes deferred to the end of the frame.
#include "core/format_string.h"
#include "core/timer_factor.h"
#include "engine3d/vector.h"
#include "game/hidden_objects_world.h"
#include "game/input_targets.h"
#include "game/levels/game_timer.h"
#include "game/levels/level.h"
#include "game/levels/tooltip.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/user_types.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "present/screenshot.h"
#include "present/strings_manager.h"
#include "present/world_component.h"
#include "present/zelph_font.h"

namespace
{
constexpr uint32_t CAPTION_COLOR = 0xFFFFFF00u;
constexpr float CAPTION_SCALE = 0.6f;
constexpr float CAPTION_LINE = 18.0f;

// A null level is taken as kind 0 instead of being read through. Kinds without a case of their own
// share the last caption.
const WCHAR* LevelKindCaption(const CManagedObject3D* level)
{
    switch (level != nullptr ? level->m_nKind : 0)
    {
    case ELEMENT_KIND_JIGSAW:
        return u" - JIGSAW";
    case ELEMENT_KIND_SHOOT:
        return u" - SHOOT";
    case ELEMENT_KIND_SLIDING:
        return u" - SLIDING";
    case ELEMENT_KIND_MATCH3:
        return u" - MATCH3";
    default:
        return u" - Kiv";
    }
}
} // namespace

// An immediate change takes effect at once. A deferred one only notes the state, and
// RenderFrameEnd switches to it after capturing the frame; of several deferred calls in one frame
// the last wins.
void CHiddenObjectsWorld::SetGameState(GameState state, uint8_t deferred)
{
    const HiddenObjectsGameData* data = GameData();
    // The 0x8000 bit of GetKeyState means that the key is down. A developer holding Ctrl turns a
    // deferred change into an immediate one, which skips the capture.
    if (data != nullptr && data->m_bDeveloper && (GetKeyState(VK_CONTROL) & 0x8000) != 0)
        deferred = 0;
    if (deferred)
        m_nPendingGameState = state;
    else
    {
        // The previous state is kept because GAME_STATE_CHANGE_LANGUAGE returns to it when the
        // strings are loaded.
        m_nPrevGameState = m_nGameState;
        m_nGameState = state;
    }
    // One click never acts in two states.
    m_nLevelDone = 0;
    // The clearing also runs for a deferred change, while the old state is still current, so the
    // rest of this frame sees no click either.
    m_nTooltipBusy = 0;
    CWorldPrivate* p = m_pPrivate;
    for (uint32_t button = 0; button < 3; ++button)
    {
        p->m_abMouseReleased[button] = 0;
        p->m_abMousePressed[button] = 0;
    }
}

// Call only with a state pending: otherwise GAME_STATE_NONE would become the current state.
void CHiddenObjectsWorld::ApplyPendingState()
{
    m_nPrevGameState = m_nGameState;
    m_nGameState = m_nPendingGameState;
    m_nPendingGameState = GAME_STATE_NONE;
}

// Without a screenshot the ratio is 0, which the states read as a finished fade, so they go on
// instead of waiting.
float CHiddenObjectsWorld::GetFadeRatio() const
{
    return m_pScreenshot != nullptr ? m_pScreenshot->m_fFadeRatio : 0.0f;
}

void CHiddenObjectsWorld::CaptureFrame()
{
    if (m_pScreenshot != nullptr)
        m_pScreenshot->Capture(0, 0, 0, 0);
}

void CHiddenObjectsWorld::RenderCapture()
{
    if (m_pScreenshot != nullptr)
        m_pScreenshot->RenderWithAlpha(255);
}

// Called after the slow steps, such as StartLevel and the title and ending screens, before the
// next frame is timed. The mouse is blocked even when there is no timer.
void CHiddenObjectsWorld::RestartFrameClock()
{
    if (m_pTimerFactor != nullptr)
        m_pTimerFactor->Update();
    m_bMouseBlocked = 1;
}

void CHiddenObjectsWorld::SendWorldEvent(uint32_t code)
{
    if (m_pfnEventCallback != nullptr)
        m_pfnEventCallback(code, 0);
}

// RenderFrameEnd must follow RenderState: it captures what the state drew and applies the change
// that the state asked for in this same frame.
ResultCode CHiddenObjectsWorld::Render()
{
    RenderState();
    RenderFrameEnd();
    return CManagedWorld::Render();
}

// The page changes are deferred, so the menu is still the current state when the frame's end
// captures it. Unknown actions are ignored.
void CHiddenObjectsWorld::OnMenuAction(uint32_t action)
{
    switch (action)
    {
    case MENU_ACTION_MORE_GAMES:
        SetGameState(GAME_STATE_MORE_GAMES_LOADING, 1);
        break;
    case MENU_ACTION_NEW_GAME:
        NewGame(PLAY_MODE_NORMAL);
        break;
    case MENU_ACTION_CONTINUE_GAME:
        ContinueGame(PLAY_MODE_NORMAL);
        break;
    case MENU_ACTION_NEW_TIMED_GAME:
        NewGame(PLAY_MODE_TIMED);
        break;
    case MENU_ACTION_CONTINUE_TIMED_GAME:
        ContinueGame(PLAY_MODE_TIMED);
        break;
    case MENU_ACTION_MORE_BONUS:
        ShowMoreBonus();
        break;
    case MENU_ACTION_CREDITS:
        SetGameState(GAME_STATE_CREDITS_LOADING, 1);
        break;
    case MENU_ACTION_LEGALS:
        SetGameState(GAME_STATE_LEGALS_LOADING, 1);
        break;
    default:
        break;
    }
}

void CHiddenObjectsWorld::RenderState()
{
    const HiddenObjectsGameData* data = GameData();
    // Sampled once, before the state runs, so every case tests the fade as it stood at the start
    // of the frame.
    const bool noFade = GetFadeRatio() <= 0.0f;
    // The state is chosen once per call. A case that changes it immediately does not run the new
    // state's case until the next frame, though RenderFrameEnd already sees the new value.
    switch (m_nGameState)
    {
    case GAME_STATE_PLAYING:
    {
        // The HUD (toolbar, menu bar, hint, particles, timed clock) draws around the level, and the
        // level's queued messages and unseen tutorial open from here.
        CManagedObject3D* level = CurrentLevel();
        if (level != nullptr)
            level->Render();
        if (CLevel* current = LevelOf(level))
            current->RenderStar();
        // The timed clock is drawn after the level, and its alpha is applied before it is
        // rendered.
        if (data->m_nPlayMode == PLAY_MODE_TIMED && GameTimer() != nullptr)
        {
            GameTimer()->ApplyAlpha();
            GameTimer()->Render();
        }
        if (level != nullptr && !level->IsMenuBarHidden())
            RenderTooltips();
        break;
    }
    case GAME_STATE_MAIN_MENU:
        // The menu dialog draws and leaves its action for OnMenuAction here.
        break;
    case GAME_STATE_TITLE_LOADING:
        RenderCapture();
        // The captured picture stays up until the fade ends; the preparation then runs in the
        // following frame.
        if (noFade)
            SetGameState(GAME_STATE_TITLE_PREPARE, 0);
        break;
    case GAME_STATE_TITLE_PREPARE:
    {
        RenderCapture();
        SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
        uint32_t normal = 0;
        uint32_t timed = 0;
        // One completed profile, normal or timed, is enough for the outro screen. If either record
        // index cannot be found, the intro is shown, whatever the other profile holds.
        if (ProfileRecordIndex(PLAY_MODE_NORMAL, data->m_nProfileSlot, &normal) &&
            ProfileRecordIndex(PLAY_MODE_TIMED, data->m_nProfileSlot, &timed) &&
            (data->m_aProfiles[normal].m_bCompleted || data->m_aProfiles[timed].m_bCompleted))
            ShowOutroScreen();
        else
            ShowIntroScreen();
        SendWorldEvent(WORLD_EVENT_SCENE_END);
        SetGameState(GAME_STATE_TITLE_ZOOM_IN, 1);
        RestartFrameClock();
        break;
    }
    case GAME_STATE_TITLE_DIRECT:
        RenderCapture();
        if (noFade)
        {
            SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
            ShowIntroScreen();
            SendWorldEvent(WORLD_EVENT_SCENE_END);
            SetGameState(GAME_STATE_MAIN_MENU, 0);
            RestartFrameClock();
        }
        break;
    case GAME_STATE_CHANGE_LANGUAGE:
        RenderCapture();
        if (noFade)
        {
            // If the requested language fails to load, it is marked unavailable and the strings
            // are loaded again with LANGUAGE_NONE. The range check guards the array, as the
            // request may lie outside it.
            if (Failed(LoadGameStrings(m_nRequestedLanguage)) && m_pStringsManager != nullptr)
            {
                if (m_nRequestedLanguage < LANGUAGE_COUNT)
                    m_pStringsManager->m_abAvailable[m_nRequestedLanguage] = 0;
                LoadGameStrings(LANGUAGE_NONE);
            }
            // The request is set to the language that the manager really holds, which after a
            // failure may differ from the one asked for.
            if (m_pStringsManager != nullptr)
                m_nRequestedLanguage = m_pStringsManager->m_nLanguage;
            SetGameState(m_nPrevGameState, 1);
        }
        break;
    case GAME_STATE_MORE_GAMES_LOADING:
    case GAME_STATE_MORE_BONUS_LOADING:
        if (noFade)
        {
            SetGameState(m_nGameState == GAME_STATE_MORE_GAMES_LOADING ? GAME_STATE_MORE_GAMES
                                                                       : GAME_STATE_MORE_BONUS,
                         1);
            SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
            // The page opens here in the current language, then in language 0; without it the menu
            // returns.
            SetGameState(GAME_STATE_MAIN_MENU, 1);
            SendWorldEvent(WORLD_EVENT_SCENE_END);
        }
        break;
    case GAME_STATE_MORE_GAMES:
    case GAME_STATE_MORE_BONUS:
    case GAME_STATE_CREDITS:
    case GAME_STATE_LEGALS:
        if (noFade && IsDialogClosed(GetDialogCode()))
            SetGameState(GAME_STATE_MAIN_MENU, 1);
        break;
    case GAME_STATE_CREDITS_LOADING:
    case GAME_STATE_LEGALS_LOADING:
        if (noFade)
        {
            SetGameState(m_nGameState == GAME_STATE_CREDITS_LOADING ? GAME_STATE_CREDITS : GAME_STATE_LEGALS,
                         1);
            // The texts load here in the current language, then in language 0; without them the menu
            // returns.
            SetGameState(GAME_STATE_MAIN_MENU, 1);
        }
        break;
    case GAME_STATE_ENDING_LOADING:
        RenderCapture();
        if (noFade)
            SetGameState(GAME_STATE_ENDING_PREPARE, 0);
        break;
    // This case leaves the state at once, so RenderFrameEnd's test for GAME_STATE_ENDING_PREPARE
    // is met in the frame where GAME_STATE_ENDING_LOADING switches here, before this case has run.
    case GAME_STATE_ENDING_PREPARE:
        RenderCapture();
        SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
        ShowOutroScreen();
        SendWorldEvent(WORLD_EVENT_SCENE_END);
        // An ending message in the "ingame" pop-up is shown first.
        SetViewDirectionFromPointer();
        SetGameState(GAME_STATE_ENDING_ZOOM_OUT, 0);
        RestartFrameClock();
        break;
    case GAME_STATE_LEVEL_LOADING:
        RenderCapture();
        RenderLevelLoading();
        break;
    case GAME_STATE_LEVEL_INTRO_FADE:
        if (noFade)
            SetGameState(GAME_STATE_LEVEL_INTRO_START, 0);
        break;
    case GAME_STATE_LEVEL_INTRO_START:
    case GAME_STATE_LEVEL_START:
        // Must stay ahead of the SetGameState below, which overwrites the state tested here.
        if (m_nGameState == GAME_STATE_LEVEL_START)
            RenderCapture();
        // The state changes before StartLevel runs, so a state that StartLevel sets itself is not
        // overwritten afterwards.
        SetGameState(m_nGameState == GAME_STATE_LEVEL_START ? GAME_STATE_PLAYING : GAME_STATE_LEVEL_INTRO, 0);
        SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
        StartLevel(m_nNextLevel);
        SendWorldEvent(WORLD_EVENT_SCENE_END);
        RestartFrameClock();
        break;
    case GAME_STATE_LEVEL_INTRO:
        // While a change is pending the clock is restarted and the mouse stays blocked.
        if (m_nPendingGameState != GAME_STATE_NONE)
            RestartFrameClock();
        break;
    case GAME_STATE_PAUSE_MENU:
        // The pause menu draws over the captured screen; its more-bonus action is the world's.
        RenderCapture();
        break;
    case GAME_STATE_ABUSE_PENALTY:
    case GAME_STATE_MINIGAME_DONE:
        RenderCapture();
        break;
    default:
        break;
    }
}

// Each pass draws one group, and the later pass covers the earlier. With tooltips 0 and 2 closed
// and 1 not, the order is 1, 0, 2.
void CHiddenObjectsWorld::RenderTooltips()
{
    // The closed ones (state 1) lie on top.
    for (const bool closed : {false, true})
        for (uint32_t i = 0; i < m_nTooltipCount; ++i)
        {
            CTooltip* tooltip = TooltipOf(m_ppTooltips[i]);
            if (tooltip != nullptr && (tooltip->m_nTooltipState == TOOLTIP_CLOSED) == closed)
                tooltip->RenderParts();
        }
}

void CHiddenObjectsWorld::RenderLevelLoading()
{
    // A next param of -1 means that no param change was asked for. A param change does not wait
    // for the fade; a plain level change does.
    const bool paramChange = m_nNextParam != -1;
    if (GetFadeRatio() > 0.0f && !paramChange)
        return;
    CManagedObject3D* current = CurrentLevel();
    // Going from level 2 to 3 resets level 2, and so does a new param on level 2. Entering level 2
    // again without one leaves it as it is.
    if (current != nullptr && (m_nCurrentLevel != m_nNextLevel || paramChange))
        current->Reset();
    // The next param's intro message goes to the "waiting" pop-up here; without one the level starts.
    SetGameState(GAME_STATE_LEVEL_START, 0);
}

// With a change pending, the frame is captured before the switch, so the next state can draw it
// through RenderCapture; otherwise the screenshot renders itself. Touch marks and captions come
// after the capture and so are not in it.
void CHiddenObjectsWorld::RenderFrameEnd()
{
    if (m_nPendingGameState != GAME_STATE_NONE)
    {
        CaptureFrame();
        ApplyPendingState();
    }
    else if (m_pScreenshot != nullptr)
        m_pScreenshot->Render();
    // The touch marks draw over both.
    if (auto* touch = dynamic_cast<CWorldComponent*>(m_pTouchScreen))
        touch->Render();
    // The ending's message shows at once over its scene.
    if (m_nGameState == GAME_STATE_ENDING_PREPARE && m_pScreenshot != nullptr)
        m_pScreenshot->m_fFadeRatio = 0.0f;
    // Without focus the backgrounds' fade draws the frame black.
    RenderDeveloperCaptions();
}

void CHiddenObjectsWorld::RenderDeveloperCaptions()
{
    const HiddenObjectsGameData* data = GameData();
    // Both developer flags must be set, and the captions appear only during play.
    if (!data->m_bDeveloper || !data->m_bDeveloperAtStart || m_nGameState != GAME_STATE_PLAYING ||
        m_pFont == nullptr)
        return;
    // Every level has one param until the levels count their own.
    constexpr int param = 1;
    constexpr int paramCount = 1;
    // Only written lines move y down: with the developer key off, the current level stands at 18
    // whatever its index; with it on, the third level stands at 54.
    float y = CAPTION_LINE;
    WCHAR line[MAX_PATH];
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
    {
        // Compared as signed numbers, so a current level of -1 matches no row. The number shown
        // counts from 1.
        const bool current = static_cast<int32_t>(i) == m_nCurrentLevel;
        const int number = static_cast<int>(i + 1);
        if (data->m_abDeveloperKeys[0])
            FormatStringN(line, MAX_PATH, current ? u"* lvl %d - param %d/%d" : u"lvl %d - param %d/%d",
                          number, param, paramCount);
        else if (current)
            FormatStringN(line, MAX_PATH, u"lvl %d - param %d%s", number, param,
                          LevelKindCaption(m_ppLevels[i]));
        else
            continue;
        const C3DVector3 position = {10.0f, y, 0.0f};
        C3DVector3 out = {};
        m_pFont->DrawText(&out, line, &position, 0, CAPTION_COLOR, CAPTION_SCALE, CAPTION_SCALE, nullptr,
                          nullptr, 0);
        y += CAPTION_LINE;
    }
}
