// Every object of the sample's three hidden-object scenes found as a player finds it: a click where its
// picture is drawn (the picture's bounds seen through the game's camera), and, for an object that a panel
// takes, a second click where the panel draws its place. The found parts are checked by the scene's
// state after each click, and each level's objective as it starts; pictures of each scene and of the
// panel are saved.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/levels/conditional_tooltip.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t MATCH_THREE_LEVEL = 3;

// The game string that the objective button shows.
int32_t Objective(CGameDriver& driver)
{
    int32_t objective = -1;
    driver.Do([&objective](CHiddenObjectsWorld* world) { objective = world->m_nObjectiveMessage; });
    return objective;
}

// The screen centre of a subset of the object drawn with the matrix.
ScreenPoint DrawnCentre(CHiddenObjectsWorld* world, C3DObject* object, uint32_t subset, const float* matrix)
{
    float minimum[3] = {}, maximum[3] = {};
    object->GetSubsetBoundingBox(subset, minimum, maximum, 0);
    const float centre[3] = {(minimum[0] + maximum[0]) / 2, (minimum[1] + maximum[1]) / 2,
                             (minimum[2] + maximum[2]) / 2};
    float screen[3];
    world->m_pPrivate->m_p3DMath->Vec3TransformPoint(screen, centre, matrix);
    return {screen[0], screen[1]};
}

// The first part still to be find in the step, with its entry listed (or findable without one).
bool NextObject(CGameDriver& driver, uint32_t* part, ScreenPoint* place)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount && !found; ++i)
            {
                const CManagedPart& p = scene->m_pParts[i];
                if ((p.m_nFlags & PART_ACTIVE) == 0 || (p.m_nFlags & PART_FOUND) != 0 ||
                    p.m_nObjectKind != scene->m_nState ||
                    (!scene->IsEntryShown(i) && (p.m_nFlags & PART_UNLISTED) == 0))
                    continue;
                *part = i;
                *place = DrawnCentre(world, scene->m_pSceneObject, i, world->GameData()->m_mCamera);
                found = true;
            }
        });
    return found;
}

// A panel's message waits to show.
bool PanelMessageWaiting(CGameDriver& driver)
{
    bool waiting = false;
    driver.Do(
        [&waiting](CHiddenObjectsWorld* world)
        {
            for (uint32_t i = 0; i < world->m_nTooltipCount && !waiting; ++i)
                if (CTooltip* tooltip = TooltipOf(world->m_ppTooltips[i]))
                    waiting = tooltip->PeekMessageId() != -1;
        });
    return waiting;
}

// Where the open panel that holds the scene's selection draws the slot that takes it; false while no
// panel is open with a selection.
bool SlotPlace(CGameDriver& driver, ScreenPoint* place)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            auto* tooltip =
                scene != nullptr ? dynamic_cast<CConditionalTooltip*>(scene->m_pOpenTooltip) : nullptr;
            if (tooltip == nullptr || tooltip->m_nTooltipState != TOOLTIP_OPEN ||
                tooltip->m_nSelection == TOOLTIP_NO_SELECTION)
                return;
            for (uint32_t r = 0; const ConditionalTooltipPart* record = tooltip->Record(r); ++r)
            {
                const auto& accepted = record->m_aAccepted;
                if (std::find(accepted.begin(), accepted.end(), tooltip->m_nSelection) == accepted.end())
                    continue;
                *place = DrawnCentre(world, tooltip->m_pSceneObject, record->m_nManagedPart,
                                     tooltip->m_pSceneObject->GetMatrix());
                found = true;
                return;
            }
        });
    return found;
}

// Whether the open panel that holds the scene's selection lies over the screen point.
bool PanelCovers(CGameDriver& driver, const ScreenPoint& point)
{
    bool covers = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            CTooltip* tooltip = scene != nullptr ? scene->m_pOpenTooltip : nullptr;
            if (tooltip == nullptr)
                return;
            float minimum[3] = {}, maximum[3] = {};
            tooltip->m_pSceneObject->GetBoundingBox(minimum, maximum, 1);
            covers = point.x >= minimum[0] && point.x <= maximum[0] && point.y >= minimum[1] &&
                     point.y <= maximum[1];
        });
    return covers;
}

