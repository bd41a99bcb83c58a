// The world's pointer callbacks, the click dispatch with its click rule and
// missed-click series, and the developer keys of its message handler.
#include "game/world/hidden_objects_world.h"

#include "core/world_3d_module.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/click_rule.h"
#include "game/world/input_targets.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "present/strings_manager.h"
#include "sound/music_manager.h"
#include "sound/sounds_manager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns the click rule's settings from seconds into timer ticks: 2 seconds become 60 ticks.
constexpr float TICKS_PER_SECOND = 30.0f;
// The view tilts by this much of the drag's share of the screen.
constexpr float DRAG_TILT = 5.0f;
// Zoom step for each unit of change in finger distance: spreading the fingers by 40 gives a step
// of 0.2.
constexpr float PINCH_ZOOM = 0.005f;
constexpr float SPEED_STEP = 0.2f;
// Greatest distance from the rest position that counts. OnAcceleration multiplies it by 5, so this
// range covers -1 to 1.
constexpr float TILT_X_RANGE = 0.2f;
// This limit is around zero, not around the rest position. Doubled in OnAcceleration, it also
// gives -1 to 1.
constexpr float TILT_Y_RANGE = 0.5f;
constexpr float TILT_X_BIAS = 0.1f;
constexpr uint32_t ORIENTATION_LANDSCAPE_RIGHT = 4;
constexpr uint32_t SYSTEM_EVENT_RELAYOUT = 11;
constexpr uint32_t LANGUAGE_KEY_COUNT = 9;
// The developer's finishing key: a fixed play time of 12 h 34 min 1680 ticks.
constexpr float FINISH_TICKS = 1680.0f;
constexpr uint8_t FINISH_MINUTES = 34;
constexpr uint8_t FINISH_HOURS = 12;

// GetKeyState reports a held key in the high bit. The low bit holds the toggle state, so the mask
// is needed.
bool IsCtrlHeld()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool IsCreditsOrLegals(GameState state)
{
    return state == GAME_STATE_CREDITS || state == GAME_STATE_LEGALS;
}

void Toggle(uint8_t* flag)
{
    *flag = *flag != 0 ? 0 : 1;
}
} // namespace

// Gives null for a null level and for one that does not implement CLevelInput, so callers test the
// result before using it.
CLevelInput* LevelInputOf(CManagedObject3D* level)
{
    return dynamic_cast<CLevelInput*>(level);
}

CTooltipInput* TooltipInputOf(CManagedObject3D* tooltip)
{
    return dynamic_cast<CTooltipInput*>(tooltip);
}

// Built afresh from the game data at every use, so changed settings apply at once. Without game
// data the rule is all zeros.
ClickAbuseRule CHiddenObjectsWorld::AbuseRule() const
{
    const HiddenObjectsGameData* data = GameData();
    ClickAbuseRule rule = {};
    if (data != nullptr)
    {
        rule.m_fWindow = data->m_fAbuseUnderSeconds * TICKS_PER_SECOND;
        rule.m_fPenalty = data->m_fAbuseSeconds * TICKS_PER_SECOND;
        rule.m_nOverClick = data->m_nAbuseOverClick;
    }
    return rule;
}

// The rubber band stays at the 1.0 set by OnPointerDown while the pointer is held. After release
// it loses 0.1 per unit of the timer factor, so at a factor of 1 it reaches 0 in ten calls and
// stops there.
void CHiddenObjectsWorld::UpdateInputClocks()
{
    const float tf = static_cast<float>(m_pPrivate->m_dTimerFactor);
    AdvanceAbuseClock(AbuseRule(), m_fAbuseTimer, tf);
    if (!m_bPointerDown)
        m_fRubberBand = std::max(0.0f, m_fRubberBand - tf * 0.1f);
}

// Counts the penalty down and ends it only once the timer falls below zero. The missed-click
// series is cleared before play resumes, so the player starts with a clean count.
void CHiddenObjectsWorld::UpdateAbusePenalty()
{
    m_fPenaltyTimer -= static_cast<float>(m_pPrivate->m_dTimerFactor);
    if (m_fPenaltyTimer >= 0.0f)
        return;
    m_fPenaltyTimer = 0.0f;
    ClearAbuseSeries(AbuseRule(), {m_fAbuseTimer, m_nAbuseCount, m_fPenaltyTimer});
    SetGameState(GAME_STATE_PLAYING, 1);
}

