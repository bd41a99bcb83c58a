#pragma once
// A particle system on the recording 3D module in a world stored as the game stores it: textures in the
// main archive, the [PARTICULES] names in the game settings, a fixed timer factor of 1 (a step of 1/30 s).
// The star texture is red, the pulse texture green and the firework texture blue.
#include "core/math3d.h"
#include "core/param_text.h"
#include "core/random.h"
#include "core/world_private.h"
#include "present/particle_effect_kinds.h"
#include "present/particle_system.h"
#include "tests/present/recording_strings_world.h"
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

constexpr uint32_t kStarPixel = 0xFFFF0000;
constexpr uint32_t kPulsePixel = 0xFF00FF00;
constexpr uint32_t kFireworkPixel = 0xFF0000FF;
constexpr float kFrame = 0.033333335f;

// A 2 x 2 PNG of one colour (ARGB).
inline std::string SolidPng(uint32_t argb)
{
    PngFixture png;
    png.width = png.height = 2;
    png.colorType = 6;
    const char texel[4] = {static_cast<char>(argb >> 16), static_cast<char>(argb >> 8),
                           static_cast<char>(argb), static_cast<char>(argb >> 24)};
    png.rows.assign(2, std::string(texel, 4) + std::string(texel, 4));
    return EncodePng(png);
}

class ParticleTest : public RecordingStringsWorldTest
{
protected:
    void BeforeEngineLoad() override { m_pPrivate->m_dTimerFactor = 1.0; }
    void SetUp() override
    {
        RecordingStringsWorldTest::SetUp();
        OpenMain({{"textures/particule.4x4.png", SolidPng(kStarPixel)},
                  {"textures/pulse.4x4.png", SolidPng(kPulsePixel)},
                  {"textures/firework.png", SolidPng(kFireworkPixel)},
                  {"firework.png", SolidPng(kFireworkPixel)}});
        UseSettings("[PARTICULES]\r\nSTAR_TEXTURE_FILE_NAME = textures/particule.4x4.png\r\n"
                    "PULSE_TEXTURE_FILE_NAME = textures/pulse.4x4.png\r\n"
                    "FIREMORK_TEXTURE_FILE_NAME = textures/firework.png\r\n");
        SeedRandom(m_pPrivate, 1234);
        m_pSystem = std::make_unique<CParticuleSystem>(m_pPrivate);
        // Sprite k is k + 1 units wide and shows cell k mod 5; sprite 19 shows cell 7.
        for (uint32_t k = 0; k < PARTICULE_SPRITE_COUNT; ++k)
            m_aSprites[k] = ParticuleSprite{static_cast<float>(k + 1), k == 19 ? 7u : k % 5};
    }
    void TearDown() override
    {
        m_pSystem->Release();
        m_pSystem.reset();
        RecordingStringsWorldTest::TearDown();
    }

    // The system loaded under the mask.
    void LoadSystem(uint32_t mask = 0xFFFFFFFF)
    {
        m_pSystem->SetEnableMask(mask);
        ASSERT_EQ(m_pSystem->Load(m_aSprites), RESULT_OK);
        m_pEngine->m_Log.Clear();
    }

    std::vector<CParticuleEffect*> Effects()
    {
        std::vector<CParticuleEffect*> effects;
        for (void* item = m_pSystem->m_listEffects.GetFirst(); item != nullptr;
             item = m_pSystem->m_listEffects.GetNext())
            effects.push_back(static_cast<CParticuleEffect*>(item));
        return effects;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_pSystem->Update();
    }

    // The draws of one Render of every effect.
    std::vector<C3DRecordEvent> Draws()
    {
        m_pEngine->m_Log.Clear();
        m_pSystem->Render();
        return m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset);
    }

    ParticuleSprite m_aSprites[PARTICULE_SPRITE_COUNT];
    std::unique_ptr<CParticuleSystem> m_pSystem;
};
