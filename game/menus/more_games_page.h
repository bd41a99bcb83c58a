#pragma once
// The more-games page: the other games of the more-games list as a grid cut from one atlas; a click on
// a game shows its description in a text box with a button to its web page.
#include "game/menus/more_page.h"

#include <cstdint>

class CPopupText;

constexpr uint32_t MORE_GAMES_APP_NAME_SIZE = 32;

struct MoreGamesItem : MorePageItem
{
    WCHAR m_szAppName[MORE_GAMES_APP_NAME_SIZE];
    WCHAR m_szUrl[MAX_PATH];
};

class CMoreGames : public CMorePage
{
public:
    explicit CMoreGames(CWorldPrivate* privateBlock);
    ~CMoreGames() override;

    // The base's objects, then the description box; RESULT_FAIL when a release fails.
    ResultCode Release() override;
    void Update() override;
    void Render() override;
    // The string file, the games of the settings and the list, the box, the atlas and the grid;
    // RESULT_FAIL when any of them is missing.
    ResultCode Load(uint32_t language, float reservedHeight) override;
    MorePageItem* GetItem(uint32_t index) override;
    // The description again in the current language.
    void ResetText();

    // The grid: a click on a game opens its description; the page turns; the web-site button.
    void GridStep(uint32_t code, uint32_t button);
    // The description: its pages, and the button to the game's web page.
    void DescriptionStep(uint32_t code, uint32_t button);

    int32_t m_nSelected;
    CPopupText* m_pDescription;
    float m_fReservedHeight;
};
