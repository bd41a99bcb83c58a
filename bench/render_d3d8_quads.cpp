// The frame of screen quads (bench/quad_scene.h) through the Direct3D renderer and through the OpenGL
// renderer, each on its own window with its own world and context in this process, and the Direct3D
// frame's time over the OpenGL frame's printed after the runs. A frame is the renderer's BeginFrame, the
// quads' draws and a glFinish in the context that drew them, without presenting. The repetitions of the
// two interleave, so that a change of the machine's load meets both alike.
#include "bench/frame_timer.h"
#include "bench/quad_scene.h"
#include "bench/ratio_reporter.h"
#include "render_d3d8/engine_dx81.h"
#include "render_gl/engine_gl.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
using CDirect3DBench = CQuadSceneBench<C3DEngineDX81>;
using COpenGLBench = CQuadSceneBench<C3DEngineOpenGL12>;

void Direct3DFrame(CDirect3DBench& bench)
{
    bench.m_pEngine->BeginFrame();
    bench.m_Scene.Draw();
    bench.m_pEngine->Data()->m_pDevice->EndScene();
    glFinish();
}

void OpenGLFrame(COpenGLBench& bench)
{
    bench.m_pEngine->BeginFrame();
    bench.m_Scene.Draw();
    glFinish();
}

void Direct3DQuadsFrame(benchmark::State& state)
{
    // The device makes its own context current at the frame's clear.
    CDirect3DBench& bench = LoadedQuadSceneBench<CDirect3DBench>("render_d3d8_quads", "Direct3D");
    TimeFrames(state, [&bench] { Direct3DFrame(bench); });
}

void OpenGLQuadsFrame(benchmark::State& state)
{
    COpenGLBench& bench = LoadedQuadSceneBench<COpenGLBench>("render_d3d8_quads", "OpenGL");
    wglMakeCurrent(bench.m_pEngine->Data()->m_hDC, bench.m_pEngine->Data()->m_hRC);
    TimeFrames(state, [&bench] { OpenGLFrame(bench); });
}

BENCHMARK(Direct3DQuadsFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OpenGLQuadsFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace

int main(int argc, char** argv)
{
    // Six interleaved repetitions of a second each unless the command line says otherwise (a later flag
    // wins).
    std::vector<std::string> defaults = {"--benchmark_repetitions=6", "--benchmark_min_time=1",
                                         "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments = {argv[0]};
    for (std::string& text : defaults)
        arguments.push_back(text.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    const int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return RunBenchmarksWithRatios(count, arguments.data(), {{"Direct3DQuadsFrame", "OpenGLQuadsFrame"}});
}
