/*
 * Base of the sliding tooltip panels. It loads the panel and its records, each of which ties a
 * part of some level to a part of the panel, and keeps the open or closed state, the fade and a
 * queue of messages. UpdateFade advances the panel and part fades and places the model,
 * RenderParts draws it there, and the click handlers hit-test against that same matrix. Derived
 * kinds supply the state block and the records through virtual methods; the versions here refuse,
 * so a plain CTooltip cannot be read from raw data.
 */
#include "game/levels/tooltip.h"

#include "engine3d/object.h"
#include "game/saves/profile_io.h"
#include "game/widgets/element_bodies.h"
#include "game/widgets/particules.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"
#include "present/part_fade.h"

namespace
{
constexpr float kPanelSpeed = 0.1f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Clamps before converting, since a float outside the byte's range has no defined conversion. The
// fraction is cut off: 0.5 gives 127.
uint8_t AlphaByte(float alpha)
{
    const float clamped = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return static_cast<uint8_t>(clamped * 255.0f);
}
} // namespace

// Null for a null element as well as for one of another class, so table slots can be passed in
// untested.
CTooltip* TooltipOf(CManagedObject3D* element)
{
    return dynamic_cast<CTooltip*>(element);
}

CTooltip::CTooltip(CWorldPrivate* privateBlock, uint16_t id)
    : CManagedObject3D(privateBlock, id), m_bDisabled(0), m_bDone(0), m_nTooltipState(TOOLTIP_CLOSED),
      m_fSlide(0.0f), m_nTooltipParts(0)
{
    m_nKind = ELEMENT_KIND_TOOLTIP;
}

CTooltip::~CTooltip() = default;

CHiddenObjectsWorld* CTooltip::World() const
{
    return m_pPrivate != nullptr ? dynamic_cast<CHiddenObjectsWorld*>(m_pPrivate->m_pWorld) : nullptr;
}

// Falls back to 1 while the background size is unknown. PlacePanel divides by this value.
float CTooltip::PanelScale() const
{
    const CHiddenObjectsWorld* world = World();
    if (world == nullptr || world->GameData() == nullptr)
        return 1.0f;
    const HiddenObjectsGameData* data = world->GameData();
    if (data->m_fBackgroundTextureWidth <= 0.0f || data->m_fBackgroundTextureHeight <= 0.0f)
        return 1.0f;
    return world->GetBackgroundScale();
}

// The bar takes no room when the current level hides it. With no current level it is counted.
float CTooltip::MenuBarOffset() const
{
    const CHiddenObjectsWorld* world = World();
    if (world == nullptr)
        return 0.0f;
    CManagedObject3D* level = world->CurrentLevel();
    if (level != nullptr && level->IsMenuBarHidden())
        return 0.0f;
    return world->MenuBarWidth();
}

ResultCode CTooltip::Load()
{
    if (Failed(CManagedObject3D::Load()))
        return RESULT_FAIL;
    const float scale = PanelScale();
    // Both models get the same scale in matrices of their own, so hit areas match the picture.
    // They must exist once the base load has succeeded.
    for (C3DObject* object : {m_pSceneObject, m_pCollisionObject})
    {
        object->UseOwnMatrix();
        object->LoadIdentity();
        object->Scale(scale);
    }
    return RESULT_OK;
}

// The derived kind's data goes first, and the record count is zeroed so that loops over the
// records find nothing afterwards.
ResultCode CTooltip::Release()
{
    m_queueMessages.Clear();
    FreeKind();
    m_nTooltipParts = 0;
    return CManagedObject3D::Release();
}

// Reads the base element, the head, the sound and then the records. Any failure goes through
// Refuse, so no half-read records remain.
ResultCode CTooltip::LoadFromRaw(CStream* stream)
{
    if (Failed(CManagedObject3D::LoadFromRaw(stream)))
        return Refuse();
    if (!ReadItem(stream, &m_bDisabled) || !ReadItem(stream, &m_nTooltipState) ||
        !ReadItem(stream, &m_fSlide) || !ReadItem(stream, &m_nTooltipParts))
        return Refuse();
    // Rejects state numbers above the closing state before any fade code sees them.
    if (m_nTooltipState > TOOLTIP_CLOSING)
        return Refuse();
    // The record count must already be read, as AllocParts takes its size from the member. Both
    // allocations must succeed before the block and records are used below.
    if (Failed(AllocStateBlock()) || Failed(AllocParts()))
        return Refuse();
    if (!ReadItem(stream, &GetStateBlock()->m_nSound))
        return Refuse();
    for (uint32_t i = 0; i < m_nTooltipParts; ++i)
    {
        TooltipPart* part = GetPart(i);
        if (!ReadItem(stream, &part->m_nManagedPart) || !ReadItem(stream, &part->m_nElementId) ||
            !ReadItem(stream, &part->m_nPartIndex))
            return Refuse();
        // A record must drive one of the panel's own parts.
        if (part->m_nManagedPart != TOOLTIP_NO_PART && part->m_nManagedPart >= m_nPartCount)
            return Refuse();
    }
    return RESULT_OK;
}

