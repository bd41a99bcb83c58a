// Objects partly behind furniture in the library, the winter garden, the cellar and the clock tower, met as
// a player meets them: a click on the furniture in front of an object leaves it where it is, a click on the
// part of it that shows finds it. The other listed objects of each step are clicked where they are drawn
// until every covered one was met; a picture of each scene at its start and of each covered object before
// its clicks is saved. In the cellar's dark the click on the furniture lights the lamp over the object (a
// picture of it lit is saved too), and the lever, on no list, is left alone: it ends the search once found.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/flashlight.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"
#include "tools/sample_content/scene_object_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The objects that stand partly behind furniture, each with the furniture at its right: a click at
// kCoveredAt of its width right of its centre lands on the furniture, one at kShowingAt left of it on
// the object.
struct CoveredObject
{
    int32_t level;
    uint32_t object;
};
constexpr CoveredObject kCovered[] = {
    {1, OBJECT_OPEN_BOOK}, {1, OBJECT_PENCIL}, {1, OBJECT_LETTER},       {2, OBJECT_MUSHROOM},
    {2, OBJECT_CHESTNUT},  {2, OBJECT_TULIP},  {7, OBJECT_BOTTLE},       {7, OBJECT_MOUSE},
    {7, OBJECT_COIN},      {8, OBJECT_OWL},    {8, OBJECT_MANTEL_CLOCK}, {8, OBJECT_TRUMPET},
};
constexpr float kCoveredAt = 0.36f, kShowingAt = -0.25f;
// The library lists a random ten of its fourteen objects.
constexpr int32_t LIBRARY_LEVEL = 1;

bool IsCovered(int32_t level, uint32_t object)
{
    return std::any_of(std::begin(kCovered), std::end(kCovered),
                       [&](const CoveredObject& c) { return c.level == level && c.object == object; });
}

// An object waiting to be found in the step with its entry listed: its part, id, and where its picture
// is drawn on the screen (centre and width).
struct Listed
{
    uint32_t part = 0;
    uint32_t object = 0;
    ScreenPoint centre;
    float width = 0.0f;
};

// The first listed object of the step, a covered one before the others; false without one. Parts on no
// list are left out: the cellar's lever ends its search as soon as it is found.
bool NextListed(CGameDriver& driver, int32_t level, Listed* next)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            if (scene == nullptr)
                return;
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
            {
                const CManagedPart& p = scene->m_pParts[i];
                if ((p.m_nFlags & PART_ACTIVE) == 0 || (p.m_nFlags & PART_FOUND) != 0 ||
                    p.m_nObjectKind != scene->m_nState || !scene->IsEntryShown(i))
                    continue;
                if (found && !IsCovered(level, p.m_nObjectId))
                    continue;
                float minimum[3] = {}, maximum[3] = {};
                scene->m_pSceneObject->GetSubsetBoundingBox(i, minimum, maximum, 0);
                float low[3], high[3];
                const float* camera = world->GameData()->m_mCamera;
                world->m_pPrivate->m_p3DMath->Vec3TransformPoint(low, minimum, camera);
                world->m_pPrivate->m_p3DMath->Vec3TransformPoint(high, maximum, camera);
                *next = {i,
                         p.m_nObjectId,
                         {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2},
                         std::abs(high[0] - low[0])};
                found = true;
                if (IsCovered(level, p.m_nObjectId))
                    return;
            }
        });
    return found;
}

// Frames until the part is found (at most limit).
bool FoundWithin(CGameDriver& driver, uint32_t part, int limit)
{
    for (int i = 0; i < limit && !PartFound(driver, part); ++i)
        EXPECT_TRUE(driver.RunFrames(1));
    return PartFound(driver, part);
}

// Whether the current level's bonus star was just taken.
bool StarTaken(CGameDriver& driver)
{
    bool taken = false;
    driver.Do(
        [&taken](CHiddenObjectsWorld* world)
        {
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            taken = scene != nullptr && scene->m_nCurrentStar < scene->m_aLevelStars.size() &&
                    (scene->m_aLevelStars[scene->m_nCurrentStar].m_nFlags & PART_FOUND) != 0;
        });
    return taken;
}

// The lamp's light in a step searched by it: its brightness from 0 (dark) to 1 (lit); -1 in other steps.
float LampLight(CGameDriver& driver)
{
    float light = -1.0f;
    driver.Do(
        [&light](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            if (scene != nullptr && scene->InFlashlightStep())
                light = world->m_pFlashlight->m_nState == FLASHLIGHT_OFF ? 0.0f
                                                                         : world->m_pFlashlight->m_fProgress;
        });
    return light;
}

