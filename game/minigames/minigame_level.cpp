// The mini-games' shared level work: charges, buttons, moving on, leave message and sounds.
#include "game/minigames/minigame_level.h"

#include "core/random.h"
#include "core/world_private.h"
#include "game/menus/menus.h"
#include "game/widgets/particules.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"

#include <algorithm>
#include <string>

namespace
{
// The burst positions are shares of the virtual screen's width and height.
constexpr float kBurstX = 0.95f;
constexpr float kSolveBurstY = 0.77f;
constexpr float kSkipBurstY = 0.89f;
constexpr uint32_t kSparkTexture = 1;
constexpr uint32_t kButtonSparkBase = 4;
constexpr uint32_t kSparkEasing = 3;
constexpr float kButtonSparkSeconds = 2.0f;
// The tutorial table's entry of a page lies this far past the page.
constexpr uint32_t kTutorialEntryOffset = 4;
constexpr float kTicksPerMinute = 1800.0f;
} // namespace

CMiniGame::CMiniGame(CWorldPrivate* privateBlock, uint16_t id) : CLevel(privateBlock, id) {}

// Nothing is said or changed when the level ended because time ran out. The objective is set even
// when no message is left to take.
void CMiniGame::Leave()
{
    CLevelParam* param = CurrentParam();
    if (m_bTimeOver || param == nullptr)
        return;
    const int32_t id = TakeLevelMessage(&param->m_LeaveMessage);
    if (id != -1)
        PushMessageId(id);
    if (CHiddenObjectsWorld* world = World())
        world->SetObjectiveMessage(param->m_LeaveObjective.m_nId, param->m_LeaveObjective.m_bRepeat);
}

// The charges restart and the button texture loads even if StartBoard fails; its result is still
// what the caller gets. The time-over mark is cleared before the board starts.
ResultCode CMiniGame::Activate(uint32_t state)
{
    if (Failed(CLevel::Activate(state)))
        return RESULT_FAIL;
    m_bTimeOver = 0;
    const ResultCode started = StartBoard();
    RestartCharges();
    LoadGamesButton();
    return started;
}

void CMiniGame::RestartCharges()
{
    if (HiddenObjectsGameData* data = GameData())
    {
        data->m_fSolveCharge = data->m_fSolveChargeTicks;
        data->m_fSkipCharge = data->m_fSkipChargeTicks;
    }
}

// With full, the solve and skip buttons go back to their charging look, which matches the full
// counters RestartCharges sets. Without it, only the reset button is brought up and both charges
// keep their state.
void CMiniGame::ShowResetButtons(bool full)
{
    uint8_t* buttons = Buttons();
    buttons[MINIGAME_BUTTON_RESET] = 1;
    buttons[MINIGAME_BUTTON_UNUSED] = 0;
    if (!full)
        return;
    buttons[MINIGAME_BUTTON_SOLVE] = 0;
    buttons[MINIGAME_BUTTON_SOLVE_CHARGING] = 1;
    buttons[MINIGAME_BUTTON_SKIP] = 0;
    buttons[MINIGAME_BUTTON_SKIP_CHARGING] = 1;
}

// Each charge counts down to 0 and then swaps its charging button for the ready one. A charge of
// 1800 at a timer factor of 1 takes 1800 calls.
void CMiniGame::UpdateCharges()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    struct Charge
    {
        // A reference, so the countdown below writes straight into the game data.
        float& value;
        uint32_t ready;
        float burstY;
    };
    const Charge charges[] = {{data->m_fSolveCharge, MINIGAME_BUTTON_SOLVE, kSolveBurstY},
                              {data->m_fSkipCharge, MINIGAME_BUTTON_SKIP, kSkipBurstY}};
    uint8_t* buttons = Buttons();
    for (const Charge& charge : charges)
    {
        // A charge already at 0 is passed over, so the swap and the burst happen once per restart.
        if (!(charge.value > 0.0f))
            continue;
        charge.value -= TimerFactor();
        // A charge that lands on 0 has run out as well: whole minutes of ticks at a steady frame rate do.
        if (charge.value > 0.0f)
            continue;
        charge.value = 0.0f;
        buttons[charge.ready] = 1;
        // Relies on each charging button's id coming right after its ready button's; keep those
        // ids adjacent.
        buttons[charge.ready + 1] = 0;
        BurstButton(charge.burstY);
    }
}

