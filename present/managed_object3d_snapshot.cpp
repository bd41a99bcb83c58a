// The snapshot of the part flags taken at the start of a step, and the parts brought back from it.
#include "present/managed_object3d.h"
#include "present/part_fade.h"

#include <algorithm>
#include <cstdlib>

// Records the flags of an element's parts, and later picks out the found parts whose flags have
// changed since and makes them findable again. TakeSnapshot drops the former record and returns
// the length of the new one, 0 when there is nothing to record or memory runs out. RestoreSnapshot
// only compares with the record and never copies flags back from it.
uint32_t CManagedObject3D::TakeSnapshot()
{
    FreeSnapshot();
    const uint32_t count = SceneSubsetCount() > 0 ? SnapshotWords() : 0;
    if (count == 0)
        return 0;
    m_pSnapshot = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (m_pSnapshot == nullptr)
        return 0;
    m_nSnapshotCount = count;
    for (uint32_t i = 0; i < count; ++i)
        m_pSnapshot[i] = m_pParts[i].m_nFlags;
    return count;
}

bool CManagedObject3D::RestoreSnapshot(uint32_t objectKind, int32_t except)
{
    const uint32_t subsets = SceneSubsetCount();
    if (subsets == 0 || m_pSnapshot == nullptr)
        return false;
    const uint32_t count = std::min({subsets, m_nSnapshotCount, PartsHeld()});
    bool restarted = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        CManagedPart& part = m_pParts[i];
        // A negative except matches no index, so no part is spared.
        if (static_cast<int64_t>(i) == except || part.m_nFlags == m_pSnapshot[i])
            continue;

        EndPartFade(&part.m_nFlags, part.m_fAlpha);

        if ((part.m_nFlags & PART_FOUND) == 0 ||
            (part.m_nObjectKind != objectKind && part.m_nObjectKind != PART_KIND_GHOST))
            continue;
        // A hidden found part goes from 0x4 to 0x2, then to 0xA as its fade in starts.
        part.m_nFlags = (part.m_nFlags | PART_ACTIVE) & ~PART_FOUND;
        StartPartFade(&part.m_nFlags, &part.m_fAlpha);
        restarted = true;
    }
    return restarted;
}