// Drops what the derived kind allocated and always answers RESULT_FAIL, so that callers can return
// it directly. Calling it twice, by the base and then by the derived reader, does no harm.
ResultCode CTooltip::Refuse()
{
    FreeKind();
    m_nTooltipParts = 0;
    return RESULT_FAIL;
}

ResultCode CTooltip::LoadModels()
{
    // Tooltips are read only while the game starts.
    return LoadStartupElementModels(this, u"%s_tooltip_%d.obj.3dx", u"%s_tooltip_%d.col.3dx");
}

ResultCode CTooltip::SaveState(CStream* stream)
{
    if (Failed(CManagedObject3D::SaveState(stream)))
        return RESULT_FAIL;
    // The order must match LoadState: done, disabled, the fade with its state, then the messages.
    // Writing stops at the first failure.
    return WriteItem(stream, m_bDone) && WriteItem(stream, m_bDisabled) &&
                   WriteFade(stream, m_fFade, m_nTooltipState) && m_queueMessages.Write(stream)
               ? RESULT_OK
               : RESULT_FAIL;
}

ResultCode CTooltip::LoadState(CStream* stream, uint32_t version)
{
    if (Failed(CManagedObject3D::LoadState(stream, version)))
        return RESULT_FAIL;
    // Done, disabled, fade and state go through locals and are stored together once the whole
    // block has been read. The base state and the message queue are read in place.
    uint8_t done = 0;
    uint8_t disabled = 0;
    float fade = 0.0f;
    uint32_t state = 0;
    if (!ReadItem(stream, &done) || !ReadItem(stream, &disabled) || !ReadFade(stream, &fade, &state) ||
        !m_queueMessages.Read(stream))
        return RESULT_FAIL;
    m_bDone = done;
    m_bDisabled = disabled;
    m_fFade = fade;
    m_nTooltipState = state;
    return RESULT_OK;
}

bool CTooltip::RestoreSnapshot(uint32_t, int32_t except)
{
    if (m_pSnapshot == nullptr || PartsHeld() == 0)
        return false;
    // The smaller count is used, so with 3 saved flags and 5 parts the last 2 keep their current
    // flags.
    const uint32_t count = m_nSnapshotCount < PartsHeld() ? m_nSnapshotCount : PartsHeld();
    // The excepted part keeps its flags. A negative value such as -1 matches no index and restores
    // all of them.
    for (uint32_t i = 0; i < count; ++i)
        if (static_cast<int32_t>(i) != except)
            m_pParts[i].m_nFlags = m_pSnapshot[i];
    return false;
}

bool CTooltip::IsOpen()
{
    return IsFadeOpen(m_nTooltipState);
}

ResultCode CTooltip::AllocStateBlock()
{
    return RESULT_FAIL;
}

TooltipStateBlock* CTooltip::GetStateBlock()
{
    return nullptr;
}

ResultCode CTooltip::AllocParts()
{
    return RESULT_FAIL;
}

TooltipPart* CTooltip::GetPart(uint32_t)
{
    return nullptr;
}

// Translates a level part into the panel part that mirrors it. The first matching record wins, and
// records without a panel part are passed over.
int32_t CTooltip::FindPart(uint16_t elementId, uint16_t partIndex)
{
    for (uint32_t i = 0; i < m_nTooltipParts; ++i)
    {
        const TooltipPart* part = GetPart(i);
        if (part != nullptr && part->m_nManagedPart != TOOLTIP_NO_PART && part->m_nElementId == elementId &&
            part->m_nPartIndex == partIndex)
            return part->m_nManagedPart;
    }
    return -1;
}

