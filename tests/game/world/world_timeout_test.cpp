// Timed play's settings per param of the hidden-object scenes.
#include "core/param_text.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/timed_scene.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A scene whose params are chains of step kinds, each ending at a kind of 4 or more.
class FakeScene : public CManagedObject3D, public CTimedScene
{
public:
    // The kind is stored after the base constructor has run, so it replaces whatever value the
    // base left there.
    FakeScene(CWorldPrivate* p, uint32_t kind, std::vector<std::vector<uint32_t>> chains)
        : CManagedObject3D(p, 0), m_aChains(std::move(chains))
    {
        m_nKind = kind;
    }
    uint32_t GetParamCount() override { return static_cast<uint32_t>(m_aChains.size()); }
    // Reads element 0 without a check, so a chain needs at least one kind, even a param without
    // steps: {7} starts at an ending kind.
    uint32_t GetFirstStepKind(uint32_t param) override { return m_aChains[param][0]; }
    // Gives the kind after the first occurrence of the one asked for. For {0, 2, 0} that is 2
    // after 0 and 0 after 2, so this walk never reaches an ending kind and the reader has to stop
    // by itself. A kind that is last or absent gives 6, which ends the walk.
    uint32_t GetNextStepKind(uint32_t param, uint32_t kind) override
    {
        const std::vector<uint32_t>& chain = m_aChains[param];
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            if (chain[i] == kind)
                return chain[i + 1];
        return 6;
    }
    void SetExtraSeconds(uint32_t param, uint32_t kind, int32_t seconds) override
    {
        // A repeated store overwrites the earlier one, so the map shows the last seconds per step
        // and not how often they were set.
        m_seconds[{param, kind}] = seconds;
    }
    void SetZoomRatio(uint32_t param, float ratio) override { m_zoom[param] = ratio; }
    uint32_t GetCurrentParam() override { return 0; }
    void OnTimeOver() override {}

    std::vector<std::vector<uint32_t>> m_aChains;
    std::map<std::pair<uint32_t, uint32_t>, int32_t> m_seconds;
    std::map<uint32_t, float> m_zoom;
};

TEST(WorldTimeoutTest, EachStepOfAHiddenObjectSceneReadsItsSecondsAndEachParamItsZoom)
{
    // Some lines must leave no trace: param 1 has no extra-objects step for its 99, param 2 has a
    // zoom but no step, and level 2 is not a hidden-object scene.
    const std::string settings = "[TIME_ATTACK]\r\n"
                                 "LEVEL_1_PARAM_1_EXTRA_SECONDS_ON_HO = 15\r\n"
                                 "LEVEL_1_PARAM_1_EXTRA_SECONDS_ON_BO = 7\r\n"
                                 "LEVEL_1_PARAM_1_EXTRA_SECONDS_ON_XO = 99\r\n"
                                 "LEVEL_1_PARAM_3_EXTRA_SECONDS_ON_XO = 3\r\n"
                                 "LEVEL_2_PARAM_1_EXTRA_SECONDS_ON_XO = 5\r\n"
                                 "[ZOOM_RATIO]\r\n"
                                 "LEVEL_1_PARAM_1_EXTRA_ZOOM = 1.5\r\n"
                                 "LEVEL_1_PARAM_2_EXTRA_ZOOM = 2.0\r\n"
                                 "LEVEL_2_PARAM_1_EXTRA_ZOOM = 2.0\r\n";
    CParamText external(settings.data(), static_cast<uint32_t>(settings.size()));
    CHiddenObjectsWorld world;
    world.m_pParamExternal = &external;
    // Param 1: hidden then bonus objects; param 2: no step; param 3: extra and collection objects whose
    // chain leads back to the extra ones. The second level is a mini-game.
    auto* scene =
        new FakeScene(world.m_pPrivate, ELEMENT_KIND_HIDDEN_OBJECTS_SCENE, {{1, 3, 6}, {7}, {0, 2, 0}});
    auto* game = new FakeScene(world.m_pPrivate, ELEMENT_KIND_MATCH3, {{0, 6}});
    world.m_nLevelCount = 2;
    world.m_ppLevels = static_cast<CManagedObject3D**>(std::calloc(2, sizeof(CManagedObject3D*)));
    world.m_ppLevels[0] = scene;
    world.m_ppLevels[1] = game;

    world.ReadTimedSettings();
    // Keys are the zero-based param and the step kind, while the settings count params from 1.
    // Kind 0 reads the XO line, 1 the HO line and 3 the BO line. Kind 2 of the third param has no
    // line and is still set, to 0.
    const std::map<std::pair<uint32_t, uint32_t>, int32_t> seconds = {
        {{0, 1}, 15}, {{0, 3}, 7}, {{2, 0}, 3}, {{2, 2}, 0}};
    EXPECT_EQ(scene->m_seconds, seconds);
    // Index 1 is absent although its line says 2.0, and index 2 is present with 0 although it has
    // no line: having a step decides, not having a setting.
    EXPECT_EQ(scene->m_zoom, (std::map<uint32_t, float>{{0, 1.5f}, {2, 0.0f}}));
    EXPECT_TRUE(game->m_seconds.empty());
    EXPECT_TRUE(game->m_zoom.empty());
    // The settings object is a local of this test, so it is detached before the world's destructor
    // runs.
    world.m_pParamExternal = nullptr;
}

} // namespace
