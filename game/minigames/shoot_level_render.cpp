// Drawing the shoot level: the scene, the targets, the score, the flying points and the buttons.
#include "game/minigames/shoot_level.h"

#include "core/format_string.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "engine3d/vector.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <algorithm>

namespace
{
// Draws a frame of the shooting level from the gallery's slots, score and flying points, without
// changing them. Render starts with the scenery, goes on to the targets, the score and the points,
// and ends with the arrows of a finished level or the buttons of a running one. One scene object
// serves the scenery and every target, so its matrix and opacity are set again for each slot. The
// score and the points share the private block's path buffer as scratch text, so each text must be
// drawn before the next is formatted.
constexpr uint32_t kObjectKindBackground = 11;
constexpr uint32_t kObjectKindInterface = 13;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint16_t kTextCentred = 0x3;
constexpr uint16_t kTextShadow = 0x100;
constexpr uint32_t kCharsetFont = 2;
constexpr float kGainScale = 1.5f;
constexpr uint32_t kOverlayScoring = 0xFF00FF00u;
constexpr uint32_t kOverlayLosing = 0xFFFF0000u;
constexpr uint32_t kOverlayHit = 0xFFFF9600u;

// The object on the camera matrix, moved to the slot's place when the gallery is a grid.
void PlaceAtSlot(C3DObject* object, const float* camera, const CShootGallery& gallery,
                 const ShootRules& rules, uint32_t slot)
{
    // The matrix is set anew for each slot, so no offset from the slot drawn before carries over.
    // Without a grid the target stays where the camera matrix puts it.
    object->SetMatrix(camera);
    if (rules.m_bGrid)
    {
        float offset[3];
        gallery.SlotOffset(rules, slot, offset);
        object->SetPosition(offset);
    }
}

// Clamps before the cast, because converting a float outside the byte's range is undefined. A
// fraction of 0.5 gives 127.5 and so 127, -0.2 gives 0 and 1.2 gives 255.
uint8_t AlphaByte(float fraction)
{
    const float alpha = fraction * 255.0f;
    return alpha <= 0.0f ? 0 : alpha >= 255.0f ? 255 : static_cast<uint8_t>(alpha);
}
} // namespace

void CShoot::Render()
{
    HiddenObjectsGameData* data = GameData();
    CShootParam* param = CurrentKindParam();
    if (data == nullptr || param == nullptr || m_pSceneObject == nullptr)
        return;
    m_pSceneObject->UseOwnMatrix();
    m_pSceneObject->SetColor(kWhite);
    m_pSceneObject->SetMatrix(data->m_mCamera);
    // Only these two kinds are drawn as scenery; the targets are parts of the same object and must
    // wait for their slots below.
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        if (m_pParts[i].m_nObjectKind == kObjectKindBackground ||
            m_pParts[i].m_nObjectKind == kObjectKindInterface)
            m_pSceneObject->DrawSubset(i);

    const ShootRules& rules = param->m_Tail.m_Rules;
    for (uint32_t s = 0; s < m_Gallery.m_aSlots.size(); ++s)
    {
        const ShootSlot& slot = m_Gallery.m_aSlots[s];
        if (slot.m_nTarget == SHOOT_SLOT_EMPTY)
            continue;
        PlaceAtSlot(m_pSceneObject, data->m_mCamera, m_Gallery, rules, s);
        // A shown target is opaque. In the other phases the progress is the opacity, so 0.25 gives
        // an alpha of 63.
        m_pSceneObject->SetAlpha(slot.m_nPhase == SHOOT_SLOT_SHOWN ? 255 : AlphaByte(slot.m_fProgress));
        m_pSceneObject->DrawSubset(m_Gallery.m_aTargets[slot.m_nTarget].m_nSubset);
    }
    // White carries full alpha, which undoes the fading the last slot may have left on the shared
    // object.
    m_pSceneObject->SetColor(kWhite);
    DrawScore();
    DrawGains();
    if (IsDeveloperView(data))
        DrawTargetOverlay();
    if (m_nState == LEVEL_STATE_DONE)
        RenderArrows();
    else
        RenderGameButtons();
}

