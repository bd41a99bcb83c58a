// The hint button's charge, dial, clicks, count and profile record, and the marker's fade, on the
// recording 3D module with the built-in [HINT] values and no external settings.
#include "core/stream.h"
#include "core/stream_memory.h"
#include "engine3d/container_text.h"
#include "engine3d/object.h"
#include "game/widgets/hint.h"
#include "tests/game/widgets/widget_hint_world.h"

#include <cmath>

namespace
{
// No counts and no charge time are given here, so Load falls back on the values in the code: 9, 8
// and 9 hints and a charge of 300 frames.
const char kHintSettings[] = "[HINT]\r\nTIMER_WIDTH = 64\r\nTIMER_POS_X = 30.0\r\nTIMER_POS_Y = 738.0\r\n"
                             "TIMER_TEXTURE_FILE_NAME = textures/timer.png\r\nHINT_FADE_IN_SPEED = 0.075\r\n"
                             "HINT_RENDERING_SPEED = 0.01\r\nHINT_FADE_OUT_SPEED = 0.075\r\n"
                             "HINT_WIDTH = 256\r\nHINT_TEXTURE_FILE_NAME = textures/hint.png\r\n";

// Stands in for a level and counts how often the charge callback reaches it.
class ChargeCounter : public CHintLevel
{
public:
    void OnHintCharged() override { ++m_nCalls; }
    int m_nCalls = 0;
};

class HintTest : public WidgetWorldTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_World.OpenArchive(
            {{"textures/timer.png", GridPng(4, 4)}, {"textures/hint.png", GridPng(1, 4)}}));
        UseSettings(kHintSettings);
        ASSERT_EQ(m_Hint.Load(), RESULT_OK);
    }
    void TearDown() override { m_Hint.Release(); }

    // Without a level a null pointer is passed on, so UpdateCharge has to charge the dial without
    // anyone to tell.
    void Frames(int count, CHintLevel* level = nullptr)
    {
        for (int i = 0; i < count; ++i)
            m_Hint.UpdateCharge(level);
    }
    // Press and release at the two points.
    ResultCode Click(float pressX, float pressY, float x, float y)
    {
        // OnClick receives only the release point; it takes the press point from the world's
        // private data, which must be set first.
        Private()->m_fPressX = pressX;
        Private()->m_fPressY = pressY;
        return m_Hint.OnClick(x, y);
    }
    // Returns the dial cell drawn, or 0xFFFFFFFF unless there was exactly one draw. The log keeps
    // that draw, so a test can look at its matrix afterwards.
    uint32_t DrawnPicture()
    {
        Engine()->m_Log.Clear();
        m_Hint.RenderButton(0.0f);
        const auto draws = DrawsOf(m_Hint.m_pTimer);
        return draws.size() == 1 ? draws[0].m_nSubset : 0xFFFFFFFF;
    }

    CHint m_Hint{Private()};
};

TEST_F(HintTest, LoadTakesTheCodeCountsAndTheSixteenDialCells)
{
    EXPECT_EQ(m_Hint.m_nMaxCount, 9);
    EXPECT_EQ(m_Hint.m_nMinStarCount, 8);
    EXPECT_EQ(m_Hint.m_nStartCount, 9);
    EXPECT_FLOAT_EQ(m_Hint.m_fFullCharge, 300.0f);
    EXPECT_EQ(m_Hint.m_nCount, HINT_COUNT_UNSET);
    ASSERT_EQ(m_Hint.m_pTimer->GetSubsetCount(), 16u);
    // Cell i of the 4 x 4 grid, row by row from the top-left, on a 64-unit square.
    for (uint32_t picture : {0u, 5u, 14u, 15u})
    {
        // Each cell has its own four vertices. Cell 14 is in column 2 and row 3, so its first
        // corner has U 0.5 and V 0.75.
        const C3DVector2 uv = m_Hint.m_pTimer->GetVertexUV(4 * picture);
        EXPECT_FLOAT_EQ(uv.x, (picture % 4) * 0.25f) << picture;
        EXPECT_FLOAT_EQ(uv.y, (picture / 4) * 0.25f) << picture;
        const C3DVector2 far = m_Hint.m_pTimer->GetVertexUV(4 * picture + 3);
        EXPECT_FLOAT_EQ(far.x - uv.x, 0.25f);
        // Half of TIMER_WIDTH: the square is built around the origin and only the matrix moves it
        // to the dial's place.
        EXPECT_FLOAT_EQ(m_Hint.m_pTimer->GetVertexPosition(4 * picture).x, -32.0f);
    }
}

