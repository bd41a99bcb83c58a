// Reading the shoot level's record tail.
#include "game/minigames/shoot_record.h"

#include "core/stream.h"
#include "game/saves/profile_io.h"

#include <algorithm>

namespace
{
// Reads the shooting level's data from a stream: the targets with their homes and score anchor,
// then the block of one param. The fields are read one after another, so the order of the reads is
// the format itself and must match the record. The number of targets from the first part is needed
// by the second, which holds one kind byte per target. Both readers return false on a short read
// or an index out of range and may leave their output half filled, so it must not be used after a
// failure.
constexpr uint32_t kTargetSpare = 3;

bool ReadName(CStream* stream, char* name)
{
    if (!stream->Read(name, 1, SHOOT_NAME_SIZE))
        return false;
    // The last byte is overwritten, so a name that fills all 260 bytes still ends, at the cost of
    // its final character.
    name[SHOOT_NAME_SIZE - 1] = 0;
    return true;
}

bool ReadKind(CStream* stream, ShootKind* kind)
{
    return ReadItem(stream, &kind->m_nEscapeScore) && ReadItem(stream, &kind->m_nHitScore) &&
           ReadItem(stream, &kind->m_nHitEffect) && ReadItem(stream, &kind->m_nHitSound) &&
           ReadItem(stream, &kind->m_fAppearTime) && ReadItem(stream, &kind->m_fVanishTime) &&
           ReadItem(stream, &kind->m_nTutorialText) && ReadItem(stream, &kind->m_bTutorialRepeat) &&
           ReadItem(stream, &kind->m_nTutorialValue) && ReadItem(stream, &kind->m_bTutorialShown) &&
           ReadItem(stream, &kind->m_nTutorialTarget);
}
} // namespace

bool ReadShootTargets(CStream* stream, uint32_t partCount, CShootGallery* gallery, float* scoreAnchor)
{
    uint32_t count = 0;
    // The limit is tested before the arrays are sized. At most 255 targets means indices 0 to 254,
    // which leaves 0xFF free for the empty slot.
    if (!ReadItem(stream, &count) || count > SHOOT_MAX_TARGETS)
        return false;
    gallery->m_aTargets.assign(count, ShootTarget());
    for (ShootTarget& target : gallery->m_aTargets)
    {
        // These bytes follow each enabled flag and are read only to reach the next target.
        uint8_t spare[kTargetSpare];
        if (!ReadItem(stream, &target.m_nSubset) || !ReadItem(stream, &target.m_bEnabled) ||
            !stream->Read(spare, 1, kTargetSpare) || target.m_nSubset >= partCount)
            return false;
    }
    gallery->m_aHomes.assign(static_cast<size_t>(count) * 3, 0.0f);
    // An empty list skips the read, since an empty vector's data may be null. Only x and y of the
    // anchor are filled, so the caller has to set the third value itself.
    return (count == 0 || stream->Read(gallery->m_aHomes.data(), sizeof(float), count * 3)) &&
           ReadItem(stream, &scoreAnchor[0]) && ReadItem(stream, &scoreAnchor[1]);
}

bool ReadShootParamTail(CStream* stream, uint32_t targetCount, ShootParamTail* tail)
{
    ShootRules& rules = tail->m_Rules;
    // Takes two separate 32-bit fields of the block whose values are dropped; they must still be
    // read to keep the later fields in place.
    uint32_t reserved = 0;
    uint8_t kindCount = 0;
    if (!ReadItem(stream, &rules.m_bGrid) || !ReadItem(stream, &rules.m_nColumns) ||
        !ReadItem(stream, &rules.m_nRows) || !ReadItem(stream, &tail->m_fGridOffset) ||
        !ReadName(stream, tail->m_szTargetImage) || !ReadItem(stream, &rules.m_nSpawnMin) ||
        !ReadItem(stream, &rules.m_nSpawnMax) || !ReadItem(stream, &rules.m_nBatch) ||
        !ReadItem(stream, &rules.m_nShownMin) || !ReadItem(stream, &rules.m_nShownMax) ||
        !ReadItem(stream, &reserved) || !ReadItem(stream, &tail->m_nNextParam) ||
        !ReadItem(stream, &tail->m_nNextLevel) || !ReadItem(stream, &reserved) ||
        !ReadItem(stream, &rules.m_nGoal) || !ReadItem(stream, &tail->m_nSolutionGain) ||
        !ReadItem(stream, &rules.m_nFailScore) || !ReadItem(stream, &tail->m_fSolutionFlightTime) ||
        !ReadItem(stream, &tail->m_nButtonSound) || !ReadItem(stream, &tail->m_nMissSound) ||
        !ReadItem(stream, &tail->m_nGoalSound) || !ReadItem(stream, &kindCount))
        return false;
    rules.m_aKinds.assign(kindCount, ShootKind());
    for (ShootKind& kind : rules.m_aKinds)
        if (!ReadKind(stream, &kind))
            return false;
    // One byte per target. If the param has no kinds, the check below passes only for an empty
    // target list, as every byte is at least 0.
    rules.m_aTargetKinds.assign(targetCount, 0);
    if (targetCount > 0 && !stream->Read(rules.m_aTargetKinds.data(), 1, targetCount))
        return false;
    // Every target's kind must exist.
    if (std::any_of(rules.m_aTargetKinds.begin(), rules.m_aTargetKinds.end(),
                    [kindCount](uint8_t kind) { return kind >= kindCount; }))
        return false;
    return ReadItem(stream, &tail->m_nFailText) && ReadItem(stream, &tail->m_bFailRepeat) &&
           ReadItem(stream, &tail->m_nFailValue) && ReadItem(stream, &tail->m_bFailShown) &&
           ReadItem(stream, &tail->m_nHintReward);
}
