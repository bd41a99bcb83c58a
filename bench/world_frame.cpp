// The whole game in-process through the game driver, on the Direct3D renderer and the offscreen context:
// the time from the start to the first frame of the title scene, and the world's frame in the playing
// state of the sample's biggest scene beside a bare loop that draws the same scene's objects through the
// renderer (BeginFrame, the current level's scene object, the drawn mouse cursor, EndFrame), each up to a
// glFinish. The ratio is printed after the runs.
#include "bench/frame_timer.h"
#include "bench/ratio_reporter.h"
#include "core/world_3d_module.h"
#include "engine3d/object.h"
#include "game/hidden_objects_world.h"
#include "present/managed_object3d.h"
#include "present/mouse_cursor.h"
#include "tests/support/game_driver.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void StartToFirstTitleFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        CGameDriver driver;
        const Clock::time_point start = Clock::now();
        // The frame after the one that put the title scene up starts its zoom.
        if (!driver.Start() || !driver.RunUntil(GAME_STATE_TITLE_ZOOM_IN, 200))
        {
            state.SkipWithError("the title did not come");
            break;
        }
        state.SetIterationTime(Seconds(start));
        driver.Quit();
    }
}

// The sample's scene with the most parts.
CManagedObject3D* BiggestScene(CHiddenObjectsWorld* world)
{
    CManagedObject3D* biggest = nullptr;
    for (uint32_t i = 0; i < world->m_nLevelCount; ++i)
        if (biggest == nullptr || world->m_ppLevels[i]->m_nPartCount > biggest->m_nPartCount)
            biggest = world->m_ppLevels[i];
    return biggest;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;

    benchmark::RegisterBenchmark("StartToFirstTitleFrame", StartToFirstTitleFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();

    CGameDriver driver;
    if (!driver.Start() || !driver.RunUntil(GAME_STATE_MAIN_MENU, 30))
    {
        std::fprintf(stderr, "world_frame: the game did not reach its menu\n");
        return 1;
    }
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const uint32_t biggest = static_cast<uint32_t>(BiggestScene(world)->m_nId);
            world->SelectLevel(static_cast<int32_t>(biggest));
        });
    if (!driver.RunUntil(GAME_STATE_PLAYING, 30))
    {
        std::fprintf(stderr, "world_frame: the level did not start\n");
        return 1;
    }
    // The frames run on the program's thread, where its context is current.
    driver.Do(
        [&reporter](CHiddenObjectsWorld* world)
        {
            C3DModule* engine = world->m_p3DEngine;
            CManagedObject3D* level = world->m_ppLevels[world->m_nCurrentLevel];
            CMouseCursor* cursor = world->m_pMouseCursor;
            benchmark::RegisterBenchmark("WorldPlayingFrame",
                                         [world](benchmark::State& state)
                                         {
                                             TimeFrames(state,
                                                        [world]
                                                        {
                                                            world->Frame();
                                                            glFinish();
                                                        });
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            benchmark::RegisterBenchmark("BareSceneFrame",
                                         [engine, level, cursor](benchmark::State& state)
                                         {
                                             TimeFrames(state,
                                                        [engine, level, cursor]
                                                        {
                                                            engine->BeginFrame();
                                                            if (level->m_pSceneObject != nullptr)
                                                                level->m_pSceneObject->Draw();
                                                            if (cursor != nullptr)
                                                                cursor->Render();
                                                            engine->EndFrame();
                                                            glFinish();
                                                        });
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            benchmark::RunSpecifiedBenchmarks(&reporter);
        });
    reporter.PrintRatio("WorldPlayingFrame", "BareSceneFrame");
    driver.Quit();
    benchmark::Shutdown();
    return 0;
}
