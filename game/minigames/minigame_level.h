#pragma once
// What the mini-game levels share: no zoom, the pointer for the level alone, the menu bar without a
// working hint, the activation of a fresh board, the solve and skip buttons with their charges, the move to
// what follows a finished param, the leave message and the sounds of a param.
#include "game/levels/level.h"
#include "game/minigames/minigame_buttons.h"

#include <cstdint>
#include <initializer_list>

class CMenus;

class CMiniGame : public CLevel
{
public:
    CMiniGame(CWorldPrivate* privateBlock, uint16_t id);

    uint32_t IsZoomLocked() override { return 1; }
    bool IgnoresClickAbuse() override { return true; }
    bool TakesPointerInput() override { return true; }
    bool IsMenuBarHidden() override { return false; }
    bool IsToolbarHidden() override { return true; }
    bool IsHintPaused() override { return true; }
    bool IsHintDisabled() override { return true; }
    bool AreStarsDisabled() override { return true; }
    bool IsTimerDisabled() override { return true; }
    bool IsHintEnabled() override { return false; }
    // Unless the time is over: the leave message once and the leave objective.
    void Leave() override;
    // The base's, then the kind's board, both charges restarted and the games texture.
    ResultCode Activate(uint32_t state) override;

    // The button record: byte i set shows game button i.
    virtual uint8_t* Buttons() = 0;
    virtual uint32_t ButtonCount() const = 0;

protected:
    // The kind's start of a param on activation.
    virtual ResultCode StartBoard() = 0;
    // Both charges full again, from the settings' charge times.
    void RestartCharges();
    // The reset button shown; with full, the solve and skip buttons back to their charging looks.
    void ShowResetButtons(bool full);
    // Counts both charges down; a charge that runs out shows its button with a burst of sparks.
    void UpdateCharges();
    // The world is ready for the level to move on: no level ending, no busy tooltip, no time-over.
    bool ReadyToMoveOn() const;
    // The mini-game-done screen is up or asked for.
    bool DoneScreenAsked() const;
    // A finished param: the bonus page (true), the next level (the end of the game when there is none),
    // the next param, or the done state.
    bool MoveOn(int32_t nextLevel, int32_t nextParam);
    // Sparks bursting around the point from that subset of the particles' pictures.
    void Burst(const float* at, uint32_t subset, float seconds);
    // The sparks of a button of the right-hand column at that height (a fraction of the screen).
    void BurstButton(float y);
    // The sparks of the solve button.
    void BurstSolveButton();
    // The game string of a tutorial page's entry in the tutorial table, -1 past it.
    int32_t TutorialString(uint32_t page) const;
    // The game string (MISSING STRING !!! past the table) filled with the values into the "tuto" pop-up,
    // its first page laid out. A page that draws the whole text itself leaves the pop-up no later page,
    // so the next press turns the tutorial's page, not the pop-up's.
    void SetTutorialText(int32_t stringId, const int32_t* values, uint32_t count, bool drawnWhole = false);
    // Charge ticks as whole minutes.
    static int32_t ChargeMinutes(float ticks);
    // Plays a sound of the sound table when there is audio and a volume.
    void PlayParamSound(uint16_t sound);
    // Registers a sound of the table without playing it.
    void AddParamSound(uint16_t sound);
    // The base's sounds, then those of the list that are not 0xFFFF.
    void AddSounds(std::initializer_list<uint16_t> sounds);
    // The world's menus, which hold the in-game buttons, or null.
    CMenus* Menus() const;
    // Every game button hidden, then those whose record byte is set shown, updated and drawn.
    void RenderGameButtons();
    // A tutorial page's illustration: that one button alone, then the tutorial pop-up.
    void RenderTutorialButton(uint32_t id);
    // The first tutorial page in place of the pop-up: its text at the origin, the page breaks turned into
    // line breaks with a hint reward, else the text cut at the first one.
    void DrawHintRewardPage(bool reward);
    // The game button under both the press and the release of this frame's click, or
    // MINIGAME_BUTTON_NONE.
    uint32_t ClickedGameButton();
    // The buttons' picture while the mini-game is shown (without menus there is nothing to load).
    ResultCode LoadGamesButton();
    void ReleaseGamesButton();
    // The frame's timer factor (1 at 30 frames a second).
    float TimerFactor() const;
    // The translation of the scene view.
    void CameraTranslation(float* out) const;
    // Every game button hidden, then the listed ones shown, updated and drawn.
    void ShowGameButtons(const uint32_t* ids, uint32_t count);
    // A random number of the world's generator.
    uint32_t RandomValue() const;
};
