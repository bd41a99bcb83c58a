// Reads fuzzed bytes as a level's construction record followed by its state and snapshot blocks; an
// accepted record has its start param and arrow sounds inside its counts, a refused one leaves no
// params, and accepted state keeps the current param and star inside theirs.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "game/levels/level.h"

#include <cstdint>

namespace
{
class CFuzzLevel : public CLevel
{
public:
    explicit CFuzzLevel(CWorldPrivate* privateBlock) : CLevel(privateBlock, 0) {}
    ResultCode AllocParams(uint32_t count) override { return m_params.Alloc(count); }
    CLevelParam* GetParam(uint32_t index) override { return m_params.Get(index); }
    bool AreStarsDisabled() override { return false; }

protected:
    void FreeParams() override { m_params.Free(); }

private:
    CLevelParamArray<CLevelParam> m_params;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    CFuzzLevel level(FuzzGameWorld());
    if (Failed(level.LoadFromRaw(&stream)))
    {
        Check(level.m_nParamCount == 0 && level.m_aArrowLinks.empty());
        level.Release();
        stream.Close();
        return 0;
    }
    Check(level.m_nParamCount == 0 || level.m_nCurrentParam < level.m_nParamCount);
    for (uint32_t i = 0; i < level.m_nParamCount; ++i)
        Check(level.GetParam(i) != nullptr &&
              level.GetParam(i)->m_aArrowSounds.size() == level.m_aArrowLinks.size());
    if (!Failed(level.LoadState(&stream, 0)))
        Check(level.m_nParamCount == 0 || level.m_nCurrentParam < level.m_nParamCount);
    if (!Failed(level.LoadSnapshot(&stream, 0)))
        Check(level.m_nCurrentStar == LEVEL_NO_STAR || level.m_nCurrentStar < level.m_aLevelStars.size());
    level.Activate(LEVEL_STATE_NOT_STARTED);
    level.Reset();
    level.ResetAmbientSounds();
    level.PickNextStar();
    level.UpdateStar();
    level.ClickStar(0.0f, 0.0f);
    level.TakeIntroMessageId(-1);
    level.CanZoom();
    level.Release();
    stream.Close();
    return 0;
}
