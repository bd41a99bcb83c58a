// The scene's frame: sparkles that follow the parallax, the parts drawn with their fades, the border
// frame, the pinned parts on the screen-fixed view and the flashlight.
#include "game/levels/hidden_objects_scene.h"

#include "core/format_string.h"
#include "engine3d/object.h"
#include "game/widgets/borders.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/particules.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/part_fade.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

namespace
{
// The id of a part that names no object.
constexpr uint32_t kNoObjectId = 0xFFFFFFFFu;

// White with the part's alpha while it fades, opaque white when shown; 0 when it is not drawn.
uint32_t PartColour(const CManagedPart& part)
{
    // A fade is tested before the shown flag. An alpha of 0.5 gives 0x7FFFFFFF, and even an alpha
    // near 0 gives 0x00FFFFFF, which is not the 0 that callers skip.
    if (IsPartFading(part.m_nFlags, part.m_fAlpha))
        return static_cast<uint32_t>(part.m_fAlpha * 255.0f) << 24 | 0x00FFFFFFu;
    return (part.m_nFlags & PART_SHOWN) != 0 ? 0xFFFFFFFFu : 0;
}
} // namespace

// The first rule that fits decides, so the order of the tests is their priority: an unlisted part
// keeps its colour even when found, and a found or fading one is never coloured as listed. In the
// done state only parts whose kind equals that state get past the first test.
uint32_t DeveloperPartColour(const CManagedPart& part, uint32_t state, bool listed)
{
    if (part.m_nObjectKind != state)
        return 0xFF808080u;
    if (state == LEVEL_STATE_DONE)
        return (part.m_nFlags & PART_ACTIVE) != 0 ? 0xFFC8C800u : 0xFF808080u;
    if ((part.m_nFlags & PART_UNLISTED) != 0)
        return 0xFFFF0000u;
    if ((part.m_nFlags & PART_FOUND) != 0 || IsPartFading(part.m_nFlags, part.m_fAlpha))
        return 0xFFFF9600u;
    if (listed)
        return 0xFF00FF00u;
    return (part.m_nFlags & PART_ACTIVE) != 0 ? 0xFFC8C800u : 0xFF0000FFu;
}

// Subset i of the collision object belongs to part i, and the loop stops at the shorter of the
// two.
void CHiddenObjectsScene::RenderDeveloperOverlay()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr || m_pCollisionObject == nullptr || m_pParts == nullptr)
        return;
    const uint32_t subsets = m_pCollisionObject->GetSubsetCount();
    for (uint32_t i = 0; i < PartsHeld() && i < subsets; ++i)
    {
        const CManagedPart& part = m_pParts[i];
        // Pinned parts use the fixed view without an offset, just as Render draws them, so shape
        // and picture stay together.
        if ((part.m_nFlags & PART_PINNED) != 0)
            m_pCollisionObject->SetMatrix(data->m_mFitView);
        else
        {
            const float zero[3] = {0.0f, 0.0f, 0.0f};
            float offset[3];
            // With a zero origin the result is the bare offset, which is what Translate needs.
            PartPosition(i, zero, offset, false);
            m_pCollisionObject->SetMatrix(data->m_mCamera);
            m_pCollisionObject->Translate(offset);
        }
        const uint32_t colour = DeveloperPartColour(part, m_nState, IsEntryShown(i));
        m_pCollisionObject->SetColor(colour);
        m_pCollisionObject->DrawSubset(i);
        if (data->m_abDeveloperKeys[0] != 0)
            RenderDeveloperLabel(i, colour);
    }
    // The loop leaves the last part's matrix on the object, so its own is put back for later
    // users.
    m_pCollisionObject->UseOwnMatrix();
    if (!AreStarsDisabled())
        RenderStarMarker();
}

// Draws a number near the part's centre in the colour of its shape. Parts that are neither
// searched in this state nor arrows get no label.
void CHiddenObjectsScene::RenderDeveloperLabel(uint32_t index, uint32_t colour)
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    const CManagedPart& part = m_pParts[index];
    if (world == nullptr || world->m_pFont == nullptr || data == nullptr)
        return;
    // The searched objects show their name's id, the arrows their part index.
    int32_t number = 0;
    // A part of the current kind without an object id falls through to the arrow test and may
    // still be labelled by its index.
    if (part.m_nObjectKind == m_nState && part.m_nObjectId != kNoObjectId)
        number = static_cast<int32_t>(part.m_nObjectId);
    else if (part.m_nObjectKind == OBJECT_KIND_ARROW)
        number = static_cast<int32_t>(index);
    else
        return;
    WCHAR text[16];
    // Sixteen characters hold the longest value, a sign and ten digits, with its ending zero.
    FormatStringN(text, 16, u"%d", number);
    if (world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->DecodeSymbols(text);
    const TextStyle& style = world->m_GameTextStyle;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    float offset[3];
    PartPosition(index, zero, offset, false);
    // Moved back by one character size from the centre: a centre at 100 with an offset of 5 and a
    // character width of 8 puts the label at 97.
    const C3DVector3 at{part.m_vCenter[0] + offset[0] - style.m_fWidth,
                        part.m_vCenter[1] + offset[1] - style.m_fHeight, part.m_vCenter[2] + offset[2]};
    C3DVector3 pen{};
    world->m_pFont->DrawText(&pen, text, &at, TEXT_SHADOW | TEXT_LOAD_MATRIX, colour, style.m_fWidth,
                             style.m_fHeight, nullptr, data->m_mCamera, 0);
}

