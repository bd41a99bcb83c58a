// The OpenGL calls of one frame through the OpenGL renderer and through the Direct3D path (the Direct3D
// renderer on the Direct3D layer), and the redundant ones among them, counted by
// tests/support/gl_call_counter.h and printed after the timed runs with the OpenGL count over the Direct3D
// one ("ratio"): a frame of the quad scene (bench/quad_scene.h; the renderer's BeginFrame and the quads'
// draws, without presenting), each renderer on its own window, world and context; and the game's frames
// through the game driver (the whole world frame): at its main menu, and playing the biggest scene.
// With --list, the entry points called and the redundant ones follow each count.
#include "bench/quad_scene.h"
#include "render_d3d8/engine_dx81.h"
#include "render_gl/engine_gl.h"
#include "tests/support/gl_call_frames.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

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

CGLCallCount Direct3DFrame()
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

CGLCallCount OpenGLFrame()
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

template <CGLCallCount (*FRAME)()> void CountedFrame(benchmark::State& state)
{
    LoadBoth();
    CGLCallCount calls;
    for (auto _ : state)
        calls = FRAME();
    state.counters["gl_calls"] = static_cast<double>(calls.m_nCalls);
    state.counters["redundant"] = static_cast<double>(calls.m_nRedundant);
    state.counters["per_draw"] = static_cast<double>(calls.m_nCalls) / kQuadSceneQuads;
}

BENCHMARK_TEMPLATE(CountedFrame, Direct3DFrame)->Name("Direct3DFrameGLCalls")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CountedFrame, OpenGLFrame)->Name("OpenGLFrameGLCalls")->Unit(benchmark::kMillisecond);

bool g_bList = false;

void PrintOne(const char* renderer, const CGLCallCount& calls)
{
    if (!g_bList)
        return;
    std::printf("  %s calls: %s\n", renderer, calls.m_szCalls.c_str());
    std::printf("  %s redundant: %s\n", renderer, calls.m_szRedundant.c_str());
}

void PrintCounts(const char* frame, const CGLCallCount& direct3D, const CGLCallCount& openGL, int draws)
{
    std::printf("GL calls a frame of %s: Direct3D path %llu (%llu redundant), OpenGL renderer %llu (%llu "
                "redundant)",
                frame, static_cast<unsigned long long>(direct3D.m_nCalls),
                static_cast<unsigned long long>(direct3D.m_nRedundant),
                static_cast<unsigned long long>(openGL.m_nCalls),
                static_cast<unsigned long long>(openGL.m_nRedundant));
    if (draws > 0)
        std::printf(" (%.1f and %.1f a draw)", static_cast<double>(direct3D.m_nCalls) / draws,
                    static_cast<double>(openGL.m_nCalls) / draws);
    std::printf("; ratio %.2f\n", direct3D.m_nCalls != 0 ? static_cast<double>(openGL.m_nCalls) /
                                                               static_cast<double>(direct3D.m_nCalls)
                                                         : 0.0);
    PrintOne("Direct3D", direct3D);
    PrintOne("OpenGL", openGL);
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--list") == 0)
        {
            g_bList = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A second frame of each: the first after a load sets up what later frames find set.
    LoadBoth();
    Direct3DFrame();
    OpenGLFrame();
    const CGLCallCount direct3D = Direct3DFrame();
    const CGLCallCount openGL = OpenGLFrame();
    PrintCounts("the quad scene", direct3D, openGL, kQuadSceneQuads);
    CGameFrameCalls gameDirect3D, gameOpenGL;
    if (!CountGameFrameCalls(false, &gameDirect3D) || !CountGameFrameCalls(true, &gameOpenGL))
        return 1;
    PrintCounts("the game at its main menu", gameDirect3D.m_Menu, gameOpenGL.m_Menu, 0);
    PrintCounts("the game playing its biggest scene", gameDirect3D.m_Playing, gameOpenGL.m_Playing, 0);
    return 0;
}
