// Drawing the jigsaw: the background, the pieces with their drags and moves, the frame and the buttons.
#include "game/minigames/jigsaw_level.h"

#include "engine3d/object.h"
#include "game/world/game_data.h"
#include "present/managed_part.h"

#include <cmath>

namespace
{
constexpr uint32_t kObjectKindButton = 4;
constexpr uint32_t kObjectKindArrow = 6;
constexpr uint32_t kObjectKindBackground = 11;
constexpr uint32_t kObjectKindForeground = 12;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Half of pi, in radians; a cell's m_nTurns counts these.
constexpr float kQuarterTurn = 1.57079632679f;
} // namespace

// The camera's translation is added here because DrawPiece places a piece by its own matrix, while
// the scene's meshes are given the whole camera matrix. With a cell width of 40, an origin of 10
// and a camera x of 5, column 2 gives 80 + 10 + 20 + 5 = 115.
void CJigsaw::CellCentre(uint32_t column, uint32_t row, float* out) const
{
    float camera[3];
    CameraTranslation(camera);
    out[0] =
        column * m_Geometry.m_fCellWidth + m_Geometry.m_fOriginX + m_Geometry.m_fCellWidth / 2 + camera[0];
    out[1] =
        row * m_Geometry.m_fCellHeight + m_Geometry.m_fOriginY + m_Geometry.m_fCellHeight / 2 + camera[1];
    out[2] = 0.0f;
}

// The caller gives the place and the record in the cell gives the look: texture and subset follow
// m_nPiece, so a piece keeps its part of the picture wherever it lies. extraTurn is in radians and
// adds to the stored quarter turns. The cell must lie on the board, as it is not checked here.
void CJigsaw::DrawPiece(uint32_t cell, const float* position, float extraTurn, uint32_t color)
{
    const JigsawCell& record = m_Board.m_aCells[cell];
    m_pPieces->UseOwnMatrix();
    m_pPieces->LoadIdentity();
    m_pPieces->SetPosition(position);
    const float turn = record.m_nTurns * kQuarterTurn + extraTurn;
    if (turn != 0.0f)
        m_pPieces->RotateZ(turn);
    m_pPieces->SetTexture(record.m_bFaceDown ? m_pBack : m_pFront, record.m_nPiece, 0);
    m_pPieces->SetColor(color);
    m_pPieces->DrawSubset(record.m_nPiece);
}

