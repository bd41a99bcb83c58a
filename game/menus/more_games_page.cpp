/*
 * Runs a page with two views: a grid of games and the description of the chosen one. m_nSelected
 * decides between them: -1 means the grid, another value is the chosen item's index. Update reads
 * the input once and gives it to GridStep or DescriptionStep, and Render draws the matching view.
 * Load takes the layout and names from the settings, but the enabled flags and web addresses from
 * a separate list in the game data. The description box is owned here, while the base page handles
 * the grid.
 */
#include "game/menus/more_games_page.h"

#include "core/format_string.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/menus/menu_text_draw.h"
#include "game/menus/menus.h"
#include "game/menus/strings_table.h"
#include "game/widgets/background.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"

#include <cstdlib>

namespace
{
constexpr const WCHAR* kSection = u"MORE_GAMES";
constexpr uint32_t kCaptionSpaces = 18;

CMenus* MenusOf(CWorldPrivate* p)
{
    CHiddenObjectsWorld* world = dynamic_cast<CHiddenObjectsWorld*>(p->m_pWorld);
    return world != nullptr ? world->Menus() : nullptr;
}
} // namespace

CMoreGames::CMoreGames(CWorldPrivate* privateBlock)
    : CMorePage(privateBlock), m_nSelected(-1), m_pDescription(nullptr), m_fReservedHeight(0.0f)
{
}

CMoreGames::~CMoreGames()
{
    // Release sets the pointer to null after deleting the box, so it can't be deleted twice here.
    delete m_pDescription;
}

MorePageItem* CMoreGames::GetItem(uint32_t index)
{
    // Indexed as MoreGamesItem, whose size sets the distance between elements; the base type would
    // give wrong addresses.
    return index < m_nItemCount ? &static_cast<MoreGamesItem*>(m_pItems)[index] : nullptr;
}

