// The sliding puzzle's board geometry, drags, buttons, completion and drawing.
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/minigames/match3_drag.h"
#include "game/minigames/sliding.h"
#include "game/world/hidden_objects_world.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kKindBG = 11;
// Share of the exit slide done per unit of TimerFactor; at a factor of 1 the slide takes about
// twenty calls.
constexpr float kExitRate = 0.05f;
} // namespace

ResultCode CSliding::BuildBoardObjects()
{
    const SlidingParam* param = CurrentKindParam();
    if (param == nullptr)
        return RESULT_FAIL;
    const SlidingParamTail& tail = param->m_tail;
    if (Failed(BuildBoard(tail.m_nColumns, tail.m_nRows, tail.m_nAtlasColumns, tail.m_nAtlasRows,
                          tail.m_spriteMap.data(), tail.m_szBoardTexture, nullptr)))
        return RESULT_FAIL;
    // Render picks a subset of this mesh by the tile's sprite number, and all of them draw from
    // the one board texture.
    m_pSpriteMesh->SetTextureAll(m_pBoardTexture, 0);
    return RESULT_OK;
}

bool CSliding::CellAt(float x, float y, int32_t* column, int32_t* row) const
{
    return m_geometry.CellAt(GameData(), x, y, column, row);
}

bool CSliding::IsSolved() const
{
    // ActiveLayout is not const, hence the cast; nothing is changed through the result.
    const SlidingLayout* layout = const_cast<CSliding*>(this)->ActiveLayout();
    return layout != nullptr && m_board.IsSolved(*layout);
}

// The hint reward is optional and skipped when there is no hint object; the solved sound is asked
// for either way.
void CSliding::OnSolved(bool grantHints)
{
    const SlidingParam* param = CurrentKindParam();
    if (param == nullptr)
        return;
    if (grantHints)
        if (CHint* hint = Hint())
            hint->AddHints(param->m_tail.m_nHintReward);
    PlayParamSound(param->m_tail.m_nSolvedSound);
}

void CSliding::PlayMoveSound()
{
    if (const SlidingParam* param = CurrentKindParam())
        PlayParamSound(param->m_tail.m_nMoveSound);
}

void CSliding::ClearDrag()
{
    // -1 marks no drag because 0 is a valid cell index.
    m_nDragH = m_nDragV = -1;
    for (float* v : {m_vDragOffset, m_vLastPointer})
        v[0] = v[1] = v[2] = 0.0f;
    m_vRangeMin[0] = m_vRangeMin[1] = m_vRangeMax[0] = m_vRangeMax[1] = 0.0f;
}

void CSliding::Update()
{
    UpdateCharges();
}

// Finishing takes two stages. While m_bExitRunning is set, m_fFade counts the slide up, and past 1
// it sets m_bSolved. A later call then moves on, once ReadyToMoveOn agrees and no done screen is
// asked for. Every path returns 0.
uint32_t CSliding::CheckCompletion()
{
    const SlidingParam* param = CurrentKindParam();
    if (param == nullptr)
        return 0;
    if (m_bSolved != 0 && ReadyToMoveOn() && !DoneScreenAsked())
    {
        MoveOn(param->m_tail.m_nNextLevel, param->m_tail.m_nNextParam);
        return 0;
    }
    if (m_bExitRunning != 0)
    {
        m_fFade += TimerFactor() * kExitRate;
        if (m_fFade > 1.0f)
        {
            // m_bExitRunning stays set, so board input remains refused. Render leaves out goal
            // pieces once m_bSolved is set, so they do not slide a second time when m_fFade starts
            // over.
            m_bSolved = 1;
            m_fFade = 0.0f;
        }
    }
    return 0;
}

void CSliding::ClickButton(uint32_t id)
{
    if (id >= SLIDING_BUTTON_COUNT || m_abButtons[id] == 0)
        return;
    switch (id)
    {
    case MINIGAME_BUTTON_RESET:
        ResetTiles(false);
        PlayMoveSound();
        break;
    case MINIGAME_BUTTON_SOLVE:
        // Set before ResetTiles, which builds the board from the active layout. It also makes
        // OnPointerUp withhold the hint reward when this layout is solved.
        m_bSecondLayout = 1;
        // Clearing both entries keeps a second click from getting past the test at the top.
        m_abButtons[MINIGAME_BUTTON_SOLVE] = m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING] = 0;
        BurstSolveButton();
        ResetTiles(false);
        PlayMoveSound();
        break;
    case MINIGAME_BUTTON_SKIP:
        // Skipping goes straight to the solved state, without the exit slide, the hint reward or
        // the solved sound.
        m_bSolved = 1;
        PlayMoveSound();
        break;
    default:
        break;
    }
}

