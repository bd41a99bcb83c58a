// The snapshot of the part flags taken at the start of a step, and the parts brought back from it.
#include "present/managed_object3d.h"

#include <algorithm>
#include <cstdlib>

uint32_t CManagedObject3D::TakeSnapshot()
{
    FreeSnapshot();
    const uint32_t count = SceneSubsetCount();
    if (count == 0)
        return 0;
    m_pSnapshot = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (m_pSnapshot == nullptr)
        return 0;
    m_nSnapshotCount = count;
    // A subset without a part keeps a zero word.
    const uint32_t parts = std::min(count, PartsHeld());
    for (uint32_t i = 0; i < parts; ++i)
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
        if (static_cast<int64_t>(i) == except || part.m_nFlags == m_pSnapshot[i])
            continue;

        // A fade still running ends at once; one whose alpha reached its end keeps its bits.
        if ((part.m_nFlags & PART_FADING_IN) != 0 && part.m_fAlpha < 1.0f)
            part.m_nFlags = (part.m_nFlags | PART_SHOWN) & ~(PART_FADING_IN | PART_FADING_OUT);
        else if ((part.m_nFlags & PART_FADING_OUT) != 0 && part.m_fAlpha > 0.0f)
            part.m_nFlags &= ~(PART_SHOWN | PART_FADING_IN | PART_FADING_OUT);

        if ((part.m_nFlags & PART_FOUND) == 0 ||
            (part.m_nObjectKind != objectKind && part.m_nObjectKind != PART_KIND_GHOST))
            continue;
        part.m_nFlags = (part.m_nFlags | PART_ACTIVE) & ~PART_FOUND;
        if ((part.m_nFlags & PART_SHOWN) != 0)
        {
            part.m_nFlags |= PART_FADING_OUT;
            part.m_fAlpha = 1.0f;
        }
        else
        {
            part.m_nFlags |= PART_FADING_IN;
            part.m_fAlpha = 0.0f;
        }
        restarted = true;
    }
    return restarted;
}
