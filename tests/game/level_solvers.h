#pragma once
// How a player solves each kind of level of the sample game, read from the level's state: the places to
// click, the swaps and slides to make. Called on the program's thread (inside CGameDriver::Do).
#include <cstdint>
#include <vector>

class CHiddenObjectsWorld;
class CJigsawBoard;
class CMatch3;
class CShoot;

struct ScreenPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// The screen point of a point of the scene, seen through the game's camera.
ScreenPoint SceneToScreen(CHiddenObjectsWorld* world, const float* point);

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

// A target of the gallery fully shown, as the player sees it: its screen point, or false.
bool ShownTarget(CHiddenObjectsWorld* world, CShoot* shoot, ScreenPoint* point);

// The cells to click, in order, that slide the pieces home: a breadth-first search over the boards;
// empty when no order does.
std::vector<uint32_t> SolveSlides(const CJigsawBoard& board);
