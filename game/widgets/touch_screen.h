#pragma once
// Two marks (one per finger of a pinch) that show where the pointer touched: placed at full strength,
// they fade out over about 13 frames.
#include "game/world/input_targets.h"
#include "platform/win32/win32_types.h"
#include "present/world_component.h"

#include <cstdint>

class C3DObject;

constexpr uint32_t TOUCH_MARK_COUNT = 2;

struct TouchMark
{
    uint8_t m_bShown;
    float m_vPosition[3];
    float m_fAlpha;
};

class CTouchScreen : public CWorldComponent, public CTouchScreenInput
{
public:
    explicit CTouchScreen(CWorldPrivate* privateBlock);
    ~CTouchScreen() override = default;

    using CWorldComponent::Load;
    // Gives the mark object back; 0.
    ResultCode Release() override;
    void Update() override;
    void Render() override;
    // The mark square of side 2 x halfWidth in the colour, its texture from the archive by the settings
    // key; 0, or RESULT_FAIL when the object cannot be made or the picture loaded.
    virtual ResultCode Load(float halfWidth, uint32_t color, const WCHAR* section, const WCHAR* key);
    // Places mark `index` (above 1: mark 1) at (x, y) at full strength.
    void AddMark(float x, float y, uint32_t index) override;

    uint8_t m_bAnyShown;
    C3DObject* m_pMarkObject;
    TouchMark m_aMarks[TOUCH_MARK_COUNT];
};
