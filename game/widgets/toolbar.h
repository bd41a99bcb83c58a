#pragma once
// The in-game toolbar: the band along the bottom of the screen listing the objects still to find, one
// entry per kind with its count, and the menu bar down the left edge with the objective, zoom and pause
// buttons. The scene fills the list; the world updates and draws it and offers it the pointer.
#include "game/saves/profile_blocks.h"
#include "game/world/input_targets.h"
#include "platform/win32/win32_types.h"
#include "present/world_component.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3DContainer;
class C3DObject;
class CNinePatch;
class CStream;
class CToolbarInertia;
class CToolbarWorld;

enum ToolbarItemState : uint32_t
{
    TOOLBAR_ITEM_FADING_IN = 0,
    TOOLBAR_ITEM_SHOWN = 1,
    TOOLBAR_ITEM_REMOVING = 2,
    TOOLBAR_ITEM_FADING_OUT = 3,
    TOOLBAR_ITEM_HIGHLIGHTED = 4
};

enum ToolbarDisplayMode : uint32_t
{
    TOOLBAR_MODE_SIMPLE_TEXTS = 0,
    TOOLBAR_MODE_IMAGES_AND_TEXTS = 1,
    TOOLBAR_MODE_NONE = 2
};

enum ToolbarScrollPhase : uint32_t
{
    TOOLBAR_SCROLL_WAIT_START = 0,
    TOOLBAR_SCROLL_TO_END = 1,
    TOOLBAR_SCROLL_WAIT_END = 2,
    TOOLBAR_SCROLL_RETURN = 3
};

enum ToolbarButton : uint32_t
{
    TOOLBAR_BUTTON_OBJECTIVE = 0,
    TOOLBAR_BUTTON_OBJECTIVE_OFF = 1,
    TOOLBAR_BUTTON_ZOOM = 2,
    TOOLBAR_BUTTON_ZOOM_OFF = 3,
    TOOLBAR_BUTTON_PAUSE = 4,
    TOOLBAR_BUTTON_COUNT = 5
};

struct ToolbarItem
{
    uint32_t m_nCount;
    uint8_t m_bShown;
    uint32_t m_nStringId;
    uint16_t m_nSceneIndex;
    uint16_t m_nObjectIndex;
    float m_fTextWidth, m_fTextHeight;
    float m_fPictureWidth, m_fPictureHeight;
    uint32_t m_nState; // ToolbarItemState
    float m_fProgress;
    float m_fOffsetX;
    float m_fWidthChange;
};

struct ToolbarModeStyle
{
    float m_fBandHeight;
    uint32_t m_nBandColor;
    uint32_t m_nTextColor;
};

class CToolbar : public CWorldComponent, public CToolbarInput, public CProfileBlock
{
public:
    // The world may be null (nothing is measured, no button acts); never fails.
    CToolbar(CWorldPrivate* privateBlock, CToolbarWorld* world);
    ~CToolbar() override;

    // Settings, the band and its frame, the menu bar and its buttons, the inertia, display mode 0.
    ResultCode Load() override;
    ResultCode Release() override;
    void Update() override;

    void RenderBand();
    void RenderItems();
    void RenderFrame();
    // One text of the string table centred on the screen on the entries' line.
    void RenderCaption(uint32_t stringId);

    // RESULT_FAIL when the mode is current or is no mode; else lays out the band and frame for it.
    ResultCode ApplyDisplayMode(uint32_t mode);
    void AddItem(uint32_t stringId, uint16_t sceneIndex, uint16_t objectIndex, float pictureWidth,
                 float pictureHeight, bool fadeIn);
    // True when the list became empty (or, animated, when its only entry starts fading out).
    bool RemoveItem(uint32_t stringId, uint16_t sceneIndex, uint16_t objectIndex, bool animate);
    void HighlightItem(uint32_t stringId, uint16_t sceneIndex, uint16_t objectIndex);
    bool GetItemVisible(uint32_t stringId, uint16_t sceneIndex, uint16_t objectIndex) const;
    uint32_t GetTotalCount() const;
    // Entries counted by the last update that are not being removed.
    uint32_t GetLiveCount() const { return m_nLiveCount; }
    void ClearItems();
    void RefreshItemTexts();
    void ResetScroll();

    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;

    // Menu bar.
    void RefreshButtons();
    void RenderButtons();
    void RenderObjectiveButton(const float* position);
    void RenderObjectiveButtonOff(const float* position);
    void RenderZoomButton(const float* position);
    void RenderZoomButtonOff(const float* position);
    void RenderPauseButton(const float* position);

    // Pointer input of the world (virtual screen units).
    ResultCode OnPointerDown(float x, float y) override;
    ResultCode OnPointerMove(float x, float y) override;
    ResultCode OnPointerUp(float x, float y) override;
    // The button under the press point of the input state and under (x, y).
    ResultCode OnButtonClick(float x, float y) override;
    ResultCode HitTest(float x, float y) override;
    bool IsDragging() override { return m_bDragging != 0; }
    void SetDisplayMode(uint32_t mode) override { ApplyDisplayMode(mode); }
    float GetMenuBarWidth() override { return m_fMenuBarWidth; }
    float GetBandHeight() override;

    // The entry's width in the current mode: its text or its picture.
    float ItemWidth(const ToolbarItem& item) const;
    // The entry's text: "%d x " and the name while more than one is left, the name alone otherwise.
    void ItemText(const ToolbarItem& item, WCHAR* out, uint32_t size) const;
    // Measures the entry's text again; animated, a shrinking text slides its followers.
    void MeasureItem(ToolbarItem& item, bool animate);

    CToolbarWorld* m_pWorldFace;
    uint32_t m_nTextFadeColor;
    float m_fFadeInSpeed, m_fRenderSpeed, m_fHighlightSpeed, m_fFadeOutSpeed;
    float m_fSpeedScale;
    C3DObject* m_pBand;
    CNinePatch* m_pFrame;
    ToolbarModeStyle m_aModes[2];
    uint32_t m_nDisplayMode;
    float m_fBorderHeight;
    C3DObject* m_pMenuBar;
    float m_fMenuBarWidth;
    float m_fMenuBarHeight;
    C3DObject* m_pButtons;
    std::vector<ToolbarItem> m_aItems;
    uint32_t m_nItemCount;
    float m_fStartX;
    float m_fSeparatorX;
    float m_fUsableWidth;
    uint8_t m_bAnimateRemoval;
    uint32_t m_nFitLimit;
    uint8_t m_bCenter;
    uint32_t m_nLiveCount;
    uint8_t m_bDragging;
    float m_fScrollOffset;
    std::unique_ptr<CToolbarInertia> m_pInertia;
    float m_fTickerProgress;
    uint32_t m_nTickerPhase;
    float m_fReleaseSpring;
    C3DContainer* m_pButtonRoot;
    // The pointer's last x, for the drag steps.
    float m_fLastPointerX;

private:
    ResultCode LoadBand();
    ResultCode LoadMenuBar();
    ResultCode LoadButtons();
    ResultCode BuildButtonTree();
    void UpdateTicker(float tf);
    void RenderButton(uint32_t button, const float* position);
    bool OnBand(float x, float y) const;
    float VirtualWidth() const;
    float VirtualHeight() const;
    ToolbarItem* Find(uint32_t stringId);
    const ToolbarItem* Find(uint32_t stringId) const;
};
