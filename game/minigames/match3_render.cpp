// The match-three level's board geometry and drawing, its solved picture and its tutorial pages.
#include "core/format_string.h"
#include "core/world_private.h"
#include "engine3d/batch.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/minigames/match3.h"
#include "game/minigames/minigame_board.h"
#include "game/saves/profile_blocks.h"
#include "game/widgets/quad_object.h"
#include "game/world/hidden_objects_world.h"
#include "present/auto_load.h"
#include "present/managed_part.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <cmath>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kKindBT = 4, kKindAO = 6, kKindBG = 11, kKindFG = 12;
constexpr float kPi = 3.14159265358979f;

// Eases a fall with three rebounds of shrinking height. The four parabolas meet at 1, the floor,
// for e = 1/d, 2/d and 2.5/d, and the last one ends there at e = 1. Between the first two contacts
// the value dips to 0.75, so a piece springs back by a quarter of its drop.
float Bounce(float e)
{
    const float k = 7.5625f, d = 2.75f;
    if (e < 1.0f / d)
        return k * e * e;
    if (e < 2.0f / d)
        return k * (e - 1.5f / d) * (e - 1.5f / d) + 0.75f;
    if (e < 2.5f / d)
        return k * (e - 2.25f / d) * (e - 2.25f / d) + 0.9375f;
    return k * (e - 2.625f / d) * (e - 2.625f / d) + 0.984375f;
}

} // namespace

// Takes sizes, sprite grid and picture from the current param's tail and fails without one.
ResultCode CMatch3::BuildBoardObjects()
{
    const Match3Param* param = CurrentKindParam();
    if (param == nullptr)
        return RESULT_FAIL;
    const Match3ParamTail& tail = param->m_tail;
    return BuildBoard(tail.m_nWidth, tail.m_nHeight, tail.m_nAtlasColumns, tail.m_nAtlasRows, nullptr,
                      tail.m_szBoardTexture, m_pFrameMesh);
}

void CMatch3::CellCentre(int32_t column, int32_t row, float* out) const
{
    m_geometry.CellCentre(GameData(), column, row, out);
}

bool CMatch3::CellAt(float x, float y, int32_t* column, int32_t* row) const
{
    return m_geometry.CellAt(GameData(), x, y, column, row);
}

// Draws one cell's piece at a given place, which need not be the cell's own. The kind is used as
// the subset number of the sprite mesh, so a kind past the sprite grid draws nothing.
void CMatch3::DrawPiece(uint32_t index, float x, float y, float scale)
{
    const Match3Param* param = CurrentKindParam();
    const uint32_t kind = m_board.Cell(index).m_nKind;
    if (param == nullptr || kind >= m_pSpriteMesh->GetSubsetCount())
        return;
    const float position[3] = {x, y, 0.0f};
    m_pSpriteMesh->UseOwnMatrix();
    // All pieces share one mesh, so the scale and place of the piece drawn before must be cleared
    // first.
    m_pSpriteMesh->LoadIdentity();
    m_pSpriteMesh->Scale(scale);
    m_pSpriteMesh->SetPosition(position);
    m_pSpriteMesh->SetTextureAll(m_pBoardTexture, 0);
    m_pSpriteMesh->SetColor(index == m_nSelectedCell ? param->m_tail.m_nSelectionColor : kWhite);
    m_pSpriteMesh->DrawSubset(kind);
}

