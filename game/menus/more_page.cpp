/*
 * Lays out a page's items as quads cut from one atlas and hangs them in a tree of containers: the
 * grid, its pages, their cells, and in a cell a shadow, a picture and a caption. A derived page
 * first fills the items, their count and the caption style, then calls Load for the engine
 * objects, LoadAtlas for the texture and BuildGrid last, because the quads take their size from
 * that texture. From then on m_nGridPage is the shared state: TurnGridPage changes it,
 * ShowGridPage makes that page visible and ShowGridNavButtons derives the buttons from it.
 */
#include "game/menus/more_page.h"

#include "core/managed_world.h"
#include "core/platform_tables.h"
#include "core/stream.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/menus/click_target.h"
#include "game/menus/menu_dialog.h"
#include "game/menus/menu_scene.h"
#include "game/menus/strings_table.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "present/auto_load.h"
#include "present/language_table.h"
#include "present/zelph_font.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr uint32_t kAtlasFlags = 0x1;
constexpr uint32_t kAtlasFormat = 0x52;

// The whole part of a / b, at least 1 (also for a zero or negative pitch).
uint32_t FitCount(float length, float pitch)
{
    // The tests are negated so that a NaN length or pitch also ends here with 1.
    if (!(pitch > 0.0f) || !(length / pitch >= 1.0f))
        return 1;
    // The cap keeps the cast in range, and the product of two such counts still fits 32 bits. A
    // length of 1024 and a pitch of 175 give 5.
    return static_cast<uint32_t>(std::min(length / pitch, 65535.0f));
}
} // namespace

CMorePage::CMorePage(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_pGridObject(nullptr), m_pItems(nullptr), m_nItemCount(0), m_nGridPage(0),
      m_nGridPageCount(0), m_nCurrentItem(-1), m_pGridContainer(nullptr), m_pStrings(nullptr),
      m_pTextBox(nullptr), m_CaptionStyle{0.0f, 0.0f, 0xFFFFFFFF}, m_pfnDrawText(nullptr)
{
}

CMorePage::~CMorePage()
{
    // Release nulls these pointers, so after it the destructor frees nothing twice.
    std::free(m_pItems);
    delete m_pTextBox;
    delete m_pStrings;
}

ResultCode CMorePage::Hook()
{
    return RESULT_OK;
}

void CMorePage::Update() {}

void CMorePage::Render() {}

// m_nItemCount must be final before this runs, because the grid object is sized by it here and
// BuildGrid writes one quad per item into it.
ResultCode CMorePage::Load(uint32_t, float)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    const HiddenObjectsGameData* data = static_cast<const HiddenObjectsGameData*>(m_pPrivate->m_pGameData);
    if (m_pTextBox == nullptr)
        m_pTextBox = new CPopupText(m_pPrivate);
    // Without game data the box is created with a size of 0 by 0 instead of failing the load.
    const float boxSize[2] = {data != nullptr ? data->m_MoreGamesTextStyle.m_fWidth : 0.0f,
                              data != nullptr ? data->m_MoreGamesTextStyle.m_fHeight : 0.0f};
    if (Failed(m_pTextBox->Create(boxSize)))
        return RESULT_FAIL;
    // Each item takes four vertices and four indices. With no items the object is made but gets no
    // buffers, and BuildGrid leaves early.
    m_pGridObject = engine->CreateObject(MENU_QUAD_FORMAT, MENU_QUAD_RENDER_FLAGS);
    if (m_pGridObject == nullptr ||
        (m_nItemCount != 0 &&
         Failed(m_pGridObject->Create(m_nItemCount, 4 * m_nItemCount, 4 * m_nItemCount))))
        return RESULT_FAIL;
    m_pGridContainer = engine->CreateContainer(CONTAINER_ID_MASK, 1);
    return m_pGridContainer != nullptr ? RESULT_OK : RESULT_FAIL;
}