// Steps the borders and the flashlight first, as neither needs a param, then moves the running
// sparkles.
void CHiddenObjectsScene::Update()
{
    if (CBorders* borders = Borders())
        borders->Update();
    if (InFlashlightStep() && Flashlight() != nullptr)
        Flashlight()->Update();
    CHiddenObjectsSceneParam* param = SceneParam();
    CParticules* particules = Particules();
    if (param == nullptr || particules == nullptr)
        return;
    SceneParamTail& tail = param->m_tail;
    // The table has one slot per part, and StartBlinks leaves null where no sparkle runs. The
    // position is worked out anew from the part's anchor on each update, so the effect stays on
    // the part as its offset changes.
    for (uint32_t i = 0; i < PartsHeld() && i < tail.m_apBlinks.size(); ++i)
        if (tail.m_apBlinks[i] != nullptr)
        {
            float position[3];
            PartPosition(i, m_pParts[i].m_vAnchor, position, true);
            particules->SetEffectPosition(tail.m_apBlinks[i], position);
        }
}

// Draws the parts that move with the camera, in index order. The kinds skipped here include
// arrows, which RenderArrows handles in the done state; pinned parts are left for the second pass
// in Render.
void CHiddenObjectsScene::DrawParts()
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    if (m_pSceneObject == nullptr || m_pParts == nullptr || data == nullptr)
        return;
    m_pSceneObject->UseOwnMatrix();
    const uint32_t subsets = m_pSceneObject->GetSubsetCount();
    for (uint32_t i = 0; i < PartsHeld() && i < subsets; ++i)
    {
        const CManagedPart& part = m_pParts[i];
        if (part.m_nObjectKind == OBJECT_KIND_EFFECT || part.m_nObjectKind == OBJECT_KIND_ARROW ||
            part.m_nObjectKind == OBJECT_KIND_SILHOUETTE || (part.m_nFlags & PART_PINNED) != 0)
            continue;
        const uint32_t colour = PartColour(part);
        if (colour == 0)
            continue;
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        float offset[3];
        PartPosition(i, zero, offset, true);
        // Set afresh for each part, so that one part's offset does not carry over into the next.
        m_pSceneObject->SetMatrix(data->m_mCamera);
        m_pSceneObject->Translate(offset);
        m_pSceneObject->SetColor(colour);
        m_pSceneObject->DrawSubset(i);
    }
}

// Draws in a fixed order: moving parts, arrows, borders, flashlight, pinned parts, developer
// shapes. The quiz texts are not drawn here but by RenderQuizz.
void CHiddenObjectsScene::Render()
{
    // States below SEARCHED_KIND_COUNT are search steps, and their value is also the kind of
    // object searched for. In a state that matches neither branch the moving parts are not drawn,
    // though the pinned ones still are.
    if (m_nState < SEARCHED_KIND_COUNT || m_nState == LEVEL_STATE_QUIZZ)
        DrawParts();
    else if (m_nState == LEVEL_STATE_DONE)
    {
        DrawParts();
        RenderArrows();
    }
    if (CBorders* borders = Borders())
        borders->Render();
    if (InFlashlightStep() && Flashlight() != nullptr)
        Flashlight()->Render();

    const ElementGameData* data = GetElementGameData(m_pPrivate);
    if (m_pSceneObject == nullptr || m_pParts == nullptr || data == nullptr)
        return;
    const uint32_t subsets = m_pSceneObject->GetSubsetCount();
    for (uint32_t i = 0; i < PartsHeld() && i < subsets; ++i)
    {
        const CManagedPart& part = m_pParts[i];
        const uint32_t colour = PartColour(part);
        // The opposite of the test in DrawParts, so a pinned part is drawn once, after the borders
        // and the flashlight.
        if ((part.m_nFlags & PART_PINNED) == 0 || colour == 0)
            continue;
        m_pSceneObject->SetMatrix(data->m_mFitView);
        m_pSceneObject->SetColor(colour);
        m_pSceneObject->DrawSubset(i);
    }
    m_pSceneObject->UseOwnMatrix();
    // The developer overlay (F2): each part's collision shape in the colour of its state.
    if (IsDeveloperView(GameData()))
        RenderDeveloperOverlay();
}
