/*
 * Keeps a list of live effects and owns the quads and textures made for them. Load builds the
 * quads, then the textures the enable mask calls for. An Add method makes an effect, initialises
 * it and passes it to Adopt, which gives it a first step and either lists it or deletes it. Update
 * steps the listed effects and deletes those that report their end, while Render and RenderKinds
 * walk the same list to draw. An effect leaves the list before Destroy deletes it, and Release
 * empties the list before the quads and textures go back.
 */
#include "present/particle_system.h"

#include "core/managed_world.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "present/auto_load.h"
#include "present/particle_effect_kinds.h"

#include <new>

namespace
{
constexpr uint32_t kFormat = 0x28010;
constexpr uint32_t kRenderFlags = 0x20C29;
constexpr uint32_t kVerticesPerSprite = 4;
constexpr uint32_t kTextureFlags = 0x1; // shared through the cache
constexpr uint32_t kTextureFormat = 0xD2;

// Both u values come first, then both v values. Cell 2 is {0.5, 1, 0, 0.5}: the right half in u
// and the first half in v.
struct Cell
{
    float m_fU0, m_fU1, m_fV0, m_fV1;
};
constexpr Cell kCells[] = {
    {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.0f, 0.5f},
    {0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 1.0f, 0.5f, 1.0f},
};

struct TextureSetting
{
    const WCHAR* m_szKey;
    const WCHAR* m_szDefault;
    uint32_t m_nKinds; // loaded when the enable mask has one of these
};
// An entry's index is also its slot in m_apTextures. One entry can serve two kinds: star.png loads
// for spin or spark. The text kind has no entry and loads nothing.
constexpr TextureSetting kTextures[PARTICULE_TEXTURE_COUNT] = {
    {u"FIREMORK_TEXTURE_FILE_NAME", u"firework.png", PARTICULE_PULSE},
    {u"STAR_TEXTURE_FILE_NAME", u"star.png", PARTICULE_SPIN | PARTICULE_SPARK},
    {u"PULSE_TEXTURE_FILE_NAME", u"pulse.png", PARTICULE_BLINK},
};

} // namespace

CParticuleSystem::CParticuleSystem(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_nEnableMask(0xFFFFFFFF), m_pSprites(nullptr), m_apTextures{},
      m_pfnTextCallback(nullptr), m_pTextCallbackData(nullptr)
{
}

CParticuleSystem::~CParticuleSystem()
{
    Clear();
}

float CParticuleSystem::FrameStep() const
{
    // A timer factor of 1 stands for a thirtieth of a second, so a factor of 2 gives a step of
    // about 0.0667.
    return static_cast<float>(m_pPrivate->m_dTimerFactor) * 0.033333335f;
}

ResultCode CParticuleSystem::Load(const ParticuleSprite* sprites)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // Load is refused while m_pSprites is set. That includes an object left by a Load that failed
    // further down, so Release must run before another try.
    if (engine == nullptr || sprites == nullptr || m_pSprites != nullptr)
        return RESULT_FAIL;
    m_pSprites = engine->CreateObject(kFormat, kRenderFlags);
    if (m_pSprites == nullptr)
        return RESULT_FAIL;
    const uint32_t count = PARTICULE_SPRITE_COUNT * kVerticesPerSprite;
    if (Failed(m_pSprites->Create(PARTICULE_SPRITE_COUNT, count, count)) || Failed(m_pSprites->Lock()))
        return RESULT_FAIL;
    for (uint32_t k = 0; k < PARTICULE_SPRITE_COUNT; ++k)
    {
        const uint32_t first = kVerticesPerSprite * k;
        // The cell number is unsigned, so one upper test is enough. A sprite beyond the table
        // skips its vertices but still gets its batch, which keeps batch k equal to sprite k.
        if (sprites[k].m_nCell < sizeof(kCells) / sizeof(kCells[0]))
        {
            const Cell& c = kCells[sprites[k].m_nCell];
            // The quad is centred on its own origin: a size of 2 puts the corners at -1 and 1.
            const float s = sprites[k].m_fSize / 2.0f;
            m_pSprites->SetVertex(first, -s, -s, 0.0f, 0xFFFFFFFF, c.m_fU0, c.m_fV0, 0, 0, 0, 0);
            m_pSprites->SetVertex(first + 1, s, -s, 0.0f, 0xFFFFFFFF, c.m_fU1, c.m_fV0, 0, 0, 0, 0);
            m_pSprites->SetVertex(first + 2, -s, s, 0.0f, 0xFFFFFFFF, c.m_fU0, c.m_fV1, 0, 0, 0, 0);
            m_pSprites->SetVertex(first + 3, s, s, 0.0f, 0xFFFFFFFF, c.m_fU1, c.m_fV1, 0, 0, 0, 0);
        }
        // Sprites share no vertices. Sprite 3 starts at 4 x 3 = 12, and its batch covers 12 to 15.
        m_pSprites->SetBatch(k, first, kVerticesPerSprite, first, kVerticesPerSprite, 2, 0, 1, -1);
        m_pSprites->SetIndexRange(first, kVerticesPerSprite);
    }
    m_pSprites->Unlock(1);
    return LoadTextures();
}