// The first arrow that leads on to a later level, where it is drawn.
bool ForwardArrow(CGameDriver& driver, ScreenPoint* place)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (const ArrowLink& link : scene->m_aArrowLinks)
                if (static_cast<int32_t>(link.m_nLevel) > world->m_nCurrentLevel &&
                    link.m_nPart < scene->m_nPartCount)
                {
                    *place =
                        DrawnCentre(world, scene->m_pSceneObject, link.m_nPart, world->GameData()->m_mCamera);
                    found = true;
                    return;
                }
        });
    return found;
}

// The right answer clicked where the quiz drew it, then confirmed with the dialog's key.
void AnswerRight(CGameDriver& driver)
{
    ScreenPoint answer;
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = QuizAnswerPlace(world, true, &answer); });
    ASSERT_TRUE(found);
    driver.Click(answer.x, answer.y);
    ASSERT_TRUE(driver.RunFrames(2));
    driver.Key(VK_SPACE);
    ASSERT_TRUE(driver.RunFrames(2));
}

// Finds the objects of the param's search steps one by one, each by clicks at drawn places only, until
// the scene leaves the param (or the one that its search switches to) or its search; answers the objects
// found.
int FindEveryObject(CGameDriver& driver, const std::string& out, int32_t level, int32_t switchedTo = -1)
{
    int found = 0;
    bool panelSaved = false;
    // States 0 to 3 are the search steps of the four object kinds, within the param.
    const int32_t param = ViewScene(driver).param;
    const auto searching = [&driver, level, param, switchedTo]
    {
        const SceneView view = ViewScene(driver);
        return view.level == level && (view.param == param || view.param == switchedTo) && view.state < 4;
    };
    for (int guard = 0; guard < 40 && searching(); ++guard)
    {
        uint32_t part = 0;
        ScreenPoint place;
        // A found entry leaves the band through its highlight and fade before the next one comes in; a
        // panel's message is read before the next find (a click meanwhile would only read it).
        const auto message = [&driver]
        { return driver.State() == GAME_STATE_LEVEL_MESSAGE || PanelMessageWaiting(driver); };
        for (int i = 0; i < 300 && searching() && (message() || !NextObject(driver, &part, &place)); ++i)
            EXPECT_TRUE(driver.State() == GAME_STATE_LEVEL_MESSAGE ? driver.RunToPlaying(300)
                                                                   : driver.RunFrames(1));
        if (!searching())
            break;
        const bool next = NextObject(driver, &part, &place);
        EXPECT_TRUE(next) << "level " << level;
        if (!next)
            break;
        driver.Click(place.x, place.y);
        EXPECT_TRUE(driver.RunFrames(1));
        // A panel that takes the object opens with it (its tutorial page first, the first time); its place
        // in the panel takes it.
        EXPECT_TRUE(driver.RunToPlaying(300));
        ScreenPoint slot;
        for (int i = 0; i < 30 && !PartFound(driver, part) && !SlotPlace(driver, &slot); ++i)
            EXPECT_TRUE(driver.RunFrames(1));
        if (!PartFound(driver, part) && SlotPlace(driver, &slot))
        {
            if (!panelSaved)
            {
                EXPECT_TRUE(driver.SaveFrame(out + "level_" + std::to_string(level) + "_panel.png"));
            }
            panelSaved = true;
            // The panel leaves the picked object in sight.
            EXPECT_FALSE(PanelCovers(driver, place)) << "level " << level << " part " << part;
            driver.Click(slot.x, slot.y);
            EXPECT_TRUE(driver.RunFrames(1));
        }
        for (int i = 0; i < 10 && !PartFound(driver, part); ++i)
            EXPECT_TRUE(driver.RunFrames(1));
        EXPECT_TRUE(PartFound(driver, part))
            << "level " << level << " part " << part << " clicked at " << place.x << ", " << place.y;
        if (!PartFound(driver, part))
            break;
        ++found;
        if (!driver.RunToPlaying(300))
            break;
    }
    return found;
}
} // namespace

