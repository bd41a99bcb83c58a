// The shoot level's lifecycle, record tail and snapshot.
#include "game/minigames/shoot_level.h"

#include "core/stream.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/saves/profile_io.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/auto_load.h"
#include "present/element_kind.h"

#include <algorithm>
#include <cstring>

namespace
{
// Ties the gallery to the life of a level. LoadFromRaw fills the targets and the rules of each
// param, and Load creates the texture that Show later fills with the current param's picture. Show
// also computes the grid centres the gallery needs to place and hit targets; Hide drops the
// picture and the figures, and Release the texture and the whole gallery. SaveSnapshot and
// LoadSnapshot carry the board's state through a stream and must keep the same field order.
constexpr uint32_t kTextureFlags = 1;
constexpr uint32_t kTextureFormat = 0x52;
constexpr uint8_t kSourceArchive = 2;

// Fields are written one by one with explicit zero padding, so the record doesn't depend on the
// struct's layout: 1 + 3 + 4 + 1 + 3 + 4 = 16 bytes, which is SHOOT_SLOT_RECORD_SIZE.
bool WriteSlot(CStream* stream, const ShootSlot& slot)
{
    const uint8_t pad[3] = {0, 0, 0};
    return WriteItem(stream, slot.m_nTarget) && stream->Write(pad, 1, 3) &&
           WriteItem(stream, slot.m_fProgress) && WriteItem(stream, slot.m_nShownTime) &&
           stream->Write(pad, 1, 3) && WriteItem(stream, slot.m_nPhase);
}

// Mirrors WriteSlot and drops the padding. It checks no values, which is left to LoadSnapshot, and
// a failed read may leave the slot partly filled.
bool ReadSlot(CStream* stream, ShootSlot* slot)
{
    uint8_t pad[3];
    return ReadItem(stream, &slot->m_nTarget) && stream->Read(pad, 1, 3) &&
           ReadItem(stream, &slot->m_fProgress) && ReadItem(stream, &slot->m_nShownTime) &&
           stream->Read(pad, 1, 3) && ReadItem(stream, &slot->m_nPhase);
}
} // namespace

CShoot::CShoot(CWorldPrivate* privateBlock, uint16_t id)
    : CMiniGameKind(privateBlock, id), m_pTargetImage(nullptr), m_vScoreAnchor{}, m_nTutorialKind(-1)
{
    m_nKind = ELEMENT_KIND_SHOOT;
}

CShoot::~CShoot() = default;

