// The arrows of a done level that lead to other levels.
#include "game/levels/level.h"

#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/widgets/widget_world.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"

namespace
{
// Draws the arrow parts and turns a click on one into a move to another level. A click gives a
// part index, the link list turns that into a link index, and the link index picks both the target
// level and the sound, so the param's arrow sounds must keep the order of the links.
constexpr uint32_t kObjectKindArrow = 6;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
} // namespace

void CLevel::RenderArrows()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr || m_pSceneObject == nullptr)
        return;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        const CManagedPart& part = m_pParts[i];
        if (part.m_nObjectKind != kObjectKindArrow)
            continue;
        const bool fading = (part.m_nFlags & (PART_FADING_IN | PART_FADING_OUT)) != 0;
        if (!fading && (part.m_nFlags & PART_SHOWN) == 0)
            continue;
        const float offset[3] = {data->m_vViewDirection[0] * part.m_fParallaxX,
                                 data->m_vViewDirection[1] * part.m_fParallaxY, 0.0f};
        // Set anew for each arrow, so one arrow's parallax offset does not carry over to the next.
        m_pSceneObject->SetMatrix(data->m_mCamera);
        m_pSceneObject->Translate(offset);
        const float alpha = part.m_fAlpha * 255.0f;
        // Clamped before the cast, as converting an out-of-range float is undefined; an alpha of
        // 0.5 gives 127.
        const uint32_t byte = alpha <= 0.0f ? 0 : alpha >= 255.0f ? 255 : static_cast<uint32_t>(alpha);
        m_pSceneObject->SetColor(fading ? (kWhite & 0x00FFFFFFu) | byte << 24 : kWhite);
        m_pSceneObject->DrawSubset(i);
    }
}

ResultCode CLevel::ClickArrow(float, float)
{
    if (m_nState != LEVEL_STATE_DONE || m_pPrivate == nullptr)
        return RESULT_FAIL;
    int64_t hit = -1;
    // Runs from the last part down because RenderArrows draws later parts after earlier ones; the
    // signed index lets the loop end below 0.
    for (int64_t i = static_cast<int64_t>(PartsHeld()) - 1; i >= 0 && hit < 0; --i)
    {
        const CManagedPart& part = m_pParts[i];
        if (part.m_nObjectKind != kObjectKindArrow || (part.m_nFlags & PART_ACTIVE) == 0 ||
            (part.m_nFlags & PART_FOUND) != 0)
            continue;
        const uint32_t index = static_cast<uint32_t>(i);
        // The press and the current pointer position must both hit the same arrow, so dragging off
        // it is no click.
        if (!Failed(HitTestPart(index, m_pPrivate->m_fPressX, m_pPrivate->m_fPressY, nullptr, nullptr)) &&
            !Failed(HitTestPart(index, m_pPrivate->m_fMouseX, m_pPrivate->m_fMouseY, nullptr, nullptr)))
            hit = i;
    }
    if (hit < 0)
        return RESULT_FAIL;
    size_t link = 0;
    while (link < m_aArrowLinks.size() && m_aArrowLinks[link].m_nPart != static_cast<uint32_t>(hit))
        ++link;
    // An arrow without a link still takes the click but leads nowhere.
    if (link == m_aArrowLinks.size())
        return RESULT_OK;

    PlayArrowSound(link);
    CHiddenObjectsWorld* world = World();
    // If the world cannot select the level, the current one is completed instead.
    if (world == nullptr || Failed(world->SelectLevel(static_cast<int32_t>(m_aArrowLinks[link].m_nLevel))))
        Complete();
    return RESULT_OK;
}

void CLevel::PlayArrowSound(size_t link)
{
    const CLevelParam* param = CurrentParam();
    if (param == nullptr || link >= param->m_aArrowSounds.size())
        return;
    KeepTableSound(m_pPrivate, param->m_aArrowSounds[link]);
    PlayTableSound(m_pPrivate, param->m_aArrowSounds[link]);
}

void CLevel::PlayArrowSoundTo(int32_t level)
{
    for (size_t i = 0; i < m_aArrowLinks.size(); ++i)
        if (static_cast<int32_t>(m_aArrowLinks[i].m_nLevel) == level)
        {
            PlayArrowSound(i);
            return;
        }
}
