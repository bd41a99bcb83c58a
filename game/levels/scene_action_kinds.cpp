// What each kind of scene action does to the entries it names.
#include "game/levels/scene_action_kinds.h"

#include "core/log.h"
#include "core/world_private.h"
#include "game/levels/level.h"
#include "game/levels/scene_action_target.h"
#include "game/levels/tooltip.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"
#include "present/managed_part.h"

namespace
{
// One set of flag masks for tooltip parts and one for level parts. The actions fill it by
// position, so the field order matters: tooltip set, tooltip clear, level set, level clear, scenes
// only.
struct FlagChange
{
    uint32_t m_nTooltipSet;
    uint32_t m_nTooltipClear;
    uint32_t m_nLevelSet;
    uint32_t m_nLevelClear;
    // Level parts are changed in hidden-object scenes only.
    bool m_bScenesOnly;
};

// Common worker of activate, deactivate, hide and show. An entry is decoded, its element and then
// its part are looked up, and the masks for that sort of element are applied. An entry that cannot
// be resolved is passed over and the rest still run. A null world resolves nothing, so the call
// then has no effect.
void ChangeTargets(CHiddenObjectsWorld* world, const std::vector<uint32_t>& entries, const FlagChange& change,
                   const char16_t* name)
{
    for (uint32_t entry : entries)
    {
        const SceneActionTarget target = DecodeSceneActionTarget(entry);
        CManagedObject3D* element = target.m_bTooltip ? FindSceneActionTooltip(world, target.m_nElement, name)
                                                      : FindSceneActionLevel(world, target.m_nElement, name);
        if (element == nullptr)
            continue;
        // Levels of another kind are passed over without a log line, as the entry itself is valid.
        // Tooltip entries are not subject to this test.
        if (!target.m_bTooltip && change.m_bScenesOnly &&
            element->m_nKind != ELEMENT_KIND_HIDDEN_OBJECTS_SCENE)
            continue;
        CManagedPart* part = FindSceneActionPart(world, element, target.m_nPart, name);
        if (part == nullptr)
            continue;
        // Bits are set first and cleared second, so a bit present in both masks ends up clear.
        // Flags outside the masks keep their value.
        if (target.m_bTooltip)
            part->m_nFlags = (part->m_nFlags | change.m_nTooltipSet) & ~change.m_nTooltipClear;
        else
            part->m_nFlags = (part->m_nFlags | change.m_nLevelSet) & ~change.m_nLevelClear;
    }
}

// The part of a byte-pair entry (part, level) of any level kind.
CManagedPart* PairPart(CHiddenObjectsWorld* world, uint32_t entry, const char16_t* name)
{
    const SceneActionPair pair = DecodeSceneActionPair(entry);
    // The lookups can be nested because a missing level comes back as null, which the part lookup
    // passes on without logging a second time.
    return FindSceneActionPart(world, FindSceneActionLevel(world, pair.m_nLevel, name), pair.m_nValue, name);
}

// Sets the flag on the part of each pair that resolves. It has no clearing counterpart here, and
// repeating an entry changes nothing further.
void SetPairFlag(CHiddenObjectsWorld* world, const std::vector<uint32_t>& entries, uint32_t flag,
                 const char16_t* name)
{
    for (uint32_t entry : entries)
        if (CManagedPart* part = PairPart(world, entry, name))
            part->m_nFlags |= flag;
}

// Show and hide clear both fade bits, otherwise a fade in progress would go on changing the part
// after the action.
constexpr uint32_t kFades = PART_FADING_IN | PART_FADING_OUT;
} // namespace

ResultCode CSceneActionActivate::Execute(uint32_t)
{
    // The same flag has opposite uses here. A tooltip part gains PART_FOUND, which lights its
    // slot, while a level part loses it and gains PART_ACTIVE, which makes it listable for
    // searching again.
    ChangeTargets(World(), m_aEntries, {PART_FOUND, 0, PART_ACTIVE, PART_FOUND, true},
                  u"CSceneActionActivate");
    return RESULT_OK;
}

