#pragma once
// The dark of a scene played by flashlight: black everywhere but a lit disc that follows the pointer.
// When the pointer rests the light goes out after FLASHLIGHT_SECONDS_SHOWED; a touch or a move inside
// the playfield lights it again where the pointer is.
#include "present/world_component.h"

#include <cstdint>

class C3DObject;
class CPlayfield;

enum FlashlightState : uint32_t
{
    FLASHLIGHT_FADING_IN = 0,
    FLASHLIGHT_SHOWN = 1,
    FLASHLIGHT_FADING_OUT = 2,
    FLASHLIGHT_OFF = 3
};

class CFlashlight : public CWorldComponent
{
public:
    explicit CFlashlight(CWorldPrivate* privateBlock);
    ~CFlashlight() override = default;

    // Reads [FLASHLIGHT], builds the mask and the cover and loads the light picture; the light at the
    // centre of the scene picture. 0, or RESULT_FAIL when an object or the picture fails.
    ResultCode Load() override;
    ResultCode Release() override;
    void Update() override;
    // The darkness frame, the light picture, then the cover.
    void Render() override;
    // Both answer RESULT_FAIL: the pointer goes on to the scene.
    virtual ResultCode OnPointerDown(float x, float y);
    virtual ResultCode OnPointerMove(float x, float y, float* delta);
    virtual ResultCode OnPointerHook(float x, float y);

    // Off, at the centre of the scene picture.
    void Reset();
    // Fully lit at a point of the scene (the tutorial pages).
    void RenderAt(const float* position);
    // Where the playfield lies; without one the menu bar and toolbar take no room.
    void SetPlayfield(const CPlayfield* playfield) { m_pPlayfield = playfield; }

    C3DObject* m_pMaskObject;
    C3DObject* m_pCoverObject;
    float m_fMoveTestDistance;
    float m_fTimerStep;
    FlashlightState m_nState;
    float m_fProgress;
    float m_fDisplayTimer;
    float m_vLightPosition[3];

private:
    bool InPlayfield(float x, float y) const;
    void PlaceMatrix(const float* position);
    void CentreLight();

    const CPlayfield* m_pPlayfield;
};
