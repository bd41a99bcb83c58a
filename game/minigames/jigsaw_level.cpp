// The jigsaw level's lifecycle, record tail, meshes and snapshot.
#include "game/minigames/jigsaw_level.h"

#include "core/stream.h"
#include "engine3d/batch.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/minigames/minigame_board.h"
#include "game/saves/profile_io.h"
#include "game/widgets/quad_object.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"

namespace
{
// Prepares and frees what the jigsaw level draws with, reads its record, and saves and restores a
// game in progress. Load creates the mesh and texture objects once; Show fills them for the
// current param through BuildPieces and BuildFrame; Hide drops their contents but keeps the
// objects, so the level can be shown again until Release frees them. The cell size and origin
// worked out in BuildPieces are also what the board's clicks and drags are measured with.
// SaveSnapshot and LoadSnapshot must keep the same field order, since nothing written between the
// fields would reveal a mismatch.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Five pairs of an outer and an inner corner; the fifth repeats the first to close the ring around
// the picture.
constexpr uint32_t kFrameVertices = 10;

// The field sizes add up to 2 + 1 + 1 + 1 + 1 = 6 bytes, the value of JIGSAW_CELL_RECORD_SIZE. The
// last byte is written as 0 whatever m_nSpare holds.
bool WriteCell(CStream* stream, const JigsawCell& cell)
{
    return WriteItem(stream, cell.m_nPiece) && WriteItem(stream, cell.m_bFaceDown) &&
           WriteItem(stream, cell.m_nTurns) && WriteItem(stream, cell.m_nDragDirections) &&
           WriteItem(stream, uint8_t{0});
}

// Takes the fields in WriteCell's order. A failed read can leave the cell partly filled, and no
// value is range checked here; LoadSnapshot does that.
bool ReadCell(CStream* stream, JigsawCell* cell)
{
    return ReadItem(stream, &cell->m_nPiece) && ReadItem(stream, &cell->m_bFaceDown) &&
           ReadItem(stream, &cell->m_nTurns) && ReadItem(stream, &cell->m_nDragDirections) &&
           ReadItem(stream, &cell->m_nSpare);
}
} // namespace

// The null pointers tell BuildPieces, Hide and the texture loop of Release that nothing has been
// created yet.
CJigsaw::CJigsaw(CWorldPrivate* privateBlock, uint16_t id)
    : CMiniGameKind(privateBlock, id), m_nBackgroundSubset(0), m_nPictureSubset(0), m_pPieces(nullptr),
      m_pFrame(nullptr), m_pBoardMesh(nullptr), m_pFront(nullptr), m_pBack(nullptr), m_Geometry{},
      m_bSolved(0)
{
    m_nKind = ELEMENT_KIND_JIGSAW;
}

CJigsaw::~CJigsaw() = default;

