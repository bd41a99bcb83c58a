#pragma once
// The 16-bit entry of the show, hide, activate and deactivate actions: bit 15 set names a part of a
// tooltip, clear a part of a level; bits 8 to 14 the tooltip's or level's index; bits 0 to 7 the part.
// The byte-pair entries of the set-param, pin and unlist actions: low byte a value, high byte a level.
#include <cstdint>

class CHiddenObjectsWorld;
class CManagedObject3D;
struct CManagedPart;

struct SceneActionTarget
{
    bool m_bTooltip = false;
    uint8_t m_nElement = 0;
    uint8_t m_nPart = 0;
};

SceneActionTarget DecodeSceneActionTarget(uint32_t entry);
uint16_t EncodeSceneActionTarget(const SceneActionTarget& target);

struct SceneActionPair
{
    uint8_t m_nValue = 0;
    uint8_t m_nLevel = 0;
};

SceneActionPair DecodeSceneActionPair(uint32_t entry);
uint16_t EncodeSceneActionPair(uint8_t value, uint8_t level);

// The tooltip or level of the world at that index, or null (logged) when there is none.
CManagedObject3D* FindSceneActionTooltip(CHiddenObjectsWorld* world, uint32_t index, const char16_t* action);
CManagedObject3D* FindSceneActionLevel(CHiddenObjectsWorld* world, uint32_t index, const char16_t* action);
// The part of the element, or null (logged) when the element has no such part.
CManagedPart* FindSceneActionPart(CHiddenObjectsWorld* world, CManagedObject3D* element, uint32_t part,
                                  const char16_t* action);
