#pragma once
// The level base of the match-three level and the sliding puzzle: a board over one subset of the scene
// drawn with a sprite mesh and a board quad, the answers every such kind gives the world and the tutorial
// pages' texts.
#include "game/minigames/minigame_board.h"
#include "game/minigames/minigame_level.h"

#include <cstdint>

class C3DObject;
class C3DTexture;

// A tutorial page whose picture is one game button.
struct MiniGameTutorialButton
{
    uint32_t m_nPage;
    uint32_t m_nButton;
};

// The tutorial pages of a kind: the range, the page drawn as text, the page with the star caption, the
// pages formatted with the solve and skip charges, the offset of a page's entry in the tutorial table.
struct MiniGameTutorialPages
{
    uint32_t m_nFirst, m_nLast, m_nText, m_nCaption, m_nSolve, m_nSkip, m_nEntryOffset;
};

class CMiniGameLevel : public CMiniGame
{
public:
    CMiniGameLevel(CWorldPrivate* privateBlock, uint16_t id, uint32_t kind,
                   const MiniGameTutorialPages& pages);

    // The base's, then the sprite mesh, the board quad and the board texture.
    ResultCode Load() override;
    ResultCode Release() override;
    // The base's, then the board objects and the games texture of the buttons.
    ResultCode Show() override;
    ResultCode Hide() override;

    uint32_t GetFirstTutorialPage() override { return m_pages.m_nFirst; }
    uint32_t GetLastTutorialPage() override { return m_pages.m_nLast; }
    void SetTutorialPageText() override;
    void RenderTutorial() override;

    virtual ResultCode BuildBoardObjects() = 0;

    uint32_t m_nFrameSubset;
    uint32_t m_nBoardSubset;
    C3DObject* m_pSpriteMesh;
    C3DObject* m_pBoardQuad;
    C3DTexture* m_pBoardTexture;
    MiniGameBoardGeometry m_geometry;

protected:
    // The param's hint reward, shown on the first tutorial page.
    virtual uint16_t HintReward() = 0;
    // A value the kind formats into one of its own pages (none: false).
    virtual bool PageValue(uint32_t, int32_t*) { return false; }
    // The pages drawn with one game button.
    virtual const MiniGameTutorialButton* TutorialButtons(uint32_t* count) = 0;
    // The board geometry for columns x rows cells over the board subset, the sprite mesh of the sprite
    // grid, the board texture and the board quad (with frame, the strip around it).
    ResultCode BuildBoard(uint32_t columns, uint32_t rows, uint32_t atlasColumns, uint32_t atlasRows,
                          const uint16_t* spriteMap, const char* texture, C3DObject* frame);

private:
    MiniGameTutorialPages m_pages;
};
