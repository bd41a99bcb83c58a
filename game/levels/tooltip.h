#pragma once
// A panel beside the current level: a small model whose subsets are its parts. It slides in from the
// left edge of the playfield when it opens, fades its parts in and out one by one, mirrors parts of a
// level element, queues game-string messages for the world's pop-up, plays its sound when opened or
// closed and keeps its state in the profile. The base is never made itself: the simple and the
// conditional tooltips give it their state block and part records.
#include "game/levels/fade_state.h"
#include "game/levels/level_message_queue.h"
#include "game/world/input_targets.h"
#include "game/world/message_sources.h"
#include "present/managed_object3d.h"

#include <cstdint>
#include <functional>
#include <vector>

class CHiddenObjectsWorld;

// What UpdateFade answers while anything of the tooltip moves.
constexpr uint32_t TOOLTIP_BUSY = 3;
// Tooltip part records a construction record may hold (their indices are 16 bits wide).
constexpr uint32_t TOOLTIP_MAX_PARTS = 0x10000;
// A record that drives none of the tooltip's own parts.
constexpr uint16_t TOOLTIP_NO_PART = 0xFFFF;
// Object kinds of the panel's parts.
constexpr uint32_t TOOLTIP_KIND_SLOT = 2;
constexpr uint32_t TOOLTIP_KIND_BUTTON = 4;
constexpr uint32_t TOOLTIP_KIND_BACKGROUND = 11;

// The head of every tooltip part record: which own part mirrors which part of which level.
struct TooltipPart
{
    uint16_t m_nManagedPart = 0xFFFF; // none
    uint16_t m_nElementId = 0;        // the level's index
    uint16_t m_nPartIndex = 0;
};

// The head of every state block.
struct TooltipStateBlock
{
    uint16_t m_nSound = 0; // 0xFFFF none
};

class CTooltip : public CManagedObject3D, public CTooltipInput, public CMessageSource
{
public:
    // Kind 0x2000, closed, everything else empty.
    CTooltip(CWorldPrivate* privateBlock, uint16_t id);
    ~CTooltip() override;

    // The panel and collision objects, both scaled to the screen.
    ResultCode Load() override;
    // Frees the queue, the state block and the records, then the objects.
    ResultCode Release() override;
    // Closes an open panel when its button part is hit at the press and at the release.
    ResultCode OnClick(float x, float y) override;
    // The element's state, done, disabled, fade, state and the queued messages.
    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;
    // The element's record, disabled flag, state, slide, the records' heads and the sound.
    ResultCode LoadFromRaw(CStream* stream) override;
    void PlaySounds() override {}
    ResultCode Activate(uint32_t) override { return RESULT_OK; }
    void Reset() override {}
    // Every part but the excepted one (-1 none) gets its snapshot flags back; no fade starts; false.
    bool RestoreSnapshot(uint32_t objectKind, int32_t except) override;

    // Open or opening.
    bool IsOpen() override;
    // The kind's state block and part records; the base has neither (RESULT_FAIL, null).
    virtual ResultCode AllocStateBlock();
    virtual TooltipStateBlock* GetStateBlock();
    virtual ResultCode AllocParts();
    virtual TooltipPart* GetPart(uint32_t index);
    // The own part of the first record that mirrors that level part, or -1.
    int32_t FindPart(uint16_t elementId, uint16_t partIndex);
    // Flips the own part that mirrors the level part (with a fade, or at once), marks it changed and
    // opens the panel unless it is disabled; the own part's index, or -1 when none mirrors it.
    virtual int32_t TogglePart(uint16_t elementId, uint16_t partIndex, uint8_t fade);
    // The kind's completion; false in the base.
    virtual bool CheckDone();
    // Starts opening and closes every other open tooltip; false. The argument is the kind's.
    virtual bool Open(uint32_t selection);
    virtual void ShowHint() {}
    // One frame of the panel's slide and the parts' fades: TOOLTIP_BUSY when any moved, else 0.
    virtual uint32_t UpdateFade();
    // Nothing while disabled; 0.
    virtual ResultCode RenderParts();
    // Opens a closed panel when an active, unchanged button part is hit.
    ResultCode OnButtonClick(float x, float y) override;

    void Close();
    // Closed, fade 0 (every level start).
    void ResetState();
    void PlaySound();
    // The panel for the tutorial pages: shifted by the menu bar and the slide when shift is set.
    void Draw(uint8_t shift);

    // -1 when none is queued.
    int32_t PeekMessageId() const override;
    void PopMessageId() override;
    void PushMessageId(int32_t id);

    uint8_t m_bDisabled;
    uint8_t m_bDone;
    uint32_t m_nTooltipState; // TooltipState
    float m_fSlide;
    MessageIdQueue m_queueMessages;
    uint32_t m_nTooltipParts;

protected:
    // The game's world, or null.
    CHiddenObjectsWorld* World() const;
    // The screen scale of the panel.
    float PanelScale() const;
    // 0 when the current level hides the menu bar, else the bar's width.
    float MenuBarOffset() const;
    // The part is hit at the release and at the press point, with the panel's current matrix.
    bool IsPartHit(uint32_t part);
    // The collision object back on its own matrix.
    void EndHitTest();
    // An active button part that is not changed is hit.
    bool IsButtonHit();
    void DrawParts();
    // The developer view is on: developer mode and its view key.
    bool InDeveloperView() const;
    // The collision model over the panel with the panel's matrix, each part in the colour given (0: not
    // drawn), then back on its own matrix.
    void DrawCollisionParts(const std::function<uint32_t(uint32_t part)>& colour);
    // The panel at the screen's scale, moved right by that share of the menu bar and the slide.
    void PlacePanel(float share);
    // The panel's and collision models of the archive, "%s_tooltip_%d.obj.3dx" and ".col.3dx".
    ResultCode LoadModels();
    // Frees what the kind allocated; called by Release.
    virtual void FreeKind() {}
    // A record that does not read leaves no records of the kind: RESULT_FAIL.
    ResultCode Refuse();
    // The kind's part records, as many as the record names; RESULT_FAIL past TOOLTIP_MAX_PARTS.
    template <class Part> ResultCode AllocRecords(std::vector<Part>* records)
    {
        if (m_nTooltipParts > TOOLTIP_MAX_PARTS)
            return RESULT_FAIL;
        records->assign(m_nTooltipParts, Part());
        return RESULT_OK;
    }
    // The record at the index, or null.
    template <class Part> static Part* RecordAt(std::vector<Part>& records, uint32_t index)
    {
        return index < records.size() ? &records[index] : nullptr;
    }

private:
    // The part fades of one frame; true when any moved.
    bool UpdatePartFades(float speed);
};

// The element as a tooltip, or null.
CTooltip* TooltipOf(CManagedObject3D* element);