TEST(SceneObjectsScriptedRun, EveryObjectOfTheScenesIsFoundWhereItIsDrawn)
{
    const std::string out = TestOutputFolder("scene_objects");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));

    // The workshop: four steps of listed objects (the trigger lever comes without an entry), then a quiz.
    ASSERT_EQ(ViewScene(driver).level, 0);
    // Its objective (game string 10) counts the seventeen objects that its band lists.
    EXPECT_EQ(Objective(driver), 10);
    uint32_t listed = 0;
    driver.Do(
        [&listed](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            const std::vector<SceneLinks>& links = scene->SceneParam()->m_tail.m_aLinks;
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
            {
                const CManagedPart& p = scene->m_pParts[i];
                // The candle's flame goes with the candle, on no list of its own.
                const bool onNoList = i < links.size() && links[i].m_bUnlisted != 0;
                listed += p.m_nObjectKind < 4 && (p.m_nFlags & PART_ACTIVE) != 0 &&
                          (p.m_nFlags & PART_UNLISTED) == 0 && !onNoList;
            }
        });
    EXPECT_EQ(listed, 17u);
    EXPECT_TRUE(driver.SaveFrame(out + "level_0.png"));
    // Its full panel switches the search to param 3 from the bonus step on.
    EXPECT_EQ(FindEveryObject(driver, out, 0, 3), 18);
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).state, LEVEL_STATE_QUIZZ);
    ASSERT_TRUE(driver.RunFrames(12));
    ASSERT_NO_FATAL_FAILURE(AnswerRight(driver));
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_TRUE(driver.RunFrames(30));
    ScreenPoint arrow;
    ASSERT_TRUE(ForwardArrow(driver, &arrow));
    driver.Click(arrow.x, arrow.y);
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
    ASSERT_TRUE(driver.RunToPlaying(300));

    // The library: ten of its fourteen objects, then the teacup and the gift box, each given to its place
    // in the panel.
    ASSERT_EQ(ViewScene(driver).level, 1);
    EXPECT_EQ(Objective(driver), 97);
    EXPECT_TRUE(driver.SaveFrame(out + "level_1.png"));
    EXPECT_EQ(FindEveryObject(driver, out, 1), 10);
    ASSERT_TRUE(driver.RunToPlaying(300));
    EXPECT_EQ(ViewScene(driver).param, 1);
    EXPECT_EQ(Objective(driver), 98);
    EXPECT_TRUE(driver.SaveFrame(out + "level_1_param_1.png"));
    EXPECT_EQ(FindEveryObject(driver, out, 1), 2);
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_TRUE(driver.SaveFrame(out + "level_1_done.png"));
    ASSERT_TRUE(ForwardArrow(driver, &arrow));
    driver.Click(arrow.x, arrow.y);
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
    ASSERT_TRUE(driver.RunToPlaying(300));

    // The winter garden: its fifteen objects after the opening sway, then its two quizzes lead on.
    ASSERT_EQ(ViewScene(driver).level, 2);
    EXPECT_EQ(Objective(driver), 99);
    ASSERT_TRUE(driver.RunFrames(90));
    EXPECT_TRUE(driver.SaveFrame(out + "level_2.png"));
    EXPECT_EQ(FindEveryObject(driver, out, 2), 15);
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).state, LEVEL_STATE_QUIZZ);
    ASSERT_TRUE(driver.RunFrames(12));
    ASSERT_NO_FATAL_FAILURE(AnswerRight(driver));
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).state, LEVEL_STATE_QUIZZ);
    ASSERT_TRUE(driver.RunFrames(12));
    ASSERT_NO_FATAL_FAILURE(AnswerRight(driver));
    for (int i = 0; i < 300 && driver.Level() != MATCH_THREE_LEVEL; ++i)
    {
        if (driver.State() == GAME_STATE_LEVEL_MESSAGE)
            driver.Key(VK_RETURN);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_EQ(driver.Level(), MATCH_THREE_LEVEL);
    ASSERT_TRUE(driver.RunToPlaying(300));
    EXPECT_EQ(Objective(driver), 100);
    EXPECT_EQ(driver.Quit(), 0);
}
