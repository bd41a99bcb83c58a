#pragma once
// How a player solves each kind of level of the sample game, read from the level's state: the places to
// click, the swaps and slides to make. Called on the program's thread (inside CGameDriver::Do).
#include "game/world/hidden_objects_world.h"
#include "tests/game/minigames/sliding_solver.h"

#include <cstdint>
#include <vector>

class CMatch3;
class CShoot;

// The level at the index as that kind, or null.
template <typename Level> Level* LevelOf(CHiddenObjectsWorld* world, int32_t index)
{
    return index >= 0 && static_cast<uint32_t>(index) < world->m_nLevelCount
               ? dynamic_cast<Level*>(world->m_ppLevels[index])
               : nullptr;
}

struct ScreenPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// The screen point of a point of the scene, seen through the game's camera.
ScreenPoint SceneToScreen(CHiddenObjectsWorld* world, const float* point);
// The screen place of the current level's arrow that leads on to a later level; false without one.
bool ForwardArrow(CHiddenObjectsWorld* world, ScreenPoint* place);

// The places of the current scene's parts that wait to be found in the current step with their entry
// listed (or findable without one).
std::vector<ScreenPoint> FindableParts(CHiddenObjectsWorld* world);
// The parts of the current scene found so far.
uint32_t FoundParts(CHiddenObjectsWorld* world);
// Where the quiz of the current scene drew its first right (else wrong) answer; false without one.
bool QuizAnswerPlace(CHiddenObjectsWorld* world, bool right, ScreenPoint* place);

// The first swap of neighbours that the rules accept, as the two cells' centres on the screen.
struct Match3Move
{
    float from[3];
    float to[3];
};
bool FindSwap(CMatch3* level, Match3Move* move);
// The kinds of the match-three board at the index, cell by cell; empty without the level.
std::vector<uint16_t> Match3Kinds(CHiddenObjectsWorld* world, int32_t index);
// The match-three level at the index rests, or the game is not in it.
bool Match3Resting(CHiddenObjectsWorld* world, int32_t index);

// The sliding puzzle's pieces at the index, cell by cell (SLIDING_FREE for a free cell); empty without
// the puzzle.
std::vector<uint16_t> SlidingPieces(CHiddenObjectsWorld* world, int32_t index);
// The sliding puzzle's cell size and the screen centre of the piece's anchor cell; false without the piece.
bool SlidingPieceAt(CHiddenObjectsWorld* world, int32_t index, uint16_t piece, float* centre, float* cell);
// The fewest drags that solve the sliding puzzle at the index as it lies; none without the puzzle.
std::vector<SlidingMove> SolveSlidingLevel(CHiddenObjectsWorld* world, int32_t index);

// A target of the gallery fully shown, as the player sees it: its screen point, or false.
bool ShownTarget(CHiddenObjectsWorld* world, CShoot* shoot, ScreenPoint* point);
