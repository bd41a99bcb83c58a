/*
 * Keeps a sprite mesh, a board quad and a board texture through a level's life and fills them from
 * one scene subset. Load creates the objects, Show has the derived kind build their contents, Hide
 * empties them and Release hands them back to the engine. BuildBoard is the shared builder for
 * such a kind and also sets the cell geometry. The page table given to the constructor steers both
 * the text and the picture of a tutorial page, while the derived kind supplies the reward, the
 * extra values and the buttons.
 */
#include "game/minigames/minigame_board_level.h"

#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/widgets/element_bodies.h"
#include "game/world/hidden_objects_world.h"

// The pointers start null, which lets Release and Hide run even when Load never got as far as
// creating the objects.
CMiniGameLevel::CMiniGameLevel(CWorldPrivate* privateBlock, uint16_t id, uint32_t kind,
                               const MiniGameTutorialPages& pages)
    : CMiniGame(privateBlock, id), m_nFrameSubset(0), m_nBoardSubset(0), m_pSpriteMesh(nullptr),
      m_pBoardQuad(nullptr), m_pBoardTexture(nullptr), m_pages(pages)
{
    m_nKind = kind;
}

ResultCode CMiniGameLevel::Load()
{
    if (Failed(CLevel::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    m_pSpriteMesh = engine->CreateObject(MINIGAME_SPRITE_FORMAT, MINIGAME_SPRITE_FLAGS);
    m_pBoardQuad = engine->CreateObject(MINIGAME_FLAT_FORMAT, MINIGAME_FLAT_FLAGS);
    m_pBoardTexture = engine->CreateTexture(MINIGAME_TEXTURE_FLAGS, MINIGAME_TEXTURE_FORMAT);
    // If one creation fails, the others stay in their members, where Release finds and frees them.
    return m_pSpriteMesh != nullptr && m_pBoardQuad != nullptr && m_pBoardTexture != nullptr ? RESULT_OK
                                                                                             : RESULT_FAIL;
}

ResultCode CMiniGameLevel::Release()
{
    if (C3DEngine* engine = WorldEngine(m_pPrivate))
    {
        for (C3DObject* mesh : {m_pSpriteMesh, m_pBoardQuad})
            if (mesh != nullptr)
                engine->ReleaseObject(mesh);
        if (m_pBoardTexture != nullptr)
            engine->ReleaseTexture(m_pBoardTexture, 1);
    }
    // Cleared so that a second Release, or a Hide after it, does not touch objects already given
    // back.
    m_pSpriteMesh = m_pBoardQuad = nullptr;
    m_pBoardTexture = nullptr;
    return CLevel::Release();
}

ResultCode CMiniGameLevel::Show()
{
    if (Failed(CLevel::Show()) || Failed(BuildBoardObjects()))
        return RESULT_FAIL;
    // The result is not looked at: a games texture that fails to load does not fail the level.
    LoadGamesButton();
    return RESULT_OK;
}

ResultCode CMiniGameLevel::Hide()
{
    const ResultCode result = HideAndFreeMeshes(this);
    // Only the contents go; the objects themselves stay for the next Show to fill again.
    for (C3DObject* mesh : {m_pSpriteMesh, m_pBoardQuad})
        if (mesh != nullptr)
            mesh->ReleaseBuffers();
    if (m_pBoardTexture != nullptr)
        m_pBoardTexture->Release();
    ReleaseGamesButton();
    return result;
}

// The board's columns and rows set the cell size, while the atlas's set how many sprites the
// texture area is cut into; the two grids may differ.
ResultCode CMiniGameLevel::BuildBoard(uint32_t columns, uint32_t rows, uint32_t atlasColumns,
                                      uint32_t atlasRows, const uint16_t* spriteMap, const char* texture,
                                      C3DObject* frame)
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    float minimum[3] = {}, maximum[3] = {}, uvMin[2] = {}, uvMax[2] = {};
    if (world == nullptr || data == nullptr || m_pSpriteMesh == nullptr || columns == 0 || rows == 0 ||
        !MiniGameSubsetBounds(m_pSceneObject, m_nBoardSubset, minimum, maximum, uvMin, uvMax))
        return RESULT_FAIL;
    const float s = world->GetFitScale(m_fRefWidth, m_fRefHeight, IsToolbarHidden(), IsMenuBarHidden());
    m_geometry.m_nColumns = columns;
    m_geometry.m_nRows = rows;
    // A subset 400 wide with 8 columns at fit scale 0.5 gives cells 25 wide. The origin is scaled
    // alike, so the cells keep covering the subset.
    m_geometry.m_fCellWidth = (maximum[0] - minimum[0]) / columns * s;
    m_geometry.m_fCellHeight = (maximum[1] - minimum[1]) / rows * s;
    m_geometry.m_fOriginX = minimum[0] * s;
    m_geometry.m_fOriginY = minimum[1] * s;
    if (Failed(BuildMiniGameSprites(m_pSpriteMesh, atlasColumns, atlasRows, uvMin, uvMax,
                                    m_geometry.m_fCellWidth, m_geometry.m_fCellHeight, spriteMap)) ||
        Failed(LoadMiniGameTexture(this, m_pBoardTexture, texture)))
        return RESULT_FAIL;
    // The subset bounds were read above, so the scene object exists here; a frame subset out of
    // range leaves the quads without a texture.
    C3DTexture* background = m_nFrameSubset < m_pSceneObject->GetSubsetCount()
                                 ? m_pSceneObject->GetTexture(m_nFrameSubset, 0)
                                 : nullptr;
    // The bounds go in unscaled, unlike the cell geometry above.
    return BuildMiniGameBoardQuads(m_pBoardQuad, frame, data, minimum, maximum, background);
}

void CMiniGameLevel::SetTutorialPageText()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    const uint32_t page = data->m_nTutorialPage;
    int32_t values[2] = {0, 0};
    uint32_t count = 0;
    if (page == m_pages.m_nText)
    {
        const CHint* hint = Hint();
        values[0] = HintReward();
        values[1] = hint != nullptr ? hint->m_nMaxCount : 0;
        count = 2;
    }
    else if (page == m_pages.m_nSolve || page == m_pages.m_nSkip)
    {
        const float ticks = page == m_pages.m_nSolve ? data->m_fSolveChargeTicks : data->m_fSkipChargeTicks;
        values[0] = ChargeMinutes(ticks);
        count = 1;
    }
    else if (PageValue(page, &values[0]))
        count = 1;
    const CHiddenObjectsWorld* world = World();
    const bool known = world != nullptr && page >= m_pages.m_nFirst && page <= m_pages.m_nLast;
    // An unknown page passes -1, which SetTutorialText turns into the missing string. The text and
    // caption pages keep only their first popup page.
    SetTutorialText(known ? world->GetTutorialString(page + m_pages.m_nEntryOffset) : -1, values, count,
                    page == m_pages.m_nText || page == m_pages.m_nCaption);
}

// The text page has no popup bubble, the caption page adds it itself, and a button page gets it
// from RenderTutorialButton. A page found in none of these draws nothing more.
void CMiniGameLevel::RenderTutorial()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    PrepareMiniGameTutorial(this);
    const uint32_t page = data->m_nTutorialPage;
    if (page == m_pages.m_nText)
    {
        DrawHintRewardPage(HintReward() != 0);
        return;
    }
    if (page == m_pages.m_nCaption)
    {
        DrawTutorialCaption();
        RenderPopupBubble();
        return;
    }
    uint32_t count = 0;
    const MiniGameTutorialButton* buttons = TutorialButtons(&count);
    for (uint32_t i = 0; i < count; ++i)
        if (buttons[i].m_nPage == page)
        {
            RenderTutorialButton(buttons[i].m_nButton);
            return;
        }
}
