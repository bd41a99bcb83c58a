/*
 * Turns a grid laid over part of the scene into screen positions and drawable meshes. The cell
 * lookups add the camera translation at call time to sizes stored beforehand, so a moved camera
 * needs no new geometry. The mesh builders drop the old buffers, create and lock new ones, write
 * them and unlock, and report a failure to the caller. Sprites are centred on the origin, while
 * the board quad and its frame carry their own positions and sample the background picture.
 */
#include "game/minigames/minigame_board.h"

#include "core/format_string.h"
#include "core/world_private.h"
#include "engine3d/batch.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/levels/level.h"
#include "game/widgets/quad_object.h"
#include "game/world/hidden_objects_world.h"
#include "present/auto_load.h"
#include "present/managed_part.h"

namespace
{
constexpr uint8_t kFromArchive = 2;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
} // namespace

void PrepareMiniGameTutorial(CLevel* level)
{
    HiddenObjectsGameData* data = level->GameData();
    if (level->m_pSceneObject == nullptr || data == nullptr)
        return;
    level->m_pSceneObject->UseOwnMatrix();
    level->m_pSceneObject->SetMatrixPointer(data->m_mCamera);
    level->m_pSceneObject->SetColor(kWhite);
}

// With a cell width of 50, an origin of 100 and a camera shift of 10, column 2 is centred at 100 +
// 100 + 25 + 10 = 235. Without game data the shift counts as 0.
void MiniGameBoardGeometry::CellCentre(const HiddenObjectsGameData* data, int32_t column, int32_t row,
                                       float* out) const
{
    const float cx = data != nullptr ? data->m_mCamera[12] : 0.0f;
    const float cy = data != nullptr ? data->m_mCamera[13] : 0.0f;
    out[0] = column * m_fCellWidth + m_fOriginX + m_fCellWidth / 2.0f + cx;
    out[1] = row * m_fCellHeight + m_fOriginY + m_fCellHeight / 2.0f + cy;
    out[2] = 0.0f;
}

void MiniGameBoardGeometry::Rect(const HiddenObjectsGameData* data, float* out) const
{
    out[0] = m_fOriginX + (data != nullptr ? data->m_mCamera[12] : 0.0f);
    out[1] = m_fOriginY + (data != nullptr ? data->m_mCamera[13] : 0.0f);
    out[2] = out[0] + m_nColumns * m_fCellWidth;
    out[3] = out[1] + m_nRows * m_fCellHeight;
}

// On a miss column and row are left untouched, so they may be read only after true.
bool MiniGameBoardGeometry::CellAt(const HiddenObjectsGameData* data, float x, float y, int32_t* column,
                                   int32_t* row) const
{
    float rect[4];
    Rect(data, rect);
    for (uint32_t i = 0; i < m_nColumns; ++i)
        for (uint32_t j = 0; j < m_nRows; ++j)
        {
            const float l = rect[0] + i * m_fCellWidth, t = rect[1] + j * m_fCellHeight;
            // Both sides are strict, so a point exactly on the line between two cells belongs to
            // neither.
            if (l < x && x < l + m_fCellWidth && t < y && y < t + m_fCellHeight)
            {
                *column = static_cast<int32_t>(i);
                *row = static_cast<int32_t>(j);
                return true;
            }
        }
    return false;
}

bool MiniGameSubsetBounds(C3DObject* scene, uint32_t subset, float* minimum, float* maximum, float* uvMin,
                          float* uvMax)
{
    // The order matters: the scene and the index are checked before the bounds are asked for, and
    // one failure makes the whole answer false.
    return scene != nullptr && subset < scene->GetSubsetCount() &&
           !Failed(scene->GetSubsetBoundingBox(subset, minimum, maximum, 0)) &&
           !Failed(scene->GetSubsetUVBounds(subset, uvMin, uvMax));
}

