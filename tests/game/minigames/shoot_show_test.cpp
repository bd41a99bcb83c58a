// The shoot level's target image through the recording 3D module: put on every target when the level is
// shown, and not when a later param starts in the level already shown.
#include "engine3d/object.h"
#include "game/minigames/shoot_level.h"
#include "tests/game/minigames/minigame_show_world.h"
#include "tools/file_writers/image_writers.h"
#include "tools/file_writers/minigame_shoot_writer.h"
#include "tools/file_writers/model_3dx_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr const char* kPest = "textures/pest.png";
constexpr const char* kMoth = "textures/moth.png";

class ShootShowTest : public MiniGameShowWorldTest
{
protected:
    // The background and two targets, each with a picture of its own; the pictures in the same archive.
    ShootShowTest()
    {
        const std::string model = Encode3dx(MakeQuadsModel({{0, 0, 1024, 768, 0, kPest},
                                                            {100, 100, 180, 180, 0, kPest},
                                                            {300, 100, 380, 180, 0, kPest}}),
                                            16);
        const std::string picture = EncodeRgbaPng(4, 4, std::string(4 * 4 * 4, '\x7F'));
        m_data.Write("levels.pak", BuildPak({{"_raw.test/_level_0.obj.3dx", model},
                                             {"_raw.test/_level_0.col.3dx", model},
                                             {kPest, picture},
                                             {kMoth, picture}},
                                            PROGRAM_KEY));
        m_world.SetParameters(nullptr, nullptr, nullptr, m_data.WideFile("levels.pak").c_str(), 0,
                              FindPackerEntry, nullptr);
    }

    // Param 0 names no target image and leads on to param 1, which names the moth.
    CShoot* AddShoot()
    {
        LevelRecordInput record = LevelRecord(3, 13);
        record.element.parts[0].objectKind = 11;
        record.params.resize(2);
        ShootTailInput tail;
        for (uint32_t t = 1; t < 3; ++t)
            tail.targets.push_back({t, 1, {140.0f + 200.0f * (t - 1), 140.0f, 0.0f}});
        ShootParamInput first;
        first.goal = 10;
        first.kinds = {ShootKindInput()};
        first.targetKinds = {0, 0};
        first.nextParam = 1;
        ShootParamInput second = first;
        second.nextParam = -1;
        second.targetImage = kMoth;
        tail.params = {first, second};
        return Add<CShoot>(BuildLevelRecord(record) + BuildShootTail(tail));
    }

    // How many targets show the level's target image.
    static size_t TargetsWithImage(CShoot* level)
    {
        size_t count = 0;
        for (const ShootTarget& target : level->m_Gallery.m_aTargets)
            count += level->m_pSceneObject->GetTexture(target.m_nSubset, 0) == level->m_pTargetImage;
        return count;
    }
};

TEST_F(ShootShowTest, TheTargetImageIsPutOnWhenTheLevelIsShownOnly)
{
    CShoot* level = AddShoot();
    ASSERT_EQ(RESULT_OK, level->Show());
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(TargetsWithImage(level), 0u);

    // The second param starts in the level already shown, as the world starts it: the targets keep
    // their pictures.
    level->m_nCurrentParam = 1;
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(TargetsWithImage(level), 0u);

    // Shown again in that param, every target wears the moth.
    ASSERT_EQ(RESULT_OK, level->Hide());
    ASSERT_EQ(RESULT_OK, level->Show());
    EXPECT_EQ(TargetsWithImage(level), 2u);
    level->Hide();
}
} // namespace
