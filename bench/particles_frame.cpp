// 500 live particles (spinning, blinking and drifting sprites of one 20-quad object) advanced and drawn
// by the particle system through the Direct3D renderer every frame, beside 500 screen quads of the same
// size and textures prepared once and only drawn. The particles' frame time over the prepared quads' is
// printed after the runs. A frame is the renderer's BeginFrame, the work, EndScene and a glFinish,
// without presenting.
#include "bench/frame_timer.h"
#include "bench/quad_scene.h"
#include "bench/ratio_reporter.h"
#include "core/world.h"
#include "present/particle_system.h"
#include "render_d3d8/engine_dx81.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace
{
constexpr int kParticles = 500;
constexpr float kSpriteSize = 24.0f;

struct CParticlesBench
{
    CRenderWorld m_World{kQuadSceneWidth, kQuadSceneHeight};
    CWorld m_Holder;
    std::unique_ptr<C3DEngineDX81> m_pEngine;
    std::unique_ptr<CParticuleSystem> m_pSystem;
    std::vector<C3DObject*> m_listPrepared;

    bool Load()
    {
        HWND window = OpenQuadSceneWindow();
        CWorldPrivate* p = m_World.Private();
        m_pEngine = std::make_unique<C3DEngineDX81>(p);
        if (window == nullptr || Failed(m_pEngine->Load(window)))
            return false;
        PrepareCamera(m_pEngine.get());
        m_Holder.m_p3DEngine = m_pEngine.get();
        p->m_pWorld = &m_Holder;
        p->m_dTimerFactor = 1.0;

        // The text kind alone loads no texture; the three are made here instead.
        m_pSystem = std::make_unique<CParticuleSystem>(p);
        m_pSystem->SetEnableMask(PARTICULE_TEXT);
        ParticuleSprite sprites[PARTICULE_SPRITE_COUNT];
        for (uint32_t k = 0; k < PARTICULE_SPRITE_COUNT; ++k)
            sprites[k] = ParticuleSprite{kSpriteSize, k % 5};
        if (Failed(m_pSystem->Load(sprites)))
            return false;
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (uint32_t t = 0; t < PARTICULE_TEXTURE_COUNT; ++t)
        {
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<uint8_t>((i * (t + 3)) ^ (i >> 6));
            m_pSystem->m_apTextures[t] = MakeTexture(m_pEngine.get(), 0xD2, 32, 64, 64, pixels);
            if (m_pSystem->m_apTextures[t] == nullptr)
                return false;
        }
        m_pSystem->SetEnableMask(0xFFFFFFFF);

        // A third of each kind, none ending while the benchmark runs.
        const float still[3] = {0.0f, 0.0f, 0.0f};
        for (int q = 0; q < kParticles; ++q)
        {
            const float x = static_cast<float>(12 + (q * 37) % (kQuadSceneWidth - 24));
            const float y = static_cast<float>(12 + (q * 53) % (kQuadSceneHeight - 24));
            const float at[3] = {x, y, 0.0f};
            const uint32_t texture = q % PARTICULE_TEXTURE_COUNT, sprite = q % PARTICULE_SPRITE_COUNT;
            const uint32_t colour = 0xC0000000u | static_cast<uint32_t>(q * 0x010307) % 0x1000000u;
            CParticuleEffect* effect = nullptr;
            if (q % 3 == 0)
                effect = m_pSystem->AddSpin(at, texture, sprite, 2, 1.0e6f, colour, nullptr);
            else if (q % 3 == 1)
                effect = m_pSystem->AddBlink(at, texture, sprite, 3, 2.0f, 1, colour, nullptr);
            else
                effect = m_pSystem->AddSpark(at, texture, sprite, 2, still, 0.0f, 1.0e6f, colour, nullptr);
            if (effect == nullptr)
                return false;

            C3DObject* quad = MakeScreenQuad(m_pEngine.get(), x - kSpriteSize / 2, y - kSpriteSize / 2,
                                             kSpriteSize, kSpriteSize, colour);
            if (quad == nullptr)
                return false;
            quad->SetTextureAll(m_pSystem->m_apTextures[texture], 0);
            m_listPrepared.push_back(quad);
        }
        return true;
    }

    void DrawParticles()
    {
        m_pSystem->Update();
        m_pSystem->Render();
    }

    void DrawPrepared()
    {
        for (C3DObject* quad : m_listPrepared)
            quad->Draw();
    }

    void Frame(void (CParticlesBench::*draw)())
    {
        m_pEngine->BeginFrame();
        (this->*draw)();
        m_pEngine->Data()->m_pDevice->EndScene();
        glFinish();
    }
};

void ParticlesFrame(benchmark::State& state)
{
    CParticlesBench& bench = LoadedQuadSceneBench<CParticlesBench>("particles_frame", "Direct3D");
    TimeFrames(state, [&bench] { bench.Frame(&CParticlesBench::DrawParticles); });
}

void PreparedQuadsFrame(benchmark::State& state)
{
    CParticlesBench& bench = LoadedQuadSceneBench<CParticlesBench>("particles_frame", "Direct3D");
    TimeFrames(state, [&bench] { bench.Frame(&CParticlesBench::DrawPrepared); });
}

// Six repetitions of half a second each unless the command line says otherwise.
BENCHMARK(ParticlesFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(6)->MinTime(0.5);
BENCHMARK(PreparedQuadsFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(6)->MinTime(0.5);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"ParticlesFrame", "PreparedQuadsFrame"}});
}
