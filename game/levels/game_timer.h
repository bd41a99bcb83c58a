#pragma once
// The HUD clock of timed play: a small model with the time left written on it as minutes and seconds.
// It fades in when a level starts it, counts down in frames of 1/30 s while it runs, reports the frames
// on which the time is up, takes extra seconds and fades out when stopped.
#include "present/managed_object3d.h"

#include <cstddef>
#include <cstdint>

// What Update answers on a frame on which the time is up.
constexpr uint32_t GAME_TIMER_TIME_UP = 2;

class CGameTimer : public CManagedObject3D
{
public:
    // Kind 0x8002, hidden, nothing left.
    CGameTimer(CWorldPrivate* privateBlock, uint16_t id);

    // The scene object only is drawn; both are made.
    ResultCode Load() override;
    // The model "%s_timer_%d.obj.3dx" of the archive, then shown.
    ResultCode Show() override;
    ResultCode Hide() override;
    // The element's record, then the text box: x, y, width, height.
    ResultCode LoadFromRaw(CStream* stream) override;
    // The element's state, then fade, state and frames left.
    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;

    // Frames left := seconds x 30; a hidden or fading-out clock fades in again.
    void Start(uint32_t seconds);
    void AddSeconds(uint32_t seconds);
    // A shown or fading-in clock fades out.
    void Stop();
    // One frame: GAME_TIMER_TIME_UP when the count went below 0 on it, else 0.
    uint32_t UpdateClock();
    // The model at the clock view with that alpha.
    void SetAlpha(uint8_t alpha);
    void ApplyAlpha();
    // "mm:ss" centred in the text box.
    void DrawTime(uint16_t seconds, uint8_t alpha);
    void Render() override;
    void RenderWithAlpha(uint16_t seconds, uint8_t alpha);

    // The whole seconds left as the clock shows them (modulo 65,536).
    uint16_t ShownSeconds() const;
    // "%02d:%02d" of a second count; minutes are not capped.
    static void FormatTime(uint16_t seconds, WCHAR* out, size_t size);

    float m_vPosition[3];
    float m_vSize[2];
    uint32_t m_nTimerState; // TooltipState values
    float m_fAlpha;
    float m_fRemaining; // frames
};
