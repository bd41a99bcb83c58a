// Reads fuzzed bytes as a shoot level's construction record: an accepted record names parts of the
// element for its targets and kinds of its params for them, and its board can be reset and stepped.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "game/minigames/shoot_level.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    CShoot level(nullptr, 0);
    if (!Failed(level.LoadFromRaw(&stream)))
    {
        const CShootGallery& gallery = level.m_Gallery;
        Check(gallery.m_aTargets.size() <= SHOOT_MAX_TARGETS);
        Check(gallery.m_aHomes.size() == gallery.m_aTargets.size() * 3);
        for (const ShootTarget& target : gallery.m_aTargets)
            Check(target.m_nSubset < level.m_nPartCount);
        for (uint32_t p = 0; p < level.m_nParamCount; ++p)
        {
            const CShootParam* param = static_cast<CShootParam*>(level.GetParam(p));
            Check(param->m_Tail.m_Rules.m_aTargetKinds.size() == gallery.m_aTargets.size());
            for (uint8_t kind : param->m_Tail.m_Rules.m_aTargetKinds)
                Check(kind < param->m_Tail.m_Rules.m_aKinds.size());
        }
        level.ResetBoard(true);
        level.CheckCompletion();
    }
    level.Release();
    stream.Close();
    return 0;
}
