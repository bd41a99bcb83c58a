#pragma once
// The head of the game's data block (the private block's m_pGameData): the fields that the engine side
// reads. The game's block derives from this record, so that its first byte stays the developer flag and
// the scene elements find their fields without knowing the rest of the block.
#include "core/world_private.h"

#include <cstdint>

// Reference size of the scene pictures when the game gives none.
constexpr float ELEMENT_DEFAULT_REF_WIDTH = 1024.0f;
constexpr float ELEMENT_DEFAULT_REF_HEIGHT = 768.0f;

struct ElementGameData
{
    uint8_t m_bDeveloper;
    // Reference size of the scene pictures, read before any element is made.
    float m_fBackgroundTextureWidth;
    float m_fBackgroundTextureHeight;
    // Parts of every element read so far; a profile must match it.
    uint32_t m_nPartTotal;
    // View tilt: x and y within -1 to 1, the parallax of parts.
    float m_vViewDirection[3];
    // The scene view: translation by the camera position, uniform scale by the zoom.
    float m_mCamera[16];
    // The screen-fixed view: the fit of the window to the reference size.
    float m_mFitView[16];
};

// The game's block seen as its head; null when the world has none. The game stores its block through
// a pointer to this head.
inline ElementGameData* GetElementGameData(const CWorldPrivate* privateBlock)
{
    return privateBlock != nullptr ? static_cast<ElementGameData*>(privateBlock->m_pGameData) : nullptr;
}
