/*
 * Implements a tooltip whose records carry messages and which runs a set of actions when it is
 * complete. The base class drives loading and calls back into the allocation methods here, after
 * which this class reads its own fields from the same stream. Toggling a part marks it found and
 * queues its message; CheckDone later tests those found flags and fires the completion.
 */
#include "game/levels/simple_tooltip.h"

#include "game/saves/profile_io.h"
#include "game/widgets/widget_world.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"

#include <new>

CSimpleTooltip::CSimpleTooltip(CWorldPrivate* privateBlock, uint16_t id) : CTooltip(privateBlock, id)
{
    // The base constructor has stored its own kind, so this must come after it.
    m_nKind = ELEMENT_KIND_SIMPLE_TOOLTIP;
}

CSimpleTooltip::~CSimpleTooltip() = default;

// Called by the base on release and on a refused load. The base resets its record count right
// after, so the count does not outlast the records.
void CSimpleTooltip::FreeKind()
{
    m_aParts.clear();
    m_pBlock.reset();
}

ResultCode CSimpleTooltip::AllocStateBlock()
{
    // Allocated without throwing, so that running out of memory refuses the load through the
    // result code.
    m_pBlock.reset(new (std::nothrow) SimpleTooltipBlock());
    return m_pBlock != nullptr ? RESULT_OK : RESULT_FAIL;
}

TooltipStateBlock* CSimpleTooltip::GetStateBlock()
{
    return m_pBlock.get();
}

ResultCode CSimpleTooltip::AllocParts()
{
    return AllocRecords(&m_aParts);
}

TooltipPart* CSimpleTooltip::GetPart(uint32_t index)
{
    return RecordAt(m_aParts, index);
}

ResultCode CSimpleTooltip::LoadFromRaw(CStream* stream)
{
    // The base must go first: it allocates the block and the records that are filled below.
    if (Failed(CTooltip::LoadFromRaw(stream)))
        return Refuse();
    // The messages follow as one run after all the base records, not interleaved with them.
    for (SimpleTooltipPart& part : m_aParts)
        if (!ReadItem(stream, &part.m_nMessage))
            return Refuse();
    SimpleTooltipBlock* block = m_pBlock.get();
    if (!ReadItem(stream, &block->m_nDoneMessage))
        return Refuse();
    if (Failed(block->m_Actions.Read(stream, m_pPrivate)))
        return Refuse();
    if (!ReadItem(stream, &block->m_nDoneSound))
        return Refuse();
    return Failed(LoadModels()) ? Refuse() : RESULT_OK;
}

ResultCode CSimpleTooltip::SaveState(CStream* stream)
{
    if (Failed(CTooltip::SaveState(stream)) || m_pBlock == nullptr)
        return RESULT_FAIL;
    return WriteItem(stream, m_pBlock->m_nDoneMessage) ? RESULT_OK : RESULT_FAIL;
}

ResultCode CSimpleTooltip::LoadState(CStream* stream, uint32_t version)
{
    // Read into a local, so a short read leaves the current done message in place.
    int32_t message = -1;
    if (Failed(CTooltip::LoadState(stream, version)) || m_pBlock == nullptr || !ReadItem(stream, &message))
        return RESULT_FAIL;
    m_pBlock->m_nDoneMessage = message;
    return RESULT_OK;
}

void CSimpleTooltip::PlaySounds()
{
    if (m_pBlock == nullptr)
        return;
    // The done sound is prepared even for a disabled tooltip, because CheckDone does not look at
    // the disabled flag and can still play it.
    if (!m_bDisabled)
        PrepareTableSound(m_pPrivate, m_pBlock->m_nSound);
    PrepareTableSound(m_pPrivate, m_pBlock->m_nDoneSound);
}

int32_t CSimpleTooltip::TogglePart(uint16_t elementId, uint16_t partIndex, uint8_t fade)
{
    const int32_t index = CTooltip::TogglePart(elementId, partIndex, fade);
    // A negative index means the base toggled nothing, so no message may be queued.
    if (index < 0)
        return index;
    for (const SimpleTooltipPart& part : m_aParts)
        if (part.m_nManagedPart == static_cast<uint16_t>(index))
        {
            // -1 stands for no message.
            if (part.m_nMessage != -1)
                PushMessageId(part.m_nMessage);
            break;
        }
    return index;
}

// Tests all records first and changes nothing until they pass. It does not consult m_bDone, so the
// caller must stop asking once that is set, or the completion would run again.
bool CSimpleTooltip::CheckDone()
{
    // Records without a panel part do not hold up completion. A part index beyond the parts now
    // held counts as not found, which also keeps the array access in range.
    for (const SimpleTooltipPart& part : m_aParts)
        if (part.m_nManagedPart != TOOLTIP_NO_PART &&
            (part.m_nManagedPart >= PartsHeld() ||
             (m_pParts[part.m_nManagedPart].m_nFlags & PART_FOUND) == 0))
            return false;
    if (m_pBlock == nullptr)
        return false;
    if (m_pBlock->m_nDoneMessage != -1)
        PushMessageId(m_pBlock->m_nDoneMessage);
    m_pBlock->m_Actions.RunChanges();
    const CHiddenObjectsWorld* world = World();
    // Set-param runs apart from the other changes because it is given an argument, the current
    // level or the no-argument marker.
    RunSceneAction(m_pBlock->m_Actions.m_pSetParam, world != nullptr
                                                        ? static_cast<uint32_t>(world->m_nCurrentLevel)
                                                        : SCENE_ACTION_NO_ARGUMENT);
    PlayTableSound(m_pPrivate, m_pBlock->m_nDoneSound);
    m_bDone = 1;
    return true;
}

ResultCode CSimpleTooltip::RenderParts()
{
    const ResultCode result = CTooltip::RenderParts();
    // Drawn after the base so that it lies on top, and also when the tooltip is disabled and the
    // base draws nothing.
    if (InDeveloperView())
        DrawCollisionParts([](uint32_t) { return 0xFFFFFFFFu; });
    return result;
}
