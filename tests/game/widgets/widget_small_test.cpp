// Touch marks, screen borders and the flashlight on the recording 3D module with the sample archive.
#include "core/param_memory.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "engine3d/object.h"
#include "game/widgets/borders.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/playfield.h"
#include "game/widgets/touch_screen.h"
#include "tests/game/widgets/widget_world.h"
#include "tests/game/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace
{
class SmallWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_World.OpenSample()); }

    void Frames(int count, CWorldComponent* widget)
    {
        for (int i = 0; i < count; ++i)
            widget->Update();
    }

    CWidgetWorld m_World;
};

TEST_F(SmallWidgetTest, TouchMarksAreOpaqueSquaresThatFadeEachWithItsOwnAge)
{
    CTouchScreen touch(m_World.Private());
    ASSERT_EQ(touch.Load(16.0f, 0xFFFFFFFF, u"TOUCH_SCREEN", u"TOUCH_TEXTURE_FILE_NAME"), RESULT_OK);
    C3DObject* mark = touch.m_pMarkObject;
    EXPECT_FLOAT_EQ(mark->GetVertexPosition(0).x, -16.0f);
    EXPECT_FLOAT_EQ(mark->GetVertexPosition(3).y, 16.0f);
    EXPECT_FLOAT_EQ(mark->GetVertexUV(0).x, 1.0f);
    EXPECT_FLOAT_EQ(mark->GetVertexUV(1).y, 1.0f);
    EXPECT_NE(mark->GetTexture(0, 0), nullptr);

    touch.AddMark(100, 200, 0);
    Frames(6, &touch);
    touch.AddMark(300, 400, 5);
    EXPECT_EQ(touch.m_aMarks[1].m_bShown, 1);
    EXPECT_FLOAT_EQ(touch.m_aMarks[1].m_vPosition[0], 300.0f);

    m_World.ClearLog();
    touch.Render();
    auto draws = m_World.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_nColor >> 24, static_cast<uint32_t>((1.0f - 6 * 0.075f) * 255.0f));
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 100.0f);
    EXPECT_EQ(draws[1].m_nColor, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(draws[1].m_mMatrix[13], 400.0f);

    // Mark 0 is gone after 14 frames in all (13 x 0.075 < 1), mark 1 after its own 14.
    Frames(8, &touch);
    EXPECT_EQ(touch.m_aMarks[0].m_bShown, 0);
    EXPECT_EQ(touch.m_aMarks[1].m_bShown, 1);
    EXPECT_EQ(touch.m_bAnyShown, 1);
    Frames(6, &touch);
    EXPECT_EQ(touch.m_aMarks[1].m_bShown, 0);
    EXPECT_EQ(touch.m_bAnyShown, 0);
    m_World.ClearLog();
    touch.Render();
    EXPECT_TRUE(m_World.Draws().empty());
    EXPECT_EQ(touch.Release(), RESULT_OK);
}

TEST_F(SmallWidgetTest, AMissingTouchPictureFailsTheLoad)
{
    CTouchScreen touch(m_World.Private());
    EXPECT_EQ(touch.Load(16.0f, 0xFFFFFFFF, u"TOUCH_SCREEN", u"NO_SUCH_KEY"), RESULT_FAIL);
    EXPECT_EQ(std::u16string(m_World.Private()->m_szLastError), u"Missing file: touch.png");
    EXPECT_EQ(touch.Release(), RESULT_OK);
}

