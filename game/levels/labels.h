#pragma once
// The speakers' pictures of the pop-up texts: one model whose subsets are the pictures, and one record
// per label naming its subset, its slide width, the point of the pop-up's text and bubble, and its kind.
// A left or right speaker's picture slides in from its side as the pop-up fades in.
#include "game/widgets/popup_text_host.h"
#include "present/managed_object3d.h"

#include <cstdint>
#include <vector>

// One label (22 bytes in the construction record).
struct LabelRecord
{
    uint32_t m_nSubset;
    uint16_t m_nWidth;
    float m_vPoint[3];
    uint32_t m_nKind; // LabelKind
};

class CLabels : public CManagedObject3D
{
public:
    // Kind 0x8003, no records.
    CLabels(CWorldPrivate* privateBlock, uint16_t id);

    ResultCode Load() override;
    ResultCode Release() override;
    // The model "%s_labels_%d.obj.3dx" of the archive, then shown.
    ResultCode Show() override;
    ResultCode Hide() override;
    // The element's record, the label count and the labels.
    ResultCode LoadFromRaw(CStream* stream) override;

    // The pop-up's view of a label; false when the index names none.
    bool GetLabel(int32_t index, PopupLabel* out) const;
    // The x offset of a label's picture at that fade: from its width outside to 0 (kinds 1 and 3).
    float SlideOffset(int32_t index, float alpha) const;
    // Draws one label's picture slid by the fade (0 to 1); nothing for -1 or an index past the labels.
    void Render(int32_t index, float alpha);
    using CManagedObject3D::Render;

    std::vector<LabelRecord> m_aRecords;
};
