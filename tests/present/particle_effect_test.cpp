// Each particle kind at known times with a timer factor of 1 (a step of 1/30 s), seen through what the
// system draws on the recording 3D module: the sprite's place, turn, scale and alpha, or the text
// callback's arguments; and the alpha curves themselves.
#include "tests/present/particle_fixture.h"

#include <cmath>
#include <string>

namespace
{
const float kPosition[3] = {100.0f, 200.0f, 0.0f};

// The one sprite drawn: its subset, texture, colour and matrix.
struct Sprite
{
    uint32_t m_nSubset;
    const C3DTexture* m_pTexture;
    uint32_t m_nColor;
    float m_fX, m_fY;
    float m_fScale; // length of the matrix's x row
    float m_fAngle; // direction of the matrix's x row
};

float Length(const float* row)
{
    return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
}

class ParticleEffectTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        LoadSystem();
    }

    Sprite Drawn()
    {
        const std::vector<C3DRecordEvent> draws = Draws();
        EXPECT_EQ(draws.size(), 1u);
        if (draws.empty())
            return Sprite{};
        const C3DRecordEvent& e = draws[0];
        return Sprite{e.m_nSubset,
                      e.m_apTextures[0],
                      e.m_nColor,
                      e.m_mMatrix[12],
                      e.m_mMatrix[13],
                      Length(e.m_mMatrix),
                      std::atan2(e.m_mMatrix[1], e.m_mMatrix[0])};
    }
};

TEST_F(ParticleEffectTest, APulseGrowsFromNothingAndEnds)
{
    ASSERT_NE(m_pSystem->AddPulse(kPosition, PARTICULE_TEXTURE_STAR, 5, 0, 1.0f, 0xFF123456, nullptr),
              nullptr);
    Frames(14); // 15 steps: t = 0.5
    const Sprite s = Drawn();
    EXPECT_EQ(s.m_nSubset, 5u);
    EXPECT_EQ(s.m_pTexture, m_pSystem->m_apTextures[PARTICULE_TEXTURE_STAR]);
    EXPECT_EQ(s.m_fX, 100.0f);
    EXPECT_EQ(s.m_fY, 200.0f);
    EXPECT_NEAR(s.m_fScale, 1.0f - std::cos(3.14159265f / 4), 1e-4); // 0.2929
    EXPECT_EQ(s.m_nColor, 0xFF123456u);                              // curve 0 is on its plateau
    // Its turn is the random one it was made with, the same at every frame.
    Frames(1);
    EXPECT_NEAR(Drawn().m_fAngle, s.m_fAngle, 1e-5);
    Frames(12); // 28 steps
    EXPECT_EQ(Effects().size(), 1u);
    Frames(3);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ParticleEffectTest, ASpinTurnsHalfATurnASecond)
{
    ASSERT_NE(m_pSystem->AddSpin(kPosition, PARTICULE_TEXTURE_PULSE, 2, 1, 1.0f, 0xFFFFFFFF, nullptr),
              nullptr);
    Frames(2); // t = 0.1: curve 1 rises as 125 t^3
    const Sprite first = Drawn();
    EXPECT_EQ(first.m_nColor >> 24, 31u); // trunc (0.125 x 255)
    EXPECT_NEAR(first.m_fScale, 1.0f, 1e-5);
    EXPECT_EQ(first.m_pTexture, m_pSystem->m_apTextures[PARTICULE_TEXTURE_PULSE]);
    Frames(3);
    const Sprite later = Drawn();
    float turned = later.m_fAngle - first.m_fAngle;
    if (turned < 0)
        turned += 2 * 3.14159265f;
    EXPECT_NEAR(turned, 3.14159265f * 3 * kFrame, 1e-4);
    // t = 26 / 30 falls as 1 - 37.037033 (t - 0.7)^3 = 0.8285.
    Frames(20);
    EXPECT_EQ(Drawn().m_nColor >> 24, 211u);
}

TEST_F(ParticleEffectTest, ABlinkWrapsForEver)
{
    // Duration 2 with no random phase: the first step wraps to the start.
    ASSERT_NE(m_pSystem->AddBlink(kPosition, PARTICULE_TEXTURE_PULSE, 0, 3, 2.0f, 0, 0xFF00FF00, nullptr),
              nullptr);
    const Sprite start = Drawn();
    EXPECT_EQ(start.m_nColor, 0x0000FF00u);
    EXPECT_EQ(start.m_fAngle, 0.0f); // neither turned nor scaled
    EXPECT_EQ(start.m_fScale, 1.0f);
    const struct
    {
        int m_nFrames;
        uint32_t m_nAlpha;
    } steps[] = {
        {15, 31},  // t = 0.25: 8 t^3 = 0.125
        {15, 255}, // t = 0.5
        {15, 223}, // t = 0.75: 1 - 8 (t - 0.5)^3 = 0.875
        {16, 0},   // past 2 s: wrapped to the start again
        {15, 31},
    };
    for (const auto& step : steps)
    {
        Frames(step.m_nFrames);
        // The steps add up to a hair under the exact times.
        EXPECT_NEAR(Drawn().m_nColor >> 24, step.m_nAlpha, 1) << "after " << step.m_nFrames << " more frames";
    }
    Frames(300);
    EXPECT_EQ(Effects().size(), 1u);
}