ResultCode CMoreGames::Load(uint32_t language, float reservedHeight)
{
    CWorldPrivate* p = m_pPrivate;
    CManagedWorld* world = dynamic_cast<CManagedWorld*>(p->m_pWorld);
    const HiddenObjectsGameData* data = static_cast<const HiddenObjectsGameData*>(p->m_pGameData);
    const CParam* settings = p->m_pParamPath;
    if (world == nullptr || data == nullptr || settings == nullptr)
        return RESULT_FAIL;
    // Kept for DescriptionStep, which shifts the box by half of it.
    m_fReservedHeight = reservedHeight;
    if (Failed(LoadStrings(language, u".moregames")))
    {
        Log(p->m_szLogPath, 0, u"# CMoreGames::Load failed! \"%s\" is missing !!!\n", u".moregames");
        return RESULT_FAIL;
    }

    const int32_t columns = settings->GetInt(kSection, u"MORE_GAMES_ROW_COUNT", 0);
    const int32_t rows = settings->GetInt(kSection, u"MORE_GAMES_LINE_COUNT", 0);
    const int32_t count = settings->GetInt(kSection, u"MORE_GAMES_COUNT", 0);
    if (columns <= 0 || rows <= 0 || count <= 0)
        return RESULT_FAIL;
    m_nItemCount = static_cast<uint32_t>(count);
    std::free(m_pItems);
    // Zeroed memory matters because a disabled item is skipped before its other fields are filled.
    m_pItems = std::calloc(m_nItemCount, sizeof(MoreGamesItem));
    if (m_pItems == nullptr)
        return RESULT_FAIL;

    m_CaptionStyle = data->m_MoreGamesTextStyle;
    m_pfnDrawText = MenuDrawText;
    const CParam* list = data->m_pMoreGamesList;
    float captionWidth = 0.0f, captionHeight = 0.0f;
    uint32_t shown = 0;
    WCHAR key[64];
    // Keys count from 1 and items from 0. Disabled games keep their place in the array, because
    // the index also selects the description string.
    for (uint32_t n = 1; n <= m_nItemCount; ++n)
    {
        MoreGamesItem& item = static_cast<MoreGamesItem*>(m_pItems)[n - 1];
        FormatStringN(key, 64, u"MORE_GAMES_%d_ENABLE", static_cast<int>(n));
        // Without the list no game is enabled, so the address read further down is reached only
        // with a valid list.
        item.m_bEnabled = list != nullptr && list->GetBool(kSection, key, 0);
        if (!item.m_bEnabled)
            continue;
        FormatStringN(key, 64, u"MORE_GAMES_%d_ROW", static_cast<int>(n));
        // The ROW key holds the position within a row, so it becomes the column, and the LINE key
        // becomes the row. Missing keys give 0.
        item.m_nColumn = static_cast<uint32_t>(settings->GetInt(kSection, key, 0));
        FormatStringN(key, 64, u"MORE_GAMES_%d_LINE", static_cast<int>(n));
        item.m_nRow = static_cast<uint32_t>(settings->GetInt(kSection, key, 0));
        FormatStringN(key, 64, u"MORE_GAMES_%d_APP_NAME", static_cast<int>(n));
        settings->GetString(kSection, key, u"", item.m_szAppName, MORE_GAMES_APP_NAME_SIZE);
        // The caption is 18 spaces: it has a size to measure but no visible letters. The buffer
        // needs room for 19 characters, including the end mark.
        for (uint32_t i = 0; i < kCaptionSpaces; ++i)
            item.m_szCaption[i] = u' ';
        item.m_szCaption[kCaptionSpaces] = 0;
        // Done before the measuring, so that a charset font is measured with the converted
        // symbols.
        if (world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
            world->m_pStringsManager->DecodeSymbols(item.m_szCaption);
        MeasureCaption(item.m_szCaption, &captionWidth, &captionHeight);
        FormatStringN(key, 64, u"MORE_GAMES_%d_URL", static_cast<int>(n));
        list->GetString(kSection, key, u"", item.m_szUrl, MAX_PATH);
        // This game is never offered to itself.
        if (SameTextW(item.m_szAppName, world->m_szAppName))
            item.m_bEnabled = 0;
        else
            ++shown;
    }

    // A repeated Load would otherwise leak the box made by the previous one.
    delete m_pDescription;
    m_pDescription = new CPopupText(p);
    const float boxSize[2] = {m_CaptionStyle.m_fWidth, m_CaptionStyle.m_fHeight};
    if (Failed(m_pDescription->Create(boxSize)) || Failed(CMorePage::Load(language, reservedHeight)))
        return RESULT_FAIL;
    if (Failed(LoadAtlas(kSection, u"MORE_GAMES_TEXTURE_FILE_NAME_", u"more_games.png")))
        return RESULT_FAIL;
    // The grid gets the number of games still enabled, not m_nItemCount, which also counts the
    // disabled ones.
    return BuildGrid(shown, static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), captionWidth,
                     captionHeight, reservedHeight);
}

// The button and the dialog code are read before either step hides and shows the buttons again.
// The steps use the menus without a test, relying on the check here.
void CMoreGames::Update()
{
    CMenus* menus = MenusOf(m_pPrivate);
    if (menus == nullptr)
        return;
    const uint32_t button = menus->GetClickedGameButton();
    const uint32_t code = menus->GetDialogCode();
    if (m_nSelected == -1)
        GridStep(code, button);
    else
        DescriptionStep(code, button);
}

void CMoreGames::GridStep(uint32_t code, uint32_t button)
{
    CMenus* menus = MenusOf(m_pPrivate);
    CHiddenObjectsWorld* world = dynamic_cast<CHiddenObjectsWorld*>(m_pPrivate->m_pWorld);
    const HiddenObjectsGameData* data = static_cast<const HiddenObjectsGameData*>(m_pPrivate->m_pGameData);
    // Hiding before showing drops the buttons left over from the description view, so each step
    // states its own set afresh.
    menus->HideGameButtons();
    menus->ShowGameButtons(0x02);
    menus->UpdateGameButtons();
    ShowGridNavButtons(menus);
    if (C3DContainer* cell = ClickedCell())
    {
        menus->PlayClickSound();
        m_nSelected = static_cast<int32_t>(cell->GetId());
        if (m_pDescription != nullptr && m_pStrings != nullptr)
        {
            // Each game takes two entries in the string table, and the description is the odd one:
            // item 3 reads string 7.
            m_pDescription->SetText(-1, m_pStrings->GetString(2 * static_cast<uint32_t>(m_nSelected) + 1));
            m_pDescription->Paginate(true);
        }
        // Runs the description step in the same frame, so its buttons replace the grid's before
        // the drawing. The neutral code and button keep this click's input from acting a second
        // time.
        DescriptionStep(DIALOG_CODE_HANDLED, GAME_BUTTON_NONE);
        return;
    }
    // A dialog code that turned the page ends the step, so the web site button isn't looked at in
    // that frame.
    if (TurnGridPage(code, menus))
        return;
    if (data != nullptr && data->m_bWebLinks && button == GAME_BUTTON_WEB_SITE_MORE_GAMES && world != nullptr)
    {
        menus->PlayClickSound();
        world->RequestWebPage(data->m_szMainWebSite);
    }
}

