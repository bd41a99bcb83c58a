// Clicks in the scene: the order in which stars, ghosts, arrows, background masks and objects take a
// click, what a found object brings along (sound, fade, toolbar, particles, links, dependents), and
// the hint that points at an object.
#include "game/levels/hidden_objects_scene.h"

#include "core/math3d.h"
#include "core/random.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/levels/tooltip.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/hint.h"
#include "game/widgets/particules.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/part_fade.h"

#include <algorithm>
#include <cmath>

namespace
{

// Takes the high half of a 64-bit product, so a full-range 32-bit random number lands in 0 to
// count - 1 without a division: 0x80000000 with count 5 gives 2. A count of 0 gives 0, which is no
// valid index, so ShowHint leaves before this call when it has no targets.
uint32_t Scale(uint32_t random, uint32_t count)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(random) * count) >> 32);
}
} // namespace

// Both the mouse position and the press position must lie on the part, so a press that began
// elsewhere and was dragged onto it does not count. u and v come from the mouse position and may
// be null.
bool CHiddenObjectsScene::IsPartHit(uint32_t part, float* u, float* v)
{
    const CWorldPrivate* p = m_pPrivate;
    return !Failed(HitTestPart(part, p->m_fMouseX, p->m_fMouseY, u, v)) &&
           !Failed(HitTestPart(part, p->m_fPressX, p->m_fPressY, nullptr, nullptr));
}

// Tells whether a background part stops a click at texture position u, v. Without a whole-part
// flag it needs a mask, a scene object and a texture with a size; if one of them is missing, the
// click passes through.
bool CHiddenObjectsScene::BlocksClick(uint32_t part, float u, float v)
{
    const CManagedPart& bg = m_pParts[part];
    if (bg.m_bWholeBlocks != 0)
        return true;
    if (bg.m_nMask >= m_sceneTail.m_aMasks.size() || m_pSceneObject == nullptr)
        return false;
    const std::vector<uint32_t>& mask = m_sceneTail.m_aMasks[bg.m_nMask];
    C3DTexture* texture =
        part < m_pSceneObject->GetSubsetCount() ? m_pSceneObject->GetTexture(part, 0) : nullptr;
    if (mask.empty() || texture == nullptr || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return false;
    const uint32_t w = texture->GetWidth();
    const uint32_t h = texture->GetHeight();
    // Texture coordinates outside [0, 1) (wrapped or at the far edge) are held inside the picture.
    u = std::min(std::max(u, 0.0f), std::nextafter(1.0f, 0.0f));
    v = std::min(std::max(v, 0.0f), std::nextafter(1.0f, 0.0f));
    const uint32_t column = std::min(w - 1, static_cast<uint32_t>(static_cast<float>(w) * u));
    const uint32_t row = std::min(h - 1, static_cast<uint32_t>(static_cast<float>(h) * v));
    // The mask holds one bit per texel with its rows stored bottom up, hence h - row - 1. In a 64
    // x 32 texture, u 0.5 and v 0 give column 32 and row 0, so i is 31 * 64 + 32 = 2016: bit 0 of
    // word 63.
    const uint64_t i = static_cast<uint64_t>(h - row - 1) * w + column;
    // A mask shorter than its texture leaves the remaining texels open to clicks.
    if (i / 32 >= mask.size())
        return false;
    return (mask[static_cast<size_t>(i / 32)] >> (i % 32) & 1u) != 0;
}

// An ordinary part takes clicks only while its own entry, or that of a part it links to directly,
// is shown. Unlisted parts and ghosts have no such condition. Links of links are not followed.
bool CHiddenObjectsScene::IsClickable(uint32_t part)
{
    const CManagedPart& p = m_pParts[part];
    if ((p.m_nFlags & PART_UNLISTED) != 0 || p.m_nObjectKind == OBJECT_KIND_GHOST)
        return true;
    if (IsEntryShown(part))
        return true;
    const CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || part >= param->m_tail.m_aLinks.size())
        return false;
    for (uint32_t j : param->m_tail.m_aLinks[part].m_aParts)
        if (j < PartsHeld() && IsEntryShown(j))
            return true;
    return false;
}

