// Reads fuzzed bytes as a hidden-object scene's construction record followed by its saved state: an
// accepted record names only parts it has, and finds and restores over it stay inside the parts.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "game/levels/hidden_objects_scene.h"

#include <cstdint>

// One stream feeds both stages: LoadFromRaw takes the construction record from the front, and
// LoadState goes on from where it stopped. The part indices are checked before anything is played,
// so a bad record fails here and not inside a later find. The outcome of LoadState is not looked
// at, so the finds run on whatever state it leaves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, size != 0 ? data : nullptr, static_cast<uint32_t>(size));
    // Empty input ends here, since a memory stream with no bytes does not open.
    if (Failed(stream.Open()))
        return 0;
    CHiddenObjectsScene scene(FuzzGameWorld(), 0);
    if (!Failed(scene.LoadFromRaw(&stream)))
    {
        for (uint32_t p = 0; p < scene.m_nParamCount; ++p)
        {
            const SceneParamTail& tail = static_cast<CHiddenObjectsSceneParam*>(scene.GetParam(p))->m_tail;
            // Both lists hold one entry per part, while the indices inside them need only be below
            // the part count: with 3 parts, 0 to 2 pass.
            Check(tail.m_aLinks.size() == scene.m_nPartCount &&
                  tail.m_anWaiting.size() == scene.m_nPartCount);
            for (const SceneLinks& links : tail.m_aLinks)
                for (uint32_t part : links.m_aParts)
                    Check(part < scene.m_nPartCount);
            for (const SceneDependents& dependents : tail.m_aDependents)
                for (uint32_t part : dependents.m_aParts)
                    Check(part < scene.m_nPartCount);
            for (const CLevelStep& step : tail.m_aSteps)
                for (uint32_t part : step.m_aList)
                    Check(part < scene.m_nPartCount);
        }
        scene.LoadState(&stream, 0);
        scene.TakeSnapshot();
        // The snapshot comes before the finds, so the restore below goes back over parts already
        // found.
        for (uint32_t part = 0; part < scene.m_nPartCount; ++part)
            scene.OnPartFound(part, 0, 0xFFFF);
        scene.RestoreSnapshot(1, -1);
        for (int frame = 0; frame < 3; ++frame)
            scene.CheckCompletion();
    }
    stream.Close();
    scene.Release();
    return 0;
}