// Sprite k = row * columns + column owns subset k and the four vertices from 4 * k. In a grid 4
// columns wide, row 1 column 2 is sprite 6, with vertices 24 to 27.
ResultCode BuildMiniGameSprites(C3DObject* mesh, uint32_t columns, uint32_t rows, const float* uvMin,
                                const float* uvMax, float cellWidth, float cellHeight, const uint16_t* map)
{
    const uint32_t sprites = columns * rows;
    mesh->ReleaseBuffers();
    // The test for 0 sprites also guards the divisions by columns and rows below.
    if (sprites == 0 || Failed(mesh->Create(sprites, 4 * sprites, 4 * sprites)) || Failed(mesh->Lock()))
        return RESULT_FAIL;
    const float du = (uvMax[0] - uvMin[0]) / columns, dv = (uvMax[1] - uvMin[1]) / rows;
    const float w = cellWidth / 2.0f, h = cellHeight / 2.0f;
    for (uint32_t j = 0; j < rows; ++j)
        for (uint32_t i = 0; i < columns; ++i)
        {
            const uint32_t k = j * columns + i;
            const float u0 = uvMin[0] + i * du, v0 = uvMin[1] + j * dv;
            const QuadUV uv = {{{u0, v0}, {u0 + du, v0}, {u0, v0 + dv}, {u0 + du, v0 + dv}}};
            if (map == nullptr || map[k] != 0)
                WriteQuadSubset(mesh, k, 4 * k, -w, -h, w, h, kWhite, uv);
            else
            {
                // A masked sprite still gets its batch and index range, so the sprites after it
                // keep their subset numbers.
                mesh->SetBatch(k, 4 * k, 4, 4 * k, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1);
                mesh->SetIndexRange(4 * k, 4);
            }
        }
    mesh->Unlock(1);
    return RESULT_OK;
}

namespace
{
// Needs at least 3 points, as a strip of count points makes count - 2 triangles, and data must not
// be null.
ResultCode BuildFlatStrip(C3DObject* object, const float (*points)[2], uint32_t count,
                          const HiddenObjectsGameData* data, C3DTexture* texture)
{
    const float bw = data->m_fBackgroundObjectWidth, bh = data->m_fBackgroundObjectHeight;
    object->ReleaseBuffers();
    if (Failed(object->Create(1, count, count)) || Failed(object->Lock()))
        return RESULT_FAIL;
    // The texture coordinate is the position as a share of the background's size: x 200 on a width
    // of 800 samples at 0.25. A size of 0 gives 0 instead of a division by zero.
    for (uint32_t k = 0; k < count; ++k)
        object->SetVertex(k, points[k][0], points[k][1], 0.0f, kWhite, bw != 0.0f ? points[k][0] / bw : 0.0f,
                          bh != 0.0f ? points[k][1] / bh : 0.0f, 0.0f, 0.0f, 0.0f, 0);
    object->SetBatch(0, 0, count, 0, count, count - 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    object->SetSequentialIndices();
    object->Unlock(1);
    object->SetTexture(texture, 0, 0);
    return RESULT_OK;
}
} // namespace

ResultCode BuildMiniGameBoardQuads(C3DObject* quad, C3DObject* frame, const HiddenObjectsGameData* data,
                                   const float* minimum, const float* maximum, C3DTexture* background)
{
    const float x0 = minimum[0], y0 = minimum[1], x1 = maximum[0], y1 = maximum[1];
    const float bw = data->m_fBackgroundObjectWidth, bh = data->m_fBackgroundObjectHeight;
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    if (Failed(BuildFlatStrip(quad, corners, 4, data, background)))
        return RESULT_FAIL;
    if (frame == nullptr)
        return RESULT_OK;
    // Outer and board corners alternate round the frame, and the first pair comes again at the end
    // to close the ring: 10 points, 8 triangles, two for each side.
    const float strip[FRAME_STRIP_VERTICES][2] = {{0, 0},   {x0, y0}, {bw, 0},  {x1, y0}, {bw, bh},
                                                  {x1, y1}, {0, bh},  {x0, y1}, {0, 0},   {x0, y0}};
    return BuildFlatStrip(frame, strip, FRAME_STRIP_VERTICES, data, background);
}

ResultCode LoadMiniGameTexture(CLevel* level, C3DTexture* texture, const char* name)
{
    if (name[0] == '\0')
        return RESULT_OK;
    WCHAR wide[MAX_PATH];
    FormatStringN(wide, MAX_PATH, u"%hs", name);
    return AutoLoadTexture(kFromArchive, texture, wide, level->m_pPrivate);
}

void DrawMiniGameSceneKind(CLevel* level, uint32_t kind)
{
    PrepareMiniGameTutorial(level);
    if (level->m_pSceneObject == nullptr || level->m_pParts == nullptr)
        return;
    // Part i describes subset i, so the loop stops at the shorter of the two lists.
    for (uint32_t i = 0; i < level->m_nPartCount && i < level->m_pSceneObject->GetSubsetCount(); ++i)
        if (level->m_pParts[i].m_nObjectKind == kind)
            level->m_pSceneObject->DrawSubset(i);
}