// Quiz states and levels that ignore the click rule wipe the series instead of adding to it.
// Otherwise CountMissedClick decides, told whether the level is already done, and a true result
// starts the penalty.
void CHiddenObjectsWorld::OnSceneMiss(CManagedObject3D* level)
{
    const ClickAbuseRule rule = AbuseRule();
    const ClickAbuseSeries series = {m_fAbuseTimer, m_nAbuseCount, m_fPenaltyTimer};
    if (level->IsQuizzState() || level->IgnoresClickAbuse())
    {
        ClearAbuseSeries(rule, series);
        return;
    }
    CLevelInput* input = LevelInputOf(level);
    const bool done = input != nullptr && input->GetLevelState() == LEVEL_STATE_DONE;
    if (CountMissedClick(rule, series, done))
        SetGameState(GAME_STATE_ABUSE_PENALTY, 1);
}

// Remembers where the press began, which OnPointerUp needs to tell a click from a drag. The
// toolbar is asked first; if it takes the press, no touch mark is added and no drag begins. The
// result is RESULT_FAIL on every path.
ResultCode CHiddenObjectsWorld::OnPointerDown(float x, float y, uint32_t pointer)
{
    m_vPointerDown[0] = m_vPointerLast[0] = x;
    m_vPointerDown[1] = m_vPointerLast[1] = y;
    m_vPointerDown[2] = m_vPointerLast[2] = 0.0f;
    m_bPointerDown = 1;
    m_fRubberBand = 1.0f;
    const GameState state = m_nGameState;
    if (state == GAME_STATE_PLAYING)
        StopCameraMove();
    // The test for a pending state keeps a second tap from skipping again while the change to the
    // next logo is still waiting.
    if (state >= GAME_STATE_LOGO_1 && state <= GAME_STATE_LOGO_4 && m_nPendingGameState == GAME_STATE_NONE &&
        m_pBackground != nullptr)
        m_pBackground->SkipLogo();
    if (state == GAME_STATE_PLAYING)
    {
        CManagedObject3D* level = CurrentLevel();
        const bool toolbarShown = level == nullptr || !level->IsToolbarHidden();
        if (toolbarShown && ToolbarInput() != nullptr && !Failed(ToolbarInput()->OnPointerDown(x, y)))
            return RESULT_FAIL;
        if (m_pTouchScreen != nullptr)
            m_pTouchScreen->AddMark(x, y, pointer);
        // A level that handles the pointer itself gets the press; otherwise the scrolling inertia
        // does. OnPointerMove and OnPointerUp make the same choice, so one drag stays with one
        // receiver.
        if (level != nullptr && level->TakesPointerInput())
            level->OnPointerDown(x, y);
        else if (m_pInertiaPos != nullptr)
            m_pInertiaPos->Begin(x, y);
    }
    else if (IsCreditsOrLegals(state) && m_pInertiaCredits != nullptr)
        m_pInertiaCredits->Begin(x, y);
    return RESULT_FAIL;
}

