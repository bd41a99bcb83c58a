// The drawing of each state, the menus' actions, and the state changes deferred to the end of the frame.
#include "core/format_string.h"
#include "core/text.h"
#include "core/timer_factor.h"
#include "engine3d/vector.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/level.h"
#include "game/levels/tooltip.h"
#include "game/menus/menus.h"
#include "game/widgets/background.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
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
// Draws one frame for the current game state, then carries out the state change asked for during
// it. Render runs RenderState, one large switch that also does the slow loading of the loading
// states once the cross-fade has ended, and then RenderFrameEnd, which either captures the picture
// and makes the pending state current or draws the running fade. SetGameState feeds this: a
// deferred request waits in m_nPendingGameState for the frame's end, an immediate one changes
// m_nGameState on the spot. Slow work is bracketed by scene begin and end events and is often
// followed by RestartFrameClock.
constexpr uint32_t CAPTION_COLOR = 0xFFFFFF00u;
// The captions' size against the game text's.
constexpr float CAPTION_SCALE = 0.6f;

const WCHAR* LevelKindCaption(const CManagedObject3D* level)
{
    // A missing level is looked up as kind 0, so callers need no null test of their own.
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

// Asks for a state. A deferred request is only stored: the rest of the frame still runs in the old
// state, RenderFrameEnd captures the picture and then switches. A second deferred request in the
// same frame replaces the first, which the loading cases use to fall back to the main menu. An
// immediate change takes no capture, and it leaves a request that is already pending in place.
void CHiddenObjectsWorld::SetGameState(GameState state, uint8_t deferred)
{
    const HiddenObjectsGameData* data = GameData();
    // In developer mode, holding Control makes every change immediate, which skips the capture.
    // The high bit of GetKeyState means that the key is down.
    if (data != nullptr && data->m_bDeveloper && (GetKeyState(VK_CONTROL) & 0x8000) != 0)
        deferred = 0;
    if (deferred)
        m_nPendingGameState = state;
    else
    {
        // The state being left is kept because the language change returns to it.
        m_nPrevGameState = m_nGameState;
        m_nGameState = state;
    }
    // One click never acts in two states.
    m_nLevelDone = 0;
    // UpdateState works both values out again while a level is played, so leftovers from the state
    // being left cannot hold back the first messages of the next one.
    m_nTooltipBusy = 0;
    CWorldPrivate* p = m_pPrivate;
    // The button edges are dropped for a deferred request too, so code that runs later in this
    // frame already sees no click.
    for (uint32_t button = 0; button < 3; ++button)
    {
        p->m_abMouseReleased[button] = 0;
        p->m_abMousePressed[button] = 0;
    }
}

// Must run only with a state pending, as otherwise the current state would become GAME_STATE_NONE.
// RenderFrameEnd tests this, and captures first so that the picture still belongs to the old
// state.
void CHiddenObjectsWorld::ApplyPendingState()
{
    m_nPrevGameState = m_nGameState;
    m_nGameState = m_nPendingGameState;
    m_nPendingGameState = GAME_STATE_NONE;
}

// Above 0 while the cross-fade runs. Without a screenshot object it is 0, so the states that wait
// for the end of the fade go on at once instead of hanging.
float CHiddenObjectsWorld::GetFadeRatio() const
{
    return m_pScreenshot != nullptr ? m_pScreenshot->m_fFadeRatio : 0.0f;
}

void CHiddenObjectsWorld::CaptureFrame()
{
    if (m_pScreenshot != nullptr)
        m_pScreenshot->Capture(0, 0, 0, 0);
}

// Draws the last captured frame opaque as a backdrop. The loading and pause states use it so that
// they need not draw a scene that is about to be reset or must stand still.
void CHiddenObjectsWorld::RenderCapture()
{
    if (m_pScreenshot != nullptr)
        m_pScreenshot->RenderWithAlpha(255);
}

// Called after slow work. Updating the timer here takes the time spent loading out of the next
// frame's step, so that animations and clocks do not jump.
void CHiddenObjectsWorld::RestartFrameClock()
{
    if (m_pTimerFactor != nullptr)
        m_pTimerFactor->Update();
    m_bMouseBlocked = 1;
}

// The callback is optional. The loading cases send the begin and end codes in pairs, so a new
// early exit between them must still send the end code.
void CHiddenObjectsWorld::SendWorldEvent(uint32_t code)
{
    if (m_pfnEventCallback != nullptr)
        m_pfnEventCallback(code, 0);
}

// The order matters: RenderState may ask for a new state, and RenderFrameEnd applies it within the
// same frame. Only the base class's result is returned, so a failed load inside a state shows as a
// fallback state and not as an error here.
ResultCode CHiddenObjectsWorld::Render()
{
    RenderState();
    RenderFrameEnd();
    // A changed option, name or account is written in the frame it changed.
    SaveChangedOptions();
    return CManagedWorld::Render();
}

// Turns a menu button's action into a state or a game start. The pages go through their loading
// state by a deferred request, so the menu is captured and fades out before the page's text is
// read. Unknown actions are ignored.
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

// The switch looks at the state once. A case that changes the state immediately is still finished
// as the old one, and the new state gets its own drawing in the next frame unless the case draws
// it itself.
void CHiddenObjectsWorld::RenderState()
{
    const HiddenObjectsGameData* data = GameData();
    CBackground* background = Background();
    // Read once for the whole frame. The loading cases wait for it, so their slow work does not
    // freeze a half-finished fade.
    const bool noFade = GetFadeRatio() <= 0.0f;
    switch (m_nGameState)
    {
    case GAME_STATE_PLAYING:
    {
        // The HUD (toolbar, menu bar, hint, particles, timed clock) draws around the level, and the
        // level's queued messages and unseen tutorial open from here.
        CManagedObject3D* level = CurrentLevel();
        // The level object and its CLevel view are tested separately below, since LevelOf can give
        // null.
        CLevel* current = LevelOf(level);
        if (CMenus* menus = Menus())
            menus->HideGameButtons();
        if (level != nullptr)
            level->Render();
        // Comes after the level so that the star lies over it, and before the widgets, which draw
        // over both.
        if (current != nullptr)
            current->RenderStar();
        if (level != nullptr)
            RenderPlayingWidgets(level);
        // The level's (else a tooltip's) next queued message opens; without one, a tutorial the player
        // has not seen.
        const bool message = m_nLevelDone == 0 && m_nTooltipBusy == 0 &&
                             m_nPendingGameState != GAME_STATE_TUTORIAL &&
                             !Failed(ShowLevelMessage(GAME_STATE_LEVEL_MESSAGE));
        // ShowLevelMessage has already run by now and has opened a queued message if there was
        // one, so "message" means that a pop-up is on its way. A level in its quiz state takes
        // this branch, and its tutorial is not opened from here.
        if (current != nullptr && current->IsQuizzState())
        {
            // The quiz shows over the HUD once nothing else is shown or on its way.
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(level);
            if (!message && m_nPendingGameState == GAME_STATE_NONE && noFade && scene != nullptr)
                scene->RenderQuizz();
            else if (background != nullptr)
                background->RenderFade(255);
        }
        else if (!message && current != nullptr && data->m_nPlayMode != PLAY_MODE_BONUS &&
                 !IsTutorialSeen(current->GetTutorialIndex()) && !current->IsMenuBarHidden())
            ShowTutorial(current->GetTutorialIndex());
        break;
    }
    case GAME_STATE_MAIN_MENU:
        // The layers marked B show behind the main page only.
        if (m_pCurrentScreen != nullptr)
            m_pCurrentScreen->RenderParallax(true, Menus() == nullptr || Menus()->m_nPage != MENU_PAGE_MAIN);
        RenderMainMenu();
        break;
    case GAME_STATE_LOGO_1:
    case GAME_STATE_LOGO_2:
    case GAME_STATE_LOGO_3:
    case GAME_STATE_LOGO_4:
        if (background != nullptr)
        {
            // The logo states must have consecutive values: GAME_STATE_LOGO_3 gives index 2.
            const uint32_t logo = m_nGameState - GAME_STATE_LOGO_1;
            // The first logo passes on its own splash entry, the second passes 2 when the
            // backgrounds hold the second splash, and the others pass 0.
            const uint32_t splash = logo == 0                                ? background->m_abSplash[0]
                                    : logo == 1 && background->m_abSplash[1] ? 2
                                                                             : 0;
            // ShowLogo is called in each frame of the state. When it succeeds the clock is
            // restarted, so the time it took does not count against the logo.
            if (!Failed(background->ShowLogo(logo, splash)))
                RestartFrameClock();
            background->RenderLogo();
        }
        break;
    // Keeps the loading picture up until the fade has ended. The immediate change then leaves the
    // slow work to a later frame, when that picture is fully on the screen.
    case GAME_STATE_TITLE_LOADING:
        RenderCapture();
        RenderLoading(background);
        if (noFade)
            SetGameState(GAME_STATE_TITLE_PREPARE, 0);
        break;
    // Lasts one frame. The loading picture is drawn before the scene is loaded, so the deferred
    // change at the end captures it and the title scene fades in from it.
    case GAME_STATE_TITLE_PREPARE:
    {
        RenderCapture();
        if (background != nullptr)
            background->ReleaseLogo();
        RenderLoading(background);
        SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
        uint32_t normal = 0;
        uint32_t timed = 0;
        // The two lookups must succeed before their indices are used, and the order of the &&
        // guarantees it. A player who has completed either mode gets the outro scene as title; a
        // failed lookup gives the intro scene.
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
    case GAME_STATE_TITLE_ZOOM_IN:
        if (m_pCurrentScreen != nullptr)
            m_pCurrentScreen->RenderZoomIn();
        break;
    case GAME_STATE_TITLE_SLIDE:
    case GAME_STATE_ENDING_SLIDE:
        if (m_pCurrentScreen != nullptr)
            m_pCurrentScreen->RenderSlide();
        break;
    case GAME_STATE_ENDING_ZOOM_OUT:
        if (m_pCurrentScreen != nullptr)
            m_pCurrentScreen->RenderZoomOut();
        break;
    case GAME_STATE_ENDING_MENU:
        if (m_pCurrentScreen != nullptr)
            m_pCurrentScreen->RenderParallax(false, false);
        // Done while drawing because UpdateState only reads the dialog's answer in this state and
        // does not show the button.
        UpdateCloseButton();
        RenderPageButtons();
        break;
    // The short way to the main menu: the title scene is loaded as in the prepare state, but the
    // zoom and the slide are left out.
    case GAME_STATE_TITLE_DIRECT:
        RenderCapture();
        RenderLoading(background);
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
        RenderLoading(background);
        if (noFade)
        {
            // When the requested language cannot be loaded it is marked as unavailable, and the
            // strings are loaded again with LANGUAGE_NONE so that the game still has texts.
            if (Failed(LoadGameStrings(m_nRequestedLanguage)) && m_pStringsManager != nullptr)
            {
                // The request may lie outside the table of languages, so it is checked before it
                // is used as an index.
                if (m_nRequestedLanguage < LANGUAGE_COUNT)
                    m_pStringsManager->m_abAvailable[m_nRequestedLanguage] = 0;
                LoadGameStrings(LANGUAGE_NONE);
            }
            // Takes over the language that was really loaded, so that after a fallback the request
            // and the texts agree again.
            if (m_pStringsManager != nullptr)
                m_nRequestedLanguage = m_pStringsManager->m_nLanguage;
            // Goes back to the state from which the change was asked for, through a new capture
            // and fade.
            SetGameState(m_nPrevGameState, 1);
        }
        break;
    case GAME_STATE_MORE_GAMES_LOADING:
    case GAME_STATE_MORE_BONUS_LOADING:
        if (m_pCurrentScreen != nullptr)
            m_pCurrentScreen->RenderParallax(true, true);
        if (background != nullptr)
            background->Render(false, true, false, false);
        if (noFade)
        {
            // The page is asked for first. If it cannot be opened, the request for the main menu
            // below replaces this one before the frame's end applies it.
            SetGameState(m_nGameState == GAME_STATE_MORE_GAMES_LOADING ? GAME_STATE_MORE_GAMES
                                                                       : GAME_STATE_MORE_BONUS,
                         1);
            SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
            if (!OpenMorePage(m_nGameState == GAME_STATE_MORE_BONUS_LOADING))
                SetGameState(GAME_STATE_MAIN_MENU, 1);
            SendWorldEvent(WORLD_EVENT_SCENE_END);
        }
        break;
    case GAME_STATE_MORE_GAMES:
    case GAME_STATE_MORE_BONUS:
        RenderMorePage();
        break;
    case GAME_STATE_CREDITS:
        // The text scrolls over the logos.
        RenderPageButtons();
        RenderCreditsText();
        // An answer counts only after the fade. The page has already been drawn in this frame, so
        // its logos and text can be released here and the capture at the frame's end still shows
        // them.
        if (noFade && IsDialogClosed(GetDialogCode()))
        {
            PlayMenuClick();
            if (Menus() != nullptr)
                Menus()->ReleaseLogos();
            ReleaseCreditsText();
            SetGameState(GAME_STATE_MAIN_MENU, 1);
        }
        break;
    case GAME_STATE_LEGALS:
        RenderTextLines();
        RenderPageButtons();
        if (noFade && IsDialogClosed(GetDialogCode()))
        {
            PlayMenuClick();
            ReleaseTextLines();
            SetGameState(GAME_STATE_MAIN_MENU, 1);
        }
        break;
    case GAME_STATE_CREDITS_LOADING:
        RenderLoading(background);
        if (noFade)
        {
            SetGameState(GAME_STATE_CREDITS, 1);
            // The logos are loaded only once the text is there, so a failure that leads back to
            // the menu leaves no logos to release.
            if (Failed(LoadPageText(true)))
                SetGameState(GAME_STATE_MAIN_MENU, 1);
            else if (Menus() != nullptr)
                Menus()->LoadLogosCredits();
        }
        break;
    case GAME_STATE_LEGALS_LOADING:
        RenderLoading(background);
        if (noFade)
        {
            SetGameState(GAME_STATE_LEGALS, 1);
            SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
            if (Failed(LoadPageText(false)))
            {
                // Whatever lines the failed load left are dropped, since the legals page, which
                // normally releases them, is never entered.
                ReleaseTextLines();
                SetGameState(GAME_STATE_MAIN_MENU, 1);
            }
            SendWorldEvent(WORLD_EVENT_SCENE_END);
        }
        break;
    case GAME_STATE_ENDING_LOADING:
        RenderCapture();
        RenderLoading(background);
        if (noFade)
            SetGameState(GAME_STATE_ENDING_PREPARE, 0);
        break;
    case GAME_STATE_ENDING_PREPARE:
        RenderCapture();
        RenderLoading(background);
        SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
        ShowOutroScreen();
        SendWorldEvent(WORLD_EVENT_SCENE_END);
        // An ending message in the "ingame" pop-up is shown first.
        if (HasIngameMessage())
            SetGameState(GAME_STATE_ENDING_MESSAGE, 1);
        else
        {
            SlideToViewFromPointer();
            // Without a message the zoom-out begins in this very frame: the state changes at once
            // and its first picture is drawn here over the loading picture, with no wait for the
            // next frame.
            SetGameState(GAME_STATE_ENDING_ZOOM_OUT, 0);
            if (m_pCurrentScreen != nullptr)
                m_pCurrentScreen->RenderZoomOut();
        }
        RestartFrameClock();
        break;
    case GAME_STATE_ENDING_MESSAGE:
    case GAME_STATE_LEVEL_MESSAGE:
    case GAME_STATE_OBJECTIVE:
        RenderPopup(StatePopup(), true, true, false);
        RenderPageButtons();
        break;
    case GAME_STATE_LEVEL_LOADING:
        RenderCapture();
        // A next param of -1 stands for a whole level to load. A mere change of param keeps the
        // captured picture without the loading screen.
        if (m_nNextParam == -1)
            RenderLoading(background);
        RenderLevelLoading();
        break;
    case GAME_STATE_LEVEL_INTRO_FADE:
        // The pop-up is updated here with "nothing answered", because UpdateState has no case for
        // this state. A click during the fade therefore cannot close the intro.
        if (CPopupText* popup = StatePopup())
            popup->Update(DIALOG_CODE_HANDLED, 0.0f);
        RenderIntroPopup(background);
        if (noFade)
            SetGameState(GAME_STATE_LEVEL_INTRO_START, 0);
        break;
    case GAME_STATE_LEVEL_INTRO_START:
    case GAME_STATE_LEVEL_START:
        if (m_nGameState == GAME_STATE_LEVEL_START)
        {
            RenderCapture();
            if (m_nNextParam == -1 && background != nullptr)
                background->Render(false, true, true, false);
        }
        else
            RenderIntroPopup(background);
        // The state changes before StartLevel runs, so code called from there already sees the
        // playing or intro state. LEVEL_START leads straight to play, while LEVEL_INTRO_START
        // leads to the intro, which stays until it is answered.
        SetGameState(m_nGameState == GAME_STATE_LEVEL_START ? GAME_STATE_PLAYING : GAME_STATE_LEVEL_INTRO, 0);
        SendWorldEvent(WORLD_EVENT_SCENE_BEGIN);
        StartLevel(m_nNextLevel);
        SendWorldEvent(WORLD_EVENT_SCENE_END);
        RestartFrameClock();
        break;
    case GAME_STATE_LEVEL_INTRO:
        RenderPopup(StatePopup(), true, false, true);
        RenderPageButtons();
        // UpdateState has run before this drawing, so a pending state means that the intro is
        // closing. The clock is restarted for the state that follows.
        if (m_nPendingGameState != GAME_STATE_NONE)
            RestartFrameClock();
        break;
    case GAME_STATE_PAUSE_MENU:
        // The pause menu draws over the captured screen; its more-bonus action is the world's.
        RenderCapture();
        RenderPauseMenu();
        break;
    case GAME_STATE_ABUSE_PENALTY:
        RenderCapture();
        if (background != nullptr)
            background->RenderAbuse();
        break;
    case GAME_STATE_MINIGAME_DONE:
        RenderCapture();
        if (background != nullptr)
            background->RenderFade(255);
        // Comes after the fade, so the solved picture stands over the covered capture.
        if (CLevel* level = LevelOf(CurrentLevel()))
            level->RenderSolved();
        RenderPageButtons();
        break;
    case GAME_STATE_TUTORIAL:
        if (CPopupText* popup = StatePopup())
            popup->RenderBackground(true, true, false);
        if (CLevel* level = LevelOf(CurrentLevel()))
            level->RenderTutorial();
        // Once the tutorial is closing its buttons are left out, so they do not get into the
        // picture that fades away.
        if (m_nPendingGameState == GAME_STATE_NONE)
            RenderPageButtons();
        break;
    default:
        break;
    }
}

void CHiddenObjectsWorld::RenderLoading(CBackground* background)
{
    if (background != nullptr)
        background->RenderLoading();
}

// Shared by the intro's fade and start states, so the picture does not change between them while
// the level is being started.
void CHiddenObjectsWorld::RenderIntroPopup(CBackground* background)
{
    RenderPopup(StatePopup(), true, false, true);
    if (background != nullptr)
        background->Render(true, false, false, false);
}

// Goes through the tooltips twice, first for those not closed and then for the closed ones. With
// open, closed, open at indices 0, 1, 2 the drawing order is 0, 2, 1.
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

// Runs each frame of the loading state until it asks for the next state. The old level is reset,
// then the intro decides between the intro pop-up and a direct start.
void CHiddenObjectsWorld::RenderLevelLoading()
{
    const bool paramChange = m_nNextParam != -1;
    // A whole level waits for the fade to end; a change of param goes on at once, since it shows
    // no loading screen.
    if (GetFadeRatio() > 0.0f && !paramChange)
        return;
    CManagedObject3D* current = CurrentLevel();
    // Going from level 3 to 4 resets level 3, and so does a new param within level 3. Entering
    // level 3 again with no param asked for leaves it as it was.
    if (current != nullptr && (m_nCurrentLevel != m_nNextLevel || paramChange))
        current->Reset();
    // The next param's intro message goes to the "waiting" pop-up over the param's own picture; without
    // one the level starts.
    if (!Failed(ShowLevelIntro()))
    {
        LoadIntroBackground();
        SetGameState(GAME_STATE_LEVEL_INTRO_FADE, 1);
    }
    else
        SetGameState(GAME_STATE_LEVEL_START, 0);
}

// Looks at the next level rather than the current one, because StartLevel has not run yet. A bad
// index, a missing param or an empty picture name leaves the background as it is.
void CHiddenObjectsWorld::LoadIntroBackground()
{
    CLevel* level =
        m_ppLevels != nullptr && m_nNextLevel >= 0 && static_cast<uint32_t>(m_nNextLevel) < m_nLevelCount
            ? LevelOf(m_ppLevels[m_nNextLevel])
            : nullptr;
    CBackground* background = Background();
    if (level == nullptr || background == nullptr)
        return;
    // Without a requested param, the one the level currently stands at supplies the picture.
    const CLevelParam* param =
        level->GetParam(m_nNextParam != -1 ? static_cast<uint32_t>(m_nNextParam) : level->m_nCurrentParam);
    if (param == nullptr || param->m_szBackground[0] == 0)
        return;
    WCHAR name[LEVEL_NAME_SIZE];
    CharToWide(param->m_szBackground, name);
    background->Load_ExtraBackground(name);
}

// Ends the frame in a fixed order: the capture or the fade, the touch marks, the cover for lost
// focus, then the texts on top.
void CHiddenObjectsWorld::RenderFrameEnd()
{
    if (m_nPendingGameState != GAME_STATE_NONE)
    {
        // The capture must come before the switch and before the captions and notice below, which
        // therefore do not become part of the fading picture.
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
    if (m_nGameState == GAME_STATE_ENDING_PREPARE)
    {
        RenderPopup(StatePopup(), true, true, false);
        RenderPageButtons();
    }
    // Without focus the backgrounds' fade draws the frame black.
    if (!m_pPrivate->m_bFocused && Background() != nullptr)
    {
        Background()->RenderFade(255);
        Background()->RenderFade(255);
    }
    RenderDeveloperCaptions();
    RenderSaveNotice();
}

void CHiddenObjectsWorld::RenderDeveloperCaptions()
{
    const HiddenObjectsGameData* data = GameData();
    if (!data->m_bDeveloper || !data->m_bDeveloperAtStart || m_nGameState != GAME_STATE_PLAYING ||
        m_pFont == nullptr)
        return;
    // With the default text size of 30 the captions are 18 units wide and high.
    const float width = CAPTION_SCALE * m_GameTextStyle.m_fWidth;
    const float lineHeight = CAPTION_SCALE * m_GameTextStyle.m_fHeight;
    float y = lineHeight;
    WCHAR line[MAX_PATH];
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
    {
        // The index counts from 0 and the captions from 1, for levels as well as for params.
        const bool current = static_cast<int32_t>(i) == m_nCurrentLevel;
        const int number = static_cast<int>(i + 1);
        const CLevel* level = LevelOf(m_ppLevels[i]);
        const int param = level != nullptr ? static_cast<int>(level->m_nCurrentParam + 1) : 1;
        const int paramCount = level != nullptr ? static_cast<int>(level->m_nParamCount) : 1;
        // The first developer key lists all levels and marks the current one, for example "* lvl 3
        // - param 1/3". Without it only the current level is shown, with its kind, for example
        // "lvl 3 - param 1 - JIGSAW".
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
        m_pFont->DrawText(&out, line, &position, 0, CAPTION_COLOR, width, lineHeight, nullptr, nullptr, 0);
        // Moves down only after a line was drawn, so the single caption stays in the top row
        // whatever the level's number.
        y += lineHeight;
    }
}