// Draws the pieces that Render leaves out during a phase, placed by the phase's progress from 0 to
// 1. It reads the board but does not change it; EndPhase does that.
void CMatch3::RenderPhase()
{
    const int32_t width = static_cast<int32_t>(m_board.Width()),
                  height = static_cast<int32_t>(m_board.Height());
    const float progress = m_fFade;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
        {
            const uint32_t index = m_board.Index(x, y);
            const Match3Cell& cell = m_board.Cell(index);
            float c[3];
            CellCentre(x, y, c);
            switch (m_nPhase)
            {
            case MATCH3_PHASE_SLIDE_BACK:
            {
                // What is left of the dropped offset: 40 at a progress of 0.25 leaves 30.
                const float rest = (1.0f - progress) * m_fSlideOffset;
                if (x == m_nPhaseA)
                {
                    DrawPiece(index, c[0], c[1] + rest, 1.0f);
                    const float wrap = height * m_geometry.m_fCellHeight;
                    // The second copy lies one board length away, on the side the line has moved
                    // from, and fills the gap there until the line is home.
                    DrawPiece(index, c[0], c[1] + rest + (m_fSlideOffset > 0.0f ? -wrap : wrap), 1.0f);
                }
                if (y == m_nPhaseB)
                {
                    DrawPiece(index, c[0] + rest, c[1], 1.0f);
                    const float wrap = width * m_geometry.m_fCellWidth;
                    DrawPiece(index, c[0] + rest + (m_fSlideOffset > 0.0f ? -wrap : wrap), c[1], 1.0f);
                }
                break;
            }
            case MATCH3_PHASE_SWAP:
            case MATCH3_PHASE_REFUSED:
            {
                if (static_cast<int32_t>(index) != m_nPhaseA && static_cast<int32_t>(index) != m_nPhaseB)
                    break;
                const uint32_t other =
                    static_cast<uint32_t>(static_cast<int32_t>(index) == m_nPhaseA ? m_nPhaseB : m_nPhaseA);
                float o[3];
                CellCentre(static_cast<int32_t>(other % m_board.Width()),
                           static_cast<int32_t>(other / m_board.Width()), o);
                // The board already holds the swapped pieces, so in a valid swap each starts at
                // the other's place (f = 1) and comes home (f = 0). In a refused one the cosine
                // gives 0, then 1 at half the progress, then 0 again: out and back.
                const float f = m_nPhase == MATCH3_PHASE_SWAP
                                    ? 1.0f - progress
                                    : (1.0f - std::cos(2.0f * kPi * progress)) / 2.0f;
                DrawPiece(index, c[0] + (o[0] - c[0]) * f, c[1] + (o[1] - c[1]) * f, 1.0f);
                break;
            }
            case MATCH3_PHASE_FALL:
            {
                if (cell.m_fDrop == 0.0f)
                    break;
                // Cells lower and farther right run ahead, so the pieces do not land all at once.
                // On an 8 x 8 board cell 0, 0 has the factor 1 and lands at the very end, while
                // cell 7, 7 has 1.875 and lands at a progress of about 0.53. The clamp on the next
                // line then keeps it in place.
                float e = (1.0f + (static_cast<float>(y) / height + static_cast<float>(x) / width) / 2.0f) *
                          progress;
                e = e < 0.0f ? 0.0f : e > 1.0f ? 1.0f : e;
                // Starts m_fDrop above the cell and reaches it when Bounce returns 1.
                DrawPiece(index, c[0], c[1] - (1.0f - Bounce(e)) * cell.m_fDrop, 1.0f);
                break;
            }
            case MATCH3_PHASE_REMOVE:
                // Matched pieces shrink to nothing in place; Render has already drawn the settled
                // ones.
                if (cell.m_nState == MATCH3_CELL_MATCHED)
                    DrawPiece(index, c[0], c[1], 1.0f - progress);
                break;
            default:
                break;
            }
        }
}

