// Particle bursts and flying parts with a seeded generator on the recording 3D module: spark counts,
// directions, the 40-frame flight ending in one burst, and the idle answers.
#include "core/random.h"
#include "game/widgets/particules.h"
#include "present/particle_effect_kinds.h"
#include "tests/game/widgets/widget_hint_world.h"

#include <cmath>

namespace
{
// Fires bursts and launches parts through the particle system, then looks at its effect and part
// lists to count and measure what came out. LoadWith has to run before anything is fired, as it
// sets the settings, the enable mask and the sprites. Random values are checked against ranges,
// and the fixed seed makes each run draw the same ones. Update moves flights and effects on by one
// frame; IsEmpty tells whether parts still fly, IsIdle whether effects are gone too.
class ParticulesTest : public WidgetWorldTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_World.OpenArchive({{"textures/star.png", GridPng(1, 4)}}));
        SeedRandom(Private(), 99);
        for (uint32_t k = 0; k < PARTICULE_SPRITE_COUNT; ++k)
            m_aSprites[k] = ParticuleSprite{4.0f, 0};
    }
    void TearDown() override { m_System.Release(); }

    // The test's own lines are appended last, so they fall into the same section. The mask is set
    // before Load.
    void LoadWith(const std::string& settings,
                  uint32_t mask = PARTICULE_SPIN | PARTICULE_BLINK | PARTICULE_SPARK)
    {
        UseSettings("[PARTICULES]\r\nSTAR_TEXTURE_FILE_NAME = textures/star.png\r\n"
                    "PULSE_TEXTURE_FILE_NAME = textures/star.png\r\n" +
                    settings);
        m_System.SetEnableMask(mask);
        ASSERT_EQ(m_System.Load(m_aSprites), RESULT_OK);
    }
    // The list keeps its own cursor for GetNext, so the items are copied out before anything else
    // walks it.
    std::vector<CParticuleEffect*> Effects()
    {
        std::vector<CParticuleEffect*> effects;
        for (void* item = m_System.m_listEffects.GetFirst(); item != nullptr;
             item = m_System.m_listEffects.GetNext())
            effects.push_back(static_cast<CParticuleEffect*>(item));
        return effects;
    }
    size_t Burst(bool up)
    {
        // The qualified name calls the base class's Clear instead of the one in CParticules.
        // Emptying the list first makes the returned count that of this burst alone.
        m_System.CParticuleSystem::Clear();
        const float at[3] = {100.0f, 200.0f, 0.0f};
        const ResultCode answer = up ? m_System.ExplodeUp(at, 1, 0, 3, 1.0f, 0xFF00FF00, nullptr)
                                     : m_System.ExplodeAround(at, 1, 0, 3, 1.0f, 0xFF00FF00, nullptr);
        EXPECT_EQ(answer, RESULT_OK);
        return Effects().size();
    }

    ParticuleSprite m_aSprites[PARTICULE_SPRITE_COUNT];
    CParticules m_System{Private()};
};

TEST_F(ParticulesTest, BurstCountsLieBetweenTheSettings)
{
    struct Case
    {
        const char* settings;
        size_t low, high;
    };
    const Case cases[] = {
        {"", 30, 59},
        {"EXPLOSION_UP_MIN_COUNT = 12\r\nEXPLOSION_UP_MAX_COUNT = 12\r\n", 12, 12},
        // A maximum below the minimum: from the maximum up to the minimum.
        {"EXPLOSION_UP_MIN_COUNT = 20\r\nEXPLOSION_UP_MAX_COUNT = 10\r\n", 10, 20},
        // 8 bits: 260 is 4.
        {"EXPLOSION_UP_MIN_COUNT = 260\r\nEXPLOSION_UP_MAX_COUNT = 260\r\n", 4, 4},
        {"EXPLOSION_UP_MIN_COUNT = 0\r\nEXPLOSION_UP_MAX_COUNT = 0\r\n", 0, 0},
    };
    // Twenty bursts a case give the random count room to leave its range.
    for (const Case& c : cases)
    {
        m_System.Release();
        LoadWith(c.settings);
        for (int i = 0; i < 20; ++i)
        {
            const size_t n = Burst(true);
            EXPECT_GE(n, c.low) << c.settings;
            EXPECT_LE(n, c.high) << c.settings;
        }
    }
    m_System.Release();
    LoadWith("");
    for (int i = 0; i < 20; ++i)
    {
        // The burst around a point has its own settings, with built-in counts of 15 to 29.
        const size_t n = Burst(false);
        EXPECT_GE(n, 15u);
        EXPECT_LE(n, 29u);
    }
}

