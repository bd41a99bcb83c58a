// The two texture stages of every subset and their loading through the engine's texture cache.
#include "core/log.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object_private.h"
#include "engine3d/texture.h"

namespace
{
constexpr uint32_t ALL_SUBSETS = 0xFFFFFFFFu;
constexpr uint32_t STAGE_COUNT = 2;
} // namespace

// Requests outside the table are ignored without a report. Each filled entry holds one reference
// of its own, so a texture on three subsets is counted three times.
void C3DObjectPrivate::SetTexture(C3DTexture* texture, uint32_t subset, uint32_t stage)
{
    if (stage >= STAGE_COUNT || subset >= m_nSubsetCount || m_ppTextures == nullptr)
        return;
    // The table is flat with two entries per subset: subset 3, stage 1 is entry 2 * 3 + 1 = 7.
    C3DTexture*& entry = m_ppTextures[STAGE_COUNT * subset + stage];
    // The old reference is dropped before the new one is taken, so without this test setting the
    // same texture again could give up its last reference before AddRef runs.
    if (entry == texture)
        return;
    if (entry != nullptr)
        entry->ReleaseRef();
    entry = texture;
    if (texture != nullptr)
        texture->AddRef();
}

// The result is the number of subsets, not the number of entries that changed.
uint32_t C3DObjectPrivate::SetTextureAll(C3DTexture* texture, uint32_t stage)
{
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        SetTexture(texture, subset, stage);
    return m_nSubsetCount;
}

C3DTexture* C3DObjectPrivate::GetTexture(uint32_t subset, uint32_t stage)
{
    if (stage >= STAGE_COUNT || subset >= m_nSubsetCount || m_ppTextures == nullptr)
        return nullptr;
    return m_ppTextures[STAGE_COUNT * subset + stage];
}

// An empty entry and a subset or stage out of range both look like null here, and both count as
// success.
ResultCode C3DObjectPrivate::ReleaseTexture(uint32_t subset, uint32_t stage)
{
    // The pointer is fetched before SetTexture clears the entry, because the engine is handed it
    // afterwards.
    C3DTexture* texture = GetTexture(subset, stage);
    if (texture == nullptr)
        return RESULT_OK;
    SetTexture(nullptr, subset, stage);
    if (m_p3DEngine != nullptr)
        m_p3DEngine->ReleaseTexture(texture, 0);
    return RESULT_OK;
}

ResultCode C3DObjectPrivate::ReleaseTextures(uint32_t stage)
{
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        ReleaseTexture(subset, stage);
    return RESULT_OK;
}

// A failed request returns before any entry is touched, so the textures already set stay in place.
// A null texture that counts as obtained does go through and clears the entries.
ResultCode C3DObjectPrivate::PutTexture(C3DTexture* texture, bool obtained, uint32_t subset, uint32_t stage)
{
    if (!obtained)
        return RESULT_FAIL;
    // The marker must be caught here: SetTexture would take 0xFFFFFFFF for a subset out of range
    // and do nothing.
    if (subset == ALL_SUBSETS)
        SetTextureAll(texture, stage);
    else
        SetTexture(texture, subset, stage);
    return RESULT_OK;
}

namespace
{
// The engine's factory answer for a source that is not empty; an empty source gives null and counts as
// obtained.
struct TextureRequest
{
    C3DTexture* m_pTexture;
    bool m_bObtained;
};

// Keeps apart the two meanings of null. With an empty source the factory is not called and null is
// a valid answer that clears the texture; with a real source, null from the factory or a missing
// engine is a failure.
template <typename Factory> TextureRequest RequestTexture(C3DEngine* engine, bool empty, Factory factory)
{
    if (empty)
        return {nullptr, true};
    C3DTexture* texture = engine != nullptr ? factory(engine) : nullptr;
    return {texture, texture != nullptr};
}
} // namespace

ResultCode C3DObjectPrivate::MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* address,
                                                    uint32_t size, uint32_t stage, const WCHAR* name)
{
    // The marker travels through to PutTexture, so the engine is asked once and all subsets share
    // that one texture.
    return MakeOneTextureFromAddress(flags, format, address, size, ALL_SUBSETS, stage, name);
}

ResultCode C3DObjectPrivate::MakeOneTextureFromAddress(uint32_t flags, uint32_t format, const void* address,
                                                       uint32_t size, uint32_t subset, uint32_t stage,
                                                       const WCHAR* name)
{
    // A null address or a size of 0 clears the chosen entries and succeeds, even without an
    // engine.
    const TextureRequest request = RequestTexture(
        m_p3DEngine, address == nullptr || size == 0,
        [&](C3DEngine* engine)
        { return engine->MakeTextureFromAddress(flags | TEXTURE_OBJECT, format, address, size, name); });
    return PutTexture(request.m_pTexture, request.m_bObtained, subset, stage);
}

ResultCode C3DObjectPrivate::LoadTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record,
                                                   uint32_t stage)
{
    return LoadOneTextureFromPacker(flags, format, record, ALL_SUBSETS, stage);
}

ResultCode C3DObjectPrivate::LoadOneTextureFromPacker(uint32_t flags, uint32_t format, PackerRecord* record,
                                                      uint32_t subset, uint32_t stage)
{
    // The record is passed on without an emptiness test, so unlike the other two sources this one
    // has no input that clears a texture; a null answer is a failure.
    const TextureRequest request =
        RequestTexture(m_p3DEngine, false,
                       [&](C3DEngine* engine)
                       { return engine->LoadTextureFromPacker(flags | TEXTURE_OBJECT, format, record); });
    return PutTexture(request.m_pTexture, request.m_bObtained, subset, stage);
}

ResultCode C3DObjectPrivate::LoadTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path,
                                                 uint32_t stage)
{
    return LoadOneTextureFromFile(flags, format, path, ALL_SUBSETS, stage);
}

ResultCode C3DObjectPrivate::LoadOneTextureFromFile(uint32_t flags, uint32_t format, const WCHAR* path,
                                                    uint32_t subset, uint32_t stage)
{
    // A null or empty path takes the texture away instead of failing.
    const TextureRequest request = RequestTexture(
        m_p3DEngine, path == nullptr || StringLengthW(path) == 0,
        [&](C3DEngine* engine) { return engine->LoadTextureFromFile(flags | TEXTURE_OBJECT, format, path); });
    return PutTexture(request.m_pTexture, request.m_bObtained, subset, stage);
}

ResultCode C3DObjectPrivate::SaveTextureToFile(const WCHAR*)
{
    Log(m_pPrivate->m_szLogPath, 0, u"# C3DObjectPrivate::SaveTextureToFile not implemented !\n");
    return RESULT_FAIL;
}