// Tries the takers of a click in a fixed order and stops at the first. RESULT_OK means the click
// was used up, even if nothing was found; RESULT_FAIL means nothing here took it.
ResultCode CHiddenObjectsScene::OnClick(float x, float y)
{
    // OnPartFound sets m_nTriggerPart for an unlisted part. Until it is -1 again, clicks are
    // swallowed, so no second part can be found meanwhile.
    if (m_bBusy != 0 || m_nTriggerPart != -1)
        return RESULT_OK;
    if (m_nState == LEVEL_STATE_QUIZZ)
        return RESULT_FAIL;
    if (m_sceneTail.m_bSwayIntro != 0 && m_fSway > 0.0f)
        return RESULT_OK;
    if (!Failed(ClickStar(x, y)))
        return RESULT_OK;
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || m_pParts == nullptr)
        return RESULT_FAIL;

    int32_t hit = -1;
    // In the done state, ghosts go before the arrows, so a ghost lying over an arrow gets the
    // click. They need neither a current step nor a list entry here.
    if (m_nState == LEVEL_STATE_DONE && param->m_bGhostsAfterDone != 0)
        for (uint32_t i = PartsHeld(); i-- > 0 && hit == -1;)
        {
            const CManagedPart& part = m_pParts[i];
            if (part.m_nObjectKind == OBJECT_KIND_GHOST && (part.m_nFlags & PART_ACTIVE) != 0 &&
                (part.m_nFlags & PART_FOUND) == 0 && IsPartHit(i, nullptr, nullptr))
                hit = static_cast<int32_t>(i);
        }
    if (hit == -1 && !Failed(ClickArrow(x, y)))
        return RESULT_OK;
    if (hit == -1 && m_nState != LEVEL_STATE_DONE)
    {
        const CLevelStep* step = CurrentStep();
        // Runs from the last part to the first, so the highest index wins where parts overlap.
        // Backgrounds are tested in the same pass: one at index 5 that blocks ends the search for
        // parts 0 to 4, while part 7 has already had its chance.
        for (uint32_t i = PartsHeld(); i-- > 0 && hit == -1;)
        {
            const CManagedPart& part = m_pParts[i];
            if (part.m_nObjectKind == OBJECT_KIND_BACKGROUND)
            {
                float u = 0.0f;
                float v = 0.0f;
                if (IsPartHit(i, &u, &v) && BlocksClick(i, u, v))
                    return RESULT_FAIL;
                continue;
            }
            const bool findable = (part.m_nFlags & PART_ACTIVE) != 0 && (part.m_nFlags & PART_FOUND) == 0;
            // m_nState doubles as the object kind being searched, so parts of other kinds are
            // passed over. Ghosts are the exception and need the current step to allow them.
            const bool candidate =
                findable && (part.m_nObjectKind == m_nState || (part.m_nObjectKind == OBJECT_KIND_GHOST &&
                                                                step != nullptr && step->m_bGhosts != 0));
            if (candidate && IsClickable(i) && IsPartHit(i, nullptr, nullptr))
                hit = static_cast<int32_t>(i);
        }
    }
    if (hit == -1)
        return RESULT_FAIL;

    const uint32_t p = static_cast<uint32_t>(hit);
    CHiddenObjectsWorld* world = World();
    // The field holds the tooltip's index plus one, with 0 for none: 3 means m_ppTooltips[2]. The
    // checks before the access keep out 0 and values above the tooltip count.
    const uint16_t tooltipField = m_pParts[p].m_nTooltip;
    if (world != nullptr && world->m_ppTooltips != nullptr && tooltipField != 0 &&
        tooltipField < world->m_nTooltipCount + 1)
    {
        // A conditional tooltip that opens holds the find back: the part is only selected. If it
        // is disabled, of another kind or does not open, the part is found at once. Open gets the
        // scene id in the upper 16 bits and the part in the lower, so scene 2 and part 5 give
        // 0x20005.
        CTooltip* tooltip = TooltipOf(world->m_ppTooltips[tooltipField - 1]);
        if (tooltip != nullptr && tooltip->m_bDisabled == 0 &&
            tooltip->m_nKind == ELEMENT_KIND_CONDITIONAL_TOOLTIP &&
            tooltip->Open(static_cast<uint32_t>(m_nId) << 16 | p))
        {
            SelectPart(p, tooltip);
            return RESULT_OK;
        }
    }
    // 0xFFFF stands for no origin, so particles start at the part itself.
    OnPartFound(p, 0, 0xFFFF);
    return RESULT_OK;
}