// Acts only while the first mouse button is held. During play the drag moves both the view
// direction and the camera; in the credits and legals it scrolls the text.
ResultCode CHiddenObjectsWorld::OnPointerMove(float x, float y, uint32_t pointer)
{
    if (!m_pPrivate->m_abMouseDown[0])
        return RESULT_FAIL;
    // The movement since the last event, not since the press. It must be worked out before
    // m_vPointerLast is overwritten.
    const float d[3] = {x - m_vPointerLast[0], y - m_vPointerLast[1], 0.0f};
    m_vPointerLast[0] = x;
    m_vPointerLast[1] = y;
    m_vPointerLast[2] = 0.0f;
    const GameState state = m_nGameState;
    CManagedObject3D* level = CurrentLevel();
    const bool toolbarShown = level == nullptr || !level->IsToolbarHidden();
    // A drag that belongs to the toolbar must not move the scene as well, and nothing moves while
    // a state change is waiting.
    if (state == GAME_STATE_PLAYING && m_nPendingGameState == GAME_STATE_NONE &&
        (ToolbarInput() == nullptr || !ToolbarInput()->IsDragging()))
    {
        const HiddenObjectsGameData* data = GameData();
        if (data != nullptr && m_pPrivate->m_nVirtualWidth != 0 && m_pPrivate->m_nVirtualHeight != 0)
        {
            // Dragging 100 across a virtual width of 1000 adds 5 * 100 / 1000 = 0.5 to the tilt,
            // which SetViewDirection then limits. The size test above guards the division.
            const float tilt[3] = {data->m_vViewDirection[0] + DRAG_TILT * d[0] / m_pPrivate->m_nVirtualWidth,
                                   data->m_vViewDirection[1] +
                                       DRAG_TILT * d[1] / m_pPrivate->m_nVirtualHeight,
                                   data->m_vViewDirection[2]};
            SetViewDirection(tilt);
        }
        const float sign = level != nullptr && level->IsDragInverted() ? -1.0f : 1.0f;
        m_vCamera[0] += sign * d[0];
        m_vCamera[1] += sign * d[1];
    }
    else if (IsCreditsOrLegals(state))
        m_fTextScroll += d[1];

    if (state == GAME_STATE_PLAYING)
    {
        if (toolbarShown && ToolbarInput() != nullptr && !Failed(ToolbarInput()->OnPointerMove(x, y)))
            return RESULT_FAIL;
        if (m_pTouchScreen != nullptr)
            m_pTouchScreen->AddMark(x, y, pointer);
        if (level != nullptr && level->TakesPointerInput())
            level->OnPointerMove(x, y, d);
        else if (m_pInertiaPos != nullptr)
            m_pInertiaPos->Move(x, y);
    }
    else if (IsCreditsOrLegals(state) && m_pInertiaCredits != nullptr)
        m_pInertiaCredits->Move(x, y);
    return RESULT_FAIL;
}

// Ends the touch without a click or a drag end. Clearing the pinch distance makes the next pinch
// start afresh, and clearing the pointer flag lets the rubber band run down.
ResultCode CHiddenObjectsWorld::OnPointerCancel(float, float, uint32_t)
{
    m_vPointerLast[0] = m_vPointerLast[1] = m_vPointerLast[2] = 0.0f;
    m_fPinchDistance = 0.0f;
    m_bPointerDown = 0;
    return RESULT_FAIL;
}

// Offers a release to the widgets in a fixed order: toolbar drag, toolbar buttons, hint, tooltips.
// True means the release is used up and must not reach the level. The level must not be null.
bool CHiddenObjectsWorld::OfferReleaseToWidgets(float x, float y, CManagedObject3D* level)
{
    const bool toolbarShown = !level->IsToolbarHidden();
    const bool menuBarShown = !level->IsMenuBarHidden();
    if (toolbarShown && ToolbarInput() != nullptr && !Failed(ToolbarInput()->OnPointerUp(x, y)))
        return true;
    // The marker fades on any release the toolbar did not take just before, even if a later widget
    // uses the release.
    if (HintInput() != nullptr)
        HintInput()->FadeOutMarker();
    if (menuBarShown && ToolbarInput() != nullptr && !Failed(ToolbarInput()->OnButtonClick(x, y)))
    {
        if (m_pMenuDialog != nullptr)
            m_pMenuDialog->PlayClickSound();
        return true;
    }
    if (!level->IsHintDisabled() && HintInput() != nullptr && !Failed(HintInput()->OnClick(x, y)))
    {
        if (CLevelInput* input = LevelInputOf(level))
            input->ShowHint();
        return true;
    }
    if (menuBarShown && !Failed(DispatchTooltipClick(x, y)))
        return true;
    // A release on the toolbar that no button took is still used up. Without this it would reach
    // the scene behind and could count as a missed click.
    return toolbarShown && ToolbarInput() != nullptr && !Failed(ToolbarInput()->HitTest(x, y));
}

