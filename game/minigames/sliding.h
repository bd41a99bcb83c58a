#pragma once
// The sliding puzzle (kind 0x4004): pieces of one or more cells dragged along rows and columns into free
// cells until every target holds a goal piece; the goal pieces then slide out of the board.
#include "game/levels/level.h"
#include "game/minigames/match3_minigame.h"
#include "game/minigames/sliding_board.h"
#include "game/minigames/sliding_param.h"
#include "present/element_kind.h"

#include <cstdint>
#include <string>

class C3DObject;
class C3DTexture;

constexpr uint32_t SLIDING_BUTTON_COUNT = 6;
constexpr uint32_t SLIDING_FIRST_TUTORIAL_PAGE = 31;
constexpr uint32_t SLIDING_LAST_TUTORIAL_PAGE = 35;
constexpr uint32_t SLIDING_TUTORIAL_INDEX = 6;

struct SlidingParam : CLevelParam
{
    SlidingParamTail m_tail;
};

class CSliding : public CLevel
{
public:
    CSliding(CWorldPrivate* privateBlock, uint16_t id);
    ~CSliding() override;

    ResultCode Load() override;
    ResultCode Release() override;
    void Update() override;
    void Render() override;
    // The drags of the pieces; always RESULT_FAIL.
    ResultCode OnPointerDown(float x, float y) override;
    ResultCode OnPointerMove(float x, float y, const float* movement) override;
    ResultCode OnPointerUp(float x, float y) override;
    // The star, the arrows and the game buttons; the board takes no clicks.
    ResultCode OnClick(float x, float y) override;
    ResultCode Show() override;
    ResultCode Hide() override;
    ResultCode SaveSnapshot(CStream* stream) override;
    // A stored layout that does not fit the current param is refused.
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    ResultCode LoadFromRaw(CStream* stream) override;
    uint32_t IsZoomLocked() override { return 1; }
    bool IgnoresClickAbuse() override { return true; }
    bool TakesPointerInput() override { return true; }
    bool IsMenuBarHidden() override { return false; }
    bool IsToolbarHidden() override { return true; }
    bool IsHintPaused() override { return true; }
    bool IsHintDisabled() override { return true; }
    void PlaySounds() override;
    ResultCode Activate(uint32_t state) override;

    uint32_t GetTutorialIndex() override { return SLIDING_TUTORIAL_INDEX; }
    bool AreStarsDisabled() override { return true; }
    bool IsTimerDisabled() override { return true; }
    bool IsHintEnabled() override { return false; }
    ResultCode AllocParams(uint32_t count) override;
    CLevelParam* GetParam(uint32_t index) override;
    uint32_t CheckCompletion() override;
    void Leave() override;
    uint32_t GetFirstTutorialPage() override { return SLIDING_FIRST_TUTORIAL_PAGE; }
    uint32_t GetLastTutorialPage() override { return SLIDING_LAST_TUTORIAL_PAGE; }
    bool IsTutorialPageHidden(uint32_t page) override;
    void SetTutorialPageText() override;
    void RenderTutorial() override;
    void RenderSolved() override;
    bool CanZoom() override { return true; }

    ResultCode BuildBoardObjects();
    // The board from the active layout; full also shows the charging buttons.
    ResultCode ResetTiles(bool full);
    bool IsSolved() const;
    void OnSolved(bool grantHints);
    const SlidingLayout* ActiveLayout();
    SlidingParam* CurrentSlidingParam();
    bool CellAt(float x, float y, int32_t* column, int32_t* row) const;

    uint32_t m_nFrameSubset;
    uint32_t m_nBoardSubset;
    C3DObject* m_pSpriteMesh;
    C3DObject* m_pBoardQuad;
    C3DTexture* m_pBoardTexture;
    CSlidingBoard m_board;
    MiniGameBoardGeometry m_geometry;
    uint8_t m_bSolved;
    uint8_t m_bExitRunning;
    uint8_t m_bSecondLayout;
    // Cells pressed for a drag along the row and along the column, -1 none.
    int32_t m_nDragH, m_nDragV;
    float m_vDragOffset[3];
    float m_vLastPointer[3];
    // In screen units: how far the pressed piece may go left and up (min), right and down (max).
    float m_vRangeMin[2], m_vRangeMax[2];
    uint8_t m_abButtons[SLIDING_BUTTON_COUNT];
    std::u16string m_szTutorialText;

private:
    void FreeParams() override { m_params.Free(); }
    void ClickButton(uint32_t id);
    void PlayMoveSound();
    void ClearDrag();

    CLevelParamArray<SlidingParam> m_params;
};