TEST_F(HintTest, TheExternalCountsAreSixteenBitWithTheStarCountBelowTheMaximum)
{
    struct Case
    {
        const char* external;
        uint16_t maxCount, minStar, startCount;
    };
    // Counts wrap at 16 bits: 65537 becomes 1 and -1 becomes 65535. A star count not below the
    // maximum becomes the maximum less one, so 7 with a maximum of 5 gives 4, and a maximum of 0
    // wraps round to 65535.
    const Case cases[] = {
        {"[HINT]\r\nHINT_MAX_COUNT = 5\r\nHINT_MIN_STAR = 7\r\nHINT_START_COUNT = 3\r\n", 5, 4, 3},
        {"[HINT]\r\nHINT_MAX_COUNT = 12\r\nHINT_MIN_STAR = 2\r\n", 12, 2, 9},
        {"[HINT]\r\nHINT_MAX_COUNT = 65537\r\nHINT_START_COUNT = -1\r\n", 1, 0, 65535},
        {"[HINT]\r\nHINT_MAX_COUNT = 0\r\nHINT_MIN_STAR = 3\r\n", 0, 65535, 9},
    };
    for (const Case& c : cases)
    {
        m_Hint.Release();
        UseSettings(kHintSettings, c.external);
        ASSERT_EQ(m_Hint.Load(), RESULT_OK);
        EXPECT_EQ(m_Hint.m_nMaxCount, c.maxCount) << c.external;
        EXPECT_EQ(m_Hint.m_nMinStarCount, c.minStar) << c.external;
        EXPECT_EQ(m_Hint.m_nStartCount, c.startCount) << c.external;
    }
}

TEST_F(HintTest, TheDialStepsEvery300Over14FramesAndStaysFull)
{
    // The dial charges only while there are hints, and after Load the count is still unset.
    m_Hint.m_nCount = 9;
    // A picture lasts 300 / 14 = 21.4 frames: frame 21 gives 21 * 14 / 300 = 0.98, still picture
    // 0, and frame 22 gives 1.03, picture 1.
    struct Step
    {
        int frames;
        uint32_t picture;
    };
    // Cumulative frames since the charge started.
    const Step steps[] = {{1, 0}, {21, 0}, {22, 1}, {150, 7}, {299, 13}, {300, 14}, {450, 14}};
    int done = 0;
    for (const Step& step : steps)
    {
        Frames(step.frames - done);
        done = step.frames;
        EXPECT_EQ(m_Hint.m_nTimerFrame, step.picture) << step.frames;
        EXPECT_EQ(DrawnPicture(), step.picture) << step.frames;
    }
    // The 150 frames past the full charge must not push it above 300.
    EXPECT_FLOAT_EQ(m_Hint.m_fCharge, 300.0f);
    // The dial stands at the timer position.
    const auto draws = DrawsOf(m_Hint.m_pTimer);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 30.0f);
    EXPECT_FLOAT_EQ(draws[0].m_mMatrix[13], 738.0f);
}

TEST_F(HintTest, TheLevelHearsOfTheFullChargeInEveryFullFrame)
{
    m_Hint.m_nCount = 1;
    ChargeCounter level;
    Frames(299, &level);
    EXPECT_EQ(level.m_nCalls, 0);
    // These are frames 300 to 310. The callback comes in each of them, not just once when the dial
    // fills.
    Frames(11, &level);
    EXPECT_EQ(level.m_nCalls, 11);
}

TEST_F(HintTest, DisabledOrEmptyHintsDoNotCharge)
{
    // With hints in hand, the disabled button is the only thing that can hold the charge at 0.
    m_Hint.m_nCount = 3;
    m_Hint.SetEnabled(false);
    Frames(400);
    EXPECT_EQ(m_Hint.m_fCharge, 0.0f);
    EXPECT_EQ(DrawnPicture(), HINT_TIMER_DISABLED);
    m_Hint.SetEnabled(true);
    m_Hint.m_nCount = 0;
    Frames(400);
    EXPECT_EQ(m_Hint.m_fCharge, 0.0f);
    // FillCharge is refused as well when no hint is left, which is why the click test lends itself
    // a hint before filling.
    m_Hint.FillCharge();
    EXPECT_EQ(m_Hint.m_nTimerFrame, 0);
}

TEST_F(HintTest, AChargeTimeOfZeroIsAlwaysFull)
{
    UseSettings(kHintSettings, "[HINT]\r\nTIMER_CHARGE_SECONDS = 0\r\n");
    m_Hint.Release();
    ASSERT_EQ(m_Hint.Load(), RESULT_OK);
    m_Hint.m_nCount = 2;
    ChargeCounter level;
    // A single frame must do, with no division by the zero charge time spoiling the picture.
    Frames(1, &level);
    EXPECT_EQ(m_Hint.m_nTimerFrame, HINT_TIMER_FULL);
    EXPECT_EQ(level.m_nCalls, 1);
}