// Keeps the tooltip for ShowHint and moves the blink to the new part. Selecting the same part
// again leaves its running blink alone. SceneParam() must not be null, which OnClick has checked.
void CHiddenObjectsScene::SelectPart(uint32_t part, CTooltip* tooltip)
{
    SceneParamTail& tail = SceneParam()->m_tail;
    m_pOpenTooltip = tooltip;
    const bool ghost = m_pParts[part].m_nObjectKind == OBJECT_KIND_GHOST;
    if (part < tail.m_apBlinks.size() && tail.m_apBlinks[part] == nullptr &&
        (ghost || m_nState < SEARCHED_KIND_COUNT))
        tail.m_apBlinks[part] = StartBlink(part, 0);
    if (m_nSelectedPart != -1 && static_cast<uint32_t>(m_nSelectedPart) != part)
        StopBlink(static_cast<uint32_t>(m_nSelectedPart));
    m_nSelectedPart = static_cast<int32_t>(part);
}

// Does nothing unless an effect is running, so a part is marked as over only if it really blinked.
// Clearing the pointer keeps a later call from removing the same effect twice.
void CHiddenObjectsScene::StopBlink(uint32_t part)
{
    SceneParamTail& tail = SceneParam()->m_tail;
    if (part >= tail.m_apBlinks.size() || tail.m_apBlinks[part] == nullptr)
        return;
    if (CParticules* particules = Particules())
        particules->RemoveEffect(tail.m_apBlinks[part]);
    tail.m_apBlinks[part] = nullptr;
    tail.m_abBlinkOver[part] = 1;
}

// OnPartFound uses this both for a found part and for a dependent whose wait has ended. An index
// out of range is ignored.
void CHiddenObjectsScene::FadeToggle(uint32_t part)
{
    if (part >= PartsHeld())
        return;
    StartPartFade(&m_pParts[part].m_nFlags, &m_pParts[part].m_fAlpha);
}

// Shifts a point by the part's parallax along the view direction. With sway set, a running opening
// sway adds its own horizontal offset and cancels the vertical one.
void CHiddenObjectsScene::PartPosition(uint32_t part, const float* point, float* out, bool sway)
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    const CManagedPart& p = m_pParts[part];
    float dx = data != nullptr ? data->m_vViewDirection[0] : 0.0f;
    float dy = data != nullptr ? data->m_vViewDirection[1] : 0.0f;
    if (sway && m_sceneTail.m_bSwayIntro != 0 && m_fSway > 0.0f)
    {
        const float pi = 3.14159265f;
        // The offset is 0 when m_fSway is 1 and again as it nears 0, so the sway joins the resting
        // view without a jump. At 0.5 it is about 0.96. The sum with the view direction is held
        // within -1 to 1.
        dx = std::cos((1.0f - std::cos(m_fSway * pi / 2.0f)) * 2.0f * pi - pi / 2.0f) + dx;
        dx = std::min(1.0f, std::max(-1.0f, dx));
        dy = 0.0f;
    }
    out[0] = point[0] + dx * p.m_fParallaxX;
    out[1] = point[1] + dy * p.m_fParallaxY;
    out[2] = point[2];
}

// Sends a particle from one part's centre to the matching place in a tooltip. The start uses the
// centre of from but the parallax of part; the two differ when a linked part is found. If a needed
// object is missing, only the effect is lost, since the find is already recorded.
void CHiddenObjectsScene::LaunchToTooltip(uint32_t from, uint32_t part, CTooltip* tooltip,
                                          uint32_t tooltipPart)
{
    CParticules* particules = Particules();
    const HiddenObjectsGameData* data = GameData();
    CHiddenObjectsWorld* world = World();
    if (particules == nullptr || data == nullptr || world == nullptr)
        return;
    float start[3];
    m_pPrivate->m_p3DMath->Vec3TransformPoint(start, m_pParts[from].m_vCenter, data->m_mCamera);
    const CManagedPart& p = m_pParts[part];
    start[0] += data->m_vViewDirection[0] * p.m_fParallaxX;
    start[1] += data->m_vViewDirection[1] * p.m_fParallaxY;
    const float vw = static_cast<float>(m_pPrivate->m_nVirtualWidth);
    const float vh = static_cast<float>(m_pPrivate->m_nVirtualHeight);
    // The larger ratio makes the background cover the whole virtual screen: 1920 x 1080 over 1024
    // x 768 gives 1.875 and about 1.41, so 1.875 is used. A texture side of 0 counts as ratio 1.
    const float s =
        std::max(data->m_fBackgroundTextureWidth > 0.0f ? vw / data->m_fBackgroundTextureWidth : 1.0f,
                 data->m_fBackgroundTextureHeight > 0.0f ? vh / data->m_fBackgroundTextureHeight : 1.0f);
    const float bar = IsMenuBarHidden() ? 0.0f : world->MenuBarWidth();
    const float* c = tooltip->m_pParts[tooltipPart].m_vCenter;
    // Dividing the bar by s before the common scaling keeps its width in screen units. With s
    // 1.875, a bar of 75, no slide and a centre at x 100, the target x is 187.5 + 75 = 262.5.
    const float target[3] = {(c[0] + bar / s + tooltip->m_fSlide) * s, c[1] * s, c[2] * s};
    particules->LaunchPart(start, target, 1,
                           SceneParam()->m_tail.m_aSteps[OBJECT_KIND_COLLECTION].m_nBurstIndex + 4u, 2, 1.0f,
                           0xFFFFFFFFu, nullptr);
}