TEST_F(SmallWidgetTest, BordersFrameThePictureInTheirColourAndFollowTheCamera)
{
    struct BorderCase
    {
        const char* settings;
        uint32_t colour;
    };
    const BorderCase cases[] = {
        {nullptr, 0xFF000000}, {"", 0xFFFFFFFF}, {"[BORDER]\r\nBORDER_COLOR_G = 300\r\n", 0xFFFF2CFF}};
    for (const BorderCase& c : cases)
    {
        SCOPED_TRACE(c.settings != nullptr ? c.settings : "built-in");
        std::unique_ptr<CParamText> text;
        if (c.settings != nullptr)
        {
            text = std::make_unique<CParamText>(c.settings, static_cast<uint32_t>(std::strlen(c.settings)));
            m_World.Private()->m_pParamPath = text.get();
        }
        CBorders borders(m_World.Private());
        ASSERT_EQ(borders.Load(), RESULT_OK);
        m_World.Private()->m_pParamPath = &m_World.m_Settings;
        C3DObject* frame = borders.m_pBorderObject;
        ASSERT_EQ(frame->GetVertexCount(), 10u);
        float minimum[3];
        float maximum[3];
        ASSERT_EQ(frame->GetBoundingBox(minimum, maximum, 0), RESULT_OK);
        EXPECT_FLOAT_EQ(minimum[0], -768.0f);
        EXPECT_FLOAT_EQ(maximum[1], 576.0f);
        // Inner corners at the picture's edges.
        EXPECT_FLOAT_EQ(frame->GetVertexPosition(0).x, -512.0f);
        EXPECT_FLOAT_EQ(frame->GetVertexPosition(4).y, 384.0f);
        for (uint32_t v = 0; v < 10; ++v)
            EXPECT_EQ(frame->GetVertexColor(v), c.colour) << v;

        m_World.m_GameData.m_mCamera[12] = 33.0f;
        m_World.m_GameData.m_mCamera[13] = 10.0f;
        m_World.m_GameData.m_mCamera[0] = 1.25f;
        m_World.m_GameData.m_mCamera[5] = 1.25f;
        borders.Update();
        m_World.ClearLog();
        borders.Render();
        const auto draws = m_World.Draws();
        ASSERT_EQ(draws.size(), 1u);
        // The camera puts the picture's top-left corner at its position: the frame's centre goes to the
        // picture's centre.
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 33.0f + 512.0f * 1.25f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[13], 10.0f + 384.0f * 1.25f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[0], 1.25f);
        EXPECT_EQ(draws[0].m_Batch.m_nPrimitiveCount, 8u);
        EXPECT_EQ(borders.Release(), RESULT_OK);
        EXPECT_EQ(borders.m_pBorderObject, nullptr);
    }
}

// A playfield of a menu bar 60 wide and a toolbar band 100 high.
class BandsPlayfield : public CPlayfield
{
public:
    float GetPlayfieldLeft() const override { return 60.0f; }
    float GetPlayfieldBottom() const override { return 668.0f; }
};

class FlashlightTest : public SmallWidgetTest
{
protected:
    void SetUp() override
    {
        SmallWidgetTest::SetUp();
        ASSERT_EQ(m_Light.Load(), RESULT_OK);
        m_Light.SetPlayfield(&m_Bands);
        m_Light.Reset();
    }
    void TearDown() override { EXPECT_EQ(m_Light.Release(), RESULT_OK); }

    CFlashlight m_Light{m_World.Private()};
    BandsPlayfield m_Bands;
};

TEST_F(FlashlightTest, MaskCoverAndTimingFromTheBuiltInSettings)
{
    EXPECT_FLOAT_EQ(m_Light.m_fMoveTestDistance, 128.0f);
    EXPECT_FLOAT_EQ(m_Light.m_fTimerStep, 1.0f / 150.0f);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_OFF);
    EXPECT_FLOAT_EQ(m_Light.m_vLightPosition[0], 512.0f);
    EXPECT_FLOAT_EQ(m_Light.m_vLightPosition[1], 384.0f);
    C3DObject* mask = m_Light.m_pMaskObject;
    ASSERT_EQ(mask->GetVertexCount(), 14u);
    EXPECT_EQ(mask->GetTexture(0, 0), nullptr);
    EXPECT_NE(mask->GetTexture(1, 0), nullptr);
    // The darkness reaches 2.5 half pictures; the light quad is 512 wide, its picture transposed.
    EXPECT_FLOAT_EQ(mask->GetVertexPosition(1).x, -1280.0f);
    EXPECT_FLOAT_EQ(mask->GetVertexPosition(1).y, -960.0f);
    EXPECT_FLOAT_EQ(mask->GetVertexPosition(10).x, -256.0f);
    EXPECT_FLOAT_EQ(mask->GetVertexUV(10).x, 1.0f);
    EXPECT_FLOAT_EQ(mask->GetVertexUV(12).x, 0.0f);
    EXPECT_FLOAT_EQ(m_Light.m_pCoverObject->GetVertexPosition(3).x, 1.1f * 256.0f);

    m_Light.Update();
    m_World.ClearLog();
    m_Light.Render();
    const auto draws = m_World.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2].m_pObject, m_Light.m_pCoverObject);
    EXPECT_EQ(draws[2].m_nColor, 0xFF000000u);
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 512.0f);
}

