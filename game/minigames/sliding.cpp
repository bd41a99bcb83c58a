// The sliding puzzle's life: engine resources, record, activation, saved state and tutorial pages.
#include "game/minigames/sliding.h"

#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/hidden_objects_world.h"
#include "game/profile_io.h"
#include "game/widgets/element_bodies.h"
#include "sound/sounds_manager.h"

#include <cstring>

namespace
{
constexpr uint32_t kSpriteFormat = 0x28010, kSpriteFlags = 0x20C29;
constexpr uint32_t kFlatFormat = 0x8010, kFlatFlags = 0xC29;
constexpr uint32_t kTextureFlags = 1, kTextureFormat = 0x52;
constexpr uint32_t kTicksPerMinute = 1800;
constexpr uint32_t kEntryOffset = 4;

bool WriteTile(CStream* stream, const SlidingTile& t)
{
    return WriteItem(stream, t.m_nAnchorColumn) && WriteItem(stream, t.m_nAnchorRow) &&
           WriteItem(stream, t.m_nSprite) && WriteItem(stream, t.m_nShape) && WriteItem(stream, t.m_nPiece) &&
           WriteItem(stream, t.m_nFlags);
}

bool ReadTile(CStream* stream, SlidingTile* t)
{
    return ReadItem(stream, &t->m_nAnchorColumn) && ReadItem(stream, &t->m_nAnchorRow) &&
           ReadItem(stream, &t->m_nSprite) && ReadItem(stream, &t->m_nShape) &&
           ReadItem(stream, &t->m_nPiece) && ReadItem(stream, &t->m_nFlags);
}
} // namespace

CSliding::CSliding(CWorldPrivate* privateBlock, uint16_t id)
    : CLevel(privateBlock, id), m_nFrameSubset(0), m_nBoardSubset(0), m_pSpriteMesh(nullptr),
      m_pBoardQuad(nullptr), m_pBoardTexture(nullptr), m_bSolved(0), m_bExitRunning(0), m_bSecondLayout(0),
      m_nDragH(-1),
      m_nDragV(-1), m_vDragOffset{}, m_vLastPointer{}, m_vRangeMin{}, m_vRangeMax{}, m_abButtons{}
{
    m_nKind = ELEMENT_KIND_SLIDING;
}

CSliding::~CSliding() = default;

ResultCode CSliding::AllocParams(uint32_t count)
{
    return m_params.Alloc(count);
}

CLevelParam* CSliding::GetParam(uint32_t index)
{
    return m_params.Get(index);
}

SlidingParam* CSliding::CurrentSlidingParam()
{
    return m_params.Get(m_nCurrentParam);
}

const SlidingLayout* CSliding::ActiveLayout()
{
    SlidingParam* param = CurrentSlidingParam();
    return param != nullptr ? &param->m_tail.m_layouts[m_bSecondLayout != 0 ? 1 : 0] : nullptr;
}

