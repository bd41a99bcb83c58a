// Reads fuzzed bytes as the record of a simple or conditional tooltip, the HUD clock or the labels (the
// first byte chooses), then as the element's profile state, and works what was read: toggles, the
// completion, the object count-down, the fades and the label slides stay inside their arrays.
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "game/levels/conditional_tooltip.h"
#include "game/levels/game_timer.h"
#include "game/levels/labels.h"
#include "game/levels/simple_tooltip.h"

#include <cstdint>
#include <memory>

namespace
{
void WorkTooltip(CTooltip* tooltip, const uint8_t* data, size_t size)
{
    for (uint32_t i = 0; i < tooltip->m_nTooltipParts; ++i)
    {
        const TooltipPart* part = tooltip->GetPart(i);
        Check(part != nullptr);
        Check(part->m_nManagedPart == TOOLTIP_NO_PART || part->m_nManagedPart < tooltip->m_nPartCount);
        const int32_t index = tooltip->TogglePart(part->m_nElementId, part->m_nPartIndex, i & 1);
        Check(index < static_cast<int32_t>(tooltip->m_nPartCount));
    }
    tooltip->CheckDone();
    tooltip->UpdateFade();
    tooltip->RestoreSnapshot(2, size > 1 ? data[1] : -1);
    if (auto* conditional = dynamic_cast<CConditionalTooltip*>(tooltip))
    {
        for (const TooltipTrigger& trigger : conditional->Triggers())
            for (uint16_t slot : trigger.m_aSlots)
                Check(slot < tooltip->m_nTooltipParts);
        conditional->OnObjectFound(0, 0, 0, 0, MakePartRef(0, 0));
        conditional->OnPartClicked(0, 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CStreamMemory stream(STREAM_READ, data + 1, static_cast<uint32_t>(size - 1));
    if (Failed(stream.Open()))
        return 0;
    auto world = std::make_unique<CWorldPrivate>();
    world->m_dTimerFactor = 1.0;
    std::unique_ptr<CManagedObject3D> element;
    switch (data[0] % 4)
    {
    case 0:
        element = std::make_unique<CSimpleTooltip>(world.get(), 0);
        break;
    case 1:
        element = std::make_unique<CConditionalTooltip>(world.get(), 0);
        break;
    case 2:
        element = std::make_unique<CGameTimer>(world.get(), 0);
        break;
    default:
        element = std::make_unique<CLabels>(world.get(), 0);
        break;
    }
    // Without an archive no model loads: what the record held before the models is worked all the same.
    element->LoadFromRaw(&stream);
    element->LoadState(&stream, 0);
    if (auto* tooltip = dynamic_cast<CTooltip*>(element.get()))
        WorkTooltip(tooltip, data, size);
    else if (auto* timer = dynamic_cast<CGameTimer*>(element.get()))
    {
        timer->UpdateClock();
        WCHAR text[16];
        CGameTimer::FormatTime(timer->ShownSeconds(), text, 16);
    }
    else if (auto* labels = dynamic_cast<CLabels*>(element.get()))
        for (int32_t i = -1; i <= static_cast<int32_t>(labels->m_aRecords.size()); ++i)
            labels->SlideOffset(i, 0.5f);
    element->Release();
    stream.Close();
    return 0;
}
