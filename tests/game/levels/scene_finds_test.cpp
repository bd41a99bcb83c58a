// Clicks and finds: which part takes a click, what a find brings along (links, dependents), and the
// undo of a time-out.
#include "tests/game/levels/scene_world.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

namespace
{
// The tests build a scene from a level description and a list of part boxes, start it, click at
// points inside or beside the boxes and read the part flags, the entry count and the waiting
// counters. Links, dependents and flags must be filled in before MakeScene, and Start comes before
// the first click. Where a fade matters, frames are run by hand between the steps. The last test
// needs no scene and checks the overlay's colour choice directly.
bool Found(const CHiddenObjectsScene* scene, uint32_t part)
{
    return (scene->m_pParts[part].m_nFlags & PART_FOUND) != 0;
}

// A part that has just started to fade in counts too, so a test can ask right after the click
// without running frames.
bool Appearing(const CHiddenObjectsScene* scene, uint32_t part)
{
    return (scene->m_pParts[part].m_nFlags & (PART_FADING_IN | PART_SHOWN)) != 0;
}
} // namespace

TEST(SceneFinds, LinkedPartsAreFoundTogether)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].firstKind = 1;
    // The outer index is the part that is clicked: part 0 brings parts 1 and 2 along, while those
    // two bring nothing.
    level.params[0].links = {{1, 2}, {}, {}};
    CHiddenObjectsScene* scene =
        world.MakeScene(level, {{1, 100, 0, 0, 10, 10}, {1, 101, 20, 0, 30, 10}, {1, 102, 40, 0, 50, 10}});
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_EQ(scene->EntryCount(), 3u);
    ASSERT_FALSE(Failed(world.Click(scene, 5, 5)));
    EXPECT_TRUE(Found(scene, 0) && Found(scene, 1) && Found(scene, 2));
    EXPECT_EQ(scene->EntryCount(), 0u);
    // A linked part counts as found: a click on its place is a miss.
    EXPECT_TRUE(Failed(world.Click(scene, 25, 5)));
}

TEST(SceneFinds, ADependentWaitsForBothOfItsParts)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].firstKind = 1;
    // Parts 0 and 1 both name part 2, so its waiting counter starts at 2. It falls to 1 with the
    // first find and to 0 with the second, which lets the part appear.
    level.params[0].dependents = {{2}, {2}, {}};
    std::vector<ScenePartInput> parts = {
        {1, 100, 0, 0, 10, 10}, {1, 101, 20, 0, 30, 10}, {9, 102, 40, 0, 50, 10}};
    // Active but without PART_SHOWN, so the part is hidden at the start and its appearing can be
    // seen.
    parts[2].flags = PART_ACTIVE;
    CHiddenObjectsScene* scene = world.MakeScene(level, parts);
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    // Held by reference, so the later checks read the counter as it stands after each click.
    const SceneParamTail& tail = scene->SceneParam()->m_tail;
    ASSERT_EQ(tail.m_anWaiting[2], 2);
    ASSERT_FALSE(Failed(world.Click(scene, 5, 5)));
    EXPECT_EQ(tail.m_anWaiting[2], 1);
    EXPECT_FALSE(Appearing(scene, 2));
    ASSERT_FALSE(Failed(world.Click(scene, 25, 5)));
    EXPECT_EQ(tail.m_anWaiting[2], 0);
    EXPECT_TRUE(Appearing(scene, 2));
}

TEST(SceneFinds, ATimeOutRestoreHidesTheDependentAgain)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].firstKind = 1;
    level.params[0].dependents = {{2}, {}, {}};
    std::vector<ScenePartInput> parts = {
        {1, 100, 0, 0, 10, 10}, {1, 101, 20, 0, 30, 10}, {9, 102, 40, 0, 50, 10}};
    parts[2].flags = PART_ACTIVE;
    CHiddenObjectsScene* scene = world.MakeScene(level, parts);
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_FALSE(Failed(world.Click(scene, 5, 5)));
    // Mid-fade: the found object still fades out, the dependent in.
    world.Frames(scene, 1);
    ASSERT_TRUE(Appearing(scene, 2));
    // The restore comes while both fades are still running, so it also has to stop them from
    // finishing on the old course.
    EXPECT_TRUE(scene->RestoreSnapshot(1, -1));
    // Enough frames for a fade left running to show itself as a hidden part 0 or a shown part 2.
    world.Frames(scene, 10);
    EXPECT_FALSE(Found(scene, 0));
    EXPECT_NE(scene->m_pParts[0].m_nFlags & PART_SHOWN, 0u);
    EXPECT_EQ(scene->m_pParts[2].m_nFlags & PART_SHOWN, 0u);
    // Finding part 0 had brought the counter to 0. It must be back at 1, or a second find would
    // not start from the same state.
    EXPECT_EQ(scene->SceneParam()->m_tail.m_anWaiting[2], 1);
}

