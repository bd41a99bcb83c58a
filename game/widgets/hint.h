#pragma once
// The hint button at the foot of the menu bar: a dial of fifteen charge steps with the number of hints
// left on it, spent by a click on the full dial; and the hint marker that then fades in over the scene,
// turns slowly and fades out. The count and the charge travel with the profile.
#include "game/saves/profile_blocks.h"
#include "game/world/input_targets.h"
#include "present/world_component.h"

#include <cstdint>

class C3DContainerText;
class C3DObject;
class CStream;

// What the hint tells the level being played.
class CHintLevel
{
public:
    virtual ~CHintLevel() = default;
    // Every frame in which the dial is full.
    virtual void OnHintCharged() = 0;
};

enum HintMarkerState : uint32_t
{
    HINT_MARKER_OFF = 0,
    HINT_MARKER_FADING_IN = 1,
    HINT_MARKER_SHOWN = 2,
    HINT_MARKER_FADING_OUT = 3
};

// The dial's pictures: 0 to 14 the charge steps, 15 the disabled dial.
constexpr uint8_t HINT_TIMER_FULL = 14;
constexpr uint8_t HINT_TIMER_DISABLED = 15;
// The count before a profile's state was read.
constexpr uint16_t HINT_COUNT_UNSET = 0xFFFF;

class CHint : public CWorldComponent, public CHintInput, public CProfileBlock
{
public:
    explicit CHint(CWorldPrivate* privateBlock);
    ~CHint() override;

    // The settings, the dial and marker objects and the count text; RESULT_FAIL when an object cannot be
    // made or a texture does not load.
    ResultCode Load() override;
    ResultCode Release() override;
    // "%s_menu_hint.raw": the hint sound's index.
    virtual ResultCode LoadFromRaw(CStream* stream);
    // Registers the hint sound for the level that starts.
    virtual void PrepareSound();

    // The frame's charge, while enabled and hints are left; level: told while the dial is full (may be
    // null).
    void UpdateCharge(CHintLevel* level);
    void UpdateMarker();
    // y 0: at the timer position; else centred on the screen's width at that height.
    void RenderButton(float y);
    void RenderMarker();
    // Pictures 6, 10 and 14 side by side at that height.
    void RenderChargeSteps(float y);
    // Spends a hint when the dial is full (any time in developer mode) and both the press and the
    // release lie strictly inside the dial; 0 taken.
    ResultCode OnClick(float x, float y) override;
    void ShowHint(float x, float y, float z, float factorX, float factorY, uint8_t onTop);
    // A marker fading in or shown starts to fade out.
    void FadeOutMarker() override;
    void ResetMarker();
    // At most the maximum count.
    void AddHints(uint16_t count);
    void FillCharge();
    void ResetCharge();
    void SetEnabled(bool enabled);
    void RefreshCountText();
    // HintCharge: u8 enabled, f32 charge, u16 count.
    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;

    uint8_t m_bEnabled;
    uint8_t m_nTimerFrame;
    float m_fFullCharge;
    float m_fCharge;
    float m_fTimerHalfWidth;
    float m_vTimerPosition[3];
    C3DObject* m_pTimer;
    C3DObject* m_pMarker;
    HintMarkerState m_nMarkerState;
    float m_fMarkerAngle;
    float m_fMarkerProgress;
    float m_fFadeInSpeed;
    float m_fRenderingSpeed;
    float m_fFadeOutSpeed;
    float m_vMarkerPosition[3];
    float m_afMarkerFactors[2];
    uint8_t m_bMarkerOnTop;
    uint16_t m_nMaxCount;
    uint16_t m_nMinStarCount;
    uint16_t m_nStartCount;
    uint16_t m_nCount;
    uint16_t m_nSoundIndex;
    C3DContainerText* m_pCountText;

private:
    void ReadSettings();
    ResultCode BuildObjects();
    // Draws dial picture k centred at (x, y).
    void DrawDial(uint32_t picture, float x, float y);
    // The count text at (x, y).
    void DrawCount(float x, float y);
};
