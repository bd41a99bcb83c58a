#pragma once
// The jigsaw level (kind 0x4002): a picture cut into pieces that the player slides, swaps, turns and turns
// over until it is whole again.
#include "game/minigames/jigsaw_board.h"
#include "game/minigames/jigsaw_record.h"
#include "game/minigames/minigame_kind.h"
#include "game/minigames/minigame_level.h"

#include <cstdint>

class C3DObject;
class C3DTexture;

constexpr uint32_t JIGSAW_BUTTON_COUNT = 14;

// The tool buttons: chosen look, then offered look.
enum JigsawButton : uint32_t
{
    JIGSAW_BUTTON_SLIDE = 6,
    JIGSAW_BUTTON_SWAP = 8,
    JIGSAW_BUTTON_ROTATE = 10,
    JIGSAW_BUTTON_FLIP = 12
};

struct CJigsawParam : CLevelParam
{
    JigsawParamTail m_Tail;
};

class CJigsaw : public CMiniGameKind<CJigsawParam, JIGSAW_BUTTON_COUNT, CMiniGame>
{
public:
    CJigsaw(CWorldPrivate* privateBlock, uint16_t id);
    ~CJigsaw() override;

    // The level, the piece, frame and board meshes and the two textures.
    ResultCode Load() override;
    ResultCode Release() override;
    // The button charges and the move being animated.
    void Update() override;
    void Render() override;
    // Drag gestures; they never take the input from the world.
    ResultCode OnPointerDown(float x, float y) override;
    ResultCode OnPointerMove(float x, float y, const float* movement) override;
    ResultCode OnPointerUp(float x, float y) override;
    ResultCode OnClick(float x, float y) override;
    ResultCode Show() override;
    ResultCode Hide() override;
    // The level's snapshot, the cells, solved flag, selection, buttons and both charges.
    ResultCode SaveSnapshot(CStream* stream) override;
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    ResultCode LoadFromRaw(CStream* stream) override;
    void PlaySounds() override;
    uint32_t GetTutorialIndex() override { return 4; }
    // Once solved and the done screen is over: the move on.
    uint32_t CheckCompletion() override;
    uint32_t GetFirstTutorialPage() override { return 14; }
    uint32_t GetLastTutorialPage() override { return 23; }
    bool IsTutorialPageHidden(uint32_t page) override;
    void SetTutorialPageText() override;
    void RenderTutorial() override;
    void RenderSolved() override;
    // Slide drags are no clicks; the other tools take every release as one.
    bool CanZoom() override;

    // A new board for the current param; full also sets the solve and skip buttons charging.
    ResultCode ShufflePieces(bool full);
    // The meshes and pictures for the current param.
    ResultCode BuildPieces();
    void OnGameButton(uint32_t button);
    // Shows the tool's chosen button and the offered buttons of the param's other tools.
    void ChooseTool(JigsawTool tool);
    JigsawTool ChosenTool() const;
    bool IsSolved() const { return m_Board.IsSolved(); }
    // The done screen, the hint reward when granted, the solved sound.
    void OnSolved(bool grantHints);
    // The screen centre of a cell.
    void CellCentre(uint32_t column, uint32_t row, float* out) const;

    uint32_t m_nBackgroundSubset;
    uint32_t m_nPictureSubset;
    C3DObject* m_pPieces;
    C3DObject* m_pFrame;
    C3DObject* m_pBoardMesh;
    C3DTexture* m_pFront;
    C3DTexture* m_pBack;
    CJigsawBoard m_Board;
    JigsawGeometry m_Geometry;
    uint8_t m_bSolved;

protected:
    ResultCode StartBoard() override { return ShufflePieces(true); }

private:
    // After a move that is not animated: the solved test.
    void CheckSolvedNow();
    bool Busy() const { return m_nState == LEVEL_STATE_DONE || m_Board.m_nAnimation != JIGSAW_ANIM_NONE; }
    void DrawPiece(uint32_t cell, const float* position, float extraTurn, uint32_t color);
    void BuildFrame(const float* minimum, const float* maximum);
};