ResultCode CSceneActionDeactivate::Execute(uint32_t)
{
    // A level part loses PART_FOUND together with PART_ACTIVE, so a later activation starts from
    // an unfound part.
    ChangeTargets(World(), m_aEntries, {0, PART_FOUND, 0, PART_ACTIVE | PART_FOUND, true},
                  u"CSceneActionDeactivate");
    return RESULT_OK;
}

ResultCode CSceneActionHide::Execute(uint32_t)
{
    const uint32_t clear = PART_SHOWN | kFades;
    // Tooltip and level parts get the same treatment, with nothing to set. The found and active
    // bits stay as they were, so hiding a part does not alter its progress.
    ChangeTargets(World(), m_aEntries, {0, clear, 0, clear, true}, u"CSceneActionHide");
    return RESULT_OK;
}

ResultCode CSceneActionShow::Execute(uint32_t)
{
    ChangeTargets(World(), m_aEntries, {PART_SHOWN, kFades, PART_SHOWN, kFades, true}, u"CSceneActionShow");
    return RESULT_OK;
}

ResultCode CSceneActionSetParam::Execute(uint32_t)
{
    // The level comes from the high byte of the entry and the param from the low byte: 0x0503
    // selects param 3 of level 5. Unlike the flag actions, this one is not limited to
    // hidden-object scenes.
    for (uint32_t entry : m_aEntries)
    {
        const SceneActionPair pair = DecodeSceneActionPair(entry);
        CManagedObject3D* element = FindSceneActionLevel(World(), pair.m_nLevel, u"CSceneActionSetParam");
        CLevel* level = LevelOf(element);
        // An element that is no CLevel, or a level without parts, is left alone and not logged at
        // this point.
        if (level == nullptr || level->m_pParts == nullptr)
            continue;
        // The param must lie below the level's param count. With a count of 3, values 0 to 2 are
        // accepted and 3 is logged, leaving the current param unchanged.
        if (pair.m_nValue < level->m_nParamCount)
            level->m_nCurrentParam = pair.m_nValue;
        else
            Log(m_pWorld->m_szLogPath, 0, u"# CSceneActionSetParam: no param %u in level %u, entry skipped\n",
                static_cast<uint32_t>(pair.m_nValue), static_cast<uint32_t>(pair.m_nLevel));
    }
    return RESULT_OK;
}

ResultCode CSceneActionTogglePart::Execute(uint32_t argument)
{
    // This must come before the cast below, which would turn the marker into the ordinary 16-bit
    // id 0xFFFF.
    if (argument == SCENE_ACTION_NO_ARGUMENT)
        return RESULT_FAIL;
    for (uint32_t entry : m_aEntries)
    {
        // Entry 0x00030007 means tooltip 3 and level part 7. The level is not in the entry; it is
        // the argument, shared by all entries of the action.
        CTooltip* tooltip =
            TooltipOf(FindSceneActionTooltip(World(), entry >> 16, u"CSceneActionTogglePart"));
        // The call is virtual, so a tooltip kind can add its own reaction, such as queueing a
        // message. Its answer is dropped: a tooltip that mirrors no such part does not make the
        // action fail.
        if (tooltip != nullptr)
            tooltip->TogglePart(static_cast<uint16_t>(argument), static_cast<uint16_t>(entry & 0xFFFFu), 1);
    }
    return RESULT_OK;
}

ResultCode CSceneActionEnableTooltip::Execute(uint32_t)
{
    // Entries are plain tooltip indices and the world carries out the change. Without a world the
    // action still answers RESULT_OK.
    if (CHiddenObjectsWorld* world = World())
        for (uint32_t entry : m_aEntries)
            world->EnableTooltip(entry);
    return RESULT_OK;
}

ResultCode CSceneActionDisableTooltip::Execute(uint32_t)
{
    if (CHiddenObjectsWorld* world = World())
        for (uint32_t entry : m_aEntries)
            world->DisableTooltip(entry);
    return RESULT_OK;
}

ResultCode CSceneActionPinToScreen::Execute(uint32_t)
{
    SetPairFlag(World(), m_aEntries, PART_PINNED, u"CSceneActionPinToScreen");
    return RESULT_OK;
}

ResultCode CSceneActionUnlist::Execute(uint32_t)
{
    SetPairFlag(World(), m_aEntries, PART_UNLISTED, u"CSceneActionUnlist");
    return RESULT_OK;
}