ResultCode CMorePage::Release()
{
    // A text box that fails to release stops everything here: its pointer and all the other
    // objects are kept, so the call can be repeated.
    if (m_pTextBox != nullptr && Failed(m_pTextBox->Release()))
        return RESULT_FAIL;
    delete m_pTextBox;
    m_pTextBox = nullptr;
    // The grid object and container belong to the engine and are handed back to it. Without an
    // engine their pointers are only cleared.
    if (C3DEngine* engine = WorldEngine(m_pPrivate))
    {
        if (m_pGridObject != nullptr)
            engine->ReleaseObject(m_pGridObject);
        if (m_pGridContainer != nullptr)
            engine->ReleaseContainer(m_pGridContainer);
    }
    m_pGridObject = nullptr;
    m_pGridContainer = nullptr;
    if (m_pStrings != nullptr)
        m_pStrings->Release();
    delete m_pStrings;
    m_pStrings = nullptr;
    std::free(m_pItems);
    m_pItems = nullptr;
    return RESULT_OK;
}

// Writes the quads, works out how many cells fit a page, then fills page after page with the
// enabled items in index order. It needs the caption style, the draw callback and the atlas to be
// set already.
ResultCode CMorePage::BuildGrid(uint32_t shown, uint32_t columns, uint32_t rows, float captionWidth,
                                float captionHeight, float reservedHeight)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (m_nItemCount == 0 || m_pGridObject == nullptr || m_pGridContainer == nullptr || engine == nullptr)
        return RESULT_OK;
    // Both are divisors below, so a count of 0 is taken as 1.
    columns = std::max(columns, 1u);
    rows = std::max(rows, 1u);
    const float W = m_pPrivate->m_nVirtualWidth, H = m_pPrivate->m_nVirtualHeight;
    const float th = m_CaptionStyle.m_fHeight;
    // A missing atlas gives quads of size 0, and the captions alone then decide the spacing.
    const C3DTexture* atlas = m_pGridObject->GetTexture(0, 0);
    const float w = atlas != nullptr ? static_cast<float>(atlas->GetWidth()) / columns : 0.0f;
    const float hgt = atlas != nullptr ? static_cast<float>(atlas->GetHeight()) / rows : 0.0f;
    const float du = 1.0f / columns, dv = 1.0f / rows;

    if (Failed(m_pGridObject->Lock()))
        return RESULT_OK;
    m_pGridObject->SetSequentialIndices();
    // Disabled items get no vertices but keep their batch, so that the item index is also the
    // subset number that a cell uses below.
    for (uint32_t i = 0; i < m_nItemCount; ++i)
    {
        const MorePageItem* item = GetItem(i);
        if (item != nullptr && item->m_bEnabled)
        {
            // With 4 columns du is 0.25, so an item in column 2 shows u from 0.5 to 0.75. The
            // corners lie around the origin, which makes a cell's position the centre of its
            // picture.
            const float u0 = item->m_nColumn * du, v0 = item->m_nRow * dv;
            const float corners[4][4] = {{-w / 2, -hgt / 2, u0, v0},
                                         {w / 2, -hgt / 2, u0 + du, v0},
                                         {-w / 2, hgt / 2, u0, v0 + dv},
                                         {w / 2, hgt / 2, u0 + du, v0 + dv}};
            for (uint32_t c = 0; c < 4; ++c)
                m_pGridObject->SetVertex(4 * i + c, corners[c][0], corners[c][1], 0.0f, 0xFFFFFFFF,
                                         corners[c][2], corners[c][3], 0.0f, 0.0f, 0.0f, 0);
        }
        m_pGridObject->SetBatch(i, 4 * i, 4, 4 * i, 4, 2, 0, 1, -1);
        m_pGridObject->SetIndexRange(4 * i, 4);
    }
    m_pGridObject->Unlock(0);

    // The pitch is the distance between cell centres: the wider of picture and caption plus a
    // quarter. A picture of 100 and a caption of 140 give 175.
    const float px = std::max(w, captionWidth) * 1.25f;
    const float py = (hgt + th / 2.0f + captionHeight) * 1.1f;
    const uint32_t cols = FitCount(W, px);
    const uint32_t lines = FitCount(H - reservedHeight, py);
    const uint32_t capacity = cols * lines;
    // Rounds up: 13 shown items at 10 a page make 2 pages. The capacity is at least 1, since
    // FitCount does not return 0.
    m_nGridPageCount = (shown + capacity - 1) / capacity;

    uint32_t next = 0; // the next item to place
    for (uint32_t p = 0; p < m_nGridPageCount; ++p)
    {
        // Cells use the item indices as ids, so page ids start at the item count: with 10 items
        // the cells have 0 to 9 and the pages 10, 20 and so on.
        C3DContainer* page = engine->CreateContainer((p + 1) * m_nItemCount, 0);
        if (page == nullptr)
            break;
        m_pGridContainer->AddChild(page, 1);
        uint32_t placed = 0, column = 0, line = 0, linesBegun = 0;
        bool secondLine = false;
        // The index runs on from page to page. A disabled item is passed over without using up a
        // place.
        for (; next < m_nItemCount && placed < capacity; ++next)
        {
            MorePageItem* item = GetItem(next);
            if (item == nullptr || !item->m_bEnabled)
                continue;
            C3DContainer* cell = engine->CreateContainer(next, 0);
            C3DContainerObject* shadow = engine->CreateContainerObject(CONTAINER_ID_MASK, 0);
            C3DContainerObject* picture = engine->CreateContainerObject(CONTAINER_ID_MASK, 0);
            C3DContainerText* caption = engine->CreateContainerText(CONTAINER_ID_MASK, 0);
            if (cell == nullptr || shadow == nullptr || picture == nullptr || caption == nullptr)
                return RESULT_OK;
            if (column == 0)
                linesBegun = std::min(linesBegun + 1, lines);
            // Once a second line starts, the first one is full, which matters for centring the
            // page below.
            if (line > 0)
                secondLine = true;
            // Positions are relative to the page. The cell is raised by half a caption height to
            // make up for the caption under the picture.
            PlaceContainer(cell, column * px, line * py - captionHeight / 2.0f);
            // Half the pitch less half a caption height on each side, which leaves a gap between
            // the extents of neighbouring cells.
            const float extents[4] = {px / 2 - captionHeight / 2, py / 2 - captionHeight / 2,
                                      px / 2 - captionHeight / 2, py / 2 - captionHeight / 2};
            cell->SetExtents(extents);
            // Shadow and picture use the same quad. The shadow is tinted, moved right and down by
            // 7.5% of the picture's size, and added to the cell ahead of the picture.
            for (C3DContainerObject* quad : {shadow, picture})
            {
                quad->SetObject(m_pGridObject);
                quad->SetSubset(static_cast<int32_t>(next));
            }
            shadow->SetColor(MORE_SHADOW_COLOR, 0, 0);
            PlaceContainer(shadow, 0.15f * w / 2.0f, 0.15f * hgt / 2.0f);
            caption->SetDrawCallback(m_pfnDrawText);
            caption->SetDrawContext(m_pPrivate->m_pWorld);
            caption->SetScale(m_CaptionStyle.m_fWidth, m_CaptionStyle.m_fHeight);
            caption->SetTextFlags(MORE_CAPTION_FLAGS);
            caption->AttachText(item->m_szCaption);
            PlaceContainer(caption, -W / 2.0f, hgt / 2.0f + th / 2.0f);
            cell->AddChild(shadow, 1);
            cell->AddChild(picture, 1);
            cell->AddChild(caption, 1);
            page->AddChild(cell, 1);
            ++placed;
            if (++column == cols)
            {
                column = 0;
                line = (line + 1) % lines;
            }
        }
        // Centres a full page: a width of 1024 with 5 columns of 175 puts the first centre at 162.
        // The reserved band is at the bottom, so the lines move up by half of it.
        float x = (W - (cols - 1) * px) / 2.0f;
        float y = (H - (lines - 1) * py) / 2.0f - reservedHeight / 2.0f;
        if (placed < capacity)
        {
            // A page with one unfilled line is centred on the cells it has: 3 of 5 columns at 175
            // move x from 162 to 337, and the middle cell lands at 512. With more lines the
            // columns stay put, so the last line starts at the left.
            const uint32_t used = secondLine ? cols : placed;
            x += (cols - used) * px / 2.0f;
            y += (lines - linesBegun) * py / 2.0f;
        }
        PlaceContainer(page, x, y);
    }
    ShowGridPage(m_nGridPage);
    return RESULT_OK;
}

