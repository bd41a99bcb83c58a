// The scene's saved state: what goes out comes back, and a record of another scene is refused.
#include "core/stream_memory.h"
#include "tests/game/levels/scene_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Parts 0 and 1 both name part 2, so it starts with a waiting count of 2 and finding one of them
// changes a number that the saved state must carry.
SceneLevelInput DependentLevel()
{
    SceneLevelInput level = OneParamLevel();
    level.params[0].firstKind = 1;
    level.params[0].dependents = {{2}, {2}, {}};
    level.params[0].blink = {1, 1, 0};
    return level;
}

// Part i spans x from 20i to 20i + 10 and y from 0 to 10, so the boxes never overlap. The first
// two are of kind 1, the rest of kind 9.
std::vector<ScenePartInput> Parts(uint32_t count)
{
    std::vector<ScenePartInput> parts;
    for (uint32_t i = 0; i < count; ++i)
        parts.push_back({i < 2 ? 1u : 9u, 100 + i, 20.0f * i, 0, 20.0f * i + 10, 10});
    return parts;
}
} // namespace

TEST(SceneState, WhatIsSavedComesBack)
{
    CSceneWorld first;
    CHiddenObjectsScene* scene = first.MakeScene(DependentLevel(), Parts(3));
    ASSERT_NE(scene, nullptr);
    first.Start(scene);
    // The point (5, 5) lies in part 0's box, 0 to 10 both ways, so this finds part 0.
    ASSERT_FALSE(Failed(first.Click(scene, 5, 5)));
    CGrowingStream out;
    ASSERT_FALSE(Failed(scene->SaveState(&out)));

    CSceneWorld second;
    // Built from the same input in its own world, so the progress checked below can only have come
    // through the stream.
    CHiddenObjectsScene* again = second.MakeScene(DependentLevel(), Parts(3));
    ASSERT_NE(again, nullptr);
    CStreamMemory in(STREAM_READ, out.m_szBytes.data(), static_cast<uint32_t>(out.m_szBytes.size()));
    ASSERT_FALSE(Failed(in.Open()));
    ASSERT_FALSE(Failed(again->LoadState(&in, RAW_FILE_VERSION)));
    EXPECT_EQ(again->m_nState, 1u);
    // Two were waited for and part 0 was found, which leaves 1.
    EXPECT_EQ(again->SceneParam()->m_tail.m_anWaiting[2], 1);
    EXPECT_EQ(again->SceneParam()->m_tail.m_abBlinkOver, scene->SceneParam()->m_tail.m_abBlinkOver);
    EXPECT_NE(again->m_pParts[0].m_nFlags & PART_FOUND, 0u);
}

// A state saved with three parts and one param is offered to scenes that differ in one of these
// counts, then cut short and offered to a matching scene.
TEST(SceneState, ARecordOfAnotherSceneIsRefused)
{
    CSceneWorld first;
    CHiddenObjectsScene* scene = first.MakeScene(DependentLevel(), Parts(3));
    ASSERT_NE(scene, nullptr);
    first.Start(scene);
    CGrowingStream out;
    ASSERT_FALSE(Failed(scene->SaveState(&out)));

    struct Case
    {
        const char* what;
        SceneLevelInput level;
        uint32_t parts;
    };
    SceneLevelInput twoParams = DependentLevel();
    twoParams.heads.resize(2);
    twoParams.params.resize(2);
    const Case cases[] = {{"more parts", DependentLevel(), 4}, {"more params", twoParams, 3}};
    for (const Case& c : cases)
    {
        CSceneWorld second;
        CHiddenObjectsScene* other = second.MakeScene(c.level, Parts(c.parts));
        ASSERT_NE(other, nullptr) << c.what;
        CStreamMemory in(STREAM_READ, out.m_szBytes.data(), static_cast<uint32_t>(out.m_szBytes.size()));
        ASSERT_FALSE(Failed(in.Open()));
        EXPECT_TRUE(Failed(other->LoadState(&in, RAW_FILE_VERSION))) << c.what;
    }
    // A cut record is refused too.
    for (size_t cut = 1; cut < out.m_szBytes.size(); cut += 5)
    {
        CSceneWorld second;
        CHiddenObjectsScene* other = second.MakeScene(DependentLevel(), Parts(3));
        ASSERT_NE(other, nullptr);
        // The buffer stays whole and only the length given to the stream is shorter: 1, 6, 11 and
        // so on, never the full size.
        CStreamMemory in(STREAM_READ, out.m_szBytes.data(), static_cast<uint32_t>(cut));
        ASSERT_FALSE(Failed(in.Open()));
        EXPECT_TRUE(Failed(other->LoadState(&in, RAW_FILE_VERSION))) << "cut at " << cut;
    }
}