void CMoreGames::DescriptionStep(uint32_t code, uint32_t button)
{
    CMenus* menus = MenusOf(m_pPrivate);
    CHiddenObjectsWorld* world = dynamic_cast<CHiddenObjectsWorld*>(m_pPrivate->m_pWorld);
    const MoreGamesItem* item =
        static_cast<const MoreGamesItem*>(GetItem(static_cast<uint32_t>(m_nSelected)));
    // Without an item or a box there is nothing to describe, so the page falls back to the grid.
    if (item == nullptr || m_pDescription == nullptr)
    {
        m_nSelected = -1;
        return;
    }
    const bool hasUrl = item->m_szUrl[0] != 0;
    menus->HideGameButtons();
    // The button is offered only when the game has an address; the click test below asks for the
    // address again.
    if (hasUrl)
        menus->ShowGameButtons(0x10);
    menus->UpdateGameButtons();
    menus->HideNavButtons();
    // The first flag is set only when the current page starts after the beginning of the text, so
    // it is off on the first page and when there is no page start.
    menus->ShowNavButtons(m_pDescription->m_pPageStart != nullptr &&
                              m_pDescription->m_pPageStart != m_pDescription->m_szText,
                          true, false, false);
    menus->UpdateNavButtons();
    // The box centred on the screen above the band kept for the navigation.
    const uint32_t answer = m_pDescription->Update(code, -m_fReservedHeight / 2.0f);
    // The box's answer decides, not the code passed in: the grid returns only when the box itself
    // gives back a next code.
    if (answer == DIALOG_CODE_NEXT_EX || answer == DIALOG_CODE_NEXT)
        m_nSelected = -1;
    else if (button == GAME_BUTTON_PLATFORM && hasUrl && world != nullptr)
    {
        menus->PlayClickSound();
        world->RequestWebPage(item->m_szUrl);
    }
}

void CMoreGames::Render()
{
    CHiddenObjectsWorld* world = dynamic_cast<CHiddenObjectsWorld*>(m_pPrivate->m_pWorld);
    if (CBackground* background =
            world != nullptr ? dynamic_cast<CBackground*>(world->m_pBackground) : nullptr)
        background->RenderFade(255);
    // Only one view is drawn, by the same test that Update uses. The buttons come last and lie
    // over both.
    if (m_nSelected == -1)
    {
        if (m_pGridContainer != nullptr)
            m_pGridContainer->Draw(nullptr);
    }
    else if (m_pDescription != nullptr)
    {
        m_pDescription->RenderBackground(false, false, false);
        m_pDescription->Render();
    }
    if (CMenus* menus = MenusOf(m_pPrivate))
    {
        menus->RenderNavButtons();
        menus->RenderGameButtons();
    }
}

ResultCode CMoreGames::Release()
{
    // If the base page or the box fails to release, the box is kept, and the destructor still
    // deletes it.
    if (Failed(CMorePage::Release()))
        return RESULT_FAIL;
    if (m_pDescription != nullptr && Failed(m_pDescription->Release()))
        return RESULT_FAIL;
    delete m_pDescription;
    m_pDescription = nullptr;
    return RESULT_OK;
}

void CMoreGames::ResetText()
{
    // The box exists only between a Load that reached its creation and Release, so a call outside
    // that time does nothing.
    if (m_pDescription != nullptr)
        m_pDescription->ReloadText(nullptr);
}
