// The frame of screen quads (bench/quad_scene.h) drawn through the OpenGL renderer, beside a bare OpenGL
// loop drawing the same quads with the same textures and blending in the same context: the time of a
// frame of each and the renderer's time over the bare loop's ("ratio").
#include "bench/quad_scene.h"
#include "engine3d/object.h"
#include "render_gl/engine_gl.h"
#include "render_gl/texture_gl.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// One window, world, engine and scene for both loops.
struct CBench : CQuadSceneBench<C3DEngineOpenGL12>
{
    void RendererFrame()
    {
        m_pEngine->BeginFrame();
        m_Scene.Draw();
        glFinish();
    }

    // The same picture with the fewest calls: states once, then per quad its texture, its colour and one
    // strip from its own vertices (the arrays the objects keep).
    void BareFrame()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(m_World.Private()->m_m2DProjection);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        const std::vector<C3DObject*>& quads = m_Scene.Quads();
        for (int q = 0; q < static_cast<int>(quads.size()); ++q)
        {
            C3DObject* quad = quads[q];
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<C3DTextureOpenGL12*>(m_Scene.TextureOf(q))->GetTextureName());
            const uint32_t colour = quad->GetColor();
            glColor4ub((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, colour >> 24);
            uint8_t stride = 0;
            const uint8_t* vertices = static_cast<const uint8_t*>(quad->GetVertices(&stride));
            glVertexPointer(3, GL_FLOAT, stride, vertices);
            glTexCoordPointer(2, GL_FLOAT, stride, vertices + 16);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
};

CBench& Bench()
{
    return LoadedQuadSceneBench<CBench>("render_gl_quads", "OpenGL");
}

// Frames of the two kinds alternate, so that a change of the machine's load meets both alike.
void RendererAndBareQuadsFrames(benchmark::State& state)
{
    CBench& bench = Bench();
    bench.RendererFrame(); // warm the caches and the driver
    bench.BareFrame();
    double renderer = 0.0;
    double bare = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bench.RendererFrame();
        const auto middle = std::chrono::steady_clock::now();
        bench.BareFrame();
        renderer += std::chrono::duration<double>(middle - start).count();
        bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - middle).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = 1000.0 * renderer / frames;
    state.counters["bare_ms"] = 1000.0 * bare / frames;
    state.counters["ratio"] = bare > 0.0 ? renderer / bare : 0.0;
}
BENCHMARK(RendererAndBareQuadsFrames)->Unit(benchmark::kMillisecond)->MinTime(3.0);
} // namespace