ResultCode CSliding::OnClick(float x, float y)
{
    // Star and arrows are tried before the state test, so they still respond when the level is
    // done.
    if (!Failed(ClickStar(x, y)) || !Failed(ClickArrow(x, y)))
        return RESULT_OK;
    if (m_nState == LEVEL_STATE_DONE || m_bExitRunning != 0)
        return RESULT_FAIL;
    ClickButton(ClickedGameButton());
    return RESULT_FAIL;
}

ResultCode CSliding::OnPointerDown(float x, float y)
{
    if (m_nState == LEVEL_STATE_DONE || m_bExitRunning != 0)
        return RESULT_FAIL;
    ClearDrag();
    int32_t column = 0, row = 0;
    if (CellAt(x, y, &column, &row))
    {
        const uint32_t cell = static_cast<uint32_t>(row) * m_board.Columns() + static_cast<uint32_t>(column);
        if (!m_board.IsFree(cell))
        {
            const SlidingRange range =
                m_board.ComputeDragRange(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
            // Cell counts become screen distances: with cells 40 wide, a range of -2 to 1 allows
            // offsets from -80 to 40.
            m_vRangeMin[0] = range.m_nMinX * m_geometry.m_fCellWidth;
            m_vRangeMin[1] = range.m_nMinY * m_geometry.m_fCellHeight;
            m_vRangeMax[0] = range.m_nMaxX * m_geometry.m_fCellWidth;
            m_vRangeMax[1] = range.m_nMaxY * m_geometry.m_fCellHeight;
            // A piece free to go both ways sets both fields to the same cell; the first move that
            // counts then picks the axis. A piece that cannot move sets neither, so no drag
            // starts.
            if (range.m_nMinX != 0 || range.m_nMaxX != 0)
                m_nDragH = static_cast<int32_t>(cell);
            if (range.m_nMinY != 0 || range.m_nMaxY != 0)
                m_nDragV = static_cast<int32_t>(cell);
        }
    }
    // Stored even when no piece was hit, as the next move measures its distance from here.
    m_vLastPointer[0] = x;
    m_vLastPointer[1] = y;
    return RESULT_FAIL;
}

ResultCode CSliding::OnPointerMove(float x, float y, const float*)
{
    if (m_nState == LEVEL_STATE_DONE || m_bExitRunning != 0)
        return RESULT_FAIL;
    float rect[4];
    m_geometry.Rect(GameData(), rect);
    // Held to the board's rectangle, so pointer travel outside it adds nothing to the offset.
    x = std::min(std::max(x, rect[0]), rect[2]);
    y = std::min(std::max(y, rect[1]), rect[3]);
    const float dx = x - m_vLastPointer[0], dy = y - m_vLastPointer[1];
    m_vLastPointer[0] = x;
    m_vLastPointer[1] = y;
    const int32_t dragged = m_nDragH != -1 ? m_nDragH : m_nDragV;
    if (dragged == -1)
        return RESULT_FAIL;
    const SlidingShape* shape = m_board.ShapeOf(static_cast<uint32_t>(dragged));
    const uint8_t movement = shape != nullptr ? shape->m_nMovement : 0;
    const bool horizontal = m_vRangeMin[0] != 0.0f || m_vRangeMax[0] != 0.0f;
    const bool vertical = m_vRangeMin[1] != 0.0f || m_vRangeMax[1] != 0.0f;
    // The row wins only when the sideways part is strictly larger: dx 5, dy 3 drags along the row,
    // while dx 3, dy -5 goes to the column test. Either branch clears the other axis's field,
    // which locks the axis until release, so only one offset is ever nonzero.
    if (horizontal && (movement & SLIDING_MOVE_ROW) != 0 && std::fabs(dy) < std::fabs(dx) && m_nDragH != -1)
    {
        // Limiting the running sum, not the single step, stops the piece at its last free cell
        // however far the pointer goes.
        m_vDragOffset[0] = std::min(std::max(m_vDragOffset[0] + dx, m_vRangeMin[0]), m_vRangeMax[0]);
        m_nDragV = -1;
    }
    else if (vertical && (movement & SLIDING_MOVE_COLUMN) != 0 && m_nDragV != -1)
    {
        m_vDragOffset[1] = std::min(std::max(m_vDragOffset[1] + dy, m_vRangeMin[1]), m_vRangeMax[1]);
        m_nDragH = -1;
    }
    return RESULT_FAIL;
}

ResultCode CSliding::OnPointerUp(float, float)
{
    if (m_nState == LEVEL_STATE_DONE || m_bExitRunning != 0)
        return RESULT_FAIL;
    const int32_t dragged = m_nDragH != -1 ? m_nDragH : m_nDragV;
    const float w = m_geometry.m_fCellWidth, h = m_geometry.m_fCellHeight;
    const float ox = m_vDragOffset[0], oy = m_vDragOffset[1];
    int32_t dx = 0, dy = 0;
    // Up to half a cell counts as no move: with a height of 40, an offset of 20 snaps back and 21
    // goes on to DragCellSteps. The branch supplies the direction. As only one axis has an offset,
    // testing the column first takes nothing from the row.
    if (oy < -h / 2.0f)
        dy = -DragCellSteps(oy, h);
    else if (oy > h / 2.0f)
        dy = DragCellSteps(oy, h);
    else if (ox < -w / 2.0f)
        dx = -DragCellSteps(ox, w);
    else if (ox > w / 2.0f)
        dx = DragCellSteps(ox, w);
    bool moved = false;
    // MovePiece tests only the end position; the range set on press is what keeps the cells on the
    // way clear.
    if (dragged != -1 && (dx != 0 || dy != 0))
        moved = m_board.MovePiece(static_cast<uint32_t>(dragged), dx, dy);
    // Plays on release of any held piece, even one that snaps back.
    if (dragged != -1)
        PlayMoveSound();
    if (moved)
    {
        m_bExitRunning = IsSolved() ? 1 : 0;
        if (m_bExitRunning != 0)
        {
            // Render and CheckCompletion read m_fFade as the slide's progress, so it has to start
            // at 0.
            m_fFade = 0.0f;
            OnSolved(m_bSecondLayout == 0);
        }
    }
    // Comes last because the steps above still need the offset and the held cell.
    ClearDrag();
    return RESULT_FAIL;
}

void CSliding::Render()
{
    const SlidingParam* param = CurrentKindParam();
    const SlidingLayout* layout = ActiveLayout();
    const HiddenObjectsGameData* data = GameData();
    if (param == nullptr || layout == nullptr || data == nullptr || m_pSpriteMesh == nullptr)
        return;
    DrawMiniGameSceneKind(this, kKindBG);
    const int32_t dragged = m_nDragH != -1 ? m_nDragH : m_nDragV;
    // The board itself does not change during a drag; every cell with this piece number is drawn
    // shifted by the offset instead.
    const uint16_t draggedPiece =
        dragged != -1 ? m_board.Tiles()[static_cast<uint32_t>(dragged)].m_nPiece : SLIDING_FREE;
    const float progress = m_fFade;
    for (uint32_t x = 0; x < m_board.Columns(); ++x)
        for (uint32_t y = 0; y < m_board.Rows(); ++y)
        {
            const SlidingTile& tile = m_board.Tile(x, y);
            const bool goal = (tile.m_nFlags & SLIDING_GOAL) != 0;
            // Goal pieces are gone once solved, and a sprite number past the mesh's subsets is not
            // drawn.
            if (tile.m_nSprite == SLIDING_FREE || (m_bSolved != 0 && goal) ||
                tile.m_nSprite >= m_pSpriteMesh->GetSubsetCount())
                continue;
            float c[3];
            m_geometry.CellCentre(data, static_cast<int32_t>(x), static_cast<int32_t>(y), c);
            if (dragged != -1 && tile.m_nPiece == draggedPiece)
            {
                c[0] += m_vDragOffset[0];
                c[1] += m_vDragOffset[1];
            }
            uint32_t colour = kWhite;
            if (m_bExitRunning != 0 && goal)
            {
                // Every direction moves by the cell width, up and down too.
                const float step = progress * m_geometry.m_fCellWidth;
                // With any other exit value the goal pieces fade where they are.
                switch (layout->m_nExit)
                {
                case SLIDING_EXIT_UP:
                    c[1] -= step;
                    break;
                case SLIDING_EXIT_DOWN:
                    c[1] += step;
                    break;
                case SLIDING_EXIT_LEFT:
                    c[0] -= step;
                    break;
                case SLIDING_EXIT_RIGHT:
                    c[0] += step;
                    break;
                default:
                    break;
                }
                // Goal pieces fade as they slide: at progress 0.25 alpha is 191.25, cut to 191,
                // giving colour 0xBFFFFFFF. The limits keep the conversion to unsigned in range.
                const float alpha = (1.0f - progress) * 255.0f;
                colour = (alpha <= 0.0f     ? 0u
                          : alpha >= 255.0f ? 255u
                                            : static_cast<uint32_t>(alpha))
                             << 24 |
                         0x00FFFFFFu;
            }
            // One mesh serves all cells, so colour and position are set anew before each draw.
            m_pSpriteMesh->SetColor(colour);
            m_pSpriteMesh->UseOwnMatrix();
            m_pSpriteMesh->LoadIdentity();
            m_pSpriteMesh->SetPosition(c);
            m_pSpriteMesh->DrawSubset(tile.m_nSprite);
        }
    if (m_nState != LEVEL_STATE_DONE)
        RenderGameButtons();
    else
        RenderArrows();
}

void CSliding::RenderSolved()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr || m_pBoardQuad == nullptr)
        return;
    // The quad takes the camera's matrix by pointer; no pieces are drawn here.
    m_pBoardQuad->SetMatrixPointer(data->m_mCamera);
    m_pBoardQuad->Draw();
}