// Only hidden objects scenes take part in the missed-click rule; other kinds get the click and
// their result is ignored.
void CHiddenObjectsWorld::ClickLevel(float x, float y, CManagedObject3D* level)
{
    if (level->m_nKind != ELEMENT_KIND_HIDDEN_OBJECTS_SCENE)
    {
        level->OnClick(x, y);
        return;
    }
    CLevelInput* input = LevelInputOf(level);
    CManagedObject3D* open = input != nullptr ? input->GetOpenTooltip() : nullptr;
    CTooltipInput* tooltip = open != nullptr ? TooltipInputOf(open) : nullptr;
    // While the scene's tooltip is open, the level is not asked at all and the click goes to
    // OnSceneMiss. A click the scene accepts clears the series.
    if ((tooltip == nullptr || !tooltip->IsOpen()) && !Failed(level->OnClick(x, y)))
        ClearAbuseSeries(AbuseRule(), {m_fAbuseTimer, m_nAbuseCount, m_fPenaltyTimer});
    else
        OnSceneMiss(level);
}

// The distance from the press decides whether this is a click or the end of a drag. Widgets come
// first, then the level's click, then the end of the drag. The result is RESULT_FAIL on every
// path.
ResultCode CHiddenObjectsWorld::OnPointerUp(float x, float y, uint32_t)
{
    // Straight-line distance: a press at (100, 100) released at (103, 104) gives 5.
    const float distance = std::hypot(x - m_vPointerDown[0], y - m_vPointerDown[1]);
    m_vPointerLast[0] = m_vPointerLast[1] = m_vPointerLast[2] = 0.0f;
    m_fPinchDistance = 0.0f;
    m_bPointerDown = 0;
    const GameState state = m_nGameState;
    CManagedObject3D* level = CurrentLevel();
    CLevelInput* input = level != nullptr ? LevelInputOf(level) : nullptr;
    // On a level that cannot zoom, IsClickRelease is told so through this flag. Levels with
    // CLevelInput answer for themselves, others are judged by LevelCanZoom, and with no level the
    // flag is false.
    const bool alwaysClick = input != nullptr ? !input->CanZoom() : level != nullptr && !LevelCanZoom(level);
    const bool click = IsClickRelease(distance, alwaysClick);
    const bool dragEnd = IsDragEndRelease(distance, alwaysClick);
    if (state == GAME_STATE_PLAYING && m_nPendingGameState == GAME_STATE_NONE && level != nullptr)
    {
        if (OfferReleaseToWidgets(x, y, level))
            return RESULT_FAIL;
        if (click)
        {
            ClickLevel(x, y, level);
            return RESULT_FAIL;
        }
    }
    // Kept outside the block above, so a drag that ends while a state change is waiting still
    // reaches the level or the inertia.
    if (state == GAME_STATE_PLAYING && dragEnd)
    {
        if (level != nullptr && level->TakesPointerInput())
            level->OnPointerUp(x, y);
        else if (m_pInertiaPos != nullptr)
            m_pInertiaPos->End(x, y);
    }
    else if (IsCreditsOrLegals(state) && m_pInertiaCredits != nullptr)
        m_pInertiaCredits->End(x, y);
    return RESULT_FAIL;
}

// A ratio of 0 means the level sets none and the game's default applies. A ratio of exactly 1
// leaves no room to zoom, and that is also the answer when there is no game data.
bool CHiddenObjectsWorld::LevelCanZoom(CManagedObject3D* level) const
{
    const HiddenObjectsGameData* data = GameData();
    float ratio = level->GetMaxZoomRatio();
    if (ratio == 0.0f)
        ratio = data != nullptr ? data->m_fMaxZoomRatio : 1.0f;
    return level->IsZoomLocked() == 0 && ratio != 1.0f && !level->TakesPointerInput();
}

// The form with a single value does nothing; the zoom comes from the form with two finger
// positions.
ResultCode CHiddenObjectsWorld::OnPinch(float)
{
    return RESULT_OK;
}

