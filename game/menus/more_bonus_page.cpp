/*
 * Builds and runs a grid page from which mini-game levels can be started. Load collects the
 * mini-game levels of the world, lets a settings list set their order, makes one item for each and
 * hands the captions' size to the base page's grid building. Update maps a clicked cell through
 * GetItem to its level, or passes the dialog code on to turn the grid's page. The level array is
 * borrowed from the world, while the item array is allocated here with calloc, so items must stay
 * plain data.
 */
#include "game/menus/more_bonus_page.h"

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
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr const WCHAR* kSection = u"MORE_BONUS";
constexpr uint32_t kListSize = 4096;
constexpr WCHAR kLineBreakSymbol = 124;
constexpr const WCHAR* kInvalidIndex =
    u"# CMoreBonus::ReadParam_ItemIndex error: invalid index (\"%s\") in \"MORE_BONUS_INDEX_LIST\"!!!\n";
constexpr const WCHAR* kNotMiniGame = u"# CMoreBonus::ReadParam_ItemIndex error: invalid index (\"%s\") in "
                                      u"\"MORE_BONUS_INDEX_LIST\" this referenced index level is not a mini "
                                      u"game!!!\n";

CHiddenObjectsWorld* GameWorld(CWorldPrivate* p)
{
    return dynamic_cast<CHiddenObjectsWorld*>(p->m_pWorld);
}

// The decimal number at the start of the token; 0 without digits.
uint32_t LeadingNumber(const WCHAR* token)
{
    uint32_t n = 0;
    // Stops at the first other character: "12x" gives 12 and "x12" gives 0.
    for (; *token >= u'0' && *token <= u'9'; ++token)
        n = n * 10 + static_cast<uint32_t>(*token - u'0');
    return n;
}
} // namespace

bool IsMiniGameLevel(const CManagedObject3D* level)
{
    // An empty place in the world's level array counts as no mini-game, so callers needn't test
    // for it.
    if (level == nullptr)
        return false;
    switch (level->m_nKind)
    {
    case ELEMENT_KIND_JIGSAW:
    case ELEMENT_KIND_SHOOT:
    case ELEMENT_KIND_SLIDING:
    case ELEMENT_KIND_MATCH3:
        return true;
    default:
        return false;
    }
}

CMoreBonus::CMoreBonus(CWorldPrivate* privateBlock)
    : CMorePage(privateBlock), m_ppLevels(nullptr), m_nLevelCount(0)
{
}

MorePageItem* CMoreBonus::GetItem(uint32_t index)
{
    // The cast comes before the indexing because the elements have the size of MoreBonusItem;
    // stepping by the base type would land inside the wrong item.
    return index < m_nItemCount ? &static_cast<MoreBonusItem*>(m_pItems)[index] : nullptr;
}

ResultCode CMoreBonus::ReadParam_ItemIndex(const WCHAR* list, uint32_t* levels, uint32_t count)
{
    const uint32_t levelCount = m_nLevelCount;
    const WCHAR* logPath = m_pPrivate->m_szLogPath;
    if (list == nullptr || list[0] == 0)
        return RESULT_OK;
    uint32_t entry = 0;
    WCHAR token[kListSize];
    for (const WCHAR* at = list;;)
    {
        const WCHAR* end = at;
        // Only a single space separates numbers. A double or trailing space makes an empty token,
        // which reads as 0 and is refused below.
        while (*end != 0 && *end != u' ')
            ++end;
        const uint32_t length = std::min(static_cast<uint32_t>(end - at), kListSize - 1);
        std::copy(at, at + length, token);
        token[length] = 0;
        // Turns the 1-based number into an index: "3" gives 2. A 0 or a token without digits wraps
        // to the largest uint32_t, so the one range test below refuses it as well.
        const uint32_t index = LeadingNumber(token) - 1;
        if (index >= levelCount)
        {
            Log(logPath, 0, kInvalidIndex, token);
            return RESULT_FAIL;
        }
        if (!IsMiniGameLevel(m_ppLevels[index]))
        {
            Log(logPath, 0, kNotMiniGame, token);
            return RESULT_FAIL;
        }
        // A list longer than the page's items would write past them: it is refused as invalid.
        if (entry >= count)
        {
            Log(logPath, 0, kInvalidIndex, token);
            return RESULT_FAIL;
        }
        // Entries written before a bad number stay changed; Load gives up in that case.
        levels[entry++] = index;
        if (*end == 0)
            return RESULT_OK;
        at = end + 1;
    }
}

