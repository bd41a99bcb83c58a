#pragma once
// What the world's message operations ask of the levels and tooltips: the queue of game-string ids they
// push for the "ingame" pop-up, and a level's intro message for the "waiting" pop-up. The world finds
// these faces on its elements with dynamic_cast; an element without them has no message.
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

class CIntroMessageSource
{
public:
    virtual ~CIntroMessageSource() = default;
    // The intro message of the param (-1: the level's own choice) when it is due, -1 none.
    virtual int32_t TakeIntroMessageId(int32_t param) = 0;
    // The intro sound of the current param, 0xFFFF none.
    virtual uint16_t GetIntroSound() = 0;
    // The level shows no message of its own any more.
    virtual void ClearCurrentMessage() = 0;
};

// The source whose message goes next into the "ingame" pop-up: the level's queue first, else the first
// tooltip, in construction order, that has one queued; null when none has.
CMessageSource* NextMessageSource(CManagedObject3D* level, CManagedObject3D* const* tooltips, uint32_t count);