// Puts the mouse position midway between the fingers, then turns the change in their distance into
// a zoom step.
ResultCode CHiddenObjectsWorld::OnPinch(float x1, float y1, float x2, float y2)
{
    m_pPrivate->m_fMouseX = (x1 + x2) * 0.5f;
    m_pPrivate->m_fMouseY = (y1 + y2) * 0.5f;
    const float distance = std::hypot(x2 - x1, y2 - y1);
    // Zero means no pinch is under way, so the first event only stores its distance. Without this
    // test the first step would be the whole distance. Going from 200 to 240 gives 40 * 0.005 =
    // 0.2.
    if (m_fPinchDistance != 0.0f)
        OnZoom((distance - m_fPinchDistance) * PINCH_ZOOM);
    m_fPinchDistance = distance;
    if (m_pTouchScreen != nullptr)
    {
        m_pTouchScreen->AddMark(x1, y1, 0);
        m_pTouchScreen->AddMark(x2, y2, 1);
    }
    return RESULT_OK;
}

// Stores the step without moving anything itself. During play a running camera move is stopped
// even if the zoom is then refused. RESULT_FAIL is returned whether or not the step was stored.
ResultCode CHiddenObjectsWorld::OnZoom(float step)
{
    const GameState state = m_nGameState;
    if (state == GAME_STATE_PLAYING)
        StopCameraMove();
    if (!IsZoomDisabled() && state > GAME_STATE_MAIN_MENU && m_nPendingGameState == GAME_STATE_NONE &&
        state != GAME_STATE_ABUSE_PENALTY)
        m_fZoomStep = step;
    return RESULT_FAIL;
}

// Asks the buttons of all tooltips before the body of any. With one loop, an earlier tooltip could
// take a click meant for a button on a later one.
ResultCode CHiddenObjectsWorld::DispatchTooltipClick(float x, float y)
{
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
    {
        CTooltipInput* tooltip = m_ppTooltips[i] != nullptr ? TooltipInputOf(m_ppTooltips[i]) : nullptr;
        if (tooltip != nullptr && !Failed(tooltip->OnButtonClick(x, y)))
            return RESULT_OK;
    }
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
    {
        if (m_ppTooltips[i] != nullptr && !Failed(m_ppTooltips[i]->OnClick(x, y)))
            return RESULT_OK;
    }
    return RESULT_FAIL;
}

// Only orientations 1 and 2 are passed to the camera. Every call drops the tilt calibration, so
// the next OnAcceleration reading becomes the new rest position.
void CHiddenObjectsWorld::OnOrientationChange(uint32_t orientation)
{
    C3DModuleCamera* camera = m_p3DEngine != nullptr ? m_p3DEngine->GetCamera() : nullptr;
    if ((orientation == 1 || orientation == 2) && camera != nullptr &&
        camera->GetOrientation() != orientation)
        camera->SetOrientation(orientation);
    m_bTiltCalibrated = 0;
}

// The first reading after calibration is dropped sets the rest position and moves nothing. Later
// ones set the view directly, replacing what a drag had set.
void CHiddenObjectsWorld::OnAcceleration(float x, float y, float)
{
    if (!m_bTiltCalibrated)
    {
        m_vTiltRest[0] = x;
        m_vTiltRest[1] = y;
        m_bTiltCalibrated = 1;
        return;
    }
    const float limitedX =
        std::min(std::max(x, m_vTiltRest[0] - TILT_X_RANGE), m_vTiltRest[0] + TILT_X_RANGE);
    // With a rest of 0.3 and a reading of 0.6, x is limited to 0.5 and dx becomes (0.5 - 0.3) * 5
    // = 1.
    const float dx = (limitedX - m_vTiltRest[0]) * 5.0f;
    const float limitedY = std::min(std::max(y, -TILT_Y_RANGE), TILT_Y_RANGE);
    m_vTiltLast[0] = x;
    m_vTiltLast[1] = y;
    C3DModuleCamera* camera = m_p3DEngine != nullptr ? m_p3DEngine->GetCamera() : nullptr;
    const bool right = camera != nullptr && camera->GetOrientation() == ORIENTATION_LANDSCAPE_RIGHT;
    const float sign = right ? 1.0f : -1.0f;
    // The axes are crossed: the sensor's y drives the view's first component and its x the second.
    // The sign turns both round for the one orientation that needs it. A dx of 1 plus the bias
    // gives 1.1, which SetViewDirection cuts to 1.
    const float direction[3] = {sign * 2.0f * limitedY, sign * (dx + TILT_X_BIAS), 0.0f};
    SetViewDirection(direction);
}

