#pragma once
// A copy of the last rendered frame as a texture on a full-screen quad: the game shows it frozen under
// a menu, or fades it out over the next scene after a capture.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

struct CWorldPrivate;
class C3DEngine;
class C3DObject;
class C3DTexture;

// [TEXTURES] SCREENSHOT_FADE_RATIO_SPEED when the settings have none.
constexpr float SCREENSHOT_DEFAULT_FADE_SPEED = 0.075f;

class CScreenshot : public CBaseObject
{
public:
    explicit CScreenshot(CWorldPrivate* privateBlock);

    virtual ResultCode Reserved1();
    // Gives the quad and the texture back to the engine; 0.
    virtual ResultCode Release();
    // Runs the fade down by the frame's timer factor.
    virtual void Update();
    // Draws the copy with the running fade; nothing once it has faded out.
    virtual ResultCode Render();
    // Makes the texture of the real size (powers of two when the 3D module needs them) and the quad of
    // the virtual screen; RESULT_FAIL leaves what was made until Release.
    virtual ResultCode Load(uint32_t parameter);

    // Draws the quad's subset for the camera's orientation with the alpha (0 to 255).
    void RenderWithAlpha(uint8_t alpha);
    // Copies the frame into the texture (rebuilding both at a new real size) and restarts the fade.
    void Capture(uint8_t update, uint8_t wholeWindow, uint8_t grey, uint32_t level);

    CWorldPrivate* m_pPrivate;
    uint32_t m_nLoadParameter;
    uint16_t m_nCapturedWidth;
    uint16_t m_nCapturedHeight;
    float m_fFadeRatio;
    float m_fFadeSpeed;
    C3DObject* m_pQuad;
    C3DTexture* m_pTexture;

private:
    C3DEngine* Engine() const;
    // The quad's 16 vertices and 4 batches for the texture's share of the real size.
    ResultCode BuildQuad(C3DEngine* engine, float shareX, float shareY);
};

// True when the 3D module of the mask needs power-of-two texture sides.
bool ModuleNeedsPowerOfTwo(uint32_t mask);