// The results are tested together at the end, so a failed Load can leave some objects created.
// They stay in the members, where Release finds them.
ResultCode CJigsaw::Load()
{
    if (Failed(CLevel::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    m_pPieces = engine->CreateObject(MINIGAME_SPRITE_FORMAT, MINIGAME_SPRITE_FLAGS);
    m_pFrame = engine->CreateObject(MINIGAME_FLAT_FORMAT, MINIGAME_FLAT_FLAGS);
    m_pBoardMesh = engine->CreateObject(MINIGAME_FLAT_FORMAT, MINIGAME_FLAT_FLAGS);
    m_pFront = engine->CreateTexture(MINIGAME_TEXTURE_FLAGS, MINIGAME_TEXTURE_FORMAT);
    m_pBack = engine->CreateTexture(MINIGAME_TEXTURE_FLAGS, MINIGAME_TEXTURE_FORMAT);
    return m_pPieces != nullptr && m_pFrame != nullptr && m_pBoardMesh != nullptr && m_pFront != nullptr &&
                   m_pBack != nullptr
               ? RESULT_OK
               : RESULT_FAIL;
}

// Textures go back through the engine; without one their pointers are only cleared. The board
// returns to its default of no cells, hole or selection. The base class comes last, after the last
// use of m_pPrivate here.
ResultCode CJigsaw::Release()
{
    for (C3DObject** mesh : {&m_pPieces, &m_pFrame, &m_pBoardMesh})
        ReleaseQuadObject(m_pPrivate, mesh);
    if (C3DEngine* engine = WorldEngine(m_pPrivate))
        for (C3DTexture** texture : {&m_pFront, &m_pBack})
            if (*texture != nullptr)
                engine->ReleaseTexture(*texture, 1);
    m_pFront = m_pBack = nullptr;
    m_Board = CJigsawBoard();
    return CLevel::Release();
}

// The stream holds the base level's part, then the two subset numbers, then one tail per param in
// index order. A failure part-way leaves the tails already read in place.
ResultCode CJigsaw::LoadFromRaw(CStream* stream)
{
    if (Failed(CLevel::LoadFromRaw(stream)) ||
        !ReadJigsawSubsets(stream, PartsHeld(), &m_nBackgroundSubset, &m_nPictureSubset))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_nParamCount; ++i)
    {
        CJigsawParam* param = m_params.Get(i);
        if (param == nullptr || !ReadJigsawParamTail(stream, &param->m_Tail))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

// The chain stops at the first failure, so the pieces are built only for a level whose base part
// is shown.
ResultCode CJigsaw::Show()
{
    if (Failed(CLevel::Show()) || Failed(BuildPieces()) || Failed(LoadGamesButton()))
        return RESULT_FAIL;
    return RESULT_OK;
}

// Takes the picture's rectangle and texture bounds from its subset of the scene object and cuts
// both into columns x rows sprites. The checks at the top also cover BuildFrame, which uses the
// game data and scene object without testing them.
ResultCode CJigsaw::BuildPieces()
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    const CJigsawParam* param = CurrentKindParam();
    if (world == nullptr || data == nullptr || param == nullptr || m_pSceneObject == nullptr ||
        m_pPieces == nullptr)
        return RESULT_FAIL;
    const JigsawParamTail& tail = param->m_Tail;
    const uint32_t columns = tail.m_nColumns;
    const uint32_t rows = tail.m_nRows;
    const uint32_t n = columns * rows;
    float minimum[3] = {};
    float maximum[3] = {};
    float uvMin[2] = {};
    float uvMax[2] = {};
    m_pSceneObject->GetSubsetBoundingBox(m_nPictureSubset, minimum, maximum, 0);
    m_pSceneObject->GetSubsetUVBounds(m_nPictureSubset, uvMin, uvMax);

    // A param with no columns or no rows would divide by zero below, so it keeps the old geometry
    // and sprites.
    if (n > 0)
    {
        const float s = world->GetFitScale(m_fRefWidth, m_fRefHeight, IsToolbarHidden(), IsMenuBarHidden());
        // For example, a picture from x = 100 to 500 in 4 columns at s = 1.5 gives cells 400 / 4 *
        // 1.5 = 150 wide and an origin at 150, so column 2 starts at 450. Only the geometry is
        // scaled; BuildFrame gets the unscaled corners.
        m_Geometry = {(maximum[0] - minimum[0]) / columns * s, (maximum[1] - minimum[1]) / rows * s,
                      minimum[0] * s, minimum[1] * s};
        if (Failed(BuildMiniGameSprites(m_pPieces, columns, rows, uvMin, uvMax, m_Geometry.m_fCellWidth,
                                        m_Geometry.m_fCellHeight, nullptr)))
            return RESULT_FAIL;
    }

    if (Failed(LoadMiniGameTexture(this, m_pFront, tail.m_szFrontImage)))
        return RESULT_FAIL;
    // Only a param with the flip tool can show a piece's back, so the others load no back picture.
    if ((tail.m_nFlags & JIGSAW_TOOL_FLIP) != 0 &&
        Failed(LoadMiniGameTexture(this, m_pBack, tail.m_szBackImage)))
        return RESULT_FAIL;
    BuildFrame(minimum, maximum);
    return RESULT_OK;
}

// Builds the surround and a quad for the picture's rectangle, both textured with the background. A
// mesh that cannot be created or locked is skipped, and the caller is not told.
void CJigsaw::BuildFrame(const float* minimum, const float* maximum)
{
    const HiddenObjectsGameData* data = GameData();
    const float width = data->m_fBackgroundObjectWidth;
    const float height = data->m_fBackgroundObjectHeight;
    // Texture coordinates are position times these factors: with a width of 1024, a vertex at x =
    // 256 gets 0.25. A zero size gives a factor of 0 instead of a division by zero.
    const float u = width != 0.0f ? 1.0f / width : 0.0f;
    const float v = height != 0.0f ? 1.0f / height : 0.0f;
    C3DTexture* background = m_pSceneObject->GetTexture(m_nBackgroundSubset, 0);

    // The strip covers the background around the picture's rectangle.
    const float frame[kFrameVertices][2] = {
        {0, 0},          {minimum[0], minimum[1]}, {width, 0},  {maximum[0], minimum[1]},
        {width, height}, {maximum[0], maximum[1]}, {0, height}, {minimum[0], maximum[1]},
        {0, 0},          {minimum[0], minimum[1]}};
    if (m_pFrame != nullptr && !Failed(m_pFrame->Create(1, kFrameVertices, kFrameVertices)) &&
        !Failed(m_pFrame->Lock()))
    {
        for (uint32_t k = 0; k < kFrameVertices; ++k)
            m_pFrame->SetVertex(k, frame[k][0], frame[k][1], 0.0f, kWhite, frame[k][0] * u, frame[k][1] * v,
                                0.0f, 0.0f, 0.0f, 0);
        // A strip of 10 vertices makes 10 - 2 = 8 triangles, two for each side of the picture.
        m_pFrame->SetBatch(0, 0, kFrameVertices, 0, kFrameVertices, kFrameVertices - 2,
                           PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
        m_pFrame->SetSequentialIndices();
        m_pFrame->Unlock(1);
        m_pFrame->SetTexture(background, 0, 0);
    }
    if (m_pBoardMesh != nullptr && !Failed(m_pBoardMesh->Create(1, 4, 4)) && !Failed(m_pBoardMesh->Lock()))
    {
        const QuadUV uv = {{{minimum[0] * u, minimum[1] * v},
                            {maximum[0] * u, minimum[1] * v},
                            {minimum[0] * u, maximum[1] * v},
                            {maximum[0] * u, maximum[1] * v}}};
        WriteQuadSubset(m_pBoardMesh, 0, 0, minimum[0], minimum[1], maximum[0], maximum[1], kWhite, uv);
        m_pBoardMesh->Unlock(1);
        m_pBoardMesh->SetTexture(background, 0, 0);
    }
}

// The buffers and textures are released even when the base class fails to hide; its result is kept
// and reported at the end.
ResultCode CJigsaw::Hide()
{
    const ResultCode hidden = CLevel::Hide();
    for (C3DObject* mesh : {m_pPieces, m_pFrame, m_pBoardMesh})
        if (mesh != nullptr)
            mesh->ReleaseBuffers();
    for (C3DTexture* texture : {m_pFront, m_pBack})
        if (texture != nullptr)
            texture->Release();
    ReleaseGamesButton();
    return Failed(hidden) ? RESULT_FAIL : RESULT_OK;
}

// With a current param its two sounds take the place of the base class's handling; they are not
// added to it.
void CJigsaw::PlaySounds()
{
    if (const CJigsawParam* param = CurrentKindParam())
        AddSounds({param->m_Tail.m_nMoveSound, param->m_Tail.m_nSolvedSound});
    else
        CLevel::PlaySounds();
}

ResultCode CJigsaw::SaveSnapshot(CStream* stream)
{
    const HiddenObjectsGameData* data = GameData();
    if (Failed(CLevel::SaveSnapshot(stream)) || data == nullptr)
        return RESULT_FAIL;
    // As many cells as the current param's board has, which the reader expects.
    const CJigsawParam* param = CurrentKindParam();
    const uint32_t cells =
        param != nullptr ? static_cast<uint32_t>(param->m_Tail.m_nColumns) * param->m_Tail.m_nRows : 0;
    // Cells the board does not have are written in order, piece k in cell k, face up and unturned.
    // With an empty board and a 3 x 2 param, pieces 0 to 5 are written and the reader still finds
    // its 6 cells.
    for (uint32_t k = 0; k < cells; ++k)
        if (!WriteCell(stream, k < m_Board.m_aCells.size()
                                   ? m_Board.m_aCells[k]
                                   : JigsawCell{static_cast<uint16_t>(k), 0, 0, 0, 0}))
            return RESULT_FAIL;
    const bool written = WriteItem(stream, m_bSolved) && WriteItem(stream, m_Board.m_nSelectedCell) &&
                         stream->Write(m_abButtons, 1, JIGSAW_BUTTON_COUNT) &&
                         WriteItem(stream, data->m_fSolveCharge) && WriteItem(stream, data->m_fSkipCharge);
    return written ? RESULT_OK : RESULT_FAIL;
}

// The cells, solved flag and selection are read into locals, and m_Board is replaced only once
// they have passed their checks. The base part, buttons and charges go straight to their places,
// so a late failure can leave those changed.
ResultCode CJigsaw::LoadSnapshot(CStream* stream, uint32_t version)
{
    HiddenObjectsGameData* data = GameData();
    const CJigsawParam* param = CurrentKindParam();
    if (Failed(CLevel::LoadSnapshot(stream, version)) || data == nullptr || param == nullptr)
        return RESULT_FAIL;
    const JigsawParamTail& tail = param->m_Tail;
    CJigsawBoard board;
    // The dimensions, hole and flags come from the param, as the snapshot does not hold them;
    // Reset also sets how many cells are read.
    board.Reset(tail.m_nColumns, tail.m_nRows, tail.m_nHole, tail.m_nFlags);
    const uint32_t n = board.CellCount();
    for (JigsawCell& cell : board.m_aCells)
    {
        // Every cell must hold one of the pieces, turned at most three quarters.
        if (!ReadCell(stream, &cell) || cell.m_nPiece >= n || cell.m_nTurns > 3)
            return RESULT_FAIL;
        // Drag directions belong to a gesture that is not restored, so the saved ones are dropped.
        cell.m_nDragDirections = 0;
        cell.m_nSpare = 0;
    }
    uint8_t solved = 0;
    uint16_t selected = JIGSAW_NO_SELECTION;
    if (!ReadItem(stream, &solved) || !ReadItem(stream, &selected) ||
        (selected != JIGSAW_NO_SELECTION && selected >= n))
        return RESULT_FAIL;
    board.m_nSelectedCell = selected;
    m_Board = board;
    m_bSolved = solved;
    // The restored board has no animation running. Progress left over here would make the next
    // animated move start part-way.
    m_fFade = 0.0f;
    const bool read = stream->Read(m_abButtons, 1, JIGSAW_BUTTON_COUNT) &&
                      ReadItem(stream, &data->m_fSolveCharge) && ReadItem(stream, &data->m_fSkipCharge);
    return read ? RESULT_OK : RESULT_FAIL;
}