ResultCode CHiddenObjectsWorld::OnSystemEvent(uint32_t event)
{
    if (event == SYSTEM_EVENT_RELAYOUT && m_pMenuDialog != nullptr)
        m_pMenuDialog->RefreshPage();
    return RESULT_OK;
}

void CHiddenObjectsWorld::SetSoundVolume(float volume)
{
    if (m_pSoundEngine != nullptr && m_pSoundsManager != nullptr)
        m_pSoundsManager->SetVolume(volume);
}

// Volume is changed through Play, so setting it is also a request to play the music. Without a
// sound engine nothing happens.
void CHiddenObjectsWorld::SetMusicVolume(float volume, bool stopWhenSilent)
{
    if (m_pSoundEngine != nullptr && m_pMusicManager != nullptr)
        m_pMusicManager->Play(volume, stopWhenSilent);
}

// Moves past whatever the current state shows: pop-ups are emptied and closed, a tutorial is
// marked as seen, and in play the current step is solved. Holding Shift turns the key off.
void CHiddenObjectsWorld::DebugSkip()
{
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0)
        return;
    switch (m_nGameState)
    {
    case GAME_STATE_LEVEL_MESSAGE:
    case GAME_STATE_LEVEL_INTRO:
    case GAME_STATE_OBJECTIVE:
        // The pop-up is closed as reading it closes it: a text left in it would show again.
        if (CPopupText* popup = StatePopup())
            popup->Clear();
        SetGameState(GAME_STATE_PLAYING, 0);
        break;
    case GAME_STATE_TUTORIAL:
        if (CLevelInput* input = CurrentLevel() != nullptr ? LevelInputOf(CurrentLevel()) : nullptr)
            MarkTutorialSeen(input->GetTutorialIndex(), 1);
        SetGameState(GAME_STATE_PLAYING, 0);
        break;
    case GAME_STATE_PLAYING:
        if (CLevelInput* input = CurrentLevel() != nullptr ? LevelInputOf(CurrentLevel()) : nullptr)
            input->SolveStep();
        break;
    default:
        break;
    }
}

void CHiddenObjectsWorld::OnDeveloperEscape()
{
    const GameState state = m_nGameState;
    // Relies on the logo states being consecutive in the enum, so LOGO_2 leads to LOGO_3. The last
    // logo is handled apart, because the title follows it.
    if (state >= GAME_STATE_LOGO_1 && state <= GAME_STATE_LOGO_3)
        SetGameState(static_cast<GameState>(state + 1), 1);
    else if (state == GAME_STATE_LOGO_4)
        SetGameState(GAME_STATE_TITLE_LOADING, 1);
    else if (state == GAME_STATE_MAIN_MENU)
    {
        if (m_pMenuDialog != nullptr)
            m_pMenuDialog->Back();
    }
    else if (state != GAME_STATE_LEVEL_MESSAGE && state != GAME_STATE_OBJECTIVE)
    {
        // QuitToTitle only requests the title; ApplyPendingState carries the request out at once.
        // The level message and the objective are left out, so Escape does nothing there.
        QuitToTitle();
        ApplyPendingState();
    }
}

// With save set, the current state is written and read back. Without it, progress since the last
// save is lost. Nothing happens before a game has been chosen.
void CHiddenObjectsWorld::ReloadCurrentProfile(bool save)
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr || data->m_nPlayMode == PLAY_MODE_NONE)
        return;
    if (save)
        OnSaveProfile(data->m_nPlayMode, data->m_nProfileSlot);
    OnLoadProfile(data->m_nPlayMode, data->m_nProfileSlot, 1);
    SelectLevel(m_nCurrentLevel);
    SetGameState(GAME_STATE_NONE, 0);
}

