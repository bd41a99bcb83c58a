#pragma once
// What the mini-games' scripted runs share: a new game started at a level, the game buttons clicked where
// the menus show them, and the program quit and started again to continue the saved game from the main
// menu, as a player does.
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"

#include <cstdint>

class CMiniGameRun
{
public:
    // The program started and a new game begun at the level; a seed other than 0 fixes the world's
    // generator first.
    static void StartAt(CGameDriver& driver, int32_t level, uint32_t seed = 0);
    // The program started with its first profile's game completed, the more-bonus page opened from the
    // play page and the level's picture clicked: the level is played in the bonus mode at the end.
    static void StartBonus(CGameDriver& driver, int32_t level);
    // The screen place of the more-bonus page's picture of that level; false when the page shows none.
    static bool BonusPicture(CGameDriver& driver, int32_t level, float* position);
    // Whether the game button shows, and a click on it followed by a frame.
    static bool IsGameButtonShown(CGameDriver& driver, uint32_t id);
    static void ClickGameButton(CGameDriver& driver, uint32_t id);
    // Whether the menus' navigation button of that dialog code shows, and a click on it followed by a
    // frame.
    static bool IsNavButtonShown(CGameDriver& driver, uint32_t code);
    static void ClickNavButton(CGameDriver& driver, uint32_t code);
    // Frames until the match-three board at the level rests, messages over it read on; false when it
    // does not.
    static bool RunUntilMatch3Rests(CGameDriver& driver, int32_t level);
    // Frames until the level is done, its last gains landed; then its arrow on to a later level clicked as
    // a player does, the level's last words read on, and frames until the next level plays.
    static void LeaveByArrow(CGameDriver& driver, int32_t level);

    // Quits the program, which saves the game, and keeps its saved games.
    void QuitKeepingSaves(CGameDriver& driver);
    // The program started again with the kept saved games and the game continued from the play page;
    // the level is being played at the end.
    void Continue(CGameDriver& driver, int32_t level);

private:
    TempDir m_kept;
};
