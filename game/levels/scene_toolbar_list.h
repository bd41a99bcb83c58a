#pragma once
// The toolbar list of a scene step: the parts that can be listed, grouped by their name, optionally a
// random choice of the groups in random order.
#include "present/managed_part.h"

#include <cstdint>
#include <functional>
#include <vector>

// One toolbar entry: the parts of one name.
struct ToolbarGroup
{
    uint32_t id;
    uint32_t count;
    uint32_t first;
    // Every part of the group, in the order they were met.
    std::vector<uint32_t> parts;
};

struct ToolbarListInput
{
    const CManagedPart* parts;
    uint32_t partCount;
    // One part index per part: the order in which a kind's parts are visited.
    const uint16_t* partOrder;
    uint32_t state;
    // The step's explicit list (empty: every part of the kind).
    const std::vector<uint32_t>* explicitList;
    // Per part: the part's links record is marked unlisted.
    const uint8_t* linksUnlisted;
    bool randomSubset;
    uint32_t listLimit;
    bool developer;
};

struct ToolbarList
{
    std::vector<ToolbarGroup> groups;
    // The explicit list was used: the toolbar shows images and texts.
    bool explicitList = false;
};

// Active, not found and not unlisted.
bool IsListable(const CManagedPart& part);

// False when nothing can be listed (the step does not start).
bool BuildToolbarList(const ToolbarListInput& input, const std::function<uint32_t()>& random,
                      ToolbarList* out);
