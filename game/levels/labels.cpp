/*
 * Reads the label records, loads the model that holds their pictures and draws one picture at a
 * time, shifted by the pop-up's fade. LoadFromRaw fills m_aRecords, and the lookups and the
 * drawing take an index into it, each checking the range for itself. Show loads the model into the
 * scene object; while there is none, drawing does nothing.
 */
#include "game/levels/labels.h"

#include "engine3d/object.h"
#include "game/saves/profile_io.h"
#include "game/widgets/element_bodies.h"
#include "game/world/game_data.h"
#include "present/element_kind.h"

#include <cstring>

namespace
{
// Read field by field because the stream holds 4 + 2 + 12 + 4 = 22 bytes, while the struct in
// memory is padded after the 16-bit width. The order of the reads is the format, and the first
// failure stops the rest.
bool ReadLabel(CStream* stream, LabelRecord* label)
{
    return ReadItem(stream, &label->m_nSubset) && ReadItem(stream, &label->m_nWidth) &&
           ReadItem(stream, &label->m_vPoint[0]) && ReadItem(stream, &label->m_vPoint[1]) &&
           ReadItem(stream, &label->m_vPoint[2]) && ReadItem(stream, &label->m_nKind);
}
} // namespace

CLabels::CLabels(CWorldPrivate* privateBlock, uint16_t id) : CManagedObject3D(privateBlock, id)
{
    m_nKind = ELEMENT_KIND_LABELS;
}

ResultCode CLabels::Load()
{
    return LoadElementObjects(this);
}

ResultCode CLabels::Release()
{
    m_aRecords.clear();
    return CManagedObject3D::Release();
}

ResultCode CLabels::Show()
{
    if (Failed(LoadElementModel(this, m_pSceneObject, u"%s_labels_%d.obj.3dx")))
        return RESULT_FAIL;
    return CManagedObject::Show();
}

ResultCode CLabels::Hide()
{
    return HideAndFreeMeshes(this);
}

ResultCode CLabels::LoadFromRaw(CStream* stream)
{
    if (Failed(CManagedObject3D::LoadFromRaw(stream)))
        return RESULT_FAIL;
    uint32_t count = 0;
    if (!ReadItem(stream, &count))
        return RESULT_FAIL;
    // One by one: a count the file does not hold fails at its end instead of reserving memory for it.
    std::vector<LabelRecord> records;
    for (uint32_t i = 0; i < count; ++i)
    {
        LabelRecord label{};
        if (!ReadLabel(stream, &label))
            return RESULT_FAIL;
        records.push_back(label);
    }
    // Swapped in only once every label has been read, so a short stream leaves the earlier records
    // in place, although the base's part has already been read.
    m_aRecords.swap(records);
    return RESULT_OK;
}

bool CLabels::GetLabel(int32_t index, PopupLabel* out) const
{
    // The sign is tested before the cast, so -1 counts as no label; out is left untouched then.
    if (index < 0 || static_cast<size_t>(index) >= m_aRecords.size())
        return false;
    const LabelRecord& label = m_aRecords[static_cast<size_t>(index)];
    out->m_nKind = label.m_nKind;
    out->m_nWidth = label.m_nWidth;
    std::memcpy(out->m_vPoint, label.m_vPoint, sizeof out->m_vPoint);
    return true;
}

float CLabels::SlideOffset(int32_t index, float alpha) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_aRecords.size())
        return 0.0f;
    const LabelRecord& label = m_aRecords[static_cast<size_t>(index)];
    const float w = static_cast<float>(label.m_nWidth);
    switch (label.m_nKind)
    {
    case LABEL_KIND_LEFT:
        // For a width of 200 the offset runs from -200 at alpha 0 through -100 at 0.5 to 0 at 1.
        return w * alpha - w;
    case LABEL_KIND_RIGHT:
        // The mirror of the left side: 200, then 100, then 0.
        return w - w * alpha;
    default:
        return 0.0f;
    }
}

void CLabels::Render(int32_t index, float alpha)
{
    auto* data = static_cast<HiddenObjectsGameData*>(m_pPrivate->m_pGameData);
    if (index < 0 || static_cast<size_t>(index) >= m_aRecords.size() || m_pSceneObject == nullptr ||
        data == nullptr)
        return;
    const LabelRecord& label = m_aRecords[static_cast<size_t>(index)];
    m_pSceneObject->UseOwnMatrix();
    // Starting from the background's matrix on each call keeps the slide of an earlier draw from
    // carrying over.
    m_pSceneObject->SetMatrix(data->m_mBackground);
    if (label.m_nKind == LABEL_KIND_LEFT || label.m_nKind == LABEL_KIND_RIGHT)
    {
        float* matrix = m_pSceneObject->GetMatrix();
        // Elements 12 to 14 are the translation. A sliding picture replaces the background's and
        // keeps the rest of its matrix; the other kinds keep it whole.
        matrix[12] = SlideOffset(index, alpha);
        matrix[13] = 0.0f;
        matrix[14] = 0.0f;
    }
    m_pSceneObject->DrawSubset(label.m_nSubset);
}