TEST_F(HintTest, ClicksSpendAHintOnlyOnAFullDialWithPressAndReleaseInside)
{
    // The edges follow from the centre and half the width: 30 + 32 = 62 and 738 - 32 = 706, and
    // both points already count as outside.
    struct Case
    {
        const char* name;
        uint8_t developer;
        bool full;
        uint16_t count;
        float pressX, pressY, x, y;
        ResultCode result;
        uint16_t countAfter;
    };
    // The dial covers 30 +- 32, 738 +- 32; its edge does not count.
    const Case cases[] = {
        {"full, inside", 0, true, 5, 30, 738, 31, 740, RESULT_OK, 4},
        {"not full", 0, false, 5, 30, 738, 30, 738, RESULT_FAIL, 5},
        {"no hint left", 0, true, 0, 30, 738, 30, 738, RESULT_FAIL, 0},
        {"pressed outside", 0, true, 5, 100, 738, 30, 738, RESULT_FAIL, 5},
        {"released on the edge", 0, true, 5, 30, 738, 62, 738, RESULT_FAIL, 5},
        {"pressed on the edge", 0, true, 5, 30, 706, 30, 738, RESULT_FAIL, 5},
        {"developer, not full", 1, false, 5, 30, 738, 30, 738, RESULT_OK, 4},
        {"developer, no hint left", 1, false, 0, 30, 738, 30, 738, RESULT_OK, 0},
    };
    for (const Case& c : cases)
    {
        m_pData->m_bDeveloper = c.developer;
        m_Hint.m_nCount = c.count;
        // Clears the charge that the case before may have left.
        m_Hint.ResetCharge();
        if (c.full)
        {
            // FillCharge does nothing at a count of 0, so one hint is lent for the call and the
            // case's own count is put back after it.
            m_Hint.m_nCount = 1;
            m_Hint.FillCharge();
            m_Hint.m_nCount = c.count;
        }
        EXPECT_EQ(Click(c.pressX, c.pressY, c.x, c.y), c.result) << c.name;
        // A developer's click with no hints left succeeds but must keep the count at 0; taking one
        // off would wrap to 65535.
        EXPECT_EQ(m_Hint.m_nCount, c.countAfter) << c.name;
        if (!Failed(c.result))
        {
            EXPECT_EQ(m_Hint.m_nTimerFrame, 0) << c.name;
            EXPECT_EQ(m_Hint.m_fCharge, 0.0f) << c.name;
        }
    }
}

TEST_F(HintTest, AddedHintsStopAtTheMaximum)
{
    m_Hint.m_nCount = 7;
    m_Hint.AddHints(1);
    EXPECT_EQ(m_Hint.m_nCount, 8);
    // In 16 bits 8 + 65535 would wrap to 7, so the limit has to be applied before the sum is cut
    // down.
    m_Hint.AddHints(0xFFFF);
    EXPECT_EQ(m_Hint.m_nCount, 9);
    EXPECT_EQ(std::u16string(m_Hint.m_pCountText->GetText()), u"9");
}

TEST_F(HintTest, TheProfileRecordRoundTripsAndOnlyAnUnsetCountBecomesTheStartCount)
{
    struct Case
    {
        uint16_t stored;
        uint16_t loaded;
    };
    // The stored 40 stays 40 although the maximum is 9: loading does not limit the count, and 0 is
    // a real count, not an unset one.
    const Case cases[] = {{4, 4}, {0, 0}, {HINT_COUNT_UNSET, 9}, {40, 40}};
    for (const Case& c : cases)
    {
        m_Hint.m_bEnabled = 0;
        m_Hint.m_fCharge = 123.5f;
        m_Hint.m_nCount = c.stored;
        CStream* out = m_World.OpenProfile("hint.sav", true);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(m_Hint.SaveState(out), RESULT_OK);
        CloseStream(out);
        // Overwrites the saved values, so that the checks below can pass only if LoadState
        // restores them.
        m_Hint.m_bEnabled = 1;
        m_Hint.m_fCharge = 0.0f;
        CStream* in = m_World.OpenProfile("hint.sav", false);
        ASSERT_EQ(m_Hint.LoadState(in, 0), RESULT_OK);
        CloseStream(in);
        EXPECT_EQ(m_Hint.m_bEnabled, 0);
        EXPECT_FLOAT_EQ(m_Hint.m_fCharge, 123.5f);
        EXPECT_EQ(m_Hint.m_nCount, c.loaded) << c.stored;
    }
    // Seven bytes: a record cut after the charge fails and keeps what was read.
    const uint8_t cut[] = {1, 0, 0, 0x20, 0x41, 3};
    // The bytes are the enabled flag 1, the float 10.0 stored low byte first (0x41200000), and one
    // byte of the two-byte count. The count cannot be read and so must stay at 2.
    CStreamMemory stream(STREAM_READ, cut, sizeof cut);
    ASSERT_EQ(stream.Open(), RESULT_OK);
    m_Hint.m_nCount = 2;
    EXPECT_EQ(m_Hint.LoadState(&stream, 0), RESULT_FAIL);
    EXPECT_FLOAT_EQ(m_Hint.m_fCharge, 10.0f);
    EXPECT_EQ(m_Hint.m_nCount, 2);
    stream.Close();
}

