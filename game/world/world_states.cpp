// The per-frame update: focus, view, click-abuse clock, cross-fade, the state's work and the automatic
// start of a requested level.
#include "core/timer_factor.h"
#include "game/levels/game_timer.h"
#include "game/levels/level.h"
#include "game/levels/tooltip.h"
#include "game/menus/menus.h"
#include "game/widgets/background.h"
#include "game/widgets/inertia_position.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "present/managed_object3d.h"
#include "present/screenshot.h"
#include "sound/sounds_manager.h"

#include <cmath>

namespace
{
// The loss of focus has been handled: the pause is asked for once per loss.
bool g_bFocusLossHandled = false;
} // namespace

void ResetFocusLossHandled()
{
    g_bFocusLossHandled = false;
}

ResultCode CHiddenObjectsWorld::Update()
{
    CWorldPrivate* p = m_pPrivate;
    if (m_bDataFault)
        return RESULT_FAIL;

    // 1. Without focus no game time passes once the cross-fade has ended.
    if (!p->m_bFocused)
    {
        if (!g_bFocusLossHandled)
        {
            g_bFocusLossHandled = true;
            if (m_nGameState == GAME_STATE_PLAYING)
                ShowPauseMenu();
        }
        if (GetFadeRatio() <= 0.0f)
        {
            if (m_pTimerFactor != nullptr)
                m_pTimerFactor->Update();
            return RESULT_OK;
        }
    }
    g_bFocusLossHandled = false;

    // 2.
    CManagedWorld::Update();
    UpdateSaveNotice();

    // 3. The drag inertia of the view: only a move in both axes moves the camera.
    if (CInertiaPosition* inertia = ViewInertia())
    {
        float delta[3] = {};
        inertia->GetDelta(delta);
        if (delta[0] != 0.0f && delta[1] != 0.0f)
        {
            CManagedObject3D* level = CurrentLevel();
            const float sign = level != nullptr && level->IsDragInverted() ? -1.0f : 1.0f;
            m_vCamera[0] += sign * delta[0];
            m_vCamera[1] += sign * delta[1];
        }
    }

    // 4. The eased camera move, the clamp with this frame's zoom requests and the views.
    UpdateCameraFrame(GetFadeRatio() > 0.0f);

    // 5. The click-abuse clock and the rubber band.
    UpdateInputClocks();

    // 6. The cross-fade and the touch marks.
    if (m_pScreenshot != nullptr)
        m_pScreenshot->Update();
    if (auto* touch = dynamic_cast<CWorldComponent*>(m_pTouchScreen))
        touch->Update();

    // 7.
    UpdateState();

    // 8. A requested level starts once nothing else runs.
    const bool loadingOrMessage =
        m_nGameState >= GAME_STATE_LEVEL_LOADING && m_nGameState <= GAME_STATE_OBJECTIVE;
    if (m_nNextLevel != -1 && m_nPendingGameState == GAME_STATE_NONE && !loadingOrMessage &&
        GetFadeRatio() <= 0.0f)
    {
        if (CBackground* background = Background())
            background->RandomizeLoading();
        SetGameState(GAME_STATE_LEVEL_LOADING, 1);
    }
    return RESULT_OK;
}

