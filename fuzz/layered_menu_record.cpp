// Reads fuzzed bytes as a layered screen's construction record: an accepted record holds no more
// layers and plain parts than its bytes carry; the screen then advances and draws every way it can
// (without meshes: nothing is drawn) and releases.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "game/widgets/screen_layered_menu.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    CScreenLayeredMenu screen(FuzzGameWorld(), static_cast<uint16_t>(size % 2));
    const ResultCode result = screen.LoadFromRaw(&stream);
    stream.Close();
    if (!Failed(result))
    {
        const uint64_t carried = sizeof(LayeredMenuLayer) * screen.m_aLayers.size() +
                                 LAYERED_PART_RECORD_SIZE * screen.m_aParts.size();
        Check(carried <= size);
        screen.ResetProgress();
        screen.AdvanceFast();
        screen.RenderZoomIn();
        screen.RenderZoomOut();
        screen.RenderSlide();
        screen.RenderParallax(true, false);
        screen.RenderParallax(false, true);
    }
    for (uint32_t i = 0; i < screen.m_nPartCount; ++i)
        Check(screen.m_pPartOrder[i] < screen.m_nPartCount);
    screen.Release();
    return 0;
}
