#pragma once
// The tooltip that takes objects from the scene: a clicked object linked to it opens the panel holding
// that object as its selection, and a click on the slot where it belongs takes it. A slot may need
// several objects; a wrong slot answers with a message and a sound. Triggers group slots and fire once
// when all of theirs are complete. Its messages go to the current level's queue.
#include "game/levels/tooltip.h"
#include "game/levels/tooltip_actions.h"

#include <memory>
#include <vector>

// No object selected.
constexpr uint32_t TOOLTIP_NO_SELECTION = 0xFFFFFFFFu;

// An object of a level: element id (the level's index) in the high 16 bits, part index in the low.
inline uint32_t MakePartRef(uint16_t elementId, uint16_t partIndex)
{
    return static_cast<uint32_t>(elementId) << 16 | partIndex;
}

// What a conditional tooltip asks of the hidden-object scene whose object it took.
class CTooltipScene
{
public:
    virtual ~CTooltipScene() = default;
    // The scene finds the part as if the player had clicked it.
    virtual void OnPartFound(uint32_t part, uint8_t chained, uint16_t origin) = 0;
};

struct ConditionalTooltipPart : TooltipPart
{
    std::vector<uint32_t> m_aAccepted; // objects this slot takes
    uint16_t m_nRemaining = 0;         // objects still needed; 0: complete
    int32_t m_nMatchMessage = -1;
    uint16_t m_nMatchSound = 0xFFFF;
    int32_t m_nWrongMessage = -1;
    uint16_t m_nWrongSound = 0xFFFF;
    int32_t m_nCompletionMessage = -1;
};

struct TooltipTrigger
{
    std::vector<uint16_t> m_aSlots; // indices of part records
    uint16_t m_bArmed = 1;
    int32_t m_nMessage = -1;
    TooltipActions m_Actions;
    uint16_t m_nSound = 0xFFFF;
};

class CConditionalTooltip : public CTooltip
{
public:
    // Kind 0x2002, no selection, no triggers.
    CConditionalTooltip(CWorldPrivate* privateBlock, uint16_t id);
    ~CConditionalTooltip() override;

    // A selection: a click on the slot that takes it hands the object to the scene; the button part
    // closes; the background refuses while no slot was hit; otherwise a hit slot answers wrong, the panel
    // closes and the click goes on (RESULT_FAIL). Without a selection the base's click.
    ResultCode OnClick(float x, float y) override;
    // The tooltip's state, the selection, each record's remaining count and each trigger's armed flag.
    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;
    // The head, the slot records, the triggers and the two models of the archive.
    ResultCode LoadFromRaw(CStream* stream) override;
    // The records' sounds unless disabled, and the triggers' sounds.
    void PlaySounds() override;

    ResultCode AllocStateBlock() override;
    TooltipStateBlock* GetStateBlock() override;
    ResultCode AllocParts() override;
    TooltipPart* GetPart(uint32_t index) override;
    // Opens the panel; a selection other than TOOLTIP_NO_SELECTION becomes the tooltip's (true).
    bool Open(uint32_t selection) override;
    // Points the hint at the slot that takes the selection.
    void ShowHint() override;
    // In the developer view the collision model shows over the panel: grey, collecting slots and
    // buttons lit when shown, and the slots that take the selection in green on top.
    ResultCode RenderParts() override;

    // The object r taken by the slot h of this tooltip: every slot of every conditional tooltip that
    // accepts it counts down, this tooltip's records of h answer with their message and sound, and this
    // tooltip's armed triggers whose slots are complete fire. RESULT_FAIL outside a hidden-object scene.
    virtual ResultCode OnObjectFound(uint32_t hitPart, uint32_t record, uint16_t elementId,
                                     uint16_t partIndex, uint32_t selection);
    // A slot clicked with an object it does not take: its wrong message and sound.
    virtual ResultCode OnPartClicked(uint32_t hitPart, uint32_t record);
    void PlayPartSound(uint16_t sound);

    ConditionalTooltipPart* Record(uint32_t index) { return RecordAt(m_aParts, index); }
    std::vector<TooltipTrigger>& Triggers() { return m_aTriggers; }

    uint32_t m_nSelection;

protected:
    void FreeKind() override;

private:
    // The current level when it is a hidden-object scene, else null.
    CManagedObject3D* CurrentScene() const;
    void PushLevelMessage(int32_t id);
    // Counts down this tooltip's records that take the object; the ones of managed part h answer.
    void CountDown(uint32_t selection, int32_t hitPart);
    void FireTriggers();

    TooltipStateBlock m_Block;
    std::vector<ConditionalTooltipPart> m_aParts;
    // A record of the part accepts the current selection.
    bool TakesSelection(uint32_t part) const;
    std::vector<TooltipTrigger> m_aTriggers;
};
