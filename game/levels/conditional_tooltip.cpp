/*
 * Lets the player put a selected scene part into a slot of a tooltip, and sets off actions once
 * enough slots are filled. Open stores the selection, and OnClick looks for a hit slot whose
 * record accepts it. A match goes through OnObjectFound, which counts down the records of all
 * conditional tooltips and then fires this tooltip's triggers; a wrong slot goes to OnPartClicked,
 * which only gives a message and a sound. LoadFromRaw fills the records and triggers that all of
 * this relies on, and SaveState and LoadState carry the selection, counts and armed flags in one
 * shared order.
 */
#include "game/levels/conditional_tooltip.h"

#include "engine3d/object.h"
#include "game/levels/level.h"
#include "game/saves/profile_io.h"
#include "game/widgets/hint.h"
#include "game/widgets/widget_world.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"

#include <algorithm>

namespace
{
// The whole value is compared, level half included, so a part with the same number in another
// level does not match. An empty list accepts nothing.
bool Accepts(const ConditionalTooltipPart& record, uint32_t selection)
{
    return std::find(record.m_aAccepted.begin(), record.m_aAccepted.end(), selection) !=
           record.m_aAccepted.end();
}

// Reads what follows the base fields of one part record. References are added to the list, so it
// must be empty on entry, and each is read before it is stored: a large count on a short stream
// fails at the first absent item. The order of the last reads is the order in the stream.
bool ReadRecordTail(CStream* stream, ConditionalTooltipPart* record)
{
    uint16_t count = 0;
    if (!ReadItem(stream, &count))
        return false;
    for (uint16_t i = 0; i < count; ++i)
    {
        uint32_t ref = 0;
        if (!ReadItem(stream, &ref))
            return false;
        record->m_aAccepted.push_back(ref);
    }
    return ReadItem(stream, &record->m_nRemaining) && ReadItem(stream, &record->m_nMatchMessage) &&
           ReadItem(stream, &record->m_nMatchSound) && ReadItem(stream, &record->m_nWrongMessage) &&
           ReadItem(stream, &record->m_nWrongSound) && ReadItem(stream, &record->m_nCompletionMessage);
}

} // namespace

CConditionalTooltip::CConditionalTooltip(CWorldPrivate* privateBlock, uint16_t id)
    : CTooltip(privateBlock, id), m_nSelection(TOOLTIP_NO_SELECTION)
{
    m_nKind = ELEMENT_KIND_CONDITIONAL_TOOLTIP;
}

CConditionalTooltip::~CConditionalTooltip() = default;

void CConditionalTooltip::FreeKind()
{
    // Pointers handed out by GetPart point into this array and are dead after the clear.
    m_aParts.clear();
    m_aTriggers.clear();
}

ResultCode CConditionalTooltip::AllocStateBlock()
{
    // The block is a plain member, so this resets it to its defaults and cannot fail.
    m_Block = TooltipStateBlock();
    return RESULT_OK;
}

TooltipStateBlock* CConditionalTooltip::GetStateBlock()
{
    return &m_Block;
}

ResultCode CConditionalTooltip::AllocParts()
{
    return AllocRecords(&m_aParts);
}

TooltipPart* CConditionalTooltip::GetPart(uint32_t index)
{
    return Record(index);
}

// The stream holds the base tooltip, then one tail for each part record, then the triggers. The
// base must be read first because it settles how many records there are. Triggers are emptied at
// the start so that a second load does not add to the old ones, and models wait until the whole
// record has been read.
ResultCode CConditionalTooltip::LoadFromRaw(CStream* stream)
{
    m_aTriggers.clear();
    if (Failed(CTooltip::LoadFromRaw(stream)))
        return Refuse();
    for (ConditionalTooltipPart& record : m_aParts)
        if (!ReadRecordTail(stream, &record))
            return Refuse();
    uint32_t count = 0;
    if (!ReadItem(stream, &count))
        return Refuse();
    for (uint32_t i = 0; i < count; ++i)
    {
        TooltipTrigger trigger;
        uint16_t slots = 0;
        if (!ReadItem(stream, &slots))
            return Refuse();
        // With 4 part records, slots 0 to 3 pass and 4 refuses the whole tooltip. A trigger may
        // also list no slots at all; FireTriggers then treats it as complete.
        for (uint16_t s = 0; s < slots; ++s)
        {
            uint16_t slot = 0;
            // A slot names one of the part records.
            if (!ReadItem(stream, &slot) || slot >= m_aParts.size())
                return Refuse();
            trigger.m_aSlots.push_back(slot);
        }
        if (!ReadItem(stream, &trigger.m_nMessage))
            return Refuse();
        if (Failed(trigger.m_Actions.Read(stream, m_pPrivate)))
            return Refuse();
        if (!ReadItem(stream, &trigger.m_nSound))
            return Refuse();
        // A trigger joins the list only after its last field has been read, so a half-read one is
        // never kept.
        m_aTriggers.push_back(std::move(trigger));
    }
    return Failed(LoadModels()) ? Refuse() : RESULT_OK;
}