// Creates the texture object without a picture; BuildSlots loads one into it. Without an engine
// the load fails.
ResultCode CShoot::Load()
{
    if (Failed(CLevel::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    m_pTargetImage = engine != nullptr ? engine->CreateTexture(kTextureFlags, kTextureFormat) : nullptr;
    return m_pTargetImage != nullptr ? RESULT_OK : RESULT_FAIL;
}

// The pointer is cleared after the release, so a second call doesn't hand the texture back twice.
// Assigning a new gallery also drops targets and homes, which then have to come from LoadFromRaw
// again.
ResultCode CShoot::Release()
{
    if (C3DEngine* engine = WorldEngine(m_pPrivate); engine != nullptr && m_pTargetImage != nullptr)
        engine->ReleaseTexture(m_pTargetImage, 1);
    m_pTargetImage = nullptr;
    m_Gallery = CShootGallery();
    return CLevel::Release();
}

// The stream holds the base's data, then the targets with the score anchor, then one tail per
// param. The targets must be read first because the tail reader needs their number.
ResultCode CShoot::LoadFromRaw(CStream* stream)
{
    if (Failed(CLevel::LoadFromRaw(stream)) ||
        !ReadShootTargets(stream, PartsHeld(), &m_Gallery, m_vScoreAnchor))
        return RESULT_FAIL;
    m_vScoreAnchor[2] = 0.0f;
    const uint32_t targets = static_cast<uint32_t>(m_Gallery.m_aTargets.size());
    for (uint32_t i = 0; i < m_nParamCount; ++i)
    {
        CShootParam* param = m_params.Get(i);
        if (param == nullptr || !ReadShootParamTail(stream, targets, &param->m_Tail))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CShoot::Show()
{
    if (Failed(CLevel::Show()) || Failed(BuildSlots()) || Failed(LoadGamesButton()))
        return RESULT_FAIL;
    return RESULT_OK;
}

// Computes the grid centres of every param, then puts the current param's picture on the targets.
// The centres depend on the screen scales and the menu bar, so they are worked out here and not
// when the level is read.
ResultCode CShoot::BuildSlots()
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    if (world == nullptr || data == nullptr)
        return RESULT_FAIL;
    const bool noMenuBar = IsMenuBarHidden();
    const float sx = world->GetWidthScale(m_fRefWidth, m_fRefHeight, noMenuBar);
    const float sy = world->GetHeightScale(m_fRefWidth, m_fRefHeight, IsToolbarHidden());
    const float left = noMenuBar ? 0.0f : world->MenuBarWidth();
    for (uint32_t p = 0; p < m_nParamCount; ++p)
    {
        CShootParam* param = m_params.Get(p);
        ShootRules& rules = param->m_Tail.m_Rules;
        // Clearing first keeps a repeated Show from appending a second set of centres. Params with
        // free placement are left with an empty list.
        rules.m_aGridCentres.clear();
        if (!rules.m_bGrid)
            continue;
        for (uint32_t j = 0; j < rules.m_nRows; ++j)
            for (uint32_t i = 0; i < rules.m_nColumns; ++i)
            {
                // Dividing by columns + 1 keeps the slots off the edges: 3 columns on a width of
                // 1000, at scale 1 and no menu bar, give 250, 500 and 750.
                const float x =
                    left + (i + 1) * data->m_fBackgroundTextureWidth / (rules.m_nColumns + 1) * sx;
                const float y = sy * param->m_Tail.m_fGridOffset +
                                (j + 1) * data->m_fBackgroundTextureHeight / (rules.m_nRows + 1) * sy;
                // Rows are the outer loop, so slot number = row * columns + column. SlotCentre
                // relies on this order and on three floats per slot.
                rules.m_aGridCentres.insert(rules.m_aGridCentres.end(), {x, y, 0.0f});
            }
    }

    // The picture is optional: without a name or a scene object the targets keep their own
    // textures, and that counts as success.
    const CShootParam* param = CurrentKindParam();
    if (param == nullptr || param->m_Tail.m_szTargetImage[0] == 0 || m_pSceneObject == nullptr)
        return RESULT_OK;
    WCHAR name[SHOOT_NAME_SIZE];
    // The cast keeps bytes from 0x80 up positive: a signed char 0xE9 would otherwise widen to
    // 0xFFE9 and not 0x00E9.
    for (uint32_t i = 0; i < SHOOT_NAME_SIZE; ++i)
        name[i] = static_cast<unsigned char>(param->m_Tail.m_szTargetImage[i]);
    if (Failed(AutoLoadTexture(kSourceArchive, m_pTargetImage, name, m_pPrivate)))
        return RESULT_FAIL;
    // All targets share the one texture, the disabled ones included. The subset's former texture
    // is released before the new one takes its place.
    for (const ShootTarget& target : m_Gallery.m_aTargets)
    {
        m_pSceneObject->ReleaseTexture(target.m_nSubset, 0);
        m_pSceneObject->SetTexture(m_pTargetImage, target.m_nSubset, 0);
    }
    return RESULT_OK;
}

// A failure of the base is remembered but doesn't stop the clean-up. Slots and score stay as they
// are.
ResultCode CShoot::Hide()
{
    const ResultCode hidden = CLevel::Hide();
    // Releases the texture through its own method but keeps the pointer, because the next
    // BuildSlots loads into the same object and Release still has to give it to the engine.
    if (m_pTargetImage != nullptr)
        m_pTargetImage->Release();
    m_Gallery.ClearGains();
    ReleaseGamesButton();
    return Failed(hidden) ? RESULT_FAIL : RESULT_OK;
}

// Registers the sounds the current param may need, without playing them. Only kinds with an
// enabled target count; two targets of one kind register the same sound twice.
void CShoot::PlaySounds()
{
    CLevel::PlaySounds();
    const CShootParam* param = CurrentKindParam();
    if (param == nullptr)
        return;
    const ShootRules& rules = param->m_Tail.m_Rules;
    for (uint32_t t = 0; t < m_Gallery.m_aTargets.size(); ++t)
        if (m_Gallery.m_aTargets[t].m_bEnabled)
            AddParamSound(rules.m_aKinds[rules.m_aTargetKinds[t]].m_nHitSound);
    for (uint16_t sound :
         {param->m_Tail.m_nButtonSound, param->m_Tail.m_nMissSound, param->m_Tail.m_nGoalSound})
        AddParamSound(sound);
}

ResultCode CShoot::SaveSnapshot(CStream* stream)
{
    const CShootParam* param = CurrentKindParam();
    const HiddenObjectsGameData* data = GameData();
    if (Failed(CLevel::SaveSnapshot(stream)) || param == nullptr || data == nullptr)
        return RESULT_FAIL;
    // As many slots as the current param has, which the reader expects.
    const ShootParamTail& tail = param->m_Tail;
    // The count comes from the rules and not from the slots held. Slots the gallery lacks are
    // written as empty ones, so the record keeps its length.
    const uint32_t slots = tail.m_Rules.SlotCount(static_cast<uint32_t>(m_Gallery.m_aTargets.size()));
    for (uint32_t i = 0; i < slots; ++i)
        if (!WriteSlot(stream, i < m_Gallery.m_aSlots.size() ? m_Gallery.m_aSlots[i] : ShootSlot()))
            return RESULT_FAIL;
    // The fail message's fields live in the param and the two charges in the game data, so
    // LoadSnapshot writes back to those places as well as to the gallery.
    const bool written = WriteItem(stream, m_Gallery.m_nScore) &&
                         WriteItem(stream, m_Gallery.m_bGoalReached) && WriteItem(stream, tail.m_nFailText) &&
                         WriteItem(stream, tail.m_bFailRepeat) && WriteItem(stream, tail.m_nFailValue) &&
                         WriteItem(stream, tail.m_bFailShown) &&
                         stream->Write(m_abButtons, 1, SHOOT_BUTTON_COUNT) &&
                         WriteItem(stream, data->m_fSolveCharge) && WriteItem(stream, data->m_fSkipCharge);
    return written ? RESULT_OK : RESULT_FAIL;
}

// Reads the fields in the order SaveSnapshot wrote them. The version matters only to the base's
// part.
ResultCode CShoot::LoadSnapshot(CStream* stream, uint32_t version)
{
    CShootParam* param = CurrentKindParam();
    HiddenObjectsGameData* data = GameData();
    if (Failed(CLevel::LoadSnapshot(stream, version)) || param == nullptr || data == nullptr)
        return RESULT_FAIL;
    ShootParamTail& tail = param->m_Tail;
    const uint32_t targets = static_cast<uint32_t>(m_Gallery.m_aTargets.size());
    // Slots are read into a local list, so a bad record leaves the gallery's slots untouched. A
    // grid of 4 by 3 expects 12 records, or 192 bytes.
    std::vector<ShootSlot> slots(tail.m_Rules.SlotCount(targets));
    for (ShootSlot& slot : slots)
    {
        // A slot must name one of the targets (or none) and one of the phases.
        if (!ReadSlot(stream, &slot) || (slot.m_nTarget != SHOOT_SLOT_EMPTY && slot.m_nTarget >= targets) ||
            slot.m_nPhase > SHOOT_SLOT_HIT)
            return RESULT_FAIL;
    }
    m_Gallery.m_aSlots = slots;
    // Figures aren't part of the snapshot, so those of the board being replaced must go, or their
    // points would land on the loaded score.
    m_Gallery.ClearGains();
    const bool read = ReadItem(stream, &m_Gallery.m_nScore) && ReadItem(stream, &m_Gallery.m_bGoalReached) &&
                      ReadItem(stream, &tail.m_nFailText) && ReadItem(stream, &tail.m_bFailRepeat) &&
                      ReadItem(stream, &tail.m_nFailValue) && ReadItem(stream, &tail.m_bFailShown) &&
                      stream->Read(m_abButtons, 1, SHOOT_BUTTON_COUNT) &&
                      ReadItem(stream, &data->m_fSolveCharge) && ReadItem(stream, &data->m_fSkipCharge);
    return read ? RESULT_OK : RESULT_FAIL;
}
