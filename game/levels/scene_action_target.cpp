// Decoding the entries of the scene actions and finding what they name.
#include "game/levels/scene_action_target.h"

#include "core/log.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_object3d.h"

namespace
{
// Needs a non-null world, because the log path is reached through it. Callers test the world
// first.
void LogMissing(CHiddenObjectsWorld* world, const char16_t* action, const char16_t* what, uint32_t index)
{
    Log(world->m_pPrivate->m_szLogPath, 0, u"# %s: no %s %u, entry skipped\n", action, what, index);
}

// Shared lookup for the tooltip and level tables. A null table, an index at or past the count and
// an empty slot all give the same result: one log line and null.
CManagedObject3D* FindElement(CHiddenObjectsWorld* world, CManagedObject3D** elements, uint32_t count,
                              uint32_t index, const char16_t* action, const char16_t* what)
{
    // Without a world there is no log path either, so this case stays silent.
    if (world == nullptr)
        return nullptr;
    CManagedObject3D* element = elements != nullptr && index < count ? elements[index] : nullptr;
    if (element == nullptr)
        LogMissing(world, action, what, index);
    return element;
}
} // namespace

// For example, 0x8305 is part 5 of tooltip 3, and 0x0305 is part 5 of level 3. Bits above 15 are
// ignored.
SceneActionTarget DecodeSceneActionTarget(uint32_t entry)
{
    SceneActionTarget target;
    target.m_bTooltip = (entry & 0x8000u) != 0;
    target.m_nElement = static_cast<uint8_t>((entry >> 8) & 0x7Fu);
    target.m_nPart = static_cast<uint8_t>(entry & 0xFFu);
    return target;
}

// The index has seven bits, so it must be at most 127. A larger one is masked and would name
// another element: 130 becomes 2.
uint16_t EncodeSceneActionTarget(const SceneActionTarget& target)
{
    return static_cast<uint16_t>((target.m_bTooltip ? 0x8000u : 0u) | (target.m_nElement & 0x7Fu) << 8 |
                                 target.m_nPart);
}

SceneActionPair DecodeSceneActionPair(uint32_t entry)
{
    SceneActionPair pair;
    pair.m_nValue = static_cast<uint8_t>(entry & 0xFFu);
    pair.m_nLevel = static_cast<uint8_t>((entry >> 8) & 0xFFu);
    return pair;
}

// Inverse of the decoding above: value 4 and level 2 give 0x0204. Here the level has a full byte,
// so indices up to 255 fit.
uint16_t EncodeSceneActionPair(uint8_t value, uint8_t level)
{
    return static_cast<uint16_t>(level << 8 | value);
}

CManagedObject3D* FindSceneActionTooltip(CHiddenObjectsWorld* world, uint32_t index, const char16_t* action)
{
    // The world has to be tested here as well as in FindElement, since its table and count are
    // read while the arguments are built.
    return world == nullptr
               ? nullptr
               : FindElement(world, world->m_ppTooltips, world->m_nTooltipCount, index, action, u"tooltip");
}

CManagedObject3D* FindSceneActionLevel(CHiddenObjectsWorld* world, uint32_t index, const char16_t* action)
{
    return world == nullptr
               ? nullptr
               : FindElement(world, world->m_ppLevels, world->m_nLevelCount, index, action, u"level");
}

CManagedPart* FindSceneActionPart(CHiddenObjectsWorld* world, CManagedObject3D* element, uint32_t part,
                                  const char16_t* action)
{
    // The element lookup has already reported this case, so it is not logged again.
    if (element == nullptr)
        return nullptr;
    // An element whose parts are not held is treated like one with too few parts. The result
    // points into the element's own array and must not outlive it.
    if (element->m_pParts == nullptr || part >= element->m_nPartCount)
    {
        if (world != nullptr)
            LogMissing(world, action, u"part", part);
        return nullptr;
    }
    return &element->m_pParts[part];
}
