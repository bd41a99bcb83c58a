#pragma once
// The display's brightness through the screen's gamma ramp, whatever the renderer: the desktop's ramp is
// saved at Load, a linear ramp of the chosen brightness replaces it while the game has the focus, and
// the saved ramp comes back on focus loss and at Release. Only the desktop platform (row 0) has a ramp;
// elsewhere the ramp operations answer RESULT_FAIL and touch nothing.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

struct CWorldPrivate;

constexpr uint16_t BRIGHTNESS_DEFAULT = 127;
constexpr uint16_t BRIGHTNESS_MAX = 255;
// SetBrightness's argument that applies the stored brightness again.
constexpr uint16_t BRIGHTNESS_REAPPLY = 0xFFFF;
constexpr uint32_t GAMMA_RAMP_ENTRIES = 256;

class CBrightnessManager : public CBaseObject
{
public:
    explicit CBrightnessManager(CWorldPrivate* privateBlock);

    // Saves the desktop's ramp; 0 whatever happened.
    virtual ResultCode Load();
    // Gives the desktop its saved ramp back; 0.
    virtual ResultCode Release();

    // Stores the brightness (255 at most; BRIGHTNESS_REAPPLY keeps the stored one) and sets its ramp:
    // 0, or RESULT_FAIL off the desktop platform, without a saved ramp to come back to, or when the
    // screen refuses the ramp.
    ResultCode SetBrightness(uint16_t value);
    // 0 once a ramp is saved (now or earlier), else RESULT_FAIL.
    ResultCode SaveGammaRamp();
    // Sets the saved ramp: 0, or RESULT_FAIL without one, off the desktop platform or when refused.
    ResultCode RestoreGammaRamp();

    // Entry i of every channel for the brightness: min(i x (brightness + 128), 65535).
    static void BuildRamp(uint16_t brightness, uint16_t ramp[3][GAMMA_RAMP_ENTRIES]);

    CWorldPrivate* m_pPrivate;
    uint16_t m_nBrightness;
    uint8_t m_bSaved;
    uint16_t m_aSavedRamp[3][GAMMA_RAMP_ENTRIES];

private:
    bool OnDesktop() const;
    // The ramp set on the screen's device context; true when the screen took it.
    static bool SetScreenRamp(uint16_t ramp[3][GAMMA_RAMP_ENTRIES]);
};
