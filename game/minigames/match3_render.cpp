// The match-three level's board geometry and drawing, its solved picture and its tutorial pages.
#include "core/format_string.h"
#include "core/world_private.h"
#include "engine3d/batch.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/hidden_objects_world.h"
#include "game/minigames/match3.h"
#include "game/minigames/match3_minigame.h"
#include "game/profile_blocks.h"
#include "game/widgets/quad_object.h"
#include "present/auto_load.h"
#include "present/managed_part.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <cmath>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint8_t kFromArchive = 2;
constexpr uint32_t kKindBT = 4, kKindAO = 6, kKindBG = 11, kKindFG = 12;
constexpr float kPi = 3.14159265358979f;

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

void WriteFlatVertex(C3DObject* object, uint32_t index, float x, float y, float width, float height)
{
    object->SetVertex(index, x, y, 0.0f, kWhite, width != 0.0f ? x / width : 0.0f,
                      height != 0.0f ? y / height : 0.0f, 0.0f, 0.0f, 0.0f, 0);
}
} // namespace

bool CMatch3::BoardBounds(float* minimum, float* maximum, float* uvMin, float* uvMax) const
{
    return m_pSceneObject != nullptr && m_nBoardSubset < m_pSceneObject->GetSubsetCount() &&
           !Failed(m_pSceneObject->GetSubsetBoundingBox(m_nBoardSubset, minimum, maximum, 0)) &&
           !Failed(m_pSceneObject->GetSubsetUVBounds(m_nBoardSubset, uvMin, uvMax));
}

ResultCode CMatch3::BuildBoardObjects()
{
    Match3Param* param = CurrentMatch3Param();
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    if (param == nullptr || world == nullptr || data == nullptr || m_pSpriteMesh == nullptr)
        return RESULT_FAIL;
    const Match3ParamTail& tail = param->m_tail;
    const uint32_t columns = tail.m_nAtlasColumns, rows = tail.m_nAtlasRows, sprites = columns * rows;
    float minimum[3] = {}, maximum[3] = {}, uvMin[2] = {}, uvMax[2] = {};
    if (!BoardBounds(minimum, maximum, uvMin, uvMax))
        return RESULT_FAIL;

    m_pSpriteMesh->ReleaseBuffers();
    if (Failed(m_pSpriteMesh->Create(sprites, 4 * sprites, 4 * sprites)) || Failed(m_pSpriteMesh->Lock()))
        return RESULT_FAIL;
    const float s = world->GetFitScale(m_fRefWidth, m_fRefHeight, IsToolbarHidden(), IsMenuBarHidden());
    m_fCellWidth = (maximum[0] - minimum[0]) / tail.m_nWidth * s;
    m_fCellHeight = (maximum[1] - minimum[1]) / tail.m_nHeight * s;
    m_fOriginX = minimum[0] * s;
    m_fOriginY = minimum[1] * s;
    const float du = (uvMax[0] - uvMin[0]) / columns, dv = (uvMax[1] - uvMin[1]) / rows;
    const float w = m_fCellWidth / 2.0f, h = m_fCellHeight / 2.0f;
    for (uint32_t j = 0; j < rows; ++j)
        for (uint32_t i = 0; i < columns; ++i)
        {
            const uint32_t k = j * columns + i;
            const float u0 = uvMin[0] + i * du, v0 = uvMin[1] + j * dv;
            const QuadUV uv = {{{u0, v0}, {u0 + du, v0}, {u0, v0 + dv}, {u0 + du, v0 + dv}}};
            WriteQuadSubset(m_pSpriteMesh, k, 4 * k, -w, -h, w, h, kWhite, uv);
        }
    m_pSpriteMesh->Unlock(1);

    if (tail.m_szBoardTexture[0] != '\0')
    {
        WCHAR name[MINIGAME_NAME_SIZE];
        FormatStringN(name, MINIGAME_NAME_SIZE, u"%hs", tail.m_szBoardTexture);
        if (Failed(AutoLoadTexture(kFromArchive, m_pBoardTexture, name, m_pPrivate)))
            return RESULT_FAIL;
    }

    const float bw = data->m_fBackgroundObjectWidth, bh = data->m_fBackgroundObjectHeight;
    const float frame[FRAME_STRIP_VERTICES][2] = {
        {0, 0},   {minimum[0], minimum[1]}, {bw, 0}, {maximum[0], minimum[1]},
        {bw, bh}, {maximum[0], maximum[1]}, {0, bh}, {minimum[0], maximum[1]},
        {0, 0},   {minimum[0], minimum[1]}};
    m_pFrameMesh->ReleaseBuffers();
    if (Failed(m_pFrameMesh->Create(1, FRAME_STRIP_VERTICES, FRAME_STRIP_VERTICES)) ||
        Failed(m_pFrameMesh->Lock()))
        return RESULT_FAIL;
    for (uint32_t k = 0; k < FRAME_STRIP_VERTICES; ++k)
        WriteFlatVertex(m_pFrameMesh, k, frame[k][0], frame[k][1], bw, bh);
    m_pFrameMesh->SetBatch(0, 0, FRAME_STRIP_VERTICES, 0, FRAME_STRIP_VERTICES, FRAME_STRIP_VERTICES - 2,
                           PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    m_pFrameMesh->SetSequentialIndices();
    m_pFrameMesh->Unlock(1);

    m_pBoardQuad->ReleaseBuffers();
    if (Failed(m_pBoardQuad->Create(1, 4, 4)) || Failed(m_pBoardQuad->Lock()))
        return RESULT_FAIL;
    const float quad[4][2] = {{minimum[0], minimum[1]},
                              {maximum[0], minimum[1]},
                              {minimum[0], maximum[1]},
                              {maximum[0], maximum[1]}};
    for (uint32_t k = 0; k < 4; ++k)
        WriteFlatVertex(m_pBoardQuad, k, quad[k][0], quad[k][1], bw, bh);
    m_pBoardQuad->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    m_pBoardQuad->SetSequentialIndices();
    m_pBoardQuad->Unlock(1);

    C3DTexture* background = m_nFrameSubset < m_pSceneObject->GetSubsetCount()
                                 ? m_pSceneObject->GetTexture(m_nFrameSubset, 0)
                                 : nullptr;
    m_pFrameMesh->SetTexture(background, 0, 0);
    m_pBoardQuad->SetTexture(background, 0, 0);
    return RESULT_OK;
}

void CMatch3::CellCentre(int32_t column, int32_t row, float* out) const
{
    const HiddenObjectsGameData* data = GameData();
    const float cx = data != nullptr ? data->m_mCamera[12] : 0.0f;
    const float cy = data != nullptr ? data->m_mCamera[13] : 0.0f;
    out[0] = column * m_fCellWidth + m_fOriginX + m_fCellWidth / 2.0f + cx;
    out[1] = row * m_fCellHeight + m_fOriginY + m_fCellHeight / 2.0f + cy;
    out[2] = 0.0f;
}

void CMatch3::BoardRect(float* left, float* top, float* right, float* bottom) const
{
    const HiddenObjectsGameData* data = GameData();
    *left = m_fOriginX + (data != nullptr ? data->m_mCamera[12] : 0.0f);
    *top = m_fOriginY + (data != nullptr ? data->m_mCamera[13] : 0.0f);
    *right = *left + m_board.Width() * m_fCellWidth;
    *bottom = *top + m_board.Height() * m_fCellHeight;
}

bool CMatch3::CellAt(float x, float y, int32_t* column, int32_t* row) const
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    BoardRect(&left, &top, &right, &bottom);
    for (int32_t i = 0; i < static_cast<int32_t>(m_board.Width()); ++i)
        for (int32_t j = 0; j < static_cast<int32_t>(m_board.Height()); ++j)
        {
            const float l = left + i * m_fCellWidth, t = top + j * m_fCellHeight;
            if (l < x && x < l + m_fCellWidth && t < y && y < t + m_fCellHeight)
            {
                *column = i;
                *row = j;
                return true;
            }
        }
    return false;
}