// Flips the visibility of the mirrored part and marks it found. The answer is the panel part's
// index, or -1 when nothing was toggled, which derived kinds rely on.
int32_t CTooltip::TogglePart(uint16_t elementId, uint16_t partIndex, uint8_t fade)
{
    const int32_t index = FindPart(elementId, partIndex);
    // A record can name a part while the panel holds fewer or none, so the index is checked
    // against what is held now.
    if (index < 0 || static_cast<uint32_t>(index) >= PartsHeld())
        return -1;
    CManagedPart& part = m_pParts[index];
    if (fade)
    {
        StartPartFade(&part.m_nFlags, &part.m_fAlpha);
    }
    else
    {
        // The old state is read before the bits are cleared. A shown part ends hidden, a hidden
        // one shown, and no fade stays active.
        const bool shown = (part.m_nFlags & PART_SHOWN) != 0;
        part.m_nFlags &= ~(PART_SHOWN | PART_FADING_IN | PART_FADING_OUT);
        if (!shown)
            part.m_nFlags |= PART_SHOWN;
    }
    // Set in both directions: a part toggled out of sight still counts as found.
    part.m_nFlags |= PART_FOUND;
    // A closed or closing panel turns to opening so that the change is seen. A disabled one keeps
    // its state, although its part has changed.
    if (!m_bDisabled && m_nTooltipState != TOOLTIP_OPEN)
        m_nTooltipState = TOOLTIP_OPENING;
    return index;
}

bool CTooltip::CheckDone()
{
    return false;
}

bool CTooltip::Open(uint32_t)
{
    OpenFade(&m_nTooltipState);
    // Opening one tooltip closes the others that are open. TogglePart sets the opening state
    // directly and does not do this.
    if (CHiddenObjectsWorld* world = World())
        for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
        {
            CTooltip* other = TooltipOf(world->m_ppTooltips[i]);
            if (other != nullptr && other != this && other->IsOpen())
                other->Close();
        }
    return false;
}

void CTooltip::Close()
{
    CloseFade(&m_nTooltipState);
}

// Closes at once, without running the fade that Close starts.
void CTooltip::ResetState()
{
    m_fFade = 0.0f;
    m_nTooltipState = TOOLTIP_CLOSED;
}

void CTooltip::PlaySound()
{
    // A kind without a state block is silent.
    if (TooltipStateBlock* block = GetStateBlock())
        PlayTableSound(m_pPrivate, block->m_nSound);
}

// Steps all held parts without stopping at the first that moves; an early exit would stall the
// later ones.
bool CTooltip::UpdatePartFades(float speed)
{
    bool moved = false;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        if (StepPartFade(&m_pParts[i].m_nFlags, &m_pParts[i].m_fAlpha, speed, speed))
            moved = true;
    return moved;
}

// Advances the panel fade and the part fades, each at its own speed times the timer factor; a
// factor of 2 moves the panel at 0.2. Answers TOOLTIP_BUSY while either is still moving.
uint32_t CTooltip::UpdateFade()
{
    const float tf = TimerFactorOf(m_pPrivate);
    float alpha = 0.0f;
    uint32_t answer =
        StepFade(&m_fFade, &m_nTooltipState, tf * kPanelSpeed, tf * kPanelSpeed, &alpha) ? TOOLTIP_BUSY : 0;

    const HiddenObjectsGameData* data = static_cast<const HiddenObjectsGameData*>(m_pPrivate->m_pGameData);
    // Without game data the part speed is 0.
    const float speed = tf * (data != nullptr ? data->m_fObjectsFadeOutSpeed : 0.0f);
    if (UpdatePartFades(speed))
        answer = TOOLTIP_BUSY;

    // Must follow StepFade, which delivers the share. It runs on idle calls too, so a changed
    // scale or menu bar takes effect.
    PlacePanel(alpha);
    return answer;
}

void CTooltip::PlacePanel(float share)
{
    if (m_pSceneObject == nullptr)
        return;
    const float scale = PanelScale();
    // The bar offset is divided by the scale and the slide is not. With share 0.5, bar 50, scale 2
    // and slide 300, the shift is 0.5 * (25 + 300) = 162.5.
    const float offset[3] = {share * (MenuBarOffset() / scale + m_fSlide), 0.0f, 0.0f};
    // Rebuilt from identity on each call, otherwise scale and shift would accumulate.
    m_pSceneObject->LoadIdentity();
    m_pSceneObject->Scale(scale);
    m_pSceneObject->Translate(offset);
}

void CTooltip::DrawParts()
{
    if (m_pSceneObject == nullptr)
        return;
    const uint32_t subsets = SceneSubsetCount();
    // Subset i of the model is part i of the panel, so the loop ends at the smaller of the two
    // counts.
    for (uint32_t i = 0; i < subsets && i < PartsHeld(); ++i)
    {
        const CManagedPart& part = m_pParts[i];
        // Tested before the shown flag, so that a part in a fade is drawn with its own alpha.
        if (IsPartFading(part.m_nFlags, part.m_fAlpha))
        {
            m_pSceneObject->SetColor(kWhite);
            m_pSceneObject->SetAlpha(AlphaByte(part.m_fAlpha));
            m_pSceneObject->DrawSubset(i);
        }
        else if ((part.m_nFlags & PART_SHOWN) != 0)
        {
            m_pSceneObject->SetColor(kWhite);
            m_pSceneObject->DrawSubset(i);
        }
    }
}

