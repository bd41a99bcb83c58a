// The toolbar list of a step: grouping by name, the explicit list, and the random choice of names.
#include "game/levels/scene_toolbar_list.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace
{
CManagedPart Part(uint32_t kind, uint32_t id, uint32_t flags = PART_SHOWN | PART_ACTIVE)
{
    CManagedPart part{};
    part.m_nObjectKind = kind;
    part.m_nObjectId = id;
    part.m_nFlags = flags;
    return part;
}

struct ListCase
{
    std::vector<CManagedPart> parts;
    std::vector<uint32_t> explicitList;
    bool randomSubset = false;
    uint32_t limit = 0;
    bool developer = false;

    bool Build(ToolbarList* out, uint32_t seed = 1) const
    {
        std::mt19937 generator(seed);
        ToolbarListInput input{parts.data(),  static_cast<uint32_t>(parts.size()),
                               nullptr,       1,
                               &explicitList, nullptr,
                               randomSubset,  limit,
                               developer};
        return BuildToolbarList(
            input, [&generator]() { return static_cast<uint32_t>(generator()); }, out);
    }
};
} // namespace

TEST(SceneList, PartsOfOneNameMakeOneEntry)
{
    ListCase c;
    c.parts = {Part(1, 7),
               Part(1, 8),
               Part(1, 7),
               Part(2, 7),
               Part(1, 7),
               Part(1, 9, PART_ACTIVE | PART_FOUND),
               Part(1, 9, PART_ACTIVE | PART_UNLISTED),
               Part(1, 9, PART_SHOWN)};
    ToolbarList list;
    ASSERT_TRUE(c.Build(&list));
    ASSERT_EQ(list.groups.size(), 2u);
    EXPECT_EQ(list.groups[0].id, 7u);
    EXPECT_EQ(list.groups[0].count, 3u);
    EXPECT_EQ(list.groups[0].first, 0u);
    EXPECT_EQ(list.groups[1].id, 8u);
    EXPECT_FALSE(list.explicitList);
}

TEST(SceneList, AnExplicitListNamesItsPartsOfAnyKind)
{
    ListCase c;
    c.parts = {Part(1, 7), Part(3, 8), Part(1, 9, PART_ACTIVE | PART_FOUND)};
    c.explicitList = {1, 0};
    ToolbarList list;
    ASSERT_TRUE(c.Build(&list));
    ASSERT_EQ(list.groups.size(), 2u);
    EXPECT_EQ(list.groups[0].id, 8u);
    EXPECT_TRUE(list.explicitList);
    // A list of found or unlisted parts only does not start the step.
    c.explicitList = {2};
    EXPECT_FALSE(c.Build(&list));
}

TEST(SceneList, ARandomSubsetListsTheLimitOfNamesAtRandomPlaces)
{
    ListCase c;
    for (uint32_t id = 0; id < 5; ++id)
        c.parts.push_back(Part(1, id));
    c.randomSubset = true;
    c.limit = 2;
    std::set<std::vector<uint32_t>> orders;
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        ToolbarList list;
        ASSERT_TRUE(c.Build(&list, seed));
        ASSERT_EQ(list.groups.size(), 2u);
        EXPECT_NE(list.groups[0].id, list.groups[1].id);
        orders.insert({list.groups[0].id, list.groups[1].id});
    }
    // Every ordered pair of two names turns up.
    EXPECT_EQ(orders.size(), 20u);
    c.developer = true;
    ToolbarList all;
    ASSERT_TRUE(c.Build(&all));
    EXPECT_EQ(all.groups.size(), 5u);
}

// Fewer names than the limit: the places are drawn over the whole limit, so a name may land past the
// others' places.
TEST(SceneList, FewerNamesThanTheLimitDrawTheirPlacesOverTheLimit)
{
    const CManagedPart parts[] = {Part(1, 10), Part(1, 11)};
    const std::vector<uint32_t> none;
    ToolbarListInput input{parts, 2, nullptr, 1, &none, nullptr, true, 4, false};
    // Place 1 of 4 for the first name, place 0 for the second.
    std::vector<uint32_t> draws = {0x40000000u, 0x00000000u};
    size_t next = 0;
    ToolbarList list;
    ASSERT_TRUE(BuildToolbarList(
        input, [&]() { return draws[next++ % draws.size()]; }, &list));
    ASSERT_EQ(list.groups.size(), 2u);
    EXPECT_EQ(list.groups[0].id, 11u);
    EXPECT_EQ(list.groups[1].id, 10u);
}