// No counts are written: 3 parts and 2 triggers give the selection and then five bare values.
// LoadState can read them back only against the same construction record, so a change of order
// here must be made there too.
ResultCode CConditionalTooltip::SaveState(CStream* stream)
{
    if (Failed(CTooltip::SaveState(stream)) || !WriteItem(stream, m_nSelection))
        return RESULT_FAIL;
    for (const ConditionalTooltipPart& record : m_aParts)
        if (!WriteItem(stream, record.m_nRemaining))
            return RESULT_FAIL;
    for (const TooltipTrigger& trigger : m_aTriggers)
        if (!WriteItem(stream, trigger.m_bArmed))
            return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CConditionalTooltip::LoadState(CStream* stream, uint32_t version)
{
    uint32_t selection = 0;
    if (Failed(CTooltip::LoadState(stream, version)) || !ReadItem(stream, &selection))
        return RESULT_FAIL;
    // A selection names a part of an existing level.
    if (selection != TOOLTIP_NO_SELECTION)
    {
        // The high 16 bits are the level and the low 16 the part: 0x00020005 needs a level 2 with
        // at least 6 parts. The levels must therefore be loaded before a state with a selection is
        // read.
        const CHiddenObjectsWorld* world = World();
        const uint32_t level = selection >> 16;
        if (world == nullptr || level >= world->m_nLevelCount || world->m_ppLevels[level] == nullptr ||
            (selection & 0xFFFF) >= world->m_ppLevels[level]->m_nPartCount)
            return RESULT_FAIL;
    }
    // Values go into local arrays first and are copied to the members once all have been read. A
    // stream that ends early thus leaves the selection, counts and armed flags as they were,
    // although the base state has already been read.
    std::vector<uint16_t> remaining(m_aParts.size());
    std::vector<uint16_t> armed(m_aTriggers.size());
    for (uint16_t& value : remaining)
        if (!ReadItem(stream, &value))
            return RESULT_FAIL;
    for (uint16_t& value : armed)
        if (!ReadItem(stream, &value))
            return RESULT_FAIL;
    m_nSelection = selection;
    for (size_t i = 0; i < m_aParts.size(); ++i)
        m_aParts[i].m_nRemaining = remaining[i];
    for (size_t i = 0; i < m_aTriggers.size(); ++i)
        m_aTriggers[i].m_bArmed = armed[i];
    return RESULT_OK;
}

// Prepares the sounds for later use and starts none. A disabled tooltip skips those of its parts,
// while trigger sounds are prepared in either case.
void CConditionalTooltip::PlaySounds()
{
    if (!m_bDisabled)
        for (const ConditionalTooltipPart& record : m_aParts)
        {
            PrepareTableSound(m_pPrivate, record.m_nMatchSound);
            PrepareTableSound(m_pPrivate, record.m_nWrongSound);
        }
    for (const TooltipTrigger& trigger : m_aTriggers)
        PrepareTableSound(m_pPrivate, trigger.m_nSound);
}

void CConditionalTooltip::PlayPartSound(uint16_t sound)
{
    PlayTableSound(m_pPrivate, sound);
}

bool CConditionalTooltip::Open(uint32_t selection)
{
    // The base opens the tooltip with or without a selection. Without one the result is false and
    // an earlier m_nSelection is left in place.
    CTooltip::Open(selection);
    if (selection == TOOLTIP_NO_SELECTION)
        return false;
    m_nSelection = selection;
    return true;
}

// Null in a level of another kind as well as without a level. Counting, messages and drops depend
// on it, so they do nothing outside a hidden-objects scene.
CManagedObject3D* CConditionalTooltip::CurrentScene() const
{
    const CHiddenObjectsWorld* world = World();
    CManagedObject3D* level = world != nullptr ? world->CurrentLevel() : nullptr;
    return level != nullptr && level->m_nKind == ELEMENT_KIND_HIDDEN_OBJECTS_SCENE ? level : nullptr;
}

void CConditionalTooltip::PushLevelMessage(int32_t id)
{
    // The id -1 means that the record has no message.
    if (id == -1)
        return;
    if (CLevel* level = dynamic_cast<CLevel*>(CurrentScene()))
        level->PushMessageId(id);
}

// With a selection held, RESULT_OK means that the drop was accepted or a button closed the
// tooltip. RESULT_FAIL covers a disabled tooltip, a click on the background, a wrong slot and a
// miss. Every way out after the hit tests calls EndHitTest first.
ResultCode CConditionalTooltip::OnClick(float x, float y)
{
    if (m_bDisabled)
        return RESULT_FAIL;
    if (m_nSelection == TOOLTIP_NO_SELECTION)
        return CTooltip::OnClick(x, y);

    const CHiddenObjectsWorld* world = World();
    CManagedObject3D* scene = CurrentScene();
    // A drop counts only in the level the part was taken from: selection 0x00030012 needs level 3
    // to be the current one.
    const bool selectionInScene = scene != nullptr && world != nullptr &&
                                  static_cast<int32_t>(m_nSelection >> 16) == world->m_nCurrentLevel;
    int32_t hitSlot = -1;
    // Parts are tried from the last to the first, so a later part wins where two overlap. With no
    // parts held the loop does not run.
    for (uint32_t i = PartsHeld(); i-- > 0;)
    {
        const CManagedPart& part = m_pParts[i];
        if ((part.m_nFlags & PART_SHOWN) == 0 || !IsPartHit(i))
            continue;
        if (part.m_nObjectKind == TOOLTIP_KIND_SLOT)
        {
            for (uint32_t r = 0; r < m_aParts.size(); ++r)
            {
                const ConditionalTooltipPart& record = m_aParts[r];
                if (record.m_nManagedPart != i || !Accepts(record, m_nSelection) || !selectionInScene)
                    continue;
                EndHitTest();
                // The copy serves the calls below, so the scene is told of the right part after
                // the tooltip has closed and independently of the member.
                const uint32_t selection = m_nSelection;
                OnObjectFound(i, r, record.m_nElementId, record.m_nPartIndex, selection);
                Close();
                if (CTooltipScene* taker = dynamic_cast<CTooltipScene*>(scene))
                    taker->OnPartFound(selection & 0xFFFF, 0, 0xFFFF);
                m_nSelection = TOOLTIP_NO_SELECTION;
                return RESULT_OK;
            }
            // A slot that does not accept the selection is only remembered, and the search goes
            // on: a matching slot beneath it can still take the part. The first such slot is kept
            // for the wrong-slot answer.
            if (hitSlot == -1)
                hitSlot = static_cast<int32_t>(i);
        }
        else if (part.m_nObjectKind == TOOLTIP_KIND_BUTTON)
        {
            EndHitTest();
            Close();
            return RESULT_OK;
        }
        else if (part.m_nObjectKind == TOOLTIP_KIND_BACKGROUND && hitSlot == -1)
        {
            EndHitTest();
            return RESULT_FAIL;
        }
    }
    EndHitTest();
    // Several records may share one managed part; the first answers and the break keeps it to one
    // message and one sound. A click that hit nothing goes straight to Close.
    if (hitSlot != -1)
        for (uint32_t r = 0; r < m_aParts.size(); ++r)
            if (m_aParts[r].m_nManagedPart == static_cast<uint32_t>(hitSlot))
            {
                OnPartClicked(static_cast<uint32_t>(hitSlot), r);
                break;
            }
    Close();
    return RESULT_FAIL;
}

// Takes one off every record that accepts the selection, once for each matching entry in its list.
// From a count of 2, the first match leaves 1 and gives the match message; the second leaves 0,
// hides the part and gives the completion message, or the match message if that is -1. Only
// records on the clicked part speak; the others count silently.
void CConditionalTooltip::CountDown(uint32_t selection, int32_t hitPart)
{
    for (ConditionalTooltipPart& record : m_aParts)
        for (uint32_t accepted : record.m_aAccepted)
        {
            // A finished record is passed over; taking one more from its unsigned zero would wrap
            // it round to a huge count.
            if (accepted != selection || record.m_nRemaining == 0)
                continue;
            --record.m_nRemaining;
            // The part index is tested because the record can name no part. Both fade flags go
            // along with the shown flag, so no fade is left running on a hidden part.
            if (record.m_nRemaining == 0 && record.m_nManagedPart < PartsHeld())
                m_pParts[record.m_nManagedPart].m_nFlags &= ~(PART_SHOWN | PART_FADING_IN | PART_FADING_OUT);
            if (static_cast<int32_t>(record.m_nManagedPart) != hitPart)
                continue;
            PushLevelMessage(record.m_nRemaining == 0 && record.m_nCompletionMessage != -1
                                 ? record.m_nCompletionMessage
                                 : record.m_nMatchMessage);
            PlayPartSound(record.m_nMatchSound);
        }
}

void CConditionalTooltip::FireTriggers()
{
    for (TooltipTrigger& trigger : m_aTriggers)
    {
        if (trigger.m_bArmed == 0)
            continue;
        // A trigger is complete when all its slots have reached zero. An empty slot list also
        // counts as complete, so such a trigger fires on the first call.
        const bool complete = std::all_of(
            trigger.m_aSlots.begin(), trigger.m_aSlots.end(),
            [this](uint16_t slot) { return slot < m_aParts.size() && m_aParts[slot].m_nRemaining == 0; });
        if (!complete)
            continue;
        // Disarmed before its actions run, so it fires once even if an action leads back here. The
        // flag is saved with the state and stays down after a reload.
        trigger.m_bArmed = 0;
        PushLevelMessage(trigger.m_nMessage);
        RunSceneAction(trigger.m_Actions.m_pSetParam, SCENE_ACTION_NO_ARGUMENT);
        trigger.m_Actions.RunChanges();
        PlayPartSound(trigger.m_nSound);
    }
}

ResultCode CConditionalTooltip::OnObjectFound(uint32_t hitPart, uint32_t, uint16_t, uint16_t,
                                              uint32_t selection)
{
    // A scene can only come from an existing world, so this test also covers the use of world
    // below.
    if (CurrentScene() == nullptr)
        return RESULT_FAIL;
    CHiddenObjectsWorld* world = World();
    for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
    {
        // The cast gives null for empty entries and for other kinds of tooltip, and both are
        // skipped. Triggers wait until all the counts are down.
        auto* tooltip = dynamic_cast<CConditionalTooltip*>(world->m_ppTooltips[i]);
        // Every tooltip's records of the clicked slot's index answer.
        if (tooltip != nullptr)
            tooltip->CountDown(selection, static_cast<int32_t>(hitPart));
    }
    FireTriggers();
    return RESULT_OK;
}

ResultCode CConditionalTooltip::OnPartClicked(uint32_t, uint32_t record)
{
    // Callers may pass any record number; one past the end is refused before it is used as an
    // index.
    if (CurrentScene() == nullptr || record >= m_aParts.size())
        return RESULT_FAIL;
    PushLevelMessage(m_aParts[record].m_nWrongMessage);
    PlayPartSound(m_aParts[record].m_nWrongSound);
    return RESULT_OK;
}

// Points the hint at the first managed part, in part order, whose record accepts the selection;
// later matches are ignored. Nothing happens without a hint widget or a scene object.
void CConditionalTooltip::ShowHint()
{
    CHiddenObjectsWorld* world = World();
    CHint* hint = world != nullptr ? dynamic_cast<CHint*>(world->m_pHint) : nullptr;
    if (hint == nullptr || m_pSceneObject == nullptr)
        return;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        for (const ConditionalTooltipPart& record : m_aParts)
        {
            if (record.m_nManagedPart != i || !Accepts(record, m_nSelection))
                continue;
            const float* matrix = m_pSceneObject->GetMatrix();
            const CManagedPart& part = m_pParts[i];
            // Matrix elements 12 to 14 are the scene object's translation, which moves the part's
            // centre to its place in the world. With centre x 100, translation 20 and a menu bar
            // offset of 30, the hint goes to x 90.
            hint->ShowHint(part.m_vCenter[0] + matrix[12] - MenuBarOffset(), part.m_vCenter[1] + matrix[13],
                           part.m_vCenter[2] + matrix[14], 0.0f, 0.0f, 1);
            return;
        }
}

// Looks at the accepted lists alone: neither the remaining count nor the current level matters
// here. RenderParts uses it to choose the parts to highlight.
bool CConditionalTooltip::TakesSelection(uint32_t part) const
{
    if (m_nSelection == TOOLTIP_NO_SELECTION)
        return false;
    for (const ConditionalTooltipPart& record : m_aParts)
        if (record.m_nManagedPart == part && std::find(record.m_aAccepted.begin(), record.m_aAccepted.end(),
                                                       m_nSelection) != record.m_aAccepted.end())
            return true;
    return false;
}

ResultCode CConditionalTooltip::RenderParts()
{
    if (m_bDisabled)
        return RESULT_OK;
    const ResultCode result = CTooltip::RenderParts();
    if (!InDeveloperView() || m_pParts == nullptr)
        return result;
    constexpr uint32_t kGrey = 0xFF808080, kSlot = 0xFFC8C800, kWhite = 0xFFFFFFFF, kSelected = 0xFF00FF00;
    // This pass returns 0 for parts that take the selection and leaves them to the second pass,
    // whose highlight is thus drawn after the rest. A hidden slot or button gets the grey of the
    // other parts.
    DrawCollisionParts(
        [this](uint32_t i) -> uint32_t
        {
            if (i >= m_nPartCount || TakesSelection(i))
                return 0;
            const CManagedPart& part = m_pParts[i];
            const bool shown = (part.m_nFlags & PART_SHOWN) != 0;
            return shown && part.m_nObjectKind == TOOLTIP_KIND_SLOT     ? kSlot
                   : shown && part.m_nObjectKind == TOOLTIP_KIND_BUTTON ? kWhite
                                                                        : kGrey;
        });
    DrawCollisionParts([this](uint32_t i) { return i < m_nPartCount && TakesSelection(i) ? kSelected : 0u; });
    return result;
}
