#pragma once
// A player's run of the whole game through the game driver: frames one at a time with a picture of every
// state the first time it shows, the menus clicked by their items, pop-ups answered, and the faults of
// the game met on the way noted so that the run can go on through the world's flow.
#include "game/menus/menu_pages.h"
#include "tests/support/game_driver.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Whether the state is one of the ending's.
inline bool InEnding(GameState state)
{
    return state >= GAME_STATE_ENDING_LOADING && state <= GAME_STATE_ENDING_MENU;
}

class CPlaythroughRun
{
public:
    // Pictures go to the folder, each name started with the prefix.
    CPlaythroughRun(CGameDriver& driver, std::string folder, std::string prefix);

    CGameDriver& Driver() { return m_driver; }
    // Runs n frames one by one; false when the program ended first.
    bool Frames(int n);
    // Frames until the state shows (at most limit).
    bool Until(GameState state, int limit);
    // Frames until the game is in play again, answering pop-ups and tutorial pages on the way.
    bool ToPlay(int limit);
    // Frames until no cross-fade runs.
    bool Faded(int limit = 100);
    // The last frame saved under the name.
    bool Picture(const std::string& name);

    MenuPage Page();
    // The screen point of a shown item or navigation button of the menus.
    bool Find(uint32_t id, float* x, float* y);
    // A click on the menu item, then frames until the cross-fades are over; false without the item.
    bool ClickOn(uint32_t id, int frames = 2);
    // Characters typed, then Return.
    void Enter(const std::u16string& text);

    // A fault of the game that input could not pass: the test fails with it.
    void Fault(const std::string& what);
    const std::vector<std::string>& Faults() const { return m_faults; }
    // Work run on the program's thread after every frame of the run (none: an empty function).
    void SetFrameCheck(std::function<void(CHiddenObjectsWorld*)> check) { m_frameCheck = std::move(check); }
    // Work run on the test's thread after the frame check (pictures can be taken there).
    void SetFrameWatch(std::function<void()> watch) { m_frameWatch = std::move(watch); }
    int Pictures() const { return m_nPictures; }

private:
    void NoteState();

    CGameDriver& m_driver;
    std::string m_szFolder;
    std::string m_szPrefix;
    static constexpr int PICTURE_DELAY = 6;
    std::set<std::pair<int32_t, int>> m_seen;
    std::pair<int32_t, int> m_pending{-1, 0};
    int m_nPending = 0;
    std::vector<std::string> m_faults;
    int m_nPictures = 0;
    std::function<void(CHiddenObjectsWorld*)> m_frameCheck;
    std::function<void()> m_frameWatch;
};

// From the title to the first level's play as a new game, in the timed mode when asked, in French when
// asked.
void StartNewGame(CPlaythroughRun& run, bool timed, bool french = false);
