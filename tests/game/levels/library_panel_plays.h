#pragma once
// The library's collecting panel played as a player plays it, through the game driver from the test's
// thread: its search, its objects picked and its places clicked.
#include "game/levels/conditional_tooltip.h"
#include "tests/game/levels/level_solvers.h"

#include <cstdint>

class CGameDriver;
class CHiddenObjectsWorld;

namespace library_panel
{
// The library and the garden that its arrow leads to.
constexpr int32_t LIBRARY = 1, GARDEN = 2;
// The library's parts: the teacup, the gift box and the drawer that they open.
constexpr uint32_t TEACUP = 1, GIFT_BOX = 2, DRAWER = 3;
// The arrow on to the garden.
constexpr uint32_t GARDEN_ARROW = 10;
// Tooltip 1's parts: the background, the tab, the teacup's and the gift box's places.
constexpr uint32_t PANEL_TAB = 1, TEACUP_PLACE = 2, BOX_PLACE = 3;
// What the panel says: a place clicked with the other object, and both objects given.
constexpr int32_t TEACUP_PLACE_TEXT = 177, BOX_PLACE_TEXT = 178, BOTH_GIVEN_TEXT = 179;

struct PanelView
{
    bool disabled = true;
    uint32_t state = TOOLTIP_CLOSED;
    uint32_t selection = TOOLTIP_NO_SELECTION;
    bool teacupPlace = false;
    bool boxPlace = false;
};

CConditionalTooltip* Panel(CHiddenObjectsWorld* world);
PanelView ViewPanel(CGameDriver& driver);
// The flags of a part of the library.
uint32_t LibraryFlags(CGameDriver& driver, uint32_t part);
// Where the current scene's part is drawn.
ScreenPoint ScenePlace(CGameDriver& driver, uint32_t part);
// A point of the panel's model where the panel is drawn now.
ScreenPoint PanelPoint(CGameDriver& driver, const float* point);
// The centre of a part of the panel where it is drawn now.
ScreenPoint PanelPlace(CGameDriver& driver, uint32_t part);
// The top left corner of a part of the panel where it is drawn now.
ScreenPoint PanelCorner(CGameDriver& driver, uint32_t part);
// A click on the scene's object, then frames until its panel has opened with it (its tutorial page read
// the first time).
void PickUp(CGameDriver& driver, uint32_t part);
// A click on the panel's part, then the frames.
void ClickPanel(CGameDriver& driver, uint32_t part, int frames = 15);
// The message that the game shows once the state comes (-1 none).
int32_t MessageShown(CGameDriver& driver);
// The library's search, one listed object at a time, until its second param starts.
void PlaySearch(CGameDriver& driver);
// Frames until the level that the game goes to plays.
void Arrive(CGameDriver& driver, int32_t level);
// The library reached as an arrow leads there.
void EnterLibrary(CGameDriver& driver);
} // namespace library_panel
