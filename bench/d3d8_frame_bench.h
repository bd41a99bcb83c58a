#pragma once
// The frame benchmarks on the Direct3D renderer: a window of the quad scene's size with its world and
// loaded engine, a frame of the renderer's BeginFrame, the work, EndScene and a glFinish without
// presenting, and a program's main that times a live frame beside the same quads prepared once.
#include "bench/frame_timer.h"
#include "bench/quad_scene.h"
#include "bench/ratio_reporter.h"
#include "core/world.h"
#include "render_d3d8/engine_dx81.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

class CD3D8FrameBench
{
public:
    CRenderWorld m_World{kQuadSceneWidth, kQuadSceneHeight};
    CWorld m_Holder;
    std::unique_ptr<C3DEngineDX81> m_pEngine;

    // The window and the loaded engine with its camera, published in the world; false when either could
    // not be had.
    bool LoadEngine()
    {
        HWND window = OpenQuadSceneWindow();
        CWorldPrivate* p = m_World.Private();
        m_pEngine = std::make_unique<C3DEngineDX81>(p);
        if (window == nullptr || Failed(m_pEngine->Load(window)))
            return false;
        PrepareCamera(m_pEngine.get());
        m_Holder.m_p3DEngine = m_pEngine.get();
        p->m_pWorld = &m_Holder;
        return true;
    }

    template <class TDraw> void Frame(TDraw draw)
    {
        m_pEngine->BeginFrame();
        draw();
        m_pEngine->Data()->m_pDevice->EndScene();
        glFinish();
    }
};

// A program's main: `live` and "PreparedQuadsFrame" drawn by the program's one TBench (six repetitions of
// half a second each unless the command line says otherwise), then the live frame's time over the
// prepared one's.
template <class TBench>
int RunLiveBesidePrepared(int argc, char** argv, const char* program, const char* live,
                          void (TBench::*drawLive)(), void (TBench::*drawPrepared)())
{
    const auto add = [program](const char* name, void (TBench::*draw)())
    {
        benchmark::RegisterBenchmark(name,
                                     [program, draw](benchmark::State& state)
                                     {
                                         TBench& bench = LoadedQuadSceneBench<TBench>(program, "Direct3D");
                                         TimeFrames(state, [&bench, draw]
                                                    { bench.Frame([&bench, draw] { (bench.*draw)(); }); });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Repetitions(6)
            ->MinTime(0.5);
    };
    add(live, drawLive);
    add("PreparedQuadsFrame", drawPrepared);
    return RunBenchmarksWithRatios(argc, argv, {{live, "PreparedQuadsFrame"}});
}