void CJigsaw::Render()
{
    const HiddenObjectsGameData* data = GameData();
    const CJigsawParam* param = CurrentKindParam();
    if (data == nullptr || param == nullptr || m_pSceneObject == nullptr || m_pPieces == nullptr)
        return;
    const JigsawParamTail& tail = param->m_Tail;
    m_pSceneObject->UseOwnMatrix();
    m_pSceneObject->SetColor(kWhite);
    m_pSceneObject->SetMatrix(data->m_mCamera);
    // The drawing order is background, picture, resting pieces, moving pieces, frame, other parts,
    // then arrows or buttons. A new layer has to find its place in it.
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        if (m_pParts[i].m_nObjectKind == kObjectKindBackground)
            m_pSceneObject->DrawSubset(i);
    if (tail.m_bShowPicture && m_nPictureSubset < PartsHeld())
        m_pSceneObject->DrawSubset(m_nPictureSubset);

    const bool lines = (tail.m_nFlags & JIGSAW_SHIFT_LINES) != 0;
    const float* offset = m_Board.m_vDragOffset;
    const bool animating = m_Board.m_nAnimation != JIGSAW_ANIM_NONE;
    for (uint32_t i = 0; i < m_Board.m_nColumns; ++i)
        for (uint32_t j = 0; j < m_Board.m_nRows; ++j)
        {
            const uint32_t cell = m_Board.CellIndex(i, j);
            const int32_t index = static_cast<int32_t>(cell);
            // The cells of a running animation are left out here and drawn after the others, at
            // their places on the way, so they do not show twice. Either cell number may be
            // negative, hence the signed comparison.
            if (m_Board.HoldsHole(cell) ||
                (animating && (index == m_Board.m_nAnimationCell || index == m_Board.m_nOtherCell)))
                continue;
            float position[3];
            CellCentre(i, j, position);
            const uint8_t bits = m_Board.m_aCells[cell].m_nDragDirections;
            // Without line shifting, a piece follows the drag just in the directions its own bits
            // allow. Negative y is up and negative x is left: an offset of -12 in y moves a piece
            // with JIGSAW_DRAG_UP and leaves one with only JIGSAW_DRAG_DOWN at rest.
            if (!lines)
            {
                if (((bits & JIGSAW_DRAG_UP) && offset[1] < 0) ||
                    ((bits & JIGSAW_DRAG_DOWN) && offset[1] > 0))
                    position[1] += offset[1];
                if (((bits & JIGSAW_DRAG_LEFT) && offset[0] < 0) ||
                    ((bits & JIGSAW_DRAG_RIGHT) && offset[0] > 0))
                    position[0] += offset[0];
            }
            else if (m_Board.m_nDragColumn == static_cast<int32_t>(i))
                position[1] += offset[1];
            else if (m_Board.m_nDragColumn < 0 && m_Board.m_nDragRow == static_cast<int32_t>(j))
                position[0] += offset[0];
            DrawPiece(cell, position, 0.0f,
                      cell == m_Board.m_nSelectedCell ? tail.m_nSelectionColor : kWhite);

            // The pieces leaving the board come in again on the other side.
            if (!lines)
                continue;
            // The copy lies one whole board length away, against the drag. With 4 rows of height
            // 50 and an offset of -20, the piece of row 0 is drawn 20 above its place and again
            // 180 below it, entering under row 3. The whole line is doubled, copies outside the
            // board included.
            if (m_Board.m_nDragColumn == static_cast<int32_t>(i) && offset[1] != 0.0f)
                position[1] += (offset[1] < 0 ? 1.0f : -1.0f) * m_Board.m_nRows * m_Geometry.m_fCellHeight;
            else if (m_Board.m_nDragColumn < 0 && m_Board.m_nDragRow == static_cast<int32_t>(j) &&
                     offset[0] != 0.0f)
                position[0] += (offset[0] < 0 ? 1.0f : -1.0f) * m_Board.m_nColumns * m_Geometry.m_fCellWidth;
            else
                continue;
            DrawPiece(cell, position, 0.0f, kWhite);
        }

    if (animating)
    {
        // The board already holds the result of the move, so 0 shows the situation before it and 1
        // shows the pieces at rest.
        const float progress = m_fFade;
        const int32_t cells[2] = {m_Board.m_nAnimationCell, m_Board.m_nOtherCell};
        for (int c = 0; c < 2; ++c)
        {
            // A hole is not drawn, yet its cell still serves the other piece as a starting point.
            if (cells[c] < 0 || m_Board.HoldsHole(static_cast<uint32_t>(cells[c])))
                continue;
            const uint32_t cell = static_cast<uint32_t>(cells[c]);
            float position[3];
            // Cell numbers run along the rows: with 5 columns, cell 13 is column 3, row 2.
            CellCentre(cell % m_Board.m_nColumns, cell / m_Board.m_nColumns, position);
            float extraTurn = 0.0f;
            // m_nTurns already counts this turn, so the extra angle runs from minus a quarter turn
            // up to 0. At progress 0.25, three quarters of the turn are still taken off.
            if (m_Board.m_nAnimation == JIGSAW_ANIM_ROTATE)
                extraTurn = progress * kQuarterTurn - kQuarterTurn;
            else if (cells[1 - c] >= 0)
            {
                // The piece slides from the other cell to its own: from x 100 to x 180, progress
                // 0.25 gives 180 - 80 * 0.75 = 120. Without a second cell it stays in place.
                const uint32_t other = static_cast<uint32_t>(cells[1 - c]);
                float from[3];
                CellCentre(other % m_Board.m_nColumns, other / m_Board.m_nColumns, from);
                for (int a = 0; a < 2; ++a)
                    position[a] += (from[a] - position[a]) * (1.0f - progress);
            }
            DrawPiece(cell, position, extraTurn,
                      cell == m_Board.m_nSelectedCell ? tail.m_nSelectionColor : kWhite);
        }
    }

    if (m_pFrame != nullptr)
    {
        m_pFrame->UseOwnMatrix();
        m_pFrame->SetMatrix(data->m_mCamera);
        m_pFrame->SetColor(kWhite);
        m_pFrame->Draw();
    }
    m_pSceneObject->SetMatrix(data->m_mCamera);
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        const uint32_t kind = m_pParts[i].m_nObjectKind;
        // The picture is skipped here even when m_bShowPicture kept it from being drawn above.
        if (kind != kObjectKindButton && kind != kObjectKindArrow && kind != kObjectKindBackground &&
            kind != kObjectKindForeground && i != m_nPictureSubset)
            m_pSceneObject->DrawSubset(i);
    }
    if (m_nState == LEVEL_STATE_DONE)
        RenderArrows();
    else
        RenderGameButtons();
}

// Works from the param and not from m_Board: piece k lies in cell k, face up and unturned,
// whatever the player's board holds. CellCentre still needs m_Geometry to fit this param.
void CJigsaw::RenderSolved()
{
    const HiddenObjectsGameData* data = GameData();
    const CJigsawParam* param = CurrentKindParam();
    if (data == nullptr || param == nullptr || m_pPieces == nullptr)
        return;
    if (m_pBoardMesh != nullptr)
    {
        m_pBoardMesh->UseOwnMatrix();
        m_pBoardMesh->SetMatrix(data->m_mCamera);
        m_pBoardMesh->SetColor(kWhite);
        m_pBoardMesh->Draw();
    }
    const JigsawParamTail& tail = param->m_Tail;
    for (uint32_t j = 0; j < tail.m_nRows; ++j)
        for (uint32_t i = 0; i < tail.m_nColumns; ++i)
        {
            const uint32_t k = j * tail.m_nColumns + i;
            // ReadMask gives the masks one byte per column and per row, so i and j stay inside
            // them. A hole of 0xFFFF matches no k, since even 255 by 255 pieces end at 65024.
            if (tail.m_aColumnMask[i] || tail.m_aRowMask[j] || k == tail.m_nHole)
                continue;
            float position[3];
            CellCentre(i, j, position);
            m_pPieces->UseOwnMatrix();
            m_pPieces->LoadIdentity();
            m_pPieces->SetPosition(position);
            m_pPieces->SetTexture(m_pFront, k, 0);
            m_pPieces->SetColor(kWhite);
            m_pPieces->DrawSubset(k);
        }
}