TEST_F(ParticleEffectTest, ABlinksRandomPhaseCutsItsFirstCycle)
{
    SeedRandom(m_pPrivate, 77);
    const float phase = static_cast<float>(Random(m_pPrivate)) * 2.3283064e-10f * 2.0f;
    SeedRandom(m_pPrivate, 77);
    CParticuleEffect* blink = m_pSystem->AddBlink(kPosition, 0, 0, 3, 2.0f, 1, 0xFFFFFFFF, nullptr);
    ASSERT_NE(blink, nullptr);
    EXPECT_NEAR(blink->m_fRemaining, phase >= kFrame ? phase - kFrame : 2.0f, 1e-6);
}

TEST_F(ParticleEffectTest, ASparkFliesUnderGravityAtTheTimerFactor)
{
    const float velocity[3] = {2.0f, -10.0f, 0.0f};
    const struct
    {
        double m_dTimerFactor;
        float m_fX, m_fY;         // after the first step, inside Add
        float m_fVelocityY;       // after it
        float m_fNextX, m_fNextY; // after one frame more
    } cases[] = {
        {1.0, 102.0f, 190.0f, -9.25f, 104.0f, 180.75f},
        {2.0, 104.0f, 180.0f, -8.5f, 108.0f, 163.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("timer factor " + std::to_string(c.m_dTimerFactor));
        m_pSystem->Clear();
        m_pPrivate->m_dTimerFactor = c.m_dTimerFactor;
        auto* spark = static_cast<CParticuleEffectSpark*>(m_pSystem->AddSpark(
            kPosition, PARTICULE_TEXTURE_STAR, 3, 0, velocity, 1.0f, 1.0f, 0xFFFFFFFF, nullptr));
        ASSERT_NE(spark, nullptr);
        const Sprite first = Drawn();
        EXPECT_FLOAT_EQ(first.m_fX, c.m_fX);
        EXPECT_FLOAT_EQ(first.m_fY, c.m_fY);
        EXPECT_FLOAT_EQ(spark->m_vVelocity[1], c.m_fVelocityY);
        Frames(1);
        const Sprite next = Drawn();
        EXPECT_FLOAT_EQ(next.m_fX, c.m_fNextX);
        EXPECT_FLOAT_EQ(next.m_fY, c.m_fNextY);
        // It turns as the spin does.
        float turned = next.m_fAngle - first.m_fAngle;
        if (turned < 0)
            turned += 2 * 3.14159265f;
        EXPECT_NEAR(turned, 3.14159265f * static_cast<float>(c.m_dTimerFactor) * kFrame, 1e-4);
    }
}

TEST_F(ParticleEffectTest, ASparksAlphaFollowsTheCurveTimesASineAndWrapsWhenNegative)
{
    const float still[3] = {0, 0, 0};
    ASSERT_NE(m_pSystem->AddSpark(kPosition, 1, 0, 0, still, 0.0f, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
    // Curve 0 is 1 from t = 0.33 to 0.66, so the alpha is sin (50 t) there.
    for (int steps : {11, 12, 13, 14, 15})
    {
        Frames(steps == 11 ? 10 : 1);
        const float t = steps * kFrame;
        const float alpha = std::sin(50.0f * t);
        const int32_t truncated = static_cast<int32_t>(alpha * 255.0f);
        EXPECT_EQ(Drawn().m_nColor >> 24, static_cast<uint32_t>(truncated) & 0xFF) << "t " << t;
    }
}

TEST_F(ParticleEffectTest, AMatrixPlacesTheSpriteInItsFrame)
{
    // Scale 2, then moved to (300, 50).
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 300, 50, 0, 1};
    const float position[3] = {10.0f, 20.0f, 0.0f};
    ASSERT_NE(m_pSystem->AddSpin(position, 1, 0, 0, 1.0f, 0xFFFFFFFF, matrix), nullptr);
    const Sprite s = Drawn();
    EXPECT_FLOAT_EQ(s.m_fX, 320.0f);
    EXPECT_FLOAT_EQ(s.m_fY, 90.0f);
    EXPECT_NEAR(s.m_fScale, 2.0f, 1e-5);
}

// The text callback's last call.
struct TextCall
{
    float m_vPosition[3];
    uint32_t m_nColor;
    float m_afScale[2];
    uint32_t m_nFlags;
    std::u16string m_szText;
    void* m_pData;
    int m_nCount;
};
TextCall g_Text;

ResultCode RecordText(const float* position, uint32_t color, const float* scale, uint32_t flags,
                      const WCHAR* text, void* data)
{
    g_Text = TextCall{{position[0], position[1], position[2]},
                      color,
                      {scale[0], scale[1]},
                      flags,
                      text,
                      data,
                      g_Text.m_nCount + 1};
    return RESULT_OK;
}

class ParticleTextTest : public ParticleEffectTest
{
protected:
    void SetUp() override
    {
        ParticleEffectTest::SetUp();
        g_Text = TextCall{};
        m_pSystem->SetTextCallback(RecordText);
        m_pSystem->SetTextCallbackData(this);
    }
};

TEST_F(ParticleTextTest, ATextRisesByItsHeightAndFadesOnCurveZero)
{
    // Curve 3 asked for, curve 0 used; the colour's own alpha never shows.
    ASSERT_NE(m_pSystem->AddText(kPosition, u"+10", 1, 8.0f, 16.0f, 0x1, 1.0f, 0x80345678), nullptr);
    m_pSystem->Render();
    EXPECT_EQ(g_Text.m_nCount, 1);
    EXPECT_FLOAT_EQ(g_Text.m_vPosition[0], 100.0f);
    EXPECT_FLOAT_EQ(g_Text.m_vPosition[1], 200.0f - 16.0f * kFrame);
    EXPECT_EQ(g_Text.m_nColor, 0x00345678u); // 27 t^3 = 0.001
    EXPECT_EQ(g_Text.m_afScale[0], 8.0f);
    EXPECT_EQ(g_Text.m_afScale[1], 16.0f);
    EXPECT_EQ(g_Text.m_nFlags, 0x1u);
    EXPECT_EQ(g_Text.m_szText, u"+10");
    EXPECT_EQ(g_Text.m_pData, this);
    EXPECT_TRUE(m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset).empty());

    Frames(14); // t = 0.5
    m_pSystem->Render();
    EXPECT_NEAR(g_Text.m_vPosition[1], 192.0f, 1e-4);
    EXPECT_EQ(g_Text.m_nColor, 0xFF345678u);
    Frames(16);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ParticleTextTest, ACopiedTextKeepsItsWordsABorrowedOneShowsTheCallersBuffer)
{
    char16_t copied[] = u"copy";
    char16_t borrowed[] = u"live";
    m_pSystem->AddText(kPosition, copied, 1, 8, 8, 0, 1.0f, 0xFFFFFFFF);
    m_pSystem->AddText(kPosition, borrowed, 0, 8, 8, 0, 1.0f, 0xFFFFFFFF);
    copied[0] = u'C';
    borrowed[0] = u'L';
    m_pSystem->RenderKinds(PARTICULE_TEXT);
    EXPECT_EQ(g_Text.m_nCount, 2);
    EXPECT_EQ(g_Text.m_szText, u"Live");
    m_pSystem->RemoveKinds(0xFFFFFFFF);
    m_pSystem->AddText(kPosition, copied, 1, 8, 8, 0, 1.0f, 0xFFFFFFFF);
    copied[0] = u'x';
    m_pSystem->Render();
    EXPECT_EQ(g_Text.m_szText, u"Copy");
}

TEST_F(ParticleTextTest, WithoutACallbackATextDrawsNothing)
{
    m_pSystem->SetTextCallback(nullptr);
    ASSERT_NE(m_pSystem->AddText(kPosition, u"x", 1, 8, 8, 0, 1.0f, 0xFFFFFFFF), nullptr);
    m_pSystem->Render();
    EXPECT_EQ(g_Text.m_nCount, 0);
}

TEST(ParticleEasing, TheFourCurves)
{
    const struct
    {
        uint32_t m_nEasing;
        float m_fT;
        float m_fAlpha;
    } cases[] = {
        {0, 0.0f, 0.0f},      {0, 0.2f, 0.216f},     {0, 0.5f, 1.0f},
        {0, 0.66f, 1.0f},                      // 0.66 is still the plateau
        {0, 0.9f, 0.626752f}, {0, 1.0f, 0.0f}, // below 0 held at 0
        {1, 0.1f, 0.125f},    {1, 0.5f, 1.0f},       {1, 0.7f, 1.0f},
        {1, 0.85f, 0.875f},   {1, 1.0f, 0.0f},       {2, 0.05f, 0.125f},
        {2, 0.3f, 1.0f},      {2, 0.99f, 0.029701f}, {2, 1.0f, 0.0f},
        {3, 0.25f, 0.125f},   {3, 0.5f, 1.0f},       {3, 0.75f, 0.875f},
        {3, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ParticuleEasing(c.m_nEasing, c.m_fT, -7.0f), c.m_fAlpha, 2e-5)
            << "curve " << c.m_nEasing << " at " << c.m_fT;
    // Any other curve leaves the alpha as it was.
    EXPECT_EQ(ParticuleEasing(4, 0.5f, 0.25f), 0.25f);
    EXPECT_EQ(ParticuleEasing(0xFFFFFFFF, 0.5f, 0.0f), 0.0f);
}

TEST(ParticleEasing, TheAlphaByteIsTheLowByteOfTheTruncatedValue)
{
    const struct
    {
        float m_fAlpha;
        uint8_t m_nByte;
    } cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {-0.5f, 129}, {-1.0f, 1}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParticuleAlphaByte(c.m_fAlpha), c.m_nByte) << c.m_fAlpha;
}
} // namespace