ResultCode CParticuleSystem::LoadTextures()
{
    const CManagedWorld* world = dynamic_cast<CManagedWorld*>(m_pPrivate->m_pWorld);
    // A world that is not a CManagedWorld fails the cast and gets texture source 0.
    const uint8_t source = world != nullptr ? static_cast<uint8_t>(world->GetTextureSource()) : 0;
    for (uint32_t i = 0; i < PARTICULE_TEXTURE_COUNT; ++i)
    {
        // The mask is read for textures here and not again. A kind enabled after Load can be
        // added, but a texture skipped here stays null.
        if ((m_nEnableMask & kTextures[i].m_nKinds) == 0)
            continue;
        m_apTextures[i] = AutoLoadTextureFromParamEx(source, kTextureFlags, kTextureFormat, u"PARTICULES",
                                                     kTextures[i].m_szKey, kTextures[i].m_szDefault,
                                                     m_pPrivate->m_pParamPath, m_pPrivate);
        // Textures loaded before the failing one keep their slots until Release.
        if (m_apTextures[i] == nullptr)
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CParticuleSystem::Release()
{
    // The effects go first, while the sprites and textures they draw with still exist.
    Clear();
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (m_pSprites != nullptr && engine != nullptr)
        engine->ReleaseObject(m_pSprites);
    // The null pointer lets Release run twice and lets Load make a new object.
    m_pSprites = nullptr;
    for (C3DTexture*& texture : m_apTextures)
    {
        if (texture != nullptr && engine != nullptr)
            engine->ReleaseTexture(texture, 1);
        texture = nullptr;
    }
    return RESULT_OK;
}

void CParticuleSystem::Update()
{
    const float step = FrameStep();
    void* item = m_listEffects.GetFirst();
    while (item != nullptr)
    {
        auto* effect = static_cast<CParticuleEffect*>(item);
        if (effect->Advance(step))
        {
            // RemoveCurrent answers the item after the removed one, so this branch must not call
            // GetNext as well, or an effect would miss its step.
            item = m_listEffects.RemoveCurrent(true);
            Destroy(effect);
        }
        else
            item = m_listEffects.GetNext();
    }
}

void CParticuleSystem::Render()
{
    // GetNext takes no argument: the list itself holds the place of the walk. Code reached from an
    // effect's Render must not start another walk of this list.
    for (void* item = m_listEffects.GetFirst(); item != nullptr; item = m_listEffects.GetNext())
        static_cast<CParticuleEffect*>(item)->Render();
}

void CParticuleSystem::RenderKinds(uint32_t kinds)
{
    for (void* item = m_listEffects.GetFirst(); item != nullptr; item = m_listEffects.GetNext())
    {
        auto* effect = static_cast<CParticuleEffect*>(item);
        if ((effect->GetKind() & kinds) != 0)
            effect->Render();
    }
}

uint32_t CParticuleSystem::SetEnableMask(uint32_t mask)
{
    // Answers the new mask, not the one it replaces. Effects already listed live on when their
    // kind is switched off.
    m_nEnableMask = mask;
    return m_nEnableMask;
}

C3DContainerTextCallback CParticuleSystem::SetTextCallback(C3DContainerTextCallback callback)
{
    // The answer is the callback just stored, so a caller that wants to put the old one back must
    // read the field beforehand.
    m_pfnTextCallback = callback;
    return m_pfnTextCallback;
}

void* CParticuleSystem::SetTextCallbackData(void* data)
{
    m_pTextCallbackData = data;
    return m_pTextCallbackData;
}

// The caller must have taken the effect off the list, as nothing here does. Release needs the
// whole object and so runs before delete.
void CParticuleSystem::Destroy(CParticuleEffect* effect)
{
    effect->Release();
    delete effect;
}

CParticuleEffect* CParticuleSystem::Adopt(CParticuleEffect* effect, ResultCode init)
{
    // The tests stop at the first that holds: a failed Init is not stepped, and an effect that
    // ends in its first step is not listed. Adopt owns the effect from here on, and on null it has
    // already been deleted.
    if (Failed(init) || effect->Advance(FrameStep()) || Failed(m_listEffects.AddTail(effect)))
    {
        Destroy(effect);
        return nullptr;
    }
    return effect;
}

CParticuleEffect* CParticuleSystem::AddPulse(const float* position, uint32_t texture, uint32_t sprite,
                                             uint32_t easing, float duration, uint32_t color,
                                             const float* matrix)
{
    // The mask is tested before anything is allocated. The other Add methods follow the same
    // steps.
    if ((m_nEnableMask & PARTICULE_PULSE) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) CParticuleEffectPulse(m_pPrivate, this);
    if (effect == nullptr)
        return nullptr;
    // Init has finished before Adopt starts, because its result is one of the arguments.
    return Adopt(effect, effect->Init(position, texture, sprite, easing, duration, color, matrix));
}

CParticuleEffect* CParticuleSystem::AddSpin(const float* position, uint32_t texture, uint32_t sprite,
                                            uint32_t easing, float duration, uint32_t color,
                                            const float* matrix)
{
    if ((m_nEnableMask & PARTICULE_SPIN) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) CParticuleEffectSpin(m_pPrivate, this);
    if (effect == nullptr)
        return nullptr;
    return Adopt(effect, effect->Init(position, texture, sprite, easing, duration, color, matrix));
}

CParticuleEffect* CParticuleSystem::AddBlink(const float* position, uint32_t texture, uint32_t sprite,
                                             uint32_t easing, float duration, uint8_t randomPhase,
                                             uint32_t color, const float* matrix)
{
    if ((m_nEnableMask & PARTICULE_BLINK) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) CParticuleEffectBlink(m_pPrivate, this);
    if (effect == nullptr)
        return nullptr;
    return Adopt(effect,
                 effect->Init(position, texture, sprite, easing, duration, randomPhase, color, matrix));
}

CParticuleEffect* CParticuleSystem::AddSpark(const float* position, uint32_t texture, uint32_t sprite,
                                             uint32_t easing, const float* velocity, float gravity,
                                             float duration, uint32_t color, const float* matrix)
{
    if ((m_nEnableMask & PARTICULE_SPARK) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) CParticuleEffectSpark(m_pPrivate, this);
    if (effect == nullptr)
        return nullptr;
    return Adopt(effect,
                 effect->Init(position, texture, sprite, easing, velocity, gravity, duration, color, matrix));
}

CParticuleEffect* CParticuleSystem::AddText(const float* position, const WCHAR* text, uint8_t copy,
                                            float scaleX, float scaleY, uint16_t textFlags, float duration,
                                            uint32_t color)
{
    if ((m_nEnableMask & PARTICULE_TEXT) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) CParticuleEffectText(m_pPrivate, this);
    if (effect == nullptr)
        return nullptr;
    return Adopt(effect, effect->Init(position, text, copy, scaleX, scaleY, textFlags, duration, color));
}

// Looks the pointer up without reading through it here. SetEffectPosition and RemoveEffect ask
// this first, because Update may have deleted the effect since its Add method answered it.
bool CParticuleSystem::IsListed(CParticuleEffect* effect)
{
    return effect != nullptr && m_listEffects.Find(effect) != nullptr;
}

void CParticuleSystem::SetEffectPosition(CParticuleEffect* effect, const float* position)
{
    if (IsListed(effect))
        effect->SetPosition(position);
}

void CParticuleSystem::Clear()
{
    void* item = m_listEffects.GetFirst();
    while (item != nullptr)
    {
        auto* effect = static_cast<CParticuleEffect*>(item);
        // The removal fetches the next item before Destroy frees the current one.
        item = m_listEffects.RemoveCurrent(true);
        Destroy(effect);
    }
}

void CParticuleSystem::RemoveKinds(uint32_t kinds)
{
    void* item = m_listEffects.GetFirst();
    while (item != nullptr)
    {
        auto* effect = static_cast<CParticuleEffect*>(item);
        const uint32_t kind = effect->GetKind();
        // All the effect's bits must lie in the mask, where RenderKinds needs just one. A kind of
        // 0x3 would be drawn for mask 0x1 but not removed by it.
        if ((kind & kinds) == kind)
        {
            item = m_listEffects.RemoveCurrent(true);
            Destroy(effect);
        }
        else
            item = m_listEffects.GetNext();
    }
}

void CParticuleSystem::RemoveEffect(CParticuleEffect* effect)
{
    if (!IsListed(effect))
        return;
    // Unlinking comes first, so the list does not keep a pointer to a deleted effect.
    m_listEffects.Remove(effect);
    Destroy(effect);
}

ResultCode CParticuleSystem::Reserved(uint32_t)
{
    return RESULT_OK;
}