void CMatch3::DrawPiece(uint32_t index, float x, float y, float scale)
{
    const Match3Param* param = CurrentMatch3Param();
    const uint32_t kind = m_board.Cell(index).m_nKind;
    if (param == nullptr || kind >= m_pSpriteMesh->GetSubsetCount())
        return;
    const float position[3] = {x, y, 0.0f};
    m_pSpriteMesh->UseOwnMatrix();
    m_pSpriteMesh->LoadIdentity();
    m_pSpriteMesh->Scale(scale);
    m_pSpriteMesh->SetPosition(position);
    m_pSpriteMesh->SetTextureAll(m_pBoardTexture, 0);
    m_pSpriteMesh->SetColor(index == m_nSelectedCell ? param->m_tail.m_nSelectionColor : kWhite);
    m_pSpriteMesh->DrawSubset(kind);
}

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
                const float rest = (1.0f - progress) * m_fSlideOffset;
                if (x == m_nPhaseA)
                {
                    DrawPiece(index, c[0], c[1] + rest, 1.0f);
                    const float wrap = height * m_fCellHeight;
                    DrawPiece(index, c[0], c[1] + rest + (m_fSlideOffset > 0.0f ? -wrap : wrap), 1.0f);
                }
                if (y == m_nPhaseB)
                {
                    DrawPiece(index, c[0] + rest, c[1], 1.0f);
                    const float wrap = width * m_fCellWidth;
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
                float e = (1.0f + (static_cast<float>(y) / height + static_cast<float>(x) / width) / 2.0f) *
                          progress;
                e = e < 0.0f ? 0.0f : e > 1.0f ? 1.0f : e;
                DrawPiece(index, c[0], c[1] - (1.0f - Bounce(e)) * cell.m_fDrop, 1.0f);
                break;
            }
            case MATCH3_PHASE_REMOVE:
                if (cell.m_nState == MATCH3_CELL_MATCHED)
                    DrawPiece(index, c[0], c[1], 1.0f - progress);
                break;
            default:
                break;
            }
        }
}