ResultCode CMoreBonus::Load(uint32_t language, float reservedHeight)
{
    CWorldPrivate* p = m_pPrivate;
    CHiddenObjectsWorld* world = GameWorld(p);
    const HiddenObjectsGameData* data = static_cast<const HiddenObjectsGameData*>(p->m_pGameData);
    const CParam* settings = p->m_pParamPath;
    if (world == nullptr || data == nullptr || settings == nullptr)
        return RESULT_FAIL;
    if (Failed(LoadStrings(language, u".morebonus")))
        return RESULT_FAIL;

    const int32_t columns = settings->GetInt(kSection, u"MORE_BONUS_ROW_COUNT", 0);
    const int32_t rows = settings->GetInt(kSection, u"MORE_BONUS_LINE_COUNT", 0);
    // Keeps zero from the division by columns below, and negative values from the casts to
    // unsigned.
    if (columns <= 0 || rows <= 0)
        return RESULT_FAIL;

    // Has to precede both the search for mini-games and the reading of the list, since both look
    // into m_ppLevels.
    SetLevels(world->m_ppLevels, world->m_nLevelCount);
    std::vector<uint32_t> levels;
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
        if (IsMiniGameLevel(m_ppLevels[i]))
            levels.push_back(i);
    m_nItemCount = static_cast<uint32_t>(levels.size());
    WCHAR list[kListSize];
    settings->GetString(kSection, u"MORE_BONUS_INDEX_LIST", u"", list, kListSize);
    // The list overwrites the first entries of the world's order. With mini-games at indexes 2, 5
    // and 7, the list "8 3 6" gives 7, 2, 5. A shorter list leaves the remaining entries as they
    // were.
    if (Failed(ReadParam_ItemIndex(list, levels.data(), m_nItemCount)))
        return RESULT_FAIL;
    std::free(m_pItems);
    // At least one element is requested, so a null result means failure even when there are no
    // mini-games.
    m_pItems = std::calloc(std::max(m_nItemCount, 1u), sizeof(MoreBonusItem));
    if (m_pItems == nullptr)
        return RESULT_FAIL;

    m_CaptionStyle = data->m_MoreGamesTextStyle;
    m_pfnDrawText = MenuDrawText;
    float captionWidth = 0.0f, captionHeight = 0.0f;
    for (uint32_t i = 0; i < m_nItemCount; ++i)
    {
        MoreBonusItem& item = static_cast<MoreBonusItem*>(m_pItems)[i];
        // Items fill the grid row by row: with 3 columns, item 7 goes to column 1 of row 2. The
        // row may pass the configured row count.
        item.m_nColumn = i % static_cast<uint32_t>(columns);
        item.m_nRow = i / static_cast<uint32_t>(columns);
        item.m_nLevel = levels[i];
        item.m_bEnabled = 1;
        // The limit is one short of the buffer, which keeps room for the line break appended
        // below. Symbols are replaced before the measuring, so the caption is measured with its
        // real line breaks.
        StringCopyW(item.m_szCaption, MORE_CAPTION_SIZE - 1, m_pStrings->GetString(i));
        for (WCHAR* c = item.m_szCaption; *c != 0; ++c)
            if (*c == kLineBreakSymbol)
                *c = u'\n';
        MeasureCaption(item.m_szCaption, &captionWidth, &captionHeight);
        // Appended only after the measuring, so the extra break isn't part of the measured text.
        // Empty captions stay empty.
        if (item.m_szCaption[0] != 0)
            StringAppendW(item.m_szCaption, MORE_CAPTION_SIZE, u"\n");
    }
    if (Failed(CMorePage::Load(language, reservedHeight)))
        return RESULT_FAIL;
    if (Failed(LoadAtlas(kSection, u"MORE_BONUS_TEXTURE_FILE_NAME_", u"MORE_BONUS.png")))
        return RESULT_FAIL;
    return BuildGrid(m_nItemCount, static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), captionWidth,
                     captionHeight, reservedHeight);
}

void CMoreBonus::Update()
{
    CHiddenObjectsWorld* world = GameWorld(m_pPrivate);
    CMenus* menus = world != nullptr ? world->Menus() : nullptr;
    if (menus == nullptr)
        return;
    const uint32_t code = menus->GetDialogCode();
    ShowGridNavButtons(menus);
    // A clicked cell ends the update, so the same frame can't also turn the page. The cell's id is
    // the item's index.
    if (C3DContainer* cell = ClickedCell())
    {
        menus->PlayClickSound();
        if (const MoreBonusItem* item = static_cast<const MoreBonusItem*>(GetItem(cell->GetId())))
            world->PlayBonusLevel(item->m_nLevel);
        return;
    }
    TurnGridPage(code, menus);
}

void CMoreBonus::Render()
{
    CHiddenObjectsWorld* world = GameWorld(m_pPrivate);
    // Drawn from back to front: background, grid, navigation buttons. A missing world, background
    // or grid is simply left out.
    if (CBackground* background =
            world != nullptr ? dynamic_cast<CBackground*>(world->m_pBackground) : nullptr)
        background->RenderFade(255);
    if (m_pGridContainer != nullptr)
        m_pGridContainer->Draw(nullptr);
    if (CMenus* menus = world != nullptr ? world->Menus() : nullptr)
        menus->RenderNavButtons();
}

ResultCode CMoreBonus::Release()
{
    return Failed(CMorePage::Release()) ? RESULT_FAIL : RESULT_OK;
}
