// Reads fuzzed bytes as a profile file body into a world of two levels, one tooltip and a clock, with
// and without its world part, and checks that the place the reader leaves is one of this world.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_object3d.h"

#include <cstdint>
#include <cstdlib>

namespace
{
class Block : public CProfileBlock
{
public:
    ResultCode SaveState(CStream* stream) override
    {
        return stream->Write(&m_nValue, 4, 1) ? RESULT_OK : RESULT_FAIL;
    }
    ResultCode LoadState(CStream* stream, uint32_t) override
    {
        return stream->Read(&m_nValue, 4, 1) ? RESULT_OK : RESULT_FAIL;
    }
    uint32_t m_nValue = 0;
};

class MessageBox : public CProfileMessageBox
{
public:
    void Clear() override { m_nId = -1; }
    ResultCode SetText(int32_t id, const WCHAR* text) override
    {
        Check(text != nullptr);
        m_nId = id;
        return RESULT_OK;
    }
    int32_t GetMessageId() const override { return m_nId; }
    int32_t m_nId = -1;
};

CManagedObject3D* MakeElement(CWorldPrivate* privateBlock, uint16_t id, uint32_t parts)
{
    auto* element = new CManagedObject3D(privateBlock, id);
    element->m_pParts = static_cast<CManagedPart*>(std::calloc(parts, sizeof(CManagedPart)));
    element->m_nPartCount = parts;
    return element;
}

struct FuzzWorld
{
    FuzzWorld()
    {
        CWorldPrivate* p = m_world.m_pPrivate;
        m_apLevels[0] = MakeElement(p, 2, 2);
        m_apLevels[1] = MakeElement(p, 3, 3);
        m_apTooltips[0] = MakeElement(p, 1, 1);
        m_world.m_pGameTimer = MakeElement(p, 0, 1);
        m_world.m_ppLevels = m_apLevels;
        m_world.m_nLevelCount = 2;
        m_world.m_ppTooltips = m_apTooltips;
        m_world.m_nTooltipCount = 1;
        m_world.m_pHint = &m_hint;
        m_world.m_pToolbar = &m_toolbar;
        m_world.m_pPopupObjective = &m_popups[0];
        m_world.m_pPopupWaiting = &m_popups[1];
        m_world.m_pPopupIngame = &m_popups[2];
        m_world.m_pPopupTuto = &m_popups[3];
        m_world.GameData()->m_nPartTotal = 7;
        m_world.GameData()->m_nParamTotal = 4;
        m_world.LoadStringsManager();
        ProfileData& record = m_world.GameData()->m_aProfiles[0];
        record.m_pLevelTimes = m_aTimes;
    }

    CHiddenObjectsWorld m_world;
    CManagedObject3D* m_apLevels[2];
    CManagedObject3D* m_apTooltips[1];
    Block m_hint;
    Block m_toolbar;
    MessageBox m_popups[4];
    PlayTime m_aTimes[2];
};
} // namespace

// Input: one byte of reader flags (bit 0 full, bit 1 default profile), then the file body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorld* fuzz = new FuzzWorld();
    if (size < 2)
        return 0;
    CHiddenObjectsWorld& world = fuzz->m_world;
    world.m_nCurrentLevel = -1;
    world.m_nNextLevel = -1;
    world.m_nNextParam = -1;
    CStreamMemory stream(STREAM_READ, data + 1, static_cast<uint32_t>(size - 1));
    if (Failed(stream.Open()))
        return 0;
    world.LoadProfile(&stream, &world.GameData()->m_aProfiles[0], data[0] & 1, (data[0] >> 1) & 1);
    stream.Close();
    // A saved level at the level count is the finished adventure.
    Check(world.m_nCurrentLevel >= -1 && world.m_nCurrentLevel <= 2);
    Check(world.m_nNextLevel >= -1 && world.m_nNextLevel <= 2);
    Check(world.m_nNextParam >= -1 && world.m_nNextParam < 4);
    // What was read saves again.
    world.AddPlayTime(PLAY_MODE_NORMAL, 0);
    return 0;
}
