// The whole game in-process through the game driver on the offscreen context, through the Direct3D and
// the OpenGL renderer: the time from the start to the first frame of the title scene (with the logos
// shown for their time, and with no logo time, where the loading of the data is all that counts: it
// should stay under a second), and the world's
// frame in the playing state of the sample's biggest scene beside a bare loop that draws the same scene's
// objects through the renderer (BeginFrame, the current level's scene object, the drawn mouse cursor,
// EndFrame), each up to a glFinish. The ratios are printed after the runs.
#include "bench/frame_timer.h"
#include "bench/ratio_reporter.h"
#include "core/world_3d_module.h"
#include "engine3d/object.h"
#include "game/menus/menu_item.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_object3d.h"
#include "present/mouse_cursor.h"
#include "tests/support/game_driver.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
// Runs of the playing frame and of the bare loop; they take turns and the median counts.
constexpr int kRepetitions = 9;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void StartToFirstTitleFrame(benchmark::State& state, bool openGL, bool logoTime)
{
    const std::string settings = logoTime ? std::string() : GameSettingsWith({{"LOGOS_SECONDS_SHOWED", "0"}});
    for (auto _ : state)
    {
        CGameDriver driver;
        driver.m_bOpenGL = openGL;
        driver.m_szGameSettings = settings;
        const Clock::time_point start = Clock::now();
        // The frame after the one that put the title scene up starts its zoom.
        // The splash screen and the logos each show for their time first.
        if (!driver.Start() || !driver.RunUntil(GAME_STATE_TITLE_ZOOM_IN, 2000))
        {
            state.SkipWithError("the title did not come");
            break;
        }
        state.SetIterationTime(Seconds(start));
        driver.Quit();
    }
}

// Registers and runs the playing frame and the bare loop of the biggest scene; false when the game did
// not get there.
bool RunPlayingFrames(RatioReporter& reporter, bool openGL, const std::string& world, const std::string& bare)
{
    CGameDriver driver;
    driver.m_bOpenGL = openGL;
    if (!driver.Start() || !driver.RunToMainMenu())
    {
        std::fprintf(stderr, "world_frame: the game did not reach its menu\n");
        return false;
    }
    driver.Do(
        [](CHiddenObjectsWorld* w)
        {
            // A new game, as a player starts one, then the biggest scene.
            w->OnMenuAction(MENU_ACTION_NEW_GAME);
            const CManagedObject3D* scene = BiggestScene(w);
            const uint32_t biggest = static_cast<uint32_t>(scene->m_nId);
            std::printf("world_frame: the biggest scene is level %u, of %u parts\n", biggest,
                        static_cast<unsigned>(scene->m_nPartCount));
            w->SelectLevel(static_cast<int32_t>(biggest));
        });
    // The frames below run on a still clock: a cross-fade still running would stay on the screen.
    if (!driver.RunToPlaying(300) || !driver.RunUntilFaded(300))
    {
        std::fprintf(stderr, "world_frame: the level did not start\n");
        return false;
    }
    // The frames run on the program's thread, where its context is current.
    driver.Do(
        [&](CHiddenObjectsWorld* w)
        {
            C3DModule* engine = w->m_p3DEngine;
            CManagedObject3D* level = w->m_ppLevels[w->m_nCurrentLevel];
            CMouseCursor* cursor = w->m_pMouseCursor;
            benchmark::RegisterBenchmark(world.c_str(),
                                         [w](benchmark::State& state)
                                         {
                                             TimeFrames(state,
                                                        [w]
                                                        {
                                                            w->Frame();
                                                            glFinish();
                                                        });
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Repetitions(kRepetitions);
            benchmark::RegisterBenchmark(bare.c_str(),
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
                ->UseManualTime()
                ->Repetitions(kRepetitions);
            benchmark::RunSpecifiedBenchmarks(&reporter);
            benchmark::ClearRegisteredBenchmarks();
        });
    driver.Quit();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // The runs of each pair take turns, so that a change in the machine's load reaches both sides.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;

    for (const bool logoTime : {true, false})
        for (const bool openGL : {false, true})
        {
            const std::string name = std::string("StartToFirstTitleFrame") + (logoTime ? "" : "NoLogoTime") +
                                     (openGL ? "OpenGL" : "Direct3D");
            benchmark::RegisterBenchmark(name.c_str(), StartToFirstTitleFrame, openGL, logoTime)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(5);
        }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();

    if (!RunPlayingFrames(reporter, false, "WorldPlayingFrameDirect3D", "BareSceneFrameDirect3D") ||
        !RunPlayingFrames(reporter, true, "WorldPlayingFrameOpenGL", "BareSceneFrameOpenGL"))
        return 1;
    reporter.PrintRatio("StartToFirstTitleFrameDirect3D", "StartToFirstTitleFrameOpenGL");
    reporter.PrintRatio("StartToFirstTitleFrameNoLogoTimeDirect3D", "StartToFirstTitleFrameNoLogoTimeOpenGL");
    reporter.PrintRatio("WorldPlayingFrameDirect3D", "BareSceneFrameDirect3D");
    reporter.PrintRatio("WorldPlayingFrameOpenGL", "BareSceneFrameOpenGL");
    reporter.PrintRatio("WorldPlayingFrameDirect3D", "WorldPlayingFrameOpenGL");
    benchmark::Shutdown();
    return 0;
}
