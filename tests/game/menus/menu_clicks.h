#pragma once
// Clicks of a player on the menus of the whole program.
#include "game/menus/menu_pages.h"
#include "tests/support/game_driver.h"

#include <cstdint>
#include <functional>
#include <string>

class C3DContainer;
class CMenus;

// Items of the main page and the play page.
constexpr uint32_t MENU_ID_PLAY = 2;
constexpr uint32_t MENU_ID_NEW_GAME = 0x0C;
constexpr uint32_t MENU_ID_CONTINUE_GAME = 0x0D;
constexpr uint32_t MENU_ID_MORE_BONUS = 0x10;

// The window point of a shown container of the menus (a page item or a navigation button); false when
// the lookup finds none or it is hidden.
bool MenuPlace(CGameDriver& driver, const std::function<C3DContainer*(CMenus*)>& find, float* x, float* y);
// The window point of a shown item (or part) of the menu page or of a navigation button, by its id.
bool MenuContainerPlace(CGameDriver& driver, uint32_t id, float* x, float* y);
// The page the menus show.
MenuPage CurrentMenuPage(CGameDriver& driver);
// A click on a shown item of the menu page, then frames until the cross-fades are over (a test failure
// when the item is not shown).
void ClickMenuItem(CGameDriver& driver, uint32_t id);
// The same for any shown container of the menus (an item, a part or a navigation button), the given
// frames run first.
void ClickMenuContainer(CGameDriver& driver, uint32_t id, int frames = 2);
// The window point of the more-games page's cell of that game; false without the page.
bool MoreGamesCellPlace(CGameDriver& driver, uint32_t index, float* x, float* y);
// In play with the developer flag on: the finish key, the ending's messages read on, then frames until
// the ending's menu shows and its fades are over (a test failure when it does not).
void FinishWithTheDeveloperKey(CGameDriver& driver);
// From the main menu through the play page to the item (a new or a continued game); the game is in play
// at the end (a test failure when it is not).
void PlayFromMainMenu(CGameDriver& driver, uint32_t item);
// In play: the menu bar's pause button clicked, then frames until the pause page shows and its fades are
// over (a test failure when it does not).
void ClickPauseButton(CGameDriver& driver);
// In play: the pause button, then the pause page's way to the title and on to the play page (a test
// failure when the play page does not show).
void QuitToPlayPage(CGameDriver& driver);
// The score requests go to that address from now on.
void UseScoreServer(CGameDriver& driver, const std::u16string& url);
// From the main menu through the options and the language page to that language's item; the main menu
// shows again at the end (a test failure when it does not).
void ChooseLanguageFromMainMenu(CGameDriver& driver, uint32_t language);