bool CMiniGame::ReadyToMoveOn() const
{
    const CHiddenObjectsWorld* world = World();
    return world != nullptr && world->m_nLevelDone == 0 && world->m_nTooltipBusy == 0 && !m_bTimeOverPending;
}

// The pending state counts too, so the screen is not asked for again before the switch has taken
// place.
bool CMiniGame::DoneScreenAsked() const
{
    const CHiddenObjectsWorld* world = World();
    return world != nullptr && (world->m_nGameState == GAME_STATE_MINIGAME_DONE ||
                                world->m_nPendingGameState == GAME_STATE_MINIGAME_DONE);
}

// True only in bonus mode, where the bonus screen takes over. Otherwise a next level wins over a
// next param, and -1 means none; with neither, the level itself is marked done.
bool CMiniGame::MoveOn(int32_t nextLevel, int32_t nextParam)
{
    CHiddenObjectsWorld* world = World();
    if (world == nullptr)
        return false;
    if (PlayMode() == PLAY_MODE_BONUS)
    {
        world->ShowMoreBonus();
        return true;
    }
    if (nextLevel != -1)
    {
        // If the level cannot be selected, this one is completed instead, so the player is not
        // left on a finished board.
        if (Failed(world->SelectLevel(nextLevel)))
            Complete();
    }
    else if (nextParam != -1)
        world->SelectParam(nextParam);
    else
        m_nState = LEVEL_STATE_DONE;
    return false;
}

void CMiniGame::Burst(const float* at, uint32_t subset, float seconds)
{
    if (CParticules* particules = Particules())
        particules->ExplodeAround(at, kSparkTexture, subset, kSparkEasing, seconds, 0xFFFFFFFFu, nullptr);
}

void CMiniGame::BurstButton(float y)
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr || m_pPrivate == nullptr)
        return;
    // On a virtual screen of 1000 by 800, the solve button's burst lies at 950, 616.
    const float at[3] = {kBurstX * m_pPrivate->m_nVirtualWidth, y * m_pPrivate->m_nVirtualHeight, 0.0f};
    Burst(at, kButtonSparkBase + data->m_nButtonParticuleIndex, kButtonSparkSeconds);
}

void CMiniGame::BurstSolveButton()
{
    BurstButton(kSolveBurstY);
}

int32_t CMiniGame::TutorialString(uint32_t page) const
{
    const CHiddenObjectsWorld* world = World();
    return world != nullptr ? world->GetTutorialString(page + kTutorialEntryOffset) : -1;
}

// Does nothing without a tutorial popup and a strings manager. The text must be set and paginated
// before later pages can be dropped.
void CMiniGame::SetTutorialText(int32_t stringId, const int32_t* values, uint32_t count, bool drawnWhole)
{
    CHiddenObjectsWorld* world = World();
    CPopupText* popup = world != nullptr ? dynamic_cast<CPopupText*>(world->m_pPopupTuto) : nullptr;
    const CStringsManager* strings = world != nullptr ? world->m_pStringsManager : nullptr;
    if (popup == nullptr || strings == nullptr)
        return;
    // The sign is tested before the cast, since -1 would otherwise become a huge index.
    const bool known = stringId >= 0 && static_cast<uint32_t>(stringId) < strings->GetGameStringCount();
    popup->SetTextFormat(stringId,
                         known ? strings->GetGameString(static_cast<uint32_t>(stringId)) : MISSING_STRING,
                         values, count);
    popup->Paginate(false);
    if (drawnWhole)
        popup->DropLaterPages();
}

// Whole minutes only: 5400 ticks give 3, and 2700 give 1.
int32_t CMiniGame::ChargeMinutes(float ticks)
{
    return static_cast<int32_t>(ticks / kTicksPerMinute);
}