// Whether the scene's object with the id is found.
bool ObjectFound(CGameDriver& driver, uint32_t object)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount; ++i)
                found = found || (scene->m_pParts[i].m_nObjectId == object &&
                                  (scene->m_pParts[i].m_nFlags & PART_FOUND) != 0);
        });
    return found;
}

// Plays the param's search steps until each of the level's covered objects was clicked on its furniture
// and on its showing part, or the search ends; the covered objects met.
std::vector<uint32_t> MeetCoveredObjects(CGameDriver& driver, const std::string& out, int32_t level)
{
    const size_t expected =
        static_cast<size_t>(std::count_if(std::begin(kCovered), std::end(kCovered),
                                          [level](const CoveredObject& c) { return c.level == level; }));
    std::vector<uint32_t> met;
    const int32_t param = ViewScene(driver).param;
    const auto searching = [&driver, level, param]
    {
        const SceneView view = ViewScene(driver);
        return view.level == level && view.param == param && view.state < 4;
    };
    for (int guard = 0; guard < 40 && met.size() < expected && searching(); ++guard)
    {
        Listed next;
        // A found entry leaves the band through its highlight and fade before the next one comes in.
        for (int i = 0; i < 300 && searching() && !NextListed(driver, level, &next); ++i)
        {
            // A step's words are read on.
            driver.ReadOn();
            EXPECT_TRUE(driver.RunFrames(1));
        }
        // A page that opens with the step (the cellar's lamp) is read before the clicks.
        if (!driver.RunToPlaying(300) || !searching() || !NextListed(driver, level, &next))
            break;
        const std::string where = "object " + std::to_string(next.object);
        if (IsCovered(level, next.object))
        {
            const std::string picture =
                out + "level_" + std::to_string(level) + "_object_" + std::to_string(next.object);
            EXPECT_TRUE(driver.SaveFrame(picture + ".png"));
            driver.Click(next.centre.x + kCoveredAt * next.width, next.centre.y);
            EXPECT_FALSE(FoundWithin(driver, next.part, 10)) << where << ": found through its furniture";
            // In the dark the touch on the furniture lit the lamp over the object.
            if (const float light = LampLight(driver); light >= 0.0f)
            {
                EXPECT_GT(light, 0.5f) << where << ": the lamp is not lit over its furniture";
                EXPECT_TRUE(driver.SaveFrame(picture + "_lit.png"));
            }
            driver.Click(next.centre.x + kShowingAt * next.width, next.centre.y);
            EXPECT_TRUE(FoundWithin(driver, next.part, 15)) << where << ": not found by its showing part";
            met.push_back(next.object);
        }
        else
        {
            driver.Click(next.centre.x, next.centre.y);
            // A bonus star over the object takes the first click, as it would a player's.
            if (!FoundWithin(driver, next.part, 15) && StarTaken(driver))
                driver.Click(next.centre.x, next.centre.y);
            EXPECT_TRUE(FoundWithin(driver, next.part, 15)) << where;
        }
        if (!driver.RunToPlaying(300))
            break;
    }
    return met;
}
} // namespace

TEST(CoveredObjectsRun, AnObjectBehindFurnitureIsFoundByItsShowingPartOnly)
{
    const std::string out = TestOutputFolder("covered_objects");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    ASSERT_EQ(ViewScene(driver).level, 0);
    EXPECT_TRUE(driver.SaveFrame(out + "level_0.png"));
    for (const int32_t level : {1, 2, 7, 8})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(driver.RunToPlaying(300));
        driver.Do([level](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(level), RESULT_OK); });
        ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100)) << "state " << driver.State();
        ASSERT_TRUE(driver.RunToPlaying(300));
        ASSERT_EQ(ViewScene(driver).level, level);
        // The winter garden's opening sway takes no clicks.
        ASSERT_TRUE(driver.RunFrames(90));
        EXPECT_TRUE(driver.SaveFrame(out + "level_" + std::to_string(level) + ".png"));
        const std::vector<uint32_t> met = MeetCoveredObjects(driver, out, level);
        // Every covered object is met, bar those that the library's random choice left out of its search.
        for (const CoveredObject& covered : kCovered)
            if (covered.level == level && std::find(met.begin(), met.end(), covered.object) == met.end())
            {
                EXPECT_EQ(level, LIBRARY_LEVEL) << "object " << covered.object << " not met";
                EXPECT_FALSE(ObjectFound(driver, covered.object)) << "object " << covered.object;
            }
    }
    EXPECT_GT(driver.SaveLevelSheets(TestOutputFolder("playthrough/sheets") + "covered_"), 0);
    EXPECT_EQ(driver.Quit(), 0);
}
