#pragma once
// The collecting tooltip: a slot for each collection object of a level, lit when the object is found,
// each slot with a message of its own; when every slot is filled it fires its completion once: a
// message, five scene actions and a sound.
#include "game/levels/tooltip.h"
#include "game/levels/tooltip_actions.h"

#include <memory>
#include <vector>

struct SimpleTooltipPart : TooltipPart
{
    int32_t m_nMessage = -1; // queued when the part is toggled
};

struct SimpleTooltipBlock : TooltipStateBlock
{
    int32_t m_nDoneMessage = -1;
    TooltipActions m_Actions;
    uint16_t m_nDoneSound = 0xFFFF;
};

class CSimpleTooltip : public CTooltip
{
public:
    // Kind 0x2001.
    CSimpleTooltip(CWorldPrivate* privateBlock, uint16_t id);
    ~CSimpleTooltip() override;

    // The tooltip's state, then the done message.
    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;
    // The head, the records' messages, the done message, the five actions, the done sound and the two
    // models of the archive.
    ResultCode LoadFromRaw(CStream* stream) override;
    // The tooltip sound unless disabled, and the done sound, for the scene being started.
    void PlaySounds() override;

    ResultCode AllocStateBlock() override;
    TooltipStateBlock* GetStateBlock() override;
    ResultCode AllocParts() override;
    TooltipPart* GetPart(uint32_t index) override;
    // Also queues the first matching record's message, disabled or not.
    int32_t TogglePart(uint16_t elementId, uint16_t partIndex, uint8_t fade) override;
    // When every mapped part is changed: the done message, show, hide, deactivate and activate, then
    // set-param with the current level, the done sound, and done. True when it fired.
    bool CheckDone() override;
    // In the developer view the collision model shows over the panel in white.
    ResultCode RenderParts() override;

    SimpleTooltipBlock* Block() { return m_pBlock.get(); }

protected:
    void FreeKind() override;

private:
    std::unique_ptr<SimpleTooltipBlock> m_pBlock;
    std::vector<SimpleTooltipPart> m_aParts;
};