void CShoot::DrawTargetOverlay()
{
    const HiddenObjectsGameData* data = GameData();
    const CShootParam* param = CurrentKindParam();
    if (m_pCollisionObject == nullptr || data == nullptr || param == nullptr)
        return;
    // Each target's collision mesh: green when a hit scores, red otherwise, orange once hit.
    const ShootRules& rules = param->m_Tail.m_Rules;
    m_pCollisionObject->UseOwnMatrix();
    for (uint32_t s = 0; s < m_Gallery.m_aSlots.size(); ++s)
    {
        const ShootSlot& slot = m_Gallery.m_aSlots[s];
        if (slot.m_nTarget == SHOOT_SLOT_EMPTY)
            continue;
        PlaceAtSlot(m_pCollisionObject, data->m_mCamera, m_Gallery, rules, s);
        // The lookup takes two steps: the slot's target gives a kind byte, and that byte gives the
        // kind. ReadShootParamTail has already refused bytes that name no kind, so the index is
        // not tested again.
        const ShootKind& kind = rules.m_aKinds[rules.m_aTargetKinds[slot.m_nTarget]];
        m_pCollisionObject->SetColor(slot.m_nPhase == SHOOT_SLOT_HIT ? kOverlayHit
                                     : kind.m_nHitScore > 0          ? kOverlayScoring
                                                                     : kOverlayLosing);
        m_pCollisionObject->DrawSubset(m_Gallery.m_aTargets[slot.m_nTarget].m_nSubset);
    }
}

void CShoot::DrawScore()
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    const CShootParam* param = CurrentKindParam();
    if (world == nullptr || world->m_pFont == nullptr || data == nullptr || param == nullptr)
        return;
    WCHAR* text = m_pPrivate->m_szTempPath;
    // The text is the score over the goal, such as 12/50.
    FormatStringN(text, MAX_PATH, u"%d/%d", m_Gallery.m_nScore, param->m_Tail.m_Rules.m_nGoal);
    if (world->m_nFontType == kCharsetFont && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->DecodeSymbols(text);
    const float* m = data->m_mCamera;
    const float* a = m_vScoreAnchor;
    // The anchor goes through the camera matrix as a row vector, with the translation in elements
    // 12 and 13, so the score follows the scene. With no rotation or scaling and a translation of
    // (10, 20), the anchor (100, 50, 0) lands at (110, 70). The depth is dropped.
    const C3DVector3 at = {a[0] * m[0] + a[1] * m[4] + a[2] * m[8] + m[12],
                           a[0] * m[1] + a[1] * m[5] + a[2] * m[9] + m[13], 0.0f};
    C3DVector3 out = {};
    world->m_pFont->DrawText(&out, text, &at, kTextCentred, world->m_GameTextStyle.m_nColor,
                             data->m_TimerTextStyle.m_fWidth, data->m_TimerTextStyle.m_fHeight, nullptr,
                             nullptr, 0);
}

void CShoot::DrawGains()
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    if (world == nullptr || world->m_pFont == nullptr || data == nullptr)
        return;
    const TextStyle& style = data->m_TimerTextStyle;
    for (const ShootGain& gain : m_Gallery.m_listGains)
    {
        if (gain.m_nPoints == 0)
            continue;
        // The floor of 1 keeps the alpha byte from becoming 0 when the remaining fraction runs
        // out.
        const uint32_t alpha = std::max<uint32_t>(AlphaByte(gain.m_fRemaining), 1);
        // Alpha goes in the top byte: a gain with half its time left has alpha 127, which makes
        // 0x7F00FF00 for won points.
        const uint32_t color = alpha << 24 | (gain.m_nPoints > 0 ? 0x00FF00u : 0xFF0000u);
        WCHAR* text = m_pPrivate->m_szTempPath;
        // The format writes a minus sign by itself but no plus, so 10 needs the other format to
        // read +10, while -5 already reads -5.
        FormatStringN(text, MAX_PATH, gain.m_nPoints > 0 ? u"+%d" : u"%d", gain.m_nPoints);
        if (world->m_nFontType == kCharsetFont && world->m_pStringsManager != nullptr)
            world->m_pStringsManager->DecodeSymbols(text);
        // The text drifts by up to half a text height as the fraction falls from 1 to 0. With a
        // height of 40 and 0.5 remaining, y is 10 less than at the start.
        const C3DVector3 at = {gain.m_vPosition[0],
                               gain.m_vPosition[1] - (1.0f - gain.m_fRemaining) * style.m_fHeight / 2, 0.0f};
        C3DVector3 out = {};
        world->m_pFont->DrawText(&out, text, &at, kTextShadow, color, kGainScale * style.m_fWidth,
                                 kGainScale * style.m_fHeight, nullptr, nullptr, 0);
    }
}