// Carries out a find for a clicked part and, through one nested call each, for its linked parts.
// chained is 0 for the first part and 1 for the linked ones, which play no sound here and do not
// follow their own links, so links that form a circle cannot recurse forever. origin is the part
// from which particles towards a tooltip start.
void CHiddenObjectsScene::OnPartFound(uint32_t p, uint8_t chained, uint16_t origin)
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || p >= PartsHeld())
        return;
    SceneParamTail& tail = param->m_tail;
    m_pOpenTooltip = nullptr;
    m_nSelectedPart = -1;
    const uint32_t from = origin == 0xFFFF || origin >= PartsHeld() ? p : origin;
    CManagedPart& part = m_pParts[p];
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    const float* camera = data != nullptr ? data->m_mCamera : nullptr;
    CParticules* particules = Particules();
    const bool noBurst = p < tail.m_abNoBurst.size() && tail.m_abNoBurst[p] != 0;
    float centre[3];
    PartPosition(p, part.m_vCenter, centre, false);

    const uint32_t kind = part.m_nObjectKind;
    if (kind == OBJECT_KIND_GHOST)
    {
        if (chained == 0)
            PlayTableSound(m_pPrivate, tail.m_nGhostSound);
        FadeToggle(p);
        part.m_nFlags |= PART_FOUND;
        if (!noBurst && particules != nullptr)
            particules->ExplodeUp(centre, 1, tail.m_nGhostBurstIndex + 4u, 3, 1.0f, 0xFFFFFFFFu, camera);
    }
    else
    {
        if (chained == 0 && kind < SEARCHED_KIND_COUNT)
            PlayTableSound(m_pPrivate, tail.m_anFoundSounds[kind]);
        CTooltip* claimer = nullptr;
        int32_t claimedPart = -1;
        const bool trigger = (part.m_nFlags & PART_UNLISTED) != 0;
        if (trigger)
        {
            // Read before FadeToggle, which hands the flags on to the fade by pointer.
            m_bTriggerWasShown = (part.m_nFlags & PART_SHOWN) != 0 ? 1 : 0;
            FadeToggle(p);
            part.m_nFlags |= PART_FOUND;
            m_nTriggerPart = static_cast<int32_t>(p);
        }
        else
        {
            FadeToggle(p);
            part.m_nFlags |= PART_FOUND;
            CHiddenObjectsWorld* world = World();
            // Every tooltip is told of a found collection part, even a disabled one, so its record
            // stays right. Only an enabled owner can become the target of the particle, and the
            // last one wins.
            if (kind == OBJECT_KIND_COLLECTION && world != nullptr && world->m_ppTooltips != nullptr)
                for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
                    if (CTooltip* tooltip = TooltipOf(world->m_ppTooltips[i]))
                    {
                        const int32_t own = tooltip->TogglePart(m_nId, static_cast<uint16_t>(p), 1);
                        if (own != -1 && tooltip->m_bDisabled == 0)
                        {
                            claimer = tooltip;
                            claimedPart = own;
                        }
                    }
            const bool unlistedLinks = p < tail.m_aLinks.size() && tail.m_aLinks[p].m_bUnlisted != 0;
            // RemoveEntry stands before the chained test so that linked parts leave the list too.
            // The sound for a finished list plays only when the clicked part itself emptied it.
            // Parts whose links are marked unlisted never touch the list.
            if (!unlistedLinks && RemoveEntry(p) && chained == 0 && kind < SEARCHED_KIND_COUNT)
                PlayTableSound(m_pPrivate, tail.m_anListDoneSounds[kind]);
        }
        if (kind < SEARCHED_KIND_COUNT && !noBurst && particules != nullptr)
        {
            if (claimer != nullptr && claimedPart >= 0 &&
                static_cast<uint32_t>(claimedPart) < claimer->m_nPartCount && claimer->m_pParts != nullptr &&
                m_pPrivate->m_p3DMath != nullptr)
                LaunchToTooltip(from, p, claimer, static_cast<uint32_t>(claimedPart));
            else
            {
                const uint32_t burst =
                    trigger ? tail.m_nTriggerBurstIndex : tail.m_aSteps[kind].m_nBurstIndex;
                particules->ExplodeUp(centre, 1, burst + 4u, 3, 1.0f, 0xFFFFFFFFu, camera);
            }
        }
    }

    if (chained == 0 && p < tail.m_aLinks.size())
    {
        // A copy is walked, so the loop does not depend on the param's own vector while nested
        // calls run.
        const std::vector<uint32_t> links = tail.m_aLinks[p].m_aParts;
        for (uint32_t j : links)
        {
            if (j >= PartsHeld())
                continue;
            // A linked collection part is found only once the list is empty. The clicked part has
            // left the list by now, so the last entry brings the collection part along, while an
            // earlier one leaves it hidden. The count is taken anew for each link, so links
            // earlier in the order can empty the list first.
            if (m_pParts[j].m_nObjectKind == OBJECT_KIND_COLLECTION && EntryCount() != 0)
                continue;
            OnPartFound(j, 1, static_cast<uint16_t>(from));
        }
    }
    // Runs for linked parts as well. A part named by two others goes from 2 to 1 to 0 and fades on
    // the second find; the test for more than 0 keeps the unsigned count from wrapping and the
    // fade from starting again.
    if (p < tail.m_aDependents.size())
        for (uint32_t j : tail.m_aDependents[p].m_aParts)
            if (j < tail.m_anWaiting.size() && tail.m_anWaiting[j] > 0 && --tail.m_anWaiting[j] == 0)
                FadeToggle(j);
    StopBlink(p);
}

