#pragma once
// One part of a scene element: subset i of the element's scene and collision objects.
#include <cstdint>

enum ManagedPartFlags : uint32_t
{
    PART_SHOWN = 0x1,
    PART_ACTIVE = 0x2,      // can be clicked or found
    PART_FOUND = 0x4,       // found or toggled by the player
    PART_FADING_IN = 0x8,   // alpha runs up to 1, then the part is shown
    PART_FADING_OUT = 0x10, // alpha runs down to 0, then the part is hidden
    PART_UNLISTED = 0x20,   // found without a toolbar entry
    PART_PINNED = 0x40      // drawn and hit-tested with the screen-fixed view
};

// The object kind of a ghost object, which a snapshot restore brings back whatever kind is asked for.
constexpr uint32_t PART_KIND_GHOST = 8;

struct CManagedPart
{
    uint8_t m_nTag;
    uint32_t m_nObjectKind;
    uint32_t m_nObjectId;
    uint32_t m_nFlags; // ManagedPartFlags
    float m_fAlpha;    // 0 invisible to 1 opaque; not in the construction record
    float m_vCenter[3];
    float m_vAnchor[3];     // where particle effects are placed
    uint8_t m_bWholeBlocks; // 0: the opacity mask decides which clicks are blocked
    float m_fRadius;
    uint16_t m_nTooltip; // 1 + index of the claiming conditional tooltip; 0 none
    float m_fParallaxX;
    float m_fParallaxY;
    uint8_t m_nAux;
    uint8_t m_nMask; // opacity mask index
};

// Bytes of one part in a construction record.
constexpr uint32_t PART_RECORD_SIZE = 54;