TEST(SceneFinds, ClickPrecedence)
{
    // A 4 x 4 mask picture: only the bottom-left texel is set (row 0 at the bottom).
    const std::string texture = EncodeRgbaPng(4, 4, std::string(64, '\xFF'));
    struct Case
    {
        const char* what;
        std::vector<ScenePartInput> parts;
        float x, y;
        bool taken;
        int found; // part found, -1 none
    };
    // The boxes of a and b share x 10 to 20. A click at x 15 therefore hits both, at x 5 just a,
    // and at x 35 neither.
    ScenePartInput a{1, 100, 0, 0, 20, 40};
    ScenePartInput b{1, 101, 10, 0, 30, 40};
    ScenePartInput bgWhole{11, 0, 0, 0, 40, 40};
    bgWhole.wholeBlocks = 1;
    ScenePartInput bgMask{11, 0, 0, 0, 40, 40};
    bgMask.texture = "textures/mask.4x4.png";
    ScenePartInput unlisted{0, 102, 50, 0, 60, 10};
    // Added to the flags that the input has by default, so the part differs from an ordinary one
    // in this bit alone.
    unlisted.flags |= PART_UNLISTED;
    ScenePartInput other{0, 103, 70, 0, 80, 10};
    ScenePartInput ghost{8, 104, 90, 0, 100, 10};
    // The background is 40 wide and its mask 4 texels, so a texel covers 10 units. The point (5,
    // 35) falls in column 0 of the bottom row, whose bit is set, and the click is blocked. The
    // point (15, 35) falls in column 1, whose bit is clear, and part 0 is found.
    const Case cases[] = {
        {"overlap: the later part wins", {a, b}, 15, 5, true, 1},
        {"outside the later part", {a, b}, 5, 5, true, 0},
        {"nothing there", {a, b}, 35, 5, false, -1},
        {"a blocking background in front", {a, bgWhole}, 5, 5, false, -1},
        {"a background behind", {bgWhole, a}, 5, 5, true, 1},
        // v runs from 0 at y 0 to 1 at y 40; mask row 0 is the picture's bottom (v near 1).
        {"a mask bit set under the pointer", {a, bgMask}, 5, 35, false, -1},
        {"a mask bit clear under the pointer", {a, bgMask}, 5, 5, true, 0},
        {"the next texel of the bottom row", {a, bgMask}, 15, 35, true, 0},
        {"another kind than the step", {a, other}, 75, 5, false, -1},
        {"unlisted-findable of another kind", {a, unlisted}, 55, 5, false, -1},
        {"a ghost without the step's ghost flag", {a, ghost}, 95, 5, false, -1},
    };
    for (const Case& c : cases)
    {
        // A new world for each case, so a part found in one case is not already found in the next.
        CSceneWorld world;
        SceneLevelInput level = OneParamLevel();
        level.params[0].firstKind = 1;
        level.tail.masks = {{0x1u}};
        CHiddenObjectsScene* scene = world.MakeScene(level, c.parts, {{"textures/mask.4x4.png", texture}});
        ASSERT_NE(scene, nullptr) << c.what;
        world.Start(scene);
        EXPECT_EQ(!Failed(world.Click(scene, c.x, c.y)), c.taken) << c.what;
        // Goes through all the parts, so a find of the wrong part fails too. With -1 no index
        // matches, and none may be found.
        for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
            EXPECT_EQ(Found(scene, i), static_cast<int>(i) == c.found) << c.what << ", part " << i;
    }
}

TEST(SceneFinds, OnlyListedObjectsCanBeClicked)
{
    // A random-subset step lists one of two names: the other name's object cannot be found, a ghost
    // of a ghost step can.
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].firstKind = 1;
    level.params[0].listLimit = 1;
    level.params[0].steps[1].randomSubset = 1;
    level.params[0].steps[1].ghosts = 1;
    ScenePartInput ghost{8, 104, 60, 0, 70, 10};
    CHiddenObjectsScene* scene =
        world.MakeScene(level, {{1, 100, 0, 0, 10, 10}, {1, 101, 20, 0, 30, 10}, ghost});
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_EQ(scene->EntryCount(), 1u);
    // Which of the two is listed is left to chance, so the test asks the scene and works with
    // either outcome.
    const uint32_t listed = scene->IsEntryShown(0) ? 0 : 1;
    const uint32_t other = 1 - listed;
    // The two boxes start 20 apart, so this gives x 5 for part 0 and x 25 for part 1, the middle
    // of either box.
    EXPECT_TRUE(Failed(world.Click(scene, 20.0f * other + 5, 5)));
    EXPECT_FALSE(Found(scene, other));
    // The ghost is clicked before the listed object, while the step's single entry is still open.
    EXPECT_FALSE(Failed(world.Click(scene, 65, 5)));
    EXPECT_TRUE(Found(scene, 2));
    EXPECT_FALSE(Failed(world.Click(scene, 20.0f * listed + 5, 5)));
    EXPECT_TRUE(Found(scene, listed));
}

TEST(SceneFinds, DeveloperOverlayColours)
{
    struct Case
    {
        uint32_t kind, flags, state;
        bool listed;
        uint32_t colour;
    };
    const uint32_t findable = PART_SHOWN | PART_ACTIVE;
    // The third number is the step that is running. A part of kind 2 during step 1 is grey
    // although it could be found, and one of kind 1 that is listed turns from green to orange once
    // found. An inactive part is blue for kind 1 but grey for kind 6.
    const Case cases[] = {
        {1, findable, 1, true, 0xFF00FF00u},
        {1, findable | PART_FOUND, 1, true, 0xFFFF9600u},
        {1, findable | PART_UNLISTED, 1, false, 0xFFFF0000u},
        {2, findable, 1, true, 0xFF808080u},
        {1, findable, 1, false, 0xFFC8C800u},
        {1, PART_SHOWN, 1, false, 0xFF0000FFu},
        {6, findable, 6, false, 0xFFC8C800u},
        {6, PART_SHOWN, 6, false, 0xFF808080u},
    };
    for (const Case& c : cases)
    {
        CManagedPart part{};
        part.m_nObjectKind = c.kind;
        part.m_nFlags = c.flags;
        // The braces above leave the alpha at 0, while the expected colours have a full alpha byte
        // of 0xFF.
        part.m_fAlpha = 1.0f;
        EXPECT_EQ(DeveloperPartColour(part, c.state, c.listed), c.colour) << c.kind << " " << c.flags;
    }
}
