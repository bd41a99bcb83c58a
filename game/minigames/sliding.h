#pragma once
// The sliding puzzle (kind 0x4004): pieces of one or more cells dragged along rows and columns into free
// cells until every target holds a goal piece; the goal pieces then slide out of the board.
#include "game/minigames/minigame_board_level.h"
#include "game/minigames/minigame_kind.h"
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

class CSliding : public CMiniGameKind<SlidingParam, SLIDING_BUTTON_COUNT, CMiniGameLevel>
{
public:
    CSliding(CWorldPrivate* privateBlock, uint16_t id);
    ~CSliding() override;

    void Update() override;
    void Render() override;
    // The drags of the pieces; always RESULT_FAIL.
    ResultCode OnPointerDown(float x, float y) override;
    ResultCode OnPointerMove(float x, float y, const float* movement) override;
    ResultCode OnPointerUp(float x, float y) override;
    // The star, the arrows and the game buttons; the board takes no clicks.
    ResultCode OnClick(float x, float y) override;
    ResultCode SaveSnapshot(CStream* stream) override;
    // A stored layout that does not fit the current param is refused.
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    ResultCode LoadFromRaw(CStream* stream) override;
    void PlaySounds() override;

    uint32_t GetTutorialIndex() override { return SLIDING_TUTORIAL_INDEX; }
    uint32_t CheckCompletion() override;
    bool IsTutorialPageHidden(uint32_t page) override;
    void RenderSolved() override;
    bool CanZoom() override { return true; }

    ResultCode BuildBoardObjects() override;
    // What a click on that game button does (nothing for a button not shown).
    void ClickButton(uint32_t id);
    // The board from the active layout; full also shows the charging buttons.
    ResultCode ResetTiles(bool full);
    bool IsSolved() const;
    void OnSolved(bool grantHints);
    const SlidingLayout* ActiveLayout();
    bool CellAt(float x, float y, int32_t* column, int32_t* row) const;

    CSlidingBoard m_board;
    uint8_t m_bSolved;
    uint8_t m_bExitRunning;
    uint8_t m_bSecondLayout;
    // Cells pressed for a drag along the row and along the column, -1 none.
    int32_t m_nDragH, m_nDragV;
    float m_vDragOffset[3];
    float m_vLastPointer[3];
    // In screen units: how far the pressed piece may go left and up (min), right and down (max).
    float m_vRangeMin[2], m_vRangeMax[2];

protected:
    // Layout 1, the board objects built again.
    ResultCode StartBoard() override;
    uint16_t HintReward() override;
    const MiniGameTutorialButton* TutorialButtons(uint32_t* count) override;

private:
    void PlayMoveSound();
    void ClearDrag();
};