// Pages are known by their place among the grid container's children, so nothing but grid pages
// may be added to that container.
void CMorePage::ShowGridPage(uint32_t index)
{
    if (m_pGridContainer == nullptr)
        return;
    CList* pages = m_pGridContainer->GetChildren();
    uint32_t k = 0;
    for (void* item = pages->GetFirst(); item != nullptr; item = pages->GetNext(), ++k)
        static_cast<C3DContainer*>(item)->SetVisible(k == index ? 1 : 0);
}

CStream* CMorePage::OpenStringFile(uint32_t language, const WCHAR* part)
{
    CManagedWorld* world = dynamic_cast<CManagedWorld*>(m_pPrivate->m_pWorld);
    // The language is checked before it indexes the language table.
    if (world == nullptr || language >= LANGUAGE_COUNT)
        return nullptr;
    WCHAR path[MAX_PATH] = u"strings/_strings.";
    StringAppendW(path, MAX_PATH, LanguageTable[language].m_szCode);
    StringAppendW(path, MAX_PATH, part);
    // A charset font takes the indexed form of the file. With a code of "en" and a part of ".x"
    // the other form is "strings/_strings.en.x.utf8.ucs2.raw".
    StringAppendW(path, MAX_PATH,
                  world->m_nFontType == FONT_TYPE_CHARSET ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw");
    return world->OpenFile(path, 1);
}

void CMorePage::ShowGridNavButtons(CMenuDialog* dialog)
{
    dialog->HideNavButtons();
    // On page 0 of 3 only the next button of the two is offered, on page 2 only the previous one.
    dialog->ShowNavButtons(m_nGridPage != 0, m_nGridPageCount != 0 && m_nGridPage + 1 < m_nGridPageCount,
                           true, true);
    dialog->UpdateNavButtons();
    if (m_pGridContainer != nullptr)
        m_pGridContainer->Update();
}

bool CMorePage::TurnGridPage(uint32_t code, CMenuDialog* dialog)
{
    if (code == DIALOG_CODE_PREVIOUS)
    {
        dialog->PlayClickSound();
        if (m_nGridPage > 0)
            --m_nGridPage;
    }
    else if (code == DIALOG_CODE_NEXT || code == DIALOG_CODE_NEXT_EX)
    {
        dialog->PlayClickSound();
        if (m_nGridPage + 1 < m_nGridPageCount)
            ++m_nGridPage;
    }
    else
        return false;
    // Only the cells are switched here. The buttons follow when ShowGridNavButtons is called.
    ShowGridPage(m_nGridPage);
    if (m_pGridContainer != nullptr)
        m_pGridContainer->Update();
    return true;
}

C3DContainer* CMorePage::ClickedCell()
{
    return ContainerUnderClick(m_pGridContainer, m_pPrivate);
}

ResultCode CMorePage::LoadStrings(uint32_t language, const WCHAR* part)
{
    CStream* stream = OpenStringFile(language, part);
    if (stream == nullptr)
        return RESULT_FAIL;
    // The old table goes only once the new file is open, so a missing file leaves the former
    // strings in use. A malformed one leaves an empty table.
    delete m_pStrings;
    m_pStrings = new CStringsTable(m_pPrivate);
    const ResultCode read = m_pStrings->LoadFromRaw(stream);
    // LoadFromRaw leaves the stream open, so it is closed and deleted here whatever the result.
    stream->Close();
    delete stream;
    return read;
}

ResultCode CMorePage::LoadAtlas(const WCHAR* section, const WCHAR* keyPrefix, const WCHAR* defaultName)
{
    const CManagedWorld* world = dynamic_cast<CManagedWorld*>(m_pPrivate->m_pWorld);
    WCHAR key[64];
    StringCopyW(key, 64, keyPrefix);
    // Without a managed world, or with a platform outside the table, the bare prefix is the key.
    if (world != nullptr && world->m_nPlatform < PLATFORM_TABLE_SIZE)
        StringAppendW(key, 64, PlatformTable[world->m_nPlatform].m_szCode);
    return AutoLoad3DObjectTextureFromParam(STORAGE_ARCHIVE, m_pGridObject, kAtlasFlags, kAtlasFormat, 0,
                                            section, key, defaultName, m_pPrivate->m_pParamPath, m_pPrivate);
}

// Call it once per caption with the same two variables: widths of 80, 120 and 95 leave 120.
// Without a font both keep their values.
void CMorePage::MeasureCaption(const WCHAR* caption, float* width, float* height) const
{
    const CManagedWorld* world = dynamic_cast<CManagedWorld*>(m_pPrivate->m_pWorld);
    if (world == nullptr || world->m_pFont == nullptr)
        return;
    C3DVector3 size{};
    world->m_pFont->MeasureText(&size, caption, m_CaptionStyle.m_fWidth, m_CaptionStyle.m_fHeight);
    *width = std::max(*width, size.x);
    *height = std::max(*height, size.y);
}
