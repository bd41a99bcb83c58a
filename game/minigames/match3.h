#pragma once
// The match-three level (kind 0x4005): a board of pieces over one subset of the scene, played by
// swapping two neighbours or by shifting whole rows and columns, until the score reaches the param's
// goal.
#include "game/minigames/match3_board.h"
#include "game/minigames/match3_param.h"
#include "game/minigames/match3_score.h"
#include "game/minigames/minigame_board_level.h"
#include "game/minigames/minigame_kind.h"
#include "present/element_kind.h"

#include <cstdint>
#include <string>

class C3DObject;
class C3DTexture;
class CParticuleEffect;

constexpr uint32_t MATCH3_BUTTON_COUNT = 10;
constexpr uint32_t MATCH3_FIRST_TUTORIAL_PAGE = 38;
constexpr uint32_t MATCH3_LAST_TUTORIAL_PAGE = 46;
// Entry of the tutorial table holding the no-move-left message.
constexpr uint32_t MATCH3_NO_MOVE_TUTORIAL_ENTRY = 49;
constexpr uint32_t MATCH3_TUTORIAL_INDEX = 7;

struct Match3Param : CLevelParam
{
    Match3ParamTail m_tail{};
};

class CMatch3 : public CMiniGameKind<Match3Param, MATCH3_BUTTON_COUNT, CMiniGameLevel>
{
public:
    CMatch3(CWorldPrivate* privateBlock, uint16_t id);
    ~CMatch3() override;

    // The base's, then the frame mesh.
    ResultCode Load() override;
    ResultCode Release() override;
    ResultCode Hide() override;
    void Update() override;
    void Render() override;
    // The shift tool's drags; always RESULT_FAIL.
    ResultCode OnPointerDown(float x, float y) override;
    ResultCode OnPointerMove(float x, float y, const float* movement) override;
    ResultCode OnPointerUp(float x, float y) override;
    // The star, the arrows, the game buttons and the swap tool.
    ResultCode OnClick(float x, float y) override;
    ResultCode SaveSnapshot(CStream* stream) override;
    // A stored board that does not fit the current param (kinds, cells, phase) is refused.
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    ResultCode LoadFromRaw(CStream* stream) override;
    void PlaySounds() override;

    uint32_t GetTutorialIndex() override { return MATCH3_TUTORIAL_INDEX; }
    uint32_t CheckCompletion() override;
    bool IsTutorialPageHidden(uint32_t page) override;
    void RenderSolved() override;
    // True with the shift tool chosen, false with the swap tool, else the base rule.
    bool CanZoom() override;

    // What a click on that game button does (nothing for a button not shown).
    void ClickButton(uint32_t id);

    // Rules around the board.
    // Deals a new board; full also clears the score and the gains and shows the charging buttons.
    ResultCode ResetBoard(bool full);
    uint32_t FindMatches();
    uint16_t RemoveMostCommonKind();
    int32_t AddGain(int32_t points);
    // 0 when the score has reached the goal; the goal's sound and reward come once.
    ResultCode IsGoalReached();
    // The goal just reached by play: its sound and its reward.
    void OnGoalReached(const Match3Param& param);
    bool StartSwap(uint16_t a, uint16_t b, bool valid);
    void StartSlideBack(int32_t column, int32_t row, float offset);
    // Rotates a row or column by k cells when that makes a run, else it glides back.
    void CommitShift(int32_t column, int32_t row, int32_t k, float offset);
    // The end of the current phase.
    void EndPhase();
    // The cell under a screen point.
    bool CellAt(float x, float y, int32_t* column, int32_t* row) const;
    // The screen centre of a cell.
    void CellCentre(int32_t column, int32_t row, float* out) const;
    ResultCode BuildBoardObjects() override;
    bool IsShiftChosen() const { return m_abButtons[MINIGAME_BUTTON_SHIFT_CHOSEN] != 0; }
    bool IsSwapChosen() const { return m_abButtons[MINIGAME_BUTTON_SWAP_CHOSEN] != 0; }

    float m_vScoreAnchor[3];
    C3DObject* m_pFrameMesh;
    CMatch3Board m_board;
    CMatch3Score m_score;
    uint8_t m_bResetPending;
    uint16_t m_nSelectedCell;
    uint32_t m_nPhase; // Match3Phase
    int32_t m_nPhaseA, m_nPhaseB;
    float m_fSlideOffset;
    float m_fIdleTimer;
    CParticuleEffect* m_pIdleHint;
    int32_t m_nDraggedColumn, m_nDraggedRow;
    float m_vDragOffset[3];
    float m_vLastPointer[3];

protected:
    ResultCode StartBoard() override { return ResetBoard(true); }
    uint16_t HintReward() override;
    bool PageValue(uint32_t page, int32_t* value) override;
    const MiniGameTutorialButton* TutorialButtons(uint32_t* count) override;

private:
    void ChooseTool(bool shift);
    void UpdateIdleHint();
    void RemoveIdleHint();
    void PlayActionSound();
    void DrawPiece(uint32_t index, float x, float y, float scale);
    void RenderPhase();
    void RenderScore();
};
