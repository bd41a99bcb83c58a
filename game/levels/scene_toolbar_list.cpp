/*
 * Builds the toolbar entries for one search step. Candidate parts come from the step's explicit
 * list or, without one, from a scan of all parts of the step's kind. Those that pass IsListable
 * are merged into groups by object id, and the groups can then be thinned out and shuffled. The
 * caller supplies the random source, which must cover the full 32-bit range.
 */
#include "game/levels/scene_toolbar_list.h"

namespace
{
// Maps a 32-bit random number to 0 up to count - 1 by taking the high half of the product. With
// count 10, 0x80000000 gives 5. The 64-bit product keeps the multiplication from overflowing.
uint32_t Scale(uint32_t random, uint32_t count)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(random) * count) >> 32);
}

void AddToGroup(std::vector<ToolbarGroup>* groups, const CManagedPart& part, uint32_t index)
{
    for (ToolbarGroup& group : *groups)
        if (group.id == part.m_nObjectId)
        {
            ++group.count;
            group.parts.push_back(index);
            return;
        }
    // The first part met founds the group, so groups start out in visiting order.
    groups->push_back(ToolbarGroup{part.m_nObjectId, 1, index, {index}});
}

// Drops groups at random until limit remain, then puts the rest at random places.
std::vector<ToolbarGroup> RandomSubset(std::vector<ToolbarGroup> groups, uint32_t limit,
                                       const std::function<uint32_t()>& random)
{
    const uint32_t total = static_cast<uint32_t>(groups.size());
    std::vector<bool> dropped(total, false);
    uint32_t left = total;
    // Indices are drawn over all groups, and a draw that hits a dropped one is repeated. At or
    // below the limit nothing is drawn.
    while (left > limit)
    {
        const uint32_t index = Scale(random(), total);
        if (!dropped[index])
        {
            dropped[index] = true;
            --left;
        }
    }
    std::vector<ToolbarGroup> kept;
    for (uint32_t i = 0; i < total; ++i)
        if (!dropped[i])
            kept.push_back(std::move(groups[i]));

    // The places are drawn over the limit, also when fewer groups are left: gaps are skipped.
    const uint32_t places = limit;
    std::vector<int32_t> atPlace(places, -1);
    for (uint32_t i = 0; i < kept.size(); ++i)
    {
        uint32_t r = Scale(random(), places);
        // A taken place is replaced by the first free one below it, or else by the first free one
        // above. With places 0 and 1 free and 2 taken, drawing 2 gives 0. One is always free,
        // since at most limit groups were kept.
        if (atPlace[r] != -1)
        {
            uint32_t free = places;
            for (uint32_t p = 0; p < r && free == places; ++p)
                if (atPlace[p] == -1)
                    free = p;
            for (uint32_t p = r; p < places && free == places; ++p)
                if (atPlace[p] == -1)
                    free = p;
            r = free;
        }
        atPlace[r] = static_cast<int32_t>(i);
    }
    std::vector<ToolbarGroup> ordered;
    for (int32_t index : atPlace)
        if (index != -1)
            ordered.push_back(std::move(kept[static_cast<uint32_t>(index)]));
    return ordered;
}
} // namespace

bool IsListable(const CManagedPart& part)
{
    return (part.m_nFlags & PART_ACTIVE) != 0 && (part.m_nFlags & (PART_FOUND | PART_UNLISTED)) == 0;
}

bool BuildToolbarList(const ToolbarListInput& input, const std::function<uint32_t()>& random,
                      ToolbarList* out)
{
    out->groups.clear();
    out->explicitList = false;
    std::vector<ToolbarGroup> groups;
    // An empty list, or a state that is not one of the four searched kinds, falls back to the scan
    // by kind.
    const bool useList = input.explicitList != nullptr && !input.explicitList->empty() && input.state < 4;
    if (useList)
    {
        // Listed parts are taken whatever their kind or links mark. A list with nothing listable
        // ends the build; the scan is not tried instead.
        for (uint32_t index : *input.explicitList)
            if (index < input.partCount && IsListable(input.parts[index]))
                AddToGroup(&groups, input.parts[index], index);
        if (groups.empty())
            return false;
        out->explicitList = true;
    }
    else
    {
        for (uint32_t i = 0; i < input.partCount; ++i)
        {
            // The visiting order decides the order of the groups. Indices past the part count are
            // skipped.
            const uint32_t index = input.partOrder != nullptr ? input.partOrder[i] : i;
            if (index >= input.partCount)
                continue;
            const CManagedPart& part = input.parts[index];
            if (part.m_nObjectKind == input.state && IsListable(part) &&
                (input.linksUnlisted == nullptr || input.linksUnlisted[index] == 0))
                AddToGroup(&groups, part, index);
        }
        if (groups.empty())
            return false;
    }
    if (input.randomSubset)
    {
        // In developer mode the limit equals the number of groups, so none is dropped and they are
        // just shuffled.
        const uint32_t limit = input.developer ? static_cast<uint32_t>(groups.size()) : input.listLimit;
        groups = RandomSubset(std::move(groups), limit, random);
    }
    out->groups = std::move(groups);
    return !out->groups.empty();
}