TEST_F(FlashlightTest, TouchesOnTheBandsNeitherLightNorMoveTheLight)
{
    for (const auto& point : {std::pair<float, float>{30, 300}, {500, 700}})
    {
        EXPECT_EQ(m_Light.OnPointerDown(point.first, point.second), RESULT_FAIL);
        EXPECT_EQ(m_Light.OnPointerMove(point.first, point.second, nullptr), RESULT_FAIL);
        EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_OFF);
        EXPECT_FLOAT_EQ(m_Light.m_vLightPosition[0], 512.0f);
        EXPECT_EQ(m_Light.m_fDisplayTimer, 0.0f);
    }
}

TEST_F(FlashlightTest, ATouchLightsFadesOutAfterTheReleaseAndATouchBringsItBack)
{
    CWorldPrivate* p = m_World.Private();
    p->m_abMouseDown[0] = 1;
    EXPECT_EQ(m_Light.OnPointerDown(400, 300), RESULT_FAIL);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_FADING_IN);
    Frames(11, &m_Light);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_SHOWN);
    EXPECT_EQ(m_Light.m_pCoverObject->GetColor(), 0u);
    // Held, the timer does not run.
    Frames(400, &m_Light);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_SHOWN);
    EXPECT_EQ(m_Light.m_fDisplayTimer, 1.0f);

    // Within 128 units it stays lit and moves; farther it blinks up from dark.
    EXPECT_EQ(m_Light.OnPointerDown(500, 300), RESULT_FAIL);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_SHOWN);
    EXPECT_FLOAT_EQ(m_Light.m_vLightPosition[0], 500.0f);
    EXPECT_EQ(m_Light.OnPointerDown(700, 300), RESULT_FAIL);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_FADING_IN);
    EXPECT_EQ(m_Light.m_fProgress, 0.0f);
    Frames(11, &m_Light);

    p->m_abMouseDown[0] = 0;
    Frames(150, &m_Light);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_SHOWN);
    Frames(1, &m_Light);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_FADING_OUT);
    Frames(50, &m_Light);
    const float dimmed = m_Light.m_fProgress;
    EXPECT_NEAR(dimmed, 0.5f, 0.02f);
    // A touch while it fades fades it back in from where it stands.
    m_Light.OnPointerDown(700, 300);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_FADING_IN);
    EXPECT_EQ(m_Light.m_fProgress, dimmed);
    m_Light.Reset();
    Frames(1, &m_Light);
    EXPECT_EQ(m_Light.m_nState, FLASHLIGHT_OFF);
    EXPECT_EQ(m_Light.m_pCoverObject->GetColor(), 0xFF000000u);
}

TEST_F(FlashlightTest, AShowingTimeOfZeroPutsTheLightOutOnTheFirstFrameAfterTheRelease)
{
    const std::string text = GameSettingsWith({{"FLASHLIGHT_SECONDS_SHOWED", "0"}});
    CParamMemory settings(text.data(), static_cast<uint32_t>(text.size()), PROGRAM_KEY);
    m_World.Private()->m_pParamPath = &settings;
    CFlashlight light(m_World.Private());
    ASSERT_EQ(light.Load(), RESULT_OK);
    light.SetPlayfield(&m_Bands);
    light.Reset();
    CWorldPrivate* p = m_World.Private();
    p->m_abMouseDown[0] = 1;
    light.OnPointerDown(400, 300);
    Frames(11, &light);
    EXPECT_EQ(light.m_nState, FLASHLIGHT_SHOWN);
    p->m_abMouseDown[0] = 0;
    // A frame of no length changes nothing; the next one ends the showing time.
    p->m_dTimerFactor = 0.0;
    Frames(1, &light);
    EXPECT_EQ(light.m_nState, FLASHLIGHT_SHOWN);
    EXPECT_EQ(light.m_fDisplayTimer, 1.0f);
    p->m_dTimerFactor = 1.0;
    Frames(1, &light);
    EXPECT_EQ(light.m_nState, FLASHLIGHT_FADING_OUT);
    EXPECT_EQ(light.m_fDisplayTimer, 0.0f);
    EXPECT_EQ(light.Release(), RESULT_OK);
    m_World.Private()->m_pParamPath = &m_World.m_Settings;
}

TEST_F(FlashlightTest, TheTutorialPictureIsFullyLitAtItsPoint)
{
    const float point[3] = {200, 100, 0};
    m_World.ClearLog();
    m_Light.RenderAt(point);
    const auto draws = m_World.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 200.0f);
    EXPECT_FLOAT_EQ(draws[2].m_mMatrix[13], 100.0f);
    EXPECT_EQ(draws[2].m_nColor >> 24, 0u);
}
} // namespace