TEST_F(ParticulesTest, UpwardSparksAllStartUpwardsAndNoWiderThanHigh)
{
    LoadWith("");
    Burst(true);
    const std::vector<CParticuleEffect*> sparks = Effects();
    ASSERT_FALSE(sparks.empty());
    for (CParticuleEffect* spark : sparks)
    {
        const float* velocity = static_cast<CParticuleEffectSpark*>(spark)->m_vVelocity;
        // The y axis points down, so a negative value flies up. Keeping the sideways part no
        // larger holds each spark within 45 degrees of the vertical.
        EXPECT_LT(velocity[1], 0.0f);
        EXPECT_LE(std::fabs(velocity[0]), std::fabs(velocity[1]));
        EXPECT_EQ(spark->GetKind(), static_cast<uint32_t>(PARTICULE_SPARK));
    }
}

TEST_F(ParticulesTest, AFlightLasts40FramesAndEndsInOneBurstAtTheTarget)
{
    // Equal minimum and maximum fix the final burst at five sparks.
    LoadWith("EXPLOSION_AROUND_MIN_COUNT = 5\r\nEXPLOSION_AROUND_MAX_COUNT = 5\r\n");
    const float start[3] = {300.0f, 300.0f, 0.0f};
    EXPECT_EQ(m_System.LaunchPart(start, start, 1, 0, 3, 0.2f, 0, nullptr), RESULT_OK);
    const auto* part = static_cast<FlyingPart*>(m_System.m_listParts.GetFirst());
    ASSERT_NE(part, nullptr);
    // The swing always goes left, by 150 to 200 units, while its vertical part of 50 to 100 may
    // have either sign.
    EXPECT_LE(part->m_fSwingX, -150.0f);
    EXPECT_GT(part->m_fSwingX, -200.0f);
    EXPECT_GE(std::fabs(part->m_fSwingY), 50.0f);
    EXPECT_LT(std::fabs(part->m_fSwingY), 100.0f);
    // 40 steps of 0.025, give or take the rounding of the sum.
    int frames = 0;
    size_t trail = 0;
    // The effects are counted before each update, so the last count is of the trail alone, without
    // the burst that the final update adds. The limit of 50 ends the loop if a flight never lands.
    while (!m_System.IsEmpty() && frames < 50)
    {
        trail = Effects().size();
        m_System.Update();
        ++frames;
    }
    EXPECT_GE(frames, 40);
    EXPECT_LE(frames, 41);
    // Start equal to target: it still swings and leaves a trail; then five sparks burst at the target
    // (and perhaps one last trail spark).
    EXPECT_GT(trail, 0u);
    EXPECT_GE(Effects().size(), 5u);
    EXPECT_FALSE(m_System.IsIdle());
    // The flight is over but its sparks still live; they must die out within 30 more frames.
    for (int frame = 0; frame < 30 && !m_System.IsIdle(); ++frame)
        m_System.Update();
    EXPECT_TRUE(m_System.IsIdle());
}

TEST_F(ParticulesTest, DisabledSparksMakeNothingAndClearEndsTheFlights)
{
    // Only blinking is enabled. A burst still answers RESULT_OK but makes no spark, and a part can
    // fly all the same.
    LoadWith("", PARTICULE_BLINK);
    EXPECT_EQ(Burst(true), 0u);
    const float at[3] = {0.0f, 0.0f, 0.0f};
    m_System.LaunchPart(at, at, 1, 0, 3, 1.0f, 0, nullptr);
    EXPECT_FALSE(m_System.IsEmpty());
    m_System.Clear();
    EXPECT_TRUE(m_System.IsIdle());
    // The mask also decides single effects: an enabled kind returns its effect, a disabled one
    // null.
    EXPECT_NE(m_System.Blink(at, 2, 0, 0, 1.0f, 0, 0xFF0000FF, nullptr), nullptr);
    EXPECT_EQ(m_System.Spin(at, 1, 0, 0, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
}

} // namespace