TEST_F(HintTest, TheMarkerFadesInStaysTurnsAndFadesOutAtTheSceneView)
{
    m_pData->m_vViewDirection[0] = 0.5f;
    m_pData->m_vViewDirection[1] = -1.0f;
    m_Hint.m_fCharge = 50.0f;
    // The view direction scales the last two offsets: 200 + 0.5 * 10 = 205 and 300 - 1 * 20 = 280.
    // Showing a hint also empties the charge.
    m_Hint.ShowHint(200.0f, 300.0f, 0.0f, 10.0f, 20.0f, 1);
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_FADING_IN);
    EXPECT_EQ(m_Hint.m_fCharge, 0.0f);
    EXPECT_FLOAT_EQ(m_Hint.m_fMarkerProgress, 0.075f);
    // The first fade step happens inside ShowHint, giving an alpha of 255 * 0.075 = 19.1, cut to
    // 19.
    EXPECT_EQ(m_Hint.m_pMarker->GetColor() >> 24, 19u);
    // Translated by the position plus the view direction's share; turned by -0.1 a frame.
    const float* matrix = m_Hint.m_pMarker->m_pMatrix;
    EXPECT_FLOAT_EQ(matrix[12], 205.0f);
    EXPECT_FLOAT_EQ(matrix[13], 280.0f);
    EXPECT_NEAR(std::atan2(matrix[1], matrix[0]), -0.1f, 1e-5);

    // Starts at 1 for the step ShowHint made. Thirteen steps reach 0.975 and the fourteenth passes
    // 1.
    int frames = 1;
    while (m_Hint.m_nMarkerState == HINT_MARKER_FADING_IN)
    {
        m_Hint.UpdateMarker();
        ++frames;
    }
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_SHOWN);
    // At 0.01 a frame the marker stands for about 100 frames; the limit of 101 leaves one frame
    // for rounding.
    for (int i = 0; i < 101 && m_Hint.m_nMarkerState == HINT_MARKER_SHOWN; ++i)
        m_Hint.UpdateMarker();
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_FADING_OUT);
    EXPECT_FLOAT_EQ(m_Hint.m_fMarkerProgress, 1.0f);
    // A fade already running goes on from where it is.
    m_Hint.UpdateMarker();
    const float fading = m_Hint.m_fMarkerProgress;
    m_Hint.FadeOutMarker();
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_FADING_OUT);
    EXPECT_FLOAT_EQ(m_Hint.m_fMarkerProgress, fading);
    // At 0.075 a frame, 20 frames are more than a full fade needs, and the extra ones must leave
    // the marker off.
    for (int i = 0; i < 20; ++i)
        m_Hint.UpdateMarker();
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_OFF);
    Engine()->m_Log.Clear();
    m_Hint.RenderMarker();
    EXPECT_TRUE(DrawsOf(m_Hint.m_pMarker).empty());
}

TEST_F(HintTest, AReleaseCutsAShownMarkerShort)
{
    m_Hint.ShowHint(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    // The marker has only reached 0.075 of its fade-in here, yet the fade-out starts from 1.
    // ResetMarker, in contrast, switches it off with no fade.
    m_Hint.FadeOutMarker();
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_FADING_OUT);
    EXPECT_FLOAT_EQ(m_Hint.m_fMarkerProgress, 1.0f);
    m_Hint.ResetMarker();
    EXPECT_EQ(m_Hint.m_nMarkerState, HINT_MARKER_OFF);
}

TEST_F(HintTest, AMissingTimerPictureFailsTheLoad)
{
    // Settings are read in Load, not in the constructor, so they can still be changed after the
    // object is made.
    CHint other(Private());
    UseSettings("[HINT]\r\nTIMER_TEXTURE_FILE_NAME = textures/none.png\r\n");
    EXPECT_EQ(other.Load(), RESULT_FAIL);
    other.Release();
}

} // namespace