void CMatch3::RenderScore()
{
    CWorldPrivate* p = m_pPrivate;
    const HiddenObjectsGameData* data = GameData();
    const Match3Param* param = CurrentMatch3Param();
    CManagedWorld* world = World();
    if (p == nullptr || data == nullptr || param == nullptr || world == nullptr || world->m_pFont == nullptr)
        return;
    const float* m = data->m_mCamera;
    const float* a = m_vScoreAnchor;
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
        const float life = gain.m_fLife < 0.0f ? 0.0f : gain.m_fLife;
        uint32_t alpha = static_cast<uint32_t>(life * 255.0f);
        alpha = alpha < 1 ? 1 : alpha > 255 ? 255 : alpha;
        const uint32_t colour = alpha << 24 | (gain.m_nPoints > 0 ? 0x00FF00u : 0xFF0000u);
        FormatStringN(p->m_szTempPath, MAX_PATH, gain.m_nPoints > 0 ? u"+%d" : u"%d", gain.m_nPoints);
        decode(p->m_szTempPath);
        const C3DVector3 where = {gain.m_afPosition[0],
                                  gain.m_afPosition[1] - (1.0f - gain.m_fLife) * style.m_fHeight / 2.0f,
                                  0.0f};
        world->m_pFont->DrawText(&pen, p->m_szTempPath, &where, TEXT_SHADOW, colour, 1.5f * style.m_fWidth,
                                 1.5f * style.m_fHeight, nullptr, nullptr, 0);
    }
}

void CMatch3::Render()
{
    const Match3Param* param = CurrentMatch3Param();
    HiddenObjectsGameData* data = GameData();
    if (param == nullptr || data == nullptr || m_pSceneObject == nullptr || m_pSpriteMesh == nullptr)
        return;
    const Match3ParamTail& tail = param->m_tail;
    m_pSceneObject->UseOwnMatrix();
    m_pSceneObject->SetColor(kWhite);
    m_pSceneObject->SetMatrixPointer(data->m_mCamera);
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        if (m_pParts[i].m_nObjectKind == kKindBG)
            m_pSceneObject->DrawSubset(i);
    if (tail.m_bShowBoardSubset != 0 && m_nBoardSubset < m_pSceneObject->GetSubsetCount())
        m_pSceneObject->DrawSubset(m_nBoardSubset);

    const int32_t width = static_cast<int32_t>(m_board.Width()),
                  height = static_cast<int32_t>(m_board.Height());
    const bool shift = (tail.m_nModes & MATCH3_MODE_SHIFT) != 0;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
        {
            const uint32_t index = m_board.Index(x, y);
            if (m_board.Cell(index).m_nState != MATCH3_CELL_SETTLED)
                continue;
            if (m_nPhase == MATCH3_PHASE_SLIDE_BACK && (x == m_nPhaseA || y == m_nPhaseB))
                continue;
            if ((m_nPhase == MATCH3_PHASE_SWAP || m_nPhase == MATCH3_PHASE_REFUSED) &&
                (static_cast<int32_t>(index) == m_nPhaseA || static_cast<int32_t>(index) == m_nPhaseB))
                continue;
            float c[3];
            CellCentre(x, y, c);
            if (shift && x == m_nDraggedColumn)
                c[1] += m_vDragOffset[1];
            else if (shift && y == m_nDraggedRow)
                c[0] += m_vDragOffset[0];
            DrawPiece(index, c[0], c[1], 1.0f);
            // The pieces leaving the board come in on the other side.
            if (shift && m_nDraggedColumn != -1 && x == m_nDraggedColumn && m_vDragOffset[1] != 0.0f)
                DrawPiece(index, c[0],
                          c[1] + (m_vDragOffset[1] < 0.0f ? 1.0f : -1.0f) * height * m_fCellHeight, 1.0f);
            else if (shift && m_nDraggedColumn == -1 && m_nDraggedRow != -1 && y == m_nDraggedRow &&
                     m_vDragOffset[0] != 0.0f)
                DrawPiece(index, c[0] + (m_vDragOffset[0] < 0.0f ? 1.0f : -1.0f) * width * m_fCellWidth, c[1],
                          1.0f);
        }
    if (m_nPhase != MATCH3_PHASE_IDLE)
        RenderPhase();

    m_pFrameMesh->SetMatrixPointer(data->m_mCamera);
    m_pFrameMesh->Draw();
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        const uint32_t kind = m_pParts[i].m_nObjectKind;
        if (kind != kKindBT && kind != kKindAO && kind != kKindBG && kind != kKindFG)
            m_pSceneObject->DrawSubset(i);
    }
    if (m_nState != LEVEL_STATE_DONE)
        RenderMiniGameButtons(World(), m_abButtons, MATCH3_BUTTON_COUNT);
    else
        RenderArrows();
    RenderScore();
}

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
            m_pSpriteMesh->LoadIdentity();
            m_pSpriteMesh->SetPosition(c);
            m_pSpriteMesh->SetTextureAll(m_pBoardTexture, 0);
            m_pSpriteMesh->SetColor(kWhite);
            m_pSpriteMesh->DrawSubset(index);
        }
}
