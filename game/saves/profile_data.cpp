/*
 * Flattens mode and slot into one index: mode 1, slot 2 gives 5.
 */
#include "game/saves/profile_data.h"

bool ProfileRecordIndex(uint32_t mode, uint32_t slot, uint32_t* index)
{
    if (mode >= PROFILE_MODE_COUNT || slot >= PROFILE_SLOT_COUNT)
        return false;
    *index = mode * PROFILE_SLOT_COUNT + slot;
    return true;
}