void CHiddenObjectsWorld::UpdateState()
{
    CWorldPrivate* p = m_pPrivate;
    HiddenObjectsGameData* data = GameData();
    const float tf = static_cast<float>(p->m_dTimerFactor);
    const CBackground* background = Background();
    // Logo 2 also shows when the backgrounds hold its splash screen.
    const auto keySet = [data, background](uint32_t logo)
    {
        return data->m_aszLogoKeys[logo][0] != 0 ||
               (logo == 1 && background != nullptr && background->m_abSplash[1]);
    };

    switch (m_nGameState)
    {
    case GAME_STATE_PLAYING:
    {
        m_nTooltipBusy = 0;
        for (uint32_t i = 0; i < m_nTooltipCount; ++i)
            if (CTooltip* tooltip = TooltipOf(m_ppTooltips[i]))
                if (const uint32_t busy = tooltip->UpdateFade())
                    m_nTooltipBusy = busy;
        // Each tooltip's fade keeps m_nTooltipBusy non-zero; the level's completion check sets
        // m_nLevelDone.
        CManagedObject3D* level = CurrentLevel();
        CLevel* current = LevelOf(level);
        if (current != nullptr)
        {
            m_nLevelDone = current->CheckCompletion();
            if (m_nLevelDone == 0 && m_nTooltipBusy == 0)
                current->CompleteAfterWords();
        }
        if (level != nullptr)
        {
            level->Update();
            if (current != nullptr)
                current->UpdateAmbientSounds();
            UpdatePlayingWidgets(level, current);
        }
        CGameTimer* timer = data->m_nPlayMode == PLAY_MODE_TIMED ? GameTimer() : nullptr;
        if (timer != nullptr && timer->UpdateClock() == GAME_TIMER_TIME_UP)
            CheckTimeOut();
        AddPlayTime(data->m_nPlayMode, data->m_nProfileSlot);
        break;
    }
    case GAME_STATE_LOGO_1:
    case GAME_STATE_LOGO_2:
    case GAME_STATE_LOGO_3:
    case GAME_STATE_LOGO_4:
        if (IsLogoTimeOver())
        {
            // The next logo with a key follows, then the title.
            GameState next = GAME_STATE_TITLE_LOADING;
            for (uint32_t logo = m_nGameState - GAME_STATE_LOGO_1 + 1; logo < INTRO_LOGO_COUNT; ++logo)
                if (keySet(logo))
                {
                    next = LogoState(logo);
                    break;
                }
            SetGameState(next, 1);
        }
        break;
    case GAME_STATE_TITLE_LOADING:
    case GAME_STATE_ENDING_LOADING:
    case GAME_STATE_LEVEL_LOADING:
        // The sounds fade with the picture.
        if (m_pSoundEngine != nullptr && m_pSoundsManager != nullptr)
            m_pSoundsManager->ApplyVolume(GetFadeRatio() * m_pSoundsManager->m_fVolume);
        break;
    case GAME_STATE_TITLE_ZOOM_IN:
    case GAME_STATE_ENDING_ZOOM_OUT:
        if (m_nGameState == GAME_STATE_ENDING_ZOOM_OUT && GetFadeRatio() > 0.0f)
            break;
        // Without a layered scene its advance is complete at once.
        if (m_pCurrentScreen != nullptr && !m_pCurrentScreen->AdvanceSlow())
            break;
        SlideToViewFromPointer();
        SetGameState(
            m_nGameState == GAME_STATE_TITLE_ZOOM_IN ? GAME_STATE_TITLE_SLIDE : GAME_STATE_ENDING_SLIDE, 0);
        break;
    case GAME_STATE_TITLE_SLIDE:
        if (m_pCurrentScreen == nullptr || m_pCurrentScreen->AdvanceFast())
            SetGameState(GAME_STATE_MAIN_MENU, 0);
        break;
    case GAME_STATE_ENDING_SLIDE:
        if (m_pCurrentScreen == nullptr || m_pCurrentScreen->AdvanceFast())
            SetGameState(GAME_STATE_ENDING_MENU, 0);
        break;
    case GAME_STATE_MAIN_MENU:
    case GAME_STATE_MORE_GAMES:
    case GAME_STATE_MORE_BONUS:
        SetViewDirectionFromPointer();
        UpdateMorePage();
        break;
    case GAME_STATE_CREDITS:
    {
        UpdateCreditsLogos();
        m_fTextScroll -= 2.0f * tf;
        const float height = static_cast<float>(p->m_nVirtualHeight);
        const float wrap = height / 2.0f + m_vTextSize[1];
        while (m_fTextScroll < -wrap)
            m_fTextScroll += 2.0f * wrap;
        while (m_fTextScroll > wrap)
            m_fTextScroll -= 2.0f * wrap;
        // While the text comes in for the first time it is held at the screen's bottom, a throw that
        // pushes it down stopping there; otherwise it glides with a throw of the pointer.
        if (m_bTextFirstPass && m_fTextScroll > height)
        {
            m_fTextScroll = height;
            if (CInertiaPosition* inertia = TextInertia())
                inertia->Stop();
        }
        m_fTextScroll += TextInertiaStep();
        UpdateCloseButton();
        break;
    }
    case GAME_STATE_LEGALS:
    {
        // A text shorter than the screen keeps its top at 0.
        const float lowest =
            std::fmin(0.75f * static_cast<float>(p->m_nVirtualHeight) - m_vTextSize[1], 0.0f);
        m_fTextScroll = std::fmin(std::fmax(m_fTextScroll + TextInertiaStep(), lowest), 0.0f);
        UpdateCloseButton();
        break;
    }
    case GAME_STATE_LEVEL_INTRO:
    case GAME_STATE_LEVEL_MESSAGE:
    case GAME_STATE_OBJECTIVE:
        UpdatePopupButtons();
        if (GetPopupAnswer(GetDialogCode()) != DIALOG_CODE_HANDLED &&
            (m_nGameState != GAME_STATE_LEVEL_INTRO || GetFadeRatio() <= 0.0f))
            SetGameState(GAME_STATE_PLAYING, 1);
        AddPlayTime(data->m_nPlayMode, data->m_nProfileSlot);
        break;
    case GAME_STATE_ENDING_MESSAGE:
        UpdatePopupButtons();
        if (GetPopupAnswer(GetDialogCode()) != DIALOG_CODE_HANDLED)
        {
            SlideToViewFromPointer();
            SetGameState(GAME_STATE_ENDING_ZOOM_OUT, 1);
        }
        break;
    case GAME_STATE_MINIGAME_DONE:
    {
        // The solved picture stays up until the next button is pressed.
        UpdateNavButtons(false, true, false);
        const uint32_t code = GetDialogCode();
        if (code == DIALOG_CODE_NEXT || code == DIALOG_CODE_NEXT_EX)
        {
            PlayMenuClick();
            // The page shown next gets its own navigation buttons back.
            if (CMenus* menus = Menus())
                menus->RefreshPage();
            SetGameState(GAME_STATE_PLAYING, 1);
        }
        break;
    }
    case GAME_STATE_ABUSE_PENALTY:
        UpdateAbusePenalty();
        AddPlayTime(data->m_nPlayMode, data->m_nProfileSlot);
        break;
    case GAME_STATE_TUTORIAL:
        UpdateTutorial();
        break;
    case GAME_STATE_ENDING_MENU:
        SetViewDirectionFromPointer();
        if (IsDialogClosed(GetDialogCode()))
        {
            PlayMenuClick();
            LeaveEndingMenu();
        }
        break;
    default:
        break;
    }
}