bool CTooltip::InDeveloperView() const
{
    const CHiddenObjectsWorld* world = World();
    return world != nullptr && IsDeveloperView(world->GameData());
}

// Draws the collision subsets at the panel's place, in the colour the callback gives for each.
// Colour 0 leaves a subset out.
void CTooltip::DrawCollisionParts(const std::function<uint32_t(uint32_t part)>& colour)
{
    if (m_pCollisionObject == nullptr || m_pSceneObject == nullptr)
        return;
    // The collision model borrows the scene model's matrix to follow the slide, and gets its own
    // back at the end.
    m_pCollisionObject->SetMatrixPointer(m_pSceneObject->GetMatrix());
    const uint32_t subsets = m_pCollisionObject->GetSubsetCount();
    for (uint32_t i = 0; i < subsets; ++i)
        if (const uint32_t c = colour(i))
        {
            m_pCollisionObject->SetColor(c);
            m_pCollisionObject->DrawSubset(i);
        }
    m_pCollisionObject->UseOwnMatrix();
}

ResultCode CTooltip::RenderParts()
{
    if (!m_bDisabled)
        DrawParts();
    return RESULT_OK;
}

// Draws the panel fully out or fully in, regardless of the fade and the disabled flag. The matrix
// stays that way until the next PlacePanel.
void CTooltip::Draw(uint8_t shift)
{
    PlacePanel(shift ? 1.0f : 0.0f);
    DrawParts();
}

// True when both the current mouse position and the press position lie on the part, so a press
// that began elsewhere does not count. It leaves the borrowed matrix in place; callers must finish
// with EndHitTest.
bool CTooltip::IsPartHit(uint32_t part)
{
    if (m_pCollisionObject == nullptr || m_pSceneObject == nullptr)
        return false;
    m_pCollisionObject->SetMatrixPointer(m_pSceneObject->GetMatrix());
    const CWorldPrivate* p = m_pPrivate;
    return !Failed(HitTestPart(part, p->m_fMouseX, p->m_fMouseY, nullptr, nullptr)) &&
           !Failed(HitTestPart(part, p->m_fPressX, p->m_fPressY, nullptr, nullptr));
}

void CTooltip::EndHitTest()
{
    if (m_pCollisionObject != nullptr)
        m_pCollisionObject->UseOwnMatrix();
}

// Looks for an active, not found button part under the mouse and stops at the first hit. The flag
// and kind tests come before the hit test to spare its cost.
bool CTooltip::IsButtonHit()
{
    bool hit = false;
    for (uint32_t i = 0; i < PartsHeld() && !hit; ++i)
    {
        const CManagedPart& part = m_pParts[i];
        hit = (part.m_nFlags & PART_FOUND) == 0 && (part.m_nFlags & PART_ACTIVE) != 0 &&
              part.m_nObjectKind == TOOLTIP_KIND_BUTTON && IsPartHit(i);
    }
    EndHitTest();
    return hit;
}

// Opens a closed panel, while OnClick closes an open one. The open test keeps the two apart, and
// RESULT_FAIL tells the caller the click was not used.
ResultCode CTooltip::OnButtonClick(float, float)
{
    if (m_bDisabled || IsOpen() || !IsButtonHit())
        return RESULT_FAIL;
    Open(0xFFFFFFFF);
    PlaySound();
    return RESULT_OK;
}

ResultCode CTooltip::OnClick(float, float)
{
    if (m_bDisabled || !IsOpen())
        return RESULT_FAIL;
    const CHiddenObjectsWorld* world = World();
    // The panel cannot be closed while particles are still alive. A missing particle object does
    // not block it.
    if ((world != nullptr && world->m_pParticules != nullptr && !world->m_pParticules->IsEmpty()) ||
        !IsButtonHit())
        return RESULT_FAIL;
    Close();
    PlaySound();
    return RESULT_OK;
}

int32_t CTooltip::PeekMessageId() const
{
    return m_queueMessages.Peek();
}

void CTooltip::PopMessageId()
{
    m_queueMessages.Pop();
}

void CTooltip::PushMessageId(int32_t id)
{
    m_queueMessages.Push(id);
}
