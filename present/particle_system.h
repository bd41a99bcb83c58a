#pragma once
// The world's live particle effects and what they draw with: one object of 20 sprite quads, each showing
// a whole texture or a quarter of it, and up to three textures named in the [PARTICULES] settings. An
// enable mask says which kinds may be made and which textures load. Effects advance by the frame's time
// step, end when their time is up and are drawn all together or by kind.
#include "core/list.h"
#include "engine3d/container_text.h"
#include "present/particle_effect.h"
#include "present/world_component.h"

#include <cstdint>

class C3DObject;
class C3DTexture;

// One sprite quad: its edge length in units and the part of the texture it shows (0 the whole texture,
// 1 to 4 the quarters left to right, top to bottom; another value leaves the quad's vertices unset).
struct ParticuleSprite
{
    float m_fSize;
    uint32_t m_nCell;
};

class CParticuleSystem : public CWorldComponent
{
public:
    // No object, no textures, no effects, every kind enabled.
    explicit CParticuleSystem(CWorldPrivate* privateBlock);
    // Deletes the effects still listed; the object and textures go back in Release.
    ~CParticuleSystem() override;

    using CWorldComponent::Load;
    // The effects, the sprite object and the three textures go back.
    ResultCode Release() override;
    // Advances every effect by the frame's step, deleting those that end.
    void Update() override;
    void Render() override;
    // The sprite object from 20 records and the textures the enable mask needs; RESULT_FAIL when the
    // object cannot be made or a texture does not load (the loader logged it).
    virtual ResultCode Load(const ParticuleSprite* sprites);
    // The effects of the kinds that share a bit with the mask.
    virtual void RenderKinds(uint32_t kinds);
    virtual uint32_t SetEnableMask(uint32_t mask);
    virtual C3DContainerTextCallback SetTextCallback(C3DContainerTextCallback callback);
    virtual void* SetTextCallbackData(void* data);

    // Each answers the new effect, or null when its kind is not enabled or it ended at its first step.
    // The effect stays valid until it ends or is removed.
    virtual CParticuleEffect* AddPulse(const float* position, uint32_t texture, uint32_t sprite,
                                       uint32_t easing, float duration, uint32_t color, const float* matrix);
    virtual CParticuleEffect* AddSpin(const float* position, uint32_t texture, uint32_t sprite,
                                      uint32_t easing, float duration, uint32_t color, const float* matrix);
    virtual CParticuleEffect* AddBlink(const float* position, uint32_t texture, uint32_t sprite,
                                       uint32_t easing, float duration, uint8_t randomPhase, uint32_t color,
                                       const float* matrix);
    virtual CParticuleEffect* AddSpark(const float* position, uint32_t texture, uint32_t sprite,
                                       uint32_t easing, const float* velocity, float gravity, float duration,
                                       uint32_t color, const float* matrix);
    virtual CParticuleEffect* AddText(const float* position, const WCHAR* text, uint8_t copy, float scaleX,
                                      float scaleY, uint16_t textFlags, float duration, uint32_t color);
    // Only an effect still listed moves.
    virtual void SetEffectPosition(CParticuleEffect* effect, const float* position);
    virtual void Clear();
    // The effects whose kind bits all lie in the mask.
    virtual void RemoveKinds(uint32_t kinds);
    // Nothing when the effect is not listed.
    virtual void RemoveEffect(CParticuleEffect* effect);
    virtual ResultCode Reserved(uint32_t value);

    CList m_listEffects;
    uint32_t m_nEnableMask;
    C3DObject* m_pSprites;
    C3DTexture* m_apTextures[PARTICULE_TEXTURE_COUNT];
    C3DContainerTextCallback m_pfnTextCallback;
    void* m_pTextCallbackData;

private:
    // The frame's length in seconds.
    float FrameStep() const;
    // Lists an initialised effect that lives on after its first step; otherwise deletes it.
    CParticuleEffect* Adopt(CParticuleEffect* effect, ResultCode init);
    static void Destroy(CParticuleEffect* effect);
    bool IsListed(CParticuleEffect* effect);
    ResultCode LoadTextures();
};