// Draws the score against the goal and then each floating gain. All texts are built in the world's
// one temporary buffer, so each must be drawn before the next is formatted.
void CMatch3::RenderScore()
{
    CWorldPrivate* p = m_pPrivate;
    const HiddenObjectsGameData* data = GameData();
    const Match3Param* param = CurrentKindParam();
    CManagedWorld* world = World();
    if (p == nullptr || data == nullptr || param == nullptr || world == nullptr || world->m_pFont == nullptr)
        return;
    const float* m = data->m_mCamera;
    const float* a = m_vScoreAnchor;
    // The anchor as a row vector times the camera matrix, whose translation lies in elements 12
    // and 13; depth is dropped as the text is flat.
    const C3DVector3 at = {a[0] * m[0] + a[1] * m[4] + a[2] * m[8] + m[12],
                           a[0] * m[1] + a[1] * m[5] + a[2] * m[9] + m[13], 0.0f};
    const auto decode = [world](WCHAR* text)
    {
        if (world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
            world->m_pStringsManager->DecodeSymbols(text);
    };
    FormatStringN(p->m_szTempPath, MAX_PATH, u"%d/%d", m_score.Score(), param->m_tail.m_nGoal);
    decode(p->m_szTempPath);
    const TextStyle& style = data->m_TimerTextStyle;
    C3DVector3 pen = {};
    world->m_pFont->DrawText(&pen, p->m_szTempPath, &at, TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT,
                             world->m_GameTextStyle.m_nColor, style.m_fWidth, style.m_fHeight, nullptr,
                             nullptr, 0);
    for (const Match3Gain& gain : m_score.Gains())
    {
        if (gain.m_nPoints == 0)
            continue;
        // Held at 0 or more because converting a negative float to an unsigned number is
        // undefined.
        const float life = gain.m_fLife < 0.0f ? 0.0f : gain.m_fLife;
        uint32_t alpha = static_cast<uint32_t>(life * 255.0f);
        // The text fades with its life, 0.5 giving 127, but keeps an alpha of at least 1.
        alpha = alpha < 1 ? 1 : alpha > 255 ? 255 : alpha;
        const uint32_t colour = alpha << 24 | (gain.m_nPoints > 0 ? 0x00FF00u : 0xFF0000u);
        // Only gains need a sign added; %d writes the minus of a loss itself.
        FormatStringN(p->m_szTempPath, MAX_PATH, gain.m_nPoints > 0 ? u"+%d" : u"%d", gain.m_nPoints);
        decode(p->m_szTempPath);
        // The text rises by half its style's height over its life: with a height of 20 and a life
        // of 0.5 it stands 5 higher.
        const C3DVector3 where = {gain.m_afPosition[0],
                                  gain.m_afPosition[1] - (1.0f - gain.m_fLife) * style.m_fHeight / 2.0f,
                                  0.0f};
        world->m_pFont->DrawText(&pen, p->m_szTempPath, &where, TEXT_SHADOW, colour, 1.5f * style.m_fWidth,
                                 1.5f * style.m_fHeight, nullptr, nullptr, 0);
    }
}

// Draws the level from back to front: background, board, pieces, frame, the remaining parts,
// controls and score. The order matters, since later layers cover earlier ones.
void CMatch3::Render()
{
    const Match3Param* param = CurrentKindParam();
    HiddenObjectsGameData* data = GameData();
    if (param == nullptr || data == nullptr || m_pSceneObject == nullptr || m_pSpriteMesh == nullptr)
        return;
    const Match3ParamTail& tail = param->m_tail;
    DrawMiniGameSceneKind(this, kKindBG);
    if (tail.m_bShowBoardSubset != 0 && m_nBoardSubset < m_pSceneObject->GetSubsetCount())
        m_pSceneObject->DrawSubset(m_nBoardSubset);

    const int32_t width = static_cast<int32_t>(m_board.Width()),
                  height = static_cast<int32_t>(m_board.Height());
    const bool shift = (tail.m_nModes & MATCH3_MODE_SHIFT) != 0;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
        {
            const uint32_t index = m_board.Index(x, y);
            // Falling and matched cells, and below them the lines or pair a phase is moving, are
            // left to RenderPhase; drawing them here as well would show them twice.
            if (m_board.Cell(index).m_nState != MATCH3_CELL_SETTLED)
                continue;
            if (m_nPhase == MATCH3_PHASE_SLIDE_BACK && (x == m_nPhaseA || y == m_nPhaseB))
                continue;
            if ((m_nPhase == MATCH3_PHASE_SWAP || m_nPhase == MATCH3_PHASE_REFUSED) &&
                (static_cast<int32_t>(index) == m_nPhaseA || static_cast<int32_t>(index) == m_nPhaseB))
                continue;
            float c[3];
            CellCentre(x, y, c);
            // Until the first move both column and row are set, but the offsets are still 0, so
            // nothing shifts.
            if (shift && x == m_nDraggedColumn)
                c[1] += m_vDragOffset[1];
            else if (shift && y == m_nDraggedRow)
                c[0] += m_vDragOffset[0];
            DrawPiece(index, c[0], c[1], 1.0f);
            // The pieces leaving the board come in on the other side.
            if (shift && m_nDraggedColumn != -1 && x == m_nDraggedColumn && m_vDragOffset[1] != 0.0f)
                DrawPiece(index, c[0],
                          c[1] + (m_vDragOffset[1] < 0.0f ? 1.0f : -1.0f) * height * m_geometry.m_fCellHeight,
                          1.0f);
            else if (shift && m_nDraggedColumn == -1 && m_nDraggedRow != -1 && y == m_nDraggedRow &&
                     m_vDragOffset[0] != 0.0f)
                DrawPiece(index,
                          c[0] + (m_vDragOffset[0] < 0.0f ? 1.0f : -1.0f) * width * m_geometry.m_fCellWidth,
                          c[1], 1.0f);
        }
    if (m_nPhase != MATCH3_PHASE_IDLE)
        RenderPhase();

    // Drawn after the pieces so that the frame hides those sliding or falling in from beyond the
    // board's edge.
    m_pFrameMesh->SetMatrixPointer(data->m_mCamera);
    m_pFrameMesh->Draw();
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        const uint32_t kind = m_pParts[i].m_nObjectKind;
        // The background is already drawn and the other three kinds are left out here; the
        // remaining parts go over the frame.
        if (kind != kKindBT && kind != kKindAO && kind != kKindBG && kind != kKindFG)
            m_pSceneObject->DrawSubset(i);
    }
    // A done level takes no more button clicks in OnClick, so the arrows appear in place of the
    // buttons.
    if (m_nState != LEVEL_STATE_DONE)
        RenderGameButtons();
    else
        RenderArrows();
    RenderScore();
}

// Shows the finished picture: each cell gets the sprite with its own index instead of the kind of
// the piece lying there, so the state of play does not matter.
void CMatch3::RenderSolved()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr || m_pBoardQuad == nullptr || m_pSpriteMesh == nullptr)
        return;
    m_pBoardQuad->SetMatrixPointer(data->m_mCamera);
    m_pBoardQuad->Draw();
    for (int32_t x = 0; x < static_cast<int32_t>(m_board.Width()); ++x)
        for (int32_t y = 0; y < static_cast<int32_t>(m_board.Height()); ++y)
        {
            const uint32_t index = m_board.Index(x, y);
            // A sprite grid smaller than the board leaves the rest of the picture empty.
            if (index >= m_pSpriteMesh->GetSubsetCount())
                continue;
            float c[3];
            CellCentre(x, y, c);
            m_pSpriteMesh->UseOwnMatrix();
            // Also clears the scale DrawPiece may have left on the shared mesh, as none is set
            // here.
            m_pSpriteMesh->LoadIdentity();
            m_pSpriteMesh->SetPosition(c);
            m_pSpriteMesh->SetTextureAll(m_pBoardTexture, 0);
            m_pSpriteMesh->SetColor(kWhite);
            m_pSpriteMesh->DrawSubset(index);
        }
}