ResultCode CSliding::Load()
{
    if (Failed(CLevel::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    m_pSpriteMesh = engine->CreateObject(kSpriteFormat, kSpriteFlags);
    m_pBoardQuad = engine->CreateObject(kFlatFormat, kFlatFlags);
    m_pBoardTexture = engine->CreateTexture(kTextureFlags, kTextureFormat);
    return m_pSpriteMesh != nullptr && m_pBoardQuad != nullptr && m_pBoardTexture != nullptr ? RESULT_OK
                                                                                             : RESULT_FAIL;
}

ResultCode CSliding::Release()
{
    if (C3DEngine* engine = WorldEngine(m_pPrivate))
    {
        for (C3DObject** mesh : {&m_pSpriteMesh, &m_pBoardQuad})
            if (*mesh != nullptr)
                engine->ReleaseObject(*mesh);
        if (m_pBoardTexture != nullptr)
            engine->ReleaseTexture(m_pBoardTexture, 1);
    }
    m_pSpriteMesh = m_pBoardQuad = nullptr;
    m_pBoardTexture = nullptr;
    m_board.Reset(0, 0, nullptr, SlidingLayout{});
    return CLevel::Release();
}

ResultCode CSliding::LoadFromRaw(CStream* stream)
{
    if (Failed(CLevel::LoadFromRaw(stream)))
        return RESULT_FAIL;
    SlidingLevelRecord record{};
    if (!ReadSlidingLevelRecord(stream, &record))
        return RESULT_FAIL;
    m_nFrameSubset = record.m_nFrameSubset;
    m_nBoardSubset = record.m_nBoardSubset;
    for (uint32_t i = 0; i < m_nParamCount; ++i)
        if (!ReadSlidingParamTail(stream, &m_params.Get(i)->m_tail))
            return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CSliding::Show()
{
    if (Failed(CLevel::Show()) || Failed(BuildBoardObjects()))
        return RESULT_FAIL;
    LoadGamesButton(World());
    return RESULT_OK;
}

ResultCode CSliding::Hide()
{
    const ResultCode result = HideAndFreeMeshes(this);
    for (C3DObject* mesh : {m_pSpriteMesh, m_pBoardQuad})
        if (mesh != nullptr)
            mesh->ReleaseBuffers();
    if (m_pBoardTexture != nullptr)
        m_pBoardTexture->Release();
    ReleaseGamesButton(World());
    return result;
}

void CSliding::PlaySounds()
{
    CLevel::PlaySounds();
    CSoundsManager* sounds = Sounds();
    const SlidingParam* param = CurrentSlidingParam();
    if (sounds == nullptr || param == nullptr)
        return;
    for (uint16_t sound : {param->m_tail.m_nMoveSound, param->m_tail.m_nSolvedSound})
        if (sound != LEVEL_NO_SOUND)
            sounds->AddSound(sound, false);
}

ResultCode CSliding::Activate(uint32_t state)
{
    if (Failed(CLevel::Activate(state)))
        return RESULT_FAIL;
    m_bTimeOver = 0;
    m_bSecondLayout = 0;
    ResetTiles(true);
    const ResultCode built = BuildBoardObjects();
    if (HiddenObjectsGameData* data = GameData())
    {
        data->m_fSolveCharge = data->m_fSolveChargeTicks;
        data->m_fSkipCharge = data->m_fSkipChargeTicks;
    }
    LoadGamesButton(World());
    return built;
}

ResultCode CSliding::ResetTiles(bool full)
{
    m_bSolved = 0;
    m_bExitRunning = 0;
    m_nState = LEVEL_STATE_NOT_STARTED;
    const SlidingParam* param = CurrentSlidingParam();
    if (const SlidingLayout* layout = ActiveLayout())
        m_board.Reset(param->m_tail.m_nColumns, param->m_tail.m_nRows, &param->m_tail.m_shapes, *layout);
    m_abButtons[MINIGAME_BUTTON_RESET] = 1;
    m_abButtons[MINIGAME_BUTTON_UNUSED] = 0;
    if (full)
    {
        m_abButtons[MINIGAME_BUTTON_SOLVE] = m_abButtons[MINIGAME_BUTTON_SKIP] = 0;
        m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING] = m_abButtons[MINIGAME_BUTTON_SKIP_CHARGING] = 1;
    }
    ClearDrag();
    return RESULT_OK;
}

void CSliding::Leave()
{
    MiniGameLeave(this);
}

ResultCode CSliding::SaveSnapshot(CStream* stream)
{
    if (Failed(CLevel::SaveSnapshot(stream)))
        return RESULT_FAIL;
    for (const SlidingTile& tile : m_board.Tiles())
        if (!WriteTile(stream, tile))
            return RESULT_FAIL;
    const HiddenObjectsGameData* data = GameData();
    const float solve = data != nullptr ? data->m_fSolveCharge : 0.0f;
    const float skip = data != nullptr ? data->m_fSkipCharge : 0.0f;
    return WriteItem(stream, m_bSecondLayout) && WriteItem(stream, m_bSolved) &&
                   stream->Write(m_abButtons, 1, SLIDING_BUTTON_COUNT) && WriteItem(stream, solve) &&
                   WriteItem(stream, skip)
               ? RESULT_OK
               : RESULT_FAIL;
}

ResultCode CSliding::LoadSnapshot(CStream* stream, uint32_t version)
{
    if (Failed(CLevel::LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    const SlidingParam* param = CurrentSlidingParam();
    if (param == nullptr)
        return RESULT_FAIL;
    const SlidingParamTail& tail = param->m_tail;
    SlidingLayout stored{{}, 0};
    for (uint32_t i = 0; i < static_cast<uint32_t>(tail.m_nColumns) * tail.m_nRows; ++i)
    {
        SlidingTile tile{};
        if (!ReadTile(stream, &tile))
            return RESULT_FAIL;
        // Sprites name subsets of the sprite mesh.
        if (tile.m_nSprite != SLIDING_FREE && tile.m_nSprite >= tail.m_spriteMap.size())
            return RESULT_FAIL;
        stored.m_tiles.push_back(tile);
    }
    uint8_t second = 0, solved = 0;
    uint8_t buttons[SLIDING_BUTTON_COUNT];
    float solve = 0.0f, skip = 0.0f;
    if (!ReadItem(stream, &second) || !ReadItem(stream, &solved) ||
        !stream->Read(buttons, 1, SLIDING_BUTTON_COUNT) || !ReadItem(stream, &solve) ||
        !ReadItem(stream, &skip))
        return RESULT_FAIL;
    if (!CSlidingBoard::IsLayoutValid(tail.m_nColumns, tail.m_nRows, tail.m_shapes, stored.m_tiles))
        return RESULT_FAIL;
    m_board.Reset(tail.m_nColumns, tail.m_nRows, &tail.m_shapes, stored);
    m_bSecondLayout = second;
    m_bSolved = solved;
    m_bExitRunning = 0;
    m_fFade = 0.0f;
    std::memcpy(m_abButtons, buttons, SLIDING_BUTTON_COUNT);
    if (HiddenObjectsGameData* data = GameData())
    {
        data->m_fSolveCharge = solve;
        data->m_fSkipCharge = skip;
    }
    ClearDrag();
    return RESULT_OK;
}

bool CSliding::IsTutorialPageHidden(uint32_t page)
{
    return page == 32 && AreStarsDisabled();
}

void CSliding::SetTutorialPageText()
{
    const HiddenObjectsGameData* data = GameData();
    const SlidingParam* param = CurrentSlidingParam();
    if (data == nullptr)
        return;
    const uint32_t page = data->m_nTutorialPage;
    const CHint* hint = Hint();
    int32_t values[2] = {0, 0};
    uint32_t count = 0;
    if (page == 31)
    {
        values[0] = param != nullptr ? param->m_tail.m_nHintReward : 0;
        values[1] = hint != nullptr ? hint->m_nMaxCount : 0;
        count = 2;
    }
    else if (page == 34 || page == 35)
    {
        const float ticks = page == 34 ? data->m_fSolveChargeTicks : data->m_fSkipChargeTicks;
        values[0] = static_cast<int32_t>(ticks / kTicksPerMinute);
        count = 1;
    }
    const bool known = page >= SLIDING_FIRST_TUTORIAL_PAGE && page <= SLIDING_LAST_TUTORIAL_PAGE;
    SetMiniGameTutorialText(this, known, page + kEntryOffset, values, count, &m_szTutorialText);
}

void CSliding::RenderTutorial()
{
    const HiddenObjectsGameData* data = GameData();
    const SlidingParam* param = CurrentSlidingParam();
    if (data == nullptr)
        return;
    PrepareMiniGameTutorial(this);
    CHiddenObjectsWorld* world = World();
    switch (data->m_nTutorialPage)
    {
    case 31:
        DrawMiniGameTutorialText(this, m_szTutorialText,
                                 param != nullptr && param->m_tail.m_nHintReward != 0);
        return;
    case 32:
        DrawTutorialCaption();
        break;
    case 33:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_RESET);
        break;
    case 34:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_SOLVE);
        break;
    case 35:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_SKIP);
        break;
    default:
        return;
    }
    RenderPopupBubble();
}
