/*
 * Reads the running game's levels and works out where a player would click, drag or shoot next.
 * Most functions start from the world, take the current level or the one at an index, and cast it
 * to the kind they need; a level that is missing or of another kind mostly gives an empty or false
 * result. Points in the scene go through the camera to become screen points, while board cells get
 * their centres from the level's own geometry. The searches return the first match in index order,
 * so the same state gives the same answer. Results describe the moment of the call and go stale
 * once the game moves on.
 */
#include "tests/game/levels/level_solvers.h"

#include "core/math3d.h"
#include "core/world_private.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/quiz_layout.h"
#include "game/minigames/match3.h"
#include "game/minigames/shoot_level.h"
#include "game/minigames/sliding.h"
#include "game/world/hidden_objects_world.h"

// The transform yields three coordinates, and the depth is dropped because a click needs only x
// and y.
ScreenPoint SceneToScreen(CHiddenObjectsWorld* world, const float* point)
{
    float screen[3];
    world->m_pPrivate->m_p3DMath->Vec3TransformPoint(screen, point, world->GameData()->m_mCamera);
    return {screen[0], screen[1]};
}

bool ForwardArrow(CHiddenObjectsWorld* world, ScreenPoint* place)
{
    const CLevel* level = dynamic_cast<const CLevel*>(world->CurrentLevel());
    if (level == nullptr)
        return false;
    // The first link to a higher index wins, not the nearest level: on level 3, links to 2, 6 and
    // 4 give the arrow to 6. The part check keeps a link from indexing past the parts.
    for (const ArrowLink& link : level->m_aArrowLinks)
        if (static_cast<int32_t>(link.m_nLevel) > world->m_nCurrentLevel &&
            link.m_nPart < level->m_nPartCount)
        {
            *place = SceneToScreen(world, level->m_pParts[link.m_nPart].m_vCenter);
            return true;
        }
    return false;
}

std::vector<ScreenPoint> FindableParts(CHiddenObjectsWorld* world)
{
    std::vector<ScreenPoint> targets;
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount; ++i)
    {
        const CManagedPart& part = scene->m_pParts[i];
        const bool findable = (part.m_nFlags & PART_ACTIVE) != 0 && (part.m_nFlags & PART_FOUND) == 0;
        // The scene's state doubles as the object kind searched in that step, so parts of earlier
        // or later steps are left out. PART_UNLISTED parts have no entry to wait for and pass
        // without one.
        if (findable && part.m_nObjectKind == scene->m_nState &&
            (scene->IsEntryShown(i) || (part.m_nFlags & PART_UNLISTED) != 0))
            targets.push_back(SceneToScreen(world, part.m_vCenter));
    }
    return targets;
}

// Counts found parts of every object kind, not only those of the current step, so the number does
// not restart when the step changes.
uint32_t FoundParts(CHiddenObjectsWorld* world)
{
    uint32_t found = 0;
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount; ++i)
        found += (scene->m_pParts[i].m_nFlags & PART_FOUND) != 0 ? 1 : 0;
    return found;
}

// The current level must be a hidden-objects scene when this is called. Places are tried in order,
// and answers that do not exist are skipped.
bool QuizAnswerPlace(CHiddenObjectsWorld* world, bool right, ScreenPoint* place)
{
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    const SceneParamTail& tail = scene->SceneParam()->m_tail;
    const float vw = world->m_pPrivate->m_nVirtualWidth;
    const float vh = world->m_pPrivate->m_nVirtualHeight;
    for (uint32_t answerPlace = 0; answerPlace < QUIZZ_ANSWER_COUNT; ++answerPlace)
    {
        // Place and answer are different indices. If the order begins 2, 0, then place 0 shows
        // answer 2: whether it is right is looked up under 2, but its position under 0.
        const uint8_t answer = scene->m_abAnswerOrder[answerPlace];
        if (!tail.m_aAnswers[answer].Exists() || (tail.m_aAnswers[answer].m_bCorrect != 0) != right)
            continue;
        QuizzPlacePosition(answerPlace, tail.m_nQuizzLayout, vw, vh, &place->x, &place->y);
        place->x += vw / 2;
        place->y += world->m_GameTextStyle.m_fHeight / 2;
        return true;
    }
    return false;
}

