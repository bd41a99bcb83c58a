// The profile files' side of the progress records until the profiles are read and written: a profile
// that cannot be read leaves its record as it is, and nothing is written.
#include "game/hidden_objects_world.h"

ResultCode CHiddenObjectsWorld::OnLoadProfile(uint32_t, uint32_t, uint8_t)
{
    return RESULT_FAIL;
}

ResultCode CHiddenObjectsWorld::OnSaveProfile(uint32_t, uint32_t)
{
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::SaveCurrentProfile(uint32_t, uint32_t)
{
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::OnLoadVirginProfile(uint32_t mode, uint32_t slot)
{
    uint32_t index = 0;
    if (!ProfileRecordIndex(mode, slot, &index))
        return RESULT_FAIL;
    ResetProfileData(&GameData()->m_aProfiles[index], m_nLevelCount);
    m_nCurrentLevel = -1;
    m_nNextParam = -1;
    return RESULT_OK;
}