// Uses the game data without a test, so it must be called only when the data exists, as OnMessage
// makes sure. The Ctrl and numpad pairs are handled first and return, so they do not reach the
// switch.
void CHiddenObjectsWorld::OnDeveloperKey(uint32_t key)
{
    HiddenObjectsGameData* data = GameData();
    const bool ctrl = IsCtrlHeld();
    if (ctrl && key == VK_NUMPAD0)
    {
        if (m_nRequestedLanguage != LANGUAGE_NONE)
            RequestLanguage(m_nRequestedLanguage);
        return;
    }
    // The numpad key codes are consecutive, so Ctrl+Numpad 1 to 9 stand for languages 0 to 8:
    // Numpad 3 asks for language 2. A language that is not available is ignored.
    if (ctrl && key > VK_NUMPAD0 && key <= VK_NUMPAD0 + LANGUAGE_KEY_COUNT)
    {
        const uint32_t language = key - VK_NUMPAD0 - 1;
        if (m_pStringsManager != nullptr && m_pStringsManager->m_abAvailable[language])
            RequestLanguage(language);
        return;
    }
    switch (key)
    {
    case VK_ESCAPE:
        OnDeveloperEscape();
        break;
    case VK_F1:
        Toggle(&m_pPrivate->m_bWireframe);
        break;
    case VK_F2:
        Toggle(&data->m_abDeveloperKeys[1]);
        break;
    case VK_F3:
        Toggle(&data->m_abDeveloperKeys[0]);
        break;
    case VK_F6:
        Toggle(&data->m_bDeveloperAtStart);
        break;
    case VK_F4:
        DebugSkip();
        break;
    case VK_F5:
        ShowTutorial(DEVELOPER_TUTORIAL);
        break;
    case VK_F7:
        ShowPauseMenu();
        break;
    case VK_F8:
        // Switches between silence and full volume. A volume of 0.4 goes to 0 and comes back as 1,
        // not as 0.4.
        if (m_pMusicManager != nullptr)
            m_pMusicManager->Play(m_pMusicManager->m_fVolume == 0.0f ? 1.0f : 0.0f, true);
        break;
    case VK_F9:
        // F9 saves before reloading. With Ctrl held it skips the save and does the same as F11.
        ReloadCurrentProfile(!ctrl);
        break;
    case VK_F11:
        ReloadCurrentProfile(false);
        break;
    case VK_OEM_7:
        if (ProfileData* record = CurrentRecord())
        {
            // The play time must be replaced before OnGameFinished, which passes the record to
            // KeepBestTime and then saves it.
            record->m_PlayTime.m_fTicks = FINISH_TICKS;
            record->m_PlayTime.m_nMinutes = FINISH_MINUTES;
            record->m_PlayTime.m_nHours = FINISH_HOURS;
            OnGameFinished(0);
        }
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (ToolbarInput() != nullptr)
            ToolbarInput()->SetDisplayMode(key == VK_PRIOR ? 1 : 0);
        break;
    case VK_ADD:
        m_fSpeedFactor += SPEED_STEP;
        break;
    case VK_SUBTRACT:
        m_fSpeedFactor -= SPEED_STEP;
        break;
    case VK_DIVIDE:
        m_fSpeedFactor = 0.0f;
        break;
    case VK_MULTIPLY:
        m_fSpeedFactor = 1.0f;
        break;
    case VK_UP:
        OnOrientationChange(1);
        break;
    case VK_DOWN:
        OnOrientationChange(2);
        break;
    // Right and left do not turn the camera, since OnOrientationChange passes on only 1 and 2.
    // They just reset the tilt calibration.
    case VK_RIGHT:
        OnOrientationChange(3);
        break;
    case VK_LEFT:
        OnOrientationChange(4);
        break;
    case 'P':
    {
        CManagedObject3D* level = CurrentLevel();
        CLevelInput* input = level != nullptr ? LevelInputOf(level) : nullptr;
        if (input != nullptr && level->m_nKind == ELEMENT_KIND_HIDDEN_OBJECTS_SCENE)
            input->RestartTimedEffect();
        break;
    }
    default:
        break;
    }
}

// The base class sees each message first, and its failure ends the handling. Key presses reach
// OnDeveloperKey only with game data present and developer mode on.
ResultCode CHiddenObjectsWorld::OnMessage(MessageRecord* message)
{
    if (Failed(CManagedWorld::OnMessage(message)))
        return RESULT_FAIL;
    const HiddenObjectsGameData* data = GameData();
    if (message != nullptr && message->m_nMessage == WM_KEYDOWN && data != nullptr && data->m_bDeveloper)
        OnDeveloperKey(static_cast<uint32_t>(message->m_wParam));
    return RESULT_OK;
}
