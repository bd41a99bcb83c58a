// The OpenGL calls of one frame through the OpenGL renderer and through the Direct3D path (the Direct3D
// renderer on the Direct3D layer), counted by bench/gl_call_counter.h and printed after the timed runs with
// the OpenGL count over the Direct3D one ("ratio"): a frame of the quad scene (bench/quad_scene.h; the
// renderer's BeginFrame and the quads' draws, without presenting), each renderer on its own window, world
// and context; and a frame of the game at its main menu through the game driver (the whole world frame).
#include "bench/gl_call_counter.h"
#include "bench/quad_scene.h"
#include "render_d3d8/engine_dx81.h"
#include "render_gl/engine_gl.h"
#include "tests/support/game_driver.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
using CDirect3DBench = CQuadSceneBench<C3DEngineDX81>;
using COpenGLBench = CQuadSceneBench<C3DEngineOpenGL12>;

CDirect3DBench& Direct3D()
{
    return LoadedQuadSceneBench<CDirect3DBench>("render_gl_calls", "Direct3D");
}

COpenGLBench& OpenGL()
{
    return LoadedQuadSceneBench<COpenGLBench>("render_gl_calls", "OpenGL");
}

// Both loaded before the counting starts: each engine's load fills the extension pointers again.
void LoadBoth()
{
    static const bool loaded = []
    {
        Direct3D();
        OpenGL();
        CountExtensionCalls();
        return true;
    }();
    (void)loaded;
}

uint64_t Direct3DFrame()
{
    CDirect3DBench& bench = Direct3D();
    return CountGLCalls(
        [&bench]
        {
            bench.m_pEngine->BeginFrame();
            bench.m_Scene.Draw();
            bench.m_pEngine->Data()->m_pDevice->EndScene();
        });
}

uint64_t OpenGLFrame()
{
    COpenGLBench& bench = OpenGL();
    wglMakeCurrent(bench.m_pEngine->Data()->m_hDC, bench.m_pEngine->Data()->m_hRC);
    return CountGLCalls(
        [&bench]
        {
            bench.m_pEngine->BeginFrame();
            bench.m_Scene.Draw();
        });
}

template <uint64_t (*FRAME)()> void CountedFrame(benchmark::State& state)
{
    LoadBoth();
    uint64_t calls = 0;
    for (auto _ : state)
        calls = FRAME();
    state.counters["gl_calls"] = static_cast<double>(calls);
    state.counters["per_draw"] = static_cast<double>(calls) / kQuadSceneQuads;
}

BENCHMARK_TEMPLATE(CountedFrame, Direct3DFrame)->Name("Direct3DFrameGLCalls")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CountedFrame, OpenGLFrame)->Name("OpenGLFrameGLCalls")->Unit(benchmark::kMillisecond);
// The GL calls of one frame of the game at its main menu, or 0 when the game did not get there.
uint64_t MenuFrame(bool openGL)
{
    CGameDriver driver;
    driver.m_bOpenGL = openGL;
    if (!driver.Start() || !driver.RunToMainMenu() || !driver.RunFrames(30))
        return 0;
    // The program waits between frames: its extension pointers can be swapped.
    driver.Do([](CHiddenObjectsWorld*) { CountExtensionCalls(); });
    driver.RunFrames(1);
    const uint64_t calls = CountGLCalls([&driver] { driver.RunFrames(1); });
    driver.Quit();
    return calls;
}

void PrintCounts(const char* frame, uint64_t direct3D, uint64_t openGL, int draws)
{
    std::printf("GL calls a frame of %s: Direct3D path %llu, OpenGL renderer %llu", frame,
                static_cast<unsigned long long>(direct3D), static_cast<unsigned long long>(openGL));
    if (draws > 0)
        std::printf(" (%.1f and %.1f a draw)", static_cast<double>(direct3D) / draws,
                    static_cast<double>(openGL) / draws);
    std::printf("; ratio %.2f\n",
                direct3D != 0 ? static_cast<double>(openGL) / static_cast<double>(direct3D) : 0.0);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A second frame of each: the first after a load sets up what later frames find set.
    LoadBoth();
    Direct3DFrame();
    OpenGLFrame();
    const uint64_t direct3D = Direct3DFrame();
    const uint64_t openGL = OpenGLFrame();
    PrintCounts("the quad scene", direct3D, openGL, kQuadSceneQuads);
    const uint64_t menuDirect3D = MenuFrame(false);
    const uint64_t menuOpenGL = MenuFrame(true);
    PrintCounts("the game at its main menu", menuDirect3D, menuOpenGL, 0);
    return 0;
}