void CMiniGame::PlayParamSound(uint16_t sound)
{
    CSoundsManager* sounds = Sounds();
    // At volume 0 the buffer is not even looked up.
    if (sounds == nullptr || sound == LEVEL_NO_SOUND || sounds->m_fVolume == 0.0f)
        return;
    if (CSoundBuffer* buffer = sounds->GetSound(sound))
        buffer->Play();
}

void CMiniGame::AddParamSound(uint16_t sound)
{
    CSoundsManager* sounds = Sounds();
    if (sounds != nullptr && sound != LEVEL_NO_SOUND)
        sounds->AddSound(sound, false);
}

void CMiniGame::AddSounds(std::initializer_list<uint16_t> sounds)
{
    // Named with its class, so the call cannot land in a derived kind's own PlaySounds.
    CLevel::PlaySounds();
    for (uint16_t sound : sounds)
        AddParamSound(sound);
}

// Null when there is no world or its menu dialog is of another type, so callers must check.
CMenus* CMiniGame::Menus() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? dynamic_cast<CMenus*>(world->m_pMenuDialog) : nullptr;
}

void CMiniGame::ShowGameButtons(const uint32_t* ids, uint32_t count)
{
    CMenus* menus = Menus();
    if (menus == nullptr)
        return;
    // The old buttons are hidden first, so that only the given ids are drawn; the update comes
    // before the drawing.
    menus->HideGameButtons();
    menus->ShowGameButtonsById(ids, count);
    menus->UpdateGameButtons();
    menus->RenderGameButtons();
}

void CMiniGame::RenderGameButtons()
{
    uint32_t ids[MINIGAME_BUTTON_NONE];
    uint32_t count = 0;
    const uint8_t* record = Buttons();
    // The second limit keeps ids within its array, whatever total a kind reports.
    for (uint32_t id = 0; id < ButtonCount() && id < MINIGAME_BUTTON_NONE; ++id)
        if (record[id] != 0)
            ids[count++] = id;
    ShowGameButtons(ids, count);
}

// The single id is passed as a list of one, which replaces the kind's usual set of buttons for
// this drawing.
void CMiniGame::RenderTutorialButton(uint32_t id)
{
    ShowGameButtons(&id, 1);
    RenderPopupBubble();
}

void CMiniGame::DrawHintRewardPage(bool reward)
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    std::u16string text = TutorialPopupText();
    const WCHAR pageBreak = TutorialPageBreak();
    // Without a reward only the text before the first page break is kept. If there is no break,
    // find returns npos and the whole text stays.
    if (!reward)
        text = text.substr(0, text.find(pageBreak));
    // The remaining breaks become new lines, so the pages are drawn as one text.
    std::replace(text.begin(), text.end(), pageBreak, u'\n');
    DrawTutorialText(text, 0.0f, data->m_nTextFlags);
}

uint32_t CMiniGame::ClickedGameButton()
{
    CMenus* menus = Menus();
    return menus != nullptr ? menus->GetClickedGameButton() : MINIGAME_BUTTON_NONE;
}

ResultCode CMiniGame::LoadGamesButton()
{
    CMenus* menus = Menus();
    // No menu dialog counts as success, so a level can start without one.
    return menus != nullptr ? menus->LoadGamesButton() : RESULT_OK;
}

void CMiniGame::ReleaseGamesButton()
{
    if (CMenus* menus = Menus())
        menus->ReleaseGamesButton();
}

float CMiniGame::TimerFactor() const
{
    // Falling back to 1 makes a charge lose one tick per call.
    return m_pPrivate != nullptr ? static_cast<float>(m_pPrivate->m_dTimerFactor) : 1.0f;
}

void CMiniGame::CameraTranslation(float* out) const
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    // The translation sits in elements 12 to 14 of the matrix; without game data it is 0.
    for (int i = 0; i < 3; ++i)
        out[i] = data != nullptr ? data->m_mCamera[12 + i] : 0.0f;
}

uint32_t CMiniGame::RandomValue() const
{
    // Without the world's private block there is no generator to draw from, and the answer is a
    // constant 0.
    return m_pPrivate != nullptr ? Random(m_pPrivate) : 0;
}