void CHiddenObjectsWorld::LeaveEndingMenu()
{
    const HiddenObjectsGameData* data = GameData();
    // The score pages are offered once the online score client exists; without it the title follows.
    if (m_pNetworkEngine != nullptr && data->m_bOnlineScores && !data->m_bDeveloperCode)
    {
        const ProfileData* record = CurrentRecord();
        if (data->m_bRegistered && record != nullptr && record->m_bSent)
        {
            EndingToTitle();
            return;
        }
        SetMenuPage(data->m_bRegistered && record != nullptr ? MENU_PAGE_OFFER_SCORES
                                                             : MENU_PAGE_OFFER_ACCOUNT);
        SetGameState(GAME_STATE_TITLE_LOADING, 1);
        return;
    }
    EndingToTitle();
}

bool CHiddenObjectsWorld::IsLogoTimeOver()
{
    // The backgrounds keep each logo's time; without them a logo is over at once. The last logo's test
    // does not restart the timer.
    CBackground* background = Background();
    if (background == nullptr)
        return true;
    return (m_nGameState == GAME_STATE_LOGO_4 ? background->IsLogoTimeOver()
                                              : background->UpdateLogoTimer()) != 0;
}

uint32_t CHiddenObjectsWorld::GetDialogCode()
{
    // The menu dialog's navigation buttons and keys answer here; without them nothing happened.
    CMenus* menus = Menus();
    return menus != nullptr ? menus->GetDialogCode() : DIALOG_CODE_HANDLED;
}

uint32_t CHiddenObjectsWorld::GetPopupAnswer(uint32_t code)
{
    // A pop-up that is not there, or holds no text, has nothing to show: it answers closed.
    CPopupText* popup = StatePopup();
    if (popup == nullptr || popup->m_szText == nullptr || popup->m_szText[0] == 0)
        return code == DIALOG_CODE_HANDLED ? DIALOG_CODE_CLOSE_EX : code;
    return popup->Update(code, 0.0f);
}

void CHiddenObjectsWorld::UpdateNavButtons(bool previous, bool next, bool close)
{
    if (CMenus* menus = Menus())
    {
        menus->HideNavButtons();
        menus->ShowNavButtons(previous, next, close, false);
        menus->UpdateNavButtons();
    }
}

void CHiddenObjectsWorld::UpdateCloseButton()
{
    // The menu dialog shows its close button alone here, and a press closes the page.
    UpdateNavButtons(false, false, true);
}

void CHiddenObjectsWorld::UpdatePopupButtons()
{
    const CPopupText* popup = StatePopup();
    UpdateNavButtons(popup != nullptr && popup->HasPreviousPage(), true, false);
}

void CHiddenObjectsWorld::UpdateTutorial()
{
    CLevel* level = LevelOf(CurrentLevel());
    const CPopupText* popup = StatePopup();
    UpdateNavButtons((popup != nullptr && popup->HasPreviousPage()) ||
                         (level != nullptr && level->HasPrevTutorialPage()),
                     level != nullptr && level->HasNextTutorialPage(), true);
    // The pop-up turns its own pages first; past them the level turns its tutorial's.
    bool close = false;
    switch (GetPopupAnswer(GetDialogCode()))
    {
    case DIALOG_CODE_HANDLED:
        break;
    case DIALOG_CODE_PREVIOUS:
        close = level == nullptr || Failed(level->PrevTutorialPage());
        break;
    case DIALOG_CODE_NEXT:
    case DIALOG_CODE_NEXT_EX:
        close = level == nullptr || Failed(level->NextTutorialPage());
        break;
    default:
        close = true;
        break;
    }
    if (!close)
        return;
    if (level != nullptr)
        MarkTutorialSeen(level->GetTutorialIndex(), 1);
    SetGameState(GAME_STATE_PLAYING, 1);
}

void CHiddenObjectsWorld::SlideToViewFromPointer()
{
    SetViewDirectionFromPointer();
    if (m_pCurrentScreen != nullptr)
        for (int i = 0; i < 3; ++i)
            m_pCurrentScreen->m_vSlide[i] = GameData()->m_vViewDirection[i];
}

void CHiddenObjectsWorld::SetViewDirectionFromPointer()
{
    const CWorldPrivate* p = m_pPrivate;
    const float direction[3] = {(p->m_fMouseX / static_cast<float>(p->m_nVirtualWidth) - 0.5f) * -2.0f,
                                (p->m_fMouseY / static_cast<float>(p->m_nVirtualHeight) - 0.5f) * -2.0f,
                                0.0f};
    SetViewDirection(direction);
}
