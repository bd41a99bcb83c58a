#pragma once
// What the world's message operations ask of the levels and tooltips: the queue of game-string ids they
// push for the "ingame" pop-up. The world finds this face on its elements with dynamic_cast; an element
// without it has no message.
#include <cstdint>

class CManagedObject3D;

class CMessageSource
{
public:
    virtual ~CMessageSource() = default;
    // The first queued game-string id, -1 none.
    virtual int32_t PeekMessageId() const = 0;
    virtual void PopMessageId() = 0;
};

// The source whose message goes next into the "ingame" pop-up: the level's queue first, else the first
// tooltip, in construction order, that has one queued; null when none has.
CMessageSource* NextMessageSource(CManagedObject3D* level, CManagedObject3D* const* tooltips, uint32_t count);