// An open tooltip gives its own hint instead of the scene. Otherwise one random part that is still
// to be found and has its own shown entry is chosen; parts clickable only through links are left
// out. With no such part, camera and tooltips stay as they are.
void CHiddenObjectsScene::ShowHint()
{
    CLevel::ShowHint();
    if (m_pOpenTooltip != nullptr && m_pOpenTooltip->IsOpen())
    {
        m_pOpenTooltip->ShowHint();
        return;
    }
    std::vector<uint32_t> targets;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        const CManagedPart& part = m_pParts[i];
        if (part.m_nObjectKind == m_nState && (part.m_nFlags & PART_ACTIVE) != 0 &&
            (part.m_nFlags & PART_FOUND) == 0 && IsEntryShown(i))
            targets.push_back(i);
    }
    if (targets.empty())
        return;
    const uint32_t k = Scale(Random(m_pPrivate), static_cast<uint32_t>(targets.size()));
    const uint32_t target = targets[k];
    const CManagedPart& part = m_pParts[target];
    const HiddenObjectsGameData* data = GameData();
    if (data != nullptr && data->m_bDeveloper != 0 && Toolbar() != nullptr)
        Toolbar()->HighlightItem(part.m_nObjectId, m_nId, static_cast<uint16_t>(target));
    if (CHint* hint = Hint())
        hint->ShowHint(part.m_vCenter[0], part.m_vCenter[1], part.m_fRadius, part.m_fParallaxX,
                       part.m_fParallaxY, 0);
    CHiddenObjectsWorld* world = World();
    if (world == nullptr)
        return;
    if (InFlashlightStep() && Flashlight() != nullptr)
    {
        const float fit = world->GetFitScale(m_fRefWidth, m_fRefHeight, IsToolbarHidden() ? 1 : 0,
                                             IsMenuBarHidden() ? 1 : 0);
        const float bar = IsMenuBarHidden() ? 0.0f : world->MenuBarWidth();
        // Converts the part's centre to screen units: with a bar of 80 and a fit of 1.5, x 200
        // becomes 380.
        Flashlight()->OnPointerDown(bar + part.m_vCenter[0] * fit, part.m_vCenter[1] * fit);
    }
    const float half = static_cast<float>(m_pPrivate->m_nVirtualHeight) / 2.0f;
    // The height passed to the camera is an extreme value whose sign tells the half of the screen,
    // not the part's own y. At a virtual height of 768, a centre at y 500 lies beyond 384 and
    // gives 65535.
    const float position[3] = {part.m_vCenter[0], part.m_vCenter[1] > half ? 65535.0f : -65535.0f,
                               part.m_fRadius};
    world->SetCameraTarget(position, -1.0f);
    if (world->m_ppTooltips != nullptr)
        for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
            if (CTooltip* tooltip = TooltipOf(world->m_ppTooltips[i]))
                tooltip->Close();
}