bool FindSwap(CMatch3* level, Match3Move* move)
{
    const CMatch3Board& board = level->m_board;
    // Looking only right and down meets each pair of neighbours once, as the left and upper pairs
    // were tried from the other cell.
    for (uint32_t a = 0; a < board.CellCount(); ++a)
        for (uint32_t b : {a + 1, a + board.Width()})
        {
            // The order of the tests matters: the range check comes before the board is asked.
            // AreNeighbours drops the a + 1 that wraps to the next row, such as 7 and 8 on a board
            // 8 wide.
            if (b >= board.CellCount() || !board.AreNeighbours(a, b) || !board.IsSwapValid(a, b))
                continue;
            // Cells are numbered row by row: on a board 8 wide, cell 10 is column 2, row 1.
            level->CellCentre(static_cast<int32_t>(a % board.Width()),
                              static_cast<int32_t>(a / board.Width()), move->from);
            level->CellCentre(static_cast<int32_t>(b % board.Width()),
                              static_cast<int32_t>(b / board.Width()), move->to);
            return true;
        }
    return false;
}

std::vector<uint16_t> Match3Kinds(CHiddenObjectsWorld* world, int32_t index)
{
    std::vector<uint16_t> kinds;
    const CMatch3* level = LevelOf<CMatch3>(world, index);
    for (uint32_t i = 0; level != nullptr && i < level->m_board.CellCount(); ++i)
        kinds.push_back(level->m_board.Cell(i).m_nKind);
    return kinds;
}

// Also true when the level is missing or not the current one, so a caller waiting for rest does
// not wait on a board that is not in play.
bool Match3Resting(CHiddenObjectsWorld* world, int32_t index)
{
    CMatch3* level = LevelOf<CMatch3>(world, index);
    return level == nullptr || world->m_nCurrentLevel != index ||
           (level->m_nPhase == MATCH3_PHASE_IDLE && level->m_bResetPending == 0);
}

std::vector<uint16_t> SlidingPieces(CHiddenObjectsWorld* world, int32_t index)
{
    std::vector<uint16_t> pieces;
    if (const CSliding* level = LevelOf<CSliding>(world, index))
        for (const SlidingTile& tile : level->m_board.Tiles())
            pieces.push_back(tile.m_nSprite == SLIDING_FREE ? SLIDING_FREE : tile.m_nPiece);
    return pieces;
}

bool SlidingPieceAt(CHiddenObjectsWorld* world, int32_t index, uint16_t piece, float* centre, float* cell)
{
    CSliding* level = LevelOf<CSliding>(world, index);
    for (uint32_t i = 0; level != nullptr && i < level->m_board.CellCount(); ++i)
    {
        const SlidingTile& tile = level->m_board.Tiles()[i];
        if (tile.m_nSprite == SLIDING_FREE || tile.m_nPiece != piece)
            continue;
        // A piece may cover several cells. The centre is taken from the anchor stored in the tile,
        // not from cell i, so it does not matter which of its cells was met first.
        level->m_geometry.CellCentre(world->GameData(), tile.m_nAnchorColumn, tile.m_nAnchorRow, centre);
        cell[0] = level->m_geometry.m_fCellWidth;
        cell[1] = level->m_geometry.m_fCellHeight;
        return true;
    }
    return false;
}

std::vector<SlidingMove> SolveSlidingLevel(CHiddenObjectsWorld* world, int32_t index)
{
    CSliding* level = LevelOf<CSliding>(world, index);
    return level != nullptr ? SolveSliding(level->m_board, *level->ActiveLayout())
                            : std::vector<SlidingMove>{};
}

bool ShownTarget(CHiddenObjectsWorld* world, CShoot* shoot, ScreenPoint* point)
{
    const ShootRules& rules = shoot->CurrentKindParam()->m_Tail.m_Rules;
    for (uint32_t s = 0; s < shoot->m_Gallery.m_aSlots.size(); ++s)
    {
        const ShootSlot& slot = shoot->m_Gallery.m_aSlots[s];
        // Empty slots and targets in a phase other than shown are passed over, so the point
        // belongs to a target that is fully out.
        if (slot.m_nTarget == SHOOT_SLOT_EMPTY || slot.m_nPhase != SHOOT_SLOT_SHOWN)
            continue;
        // A grid slot shows its target at the slot's centre on the screen.
        float centre[3];
        shoot->m_Gallery.SlotCentre(rules, s, centre);
        if (rules.m_bGrid)
            *point = {centre[0], centre[1]};
        else
        {
            // Outside a grid the centre is in scene coordinates and still needs the camera. With
            // m[0] = 2, m[4] = 0 and m[12] = 10, x 100 becomes 210.
            const float* m = world->GameData()->m_mCamera;
            *point = {centre[0] * m[0] + centre[1] * m[4] + m[12],
                      centre[0] * m[1] + centre[1] * m[5] + m[13]};
        }
        return true;
    }
    return false;
}
