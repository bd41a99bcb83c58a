#pragma once
// What the match-three level and the sliding puzzle share: the in-game buttons of the menus that they
// show and click, the solve and skip charges, the param's sounds, the leave message and the move on
// once a param is done.
#include "core/result.h"
#include "game/minigames/minigame_buttons.h"

#include "platform/win32/win32_types.h"

#include <cstdint>
#include <string>

class C3DObject;
class C3DTexture;
class CHiddenObjectsWorld;
class CLevel;
class CMenus;
struct HiddenObjectsGameData;
struct LevelMessage;

// Where a board of columns x rows cells lies on the screen: its cells divide one subset's rectangle at the
// scene's fit scale, moved by the camera's translation.
struct MiniGameBoardGeometry
{
    float m_fCellWidth = 0.0f, m_fCellHeight = 0.0f, m_fOriginX = 0.0f, m_fOriginY = 0.0f;
    uint32_t m_nColumns = 0, m_nRows = 0;

    void CellCentre(const HiddenObjectsGameData* data, int32_t column, int32_t row, float* out) const;
    // left, top, right, bottom.
    void Rect(const HiddenObjectsGameData* data, float* out) const;
    // The first cell, columns outer and rows inner, that holds the point strictly inside.
    bool CellAt(const HiddenObjectsGameData* data, float x, float y, int32_t* column, int32_t* row) const;
};

// The bounds (3 floats each) and texture area (2 floats each) of a subset of the scene object.
bool MiniGameSubsetBounds(C3DObject* scene, uint32_t subset, float* minimum, float* maximum, float* uvMin,
                          float* uvMax);
// The sprite mesh of a grid of columns x rows sprites over the texture area, each a quad of one cell
// centred on the origin; a sprite whose map entry is 0 gets no quad (map null: every sprite gets one).
ResultCode BuildMiniGameSprites(C3DObject* mesh, uint32_t columns, uint32_t rows, const float* uvMin,
                                const float* uvMax, float cellWidth, float cellHeight, const uint16_t* map);
// The quad over the board's rectangle and, with frame, the strip around it to the background's edges,
// both showing the background picture where it lies (frame may be null).
ResultCode BuildMiniGameBoardQuads(C3DObject* quad, C3DObject* frame, const HiddenObjectsGameData* data,
                                   const float* minimum, const float* maximum, C3DTexture* background);
// The 8-bit picture name loaded from the archive into the texture; an empty name loads nothing.
ResultCode LoadMiniGameTexture(CLevel* level, C3DTexture* texture, const char* name);
// The scene object on the camera matrix in white, and every subset of the part kind drawn.
void DrawMiniGameSceneKind(CLevel* level, uint32_t kind);

// The flat meshes of a board (the board quad and the frame around it).
constexpr uint32_t MINIGAME_FLAT_FORMAT = 0x8010, MINIGAME_FLAT_FLAGS = 0xC29;

// The menus of the world, or null.
CMenus* MiniGameMenus(CHiddenObjectsWorld* world);
// Every in-game button hidden, then the buttons whose record byte is set shown, updated and drawn.
void RenderMiniGameButtons(CHiddenObjectsWorld* world, const uint8_t* record, uint32_t count);
// Only that button shown, updated and drawn (the tutorial pages).
void RenderOneGameButton(CHiddenObjectsWorld* world, uint32_t id);
// The button pressed and released in this frame's click, or MINIGAME_BUTTON_NONE.
uint32_t ClickedGameButton(CHiddenObjectsWorld* world);
// The games texture of the buttons while a mini-game is shown.
ResultCode LoadGamesButton(CHiddenObjectsWorld* world);
void ReleaseGamesButton(CHiddenObjectsWorld* world);

// The solve and skip charges run down by the frame's timer factor; once one has run out its button
// replaces the charging one (bytes 2/3 and 4/5 of the record) with a burst of sparks.
void UpdateMiniGameCharges(CLevel* level, uint8_t* record);
// The sparks of the solve button.
void BurstSolveButton(CLevel* level);
// Plays the sound unless it is 0xFFFF, there is no audio engine or the volume is 0.
void PlayMiniGameSound(CLevel* level, uint16_t sound);
// Unless the param's time is over: its leave message once, and the world's objective from its record.
void MiniGameLeave(CLevel* level);
// Whether a done param may move on this frame: the world idle last frame, no time-over pending and no
// mini-game-done screen current or asked for.
bool MiniGameMayMoveOn(CLevel* level);
enum MiniGameMoveOn
{
    MINIGAME_MOVED_ON,
    MINIGAME_SHOWED_BONUS,
};
// In bonus play the more-bonus page; else the next level (the level completes when it cannot be
// selected), else the next param, else the level is done.
MiniGameMoveOn MoveMiniGameOn(CLevel* level, int32_t nextLevel, int32_t nextParam);
// A data text with its "%d" (also "%i", "%u") replaced in order by the values and "%%" by "%"; every
// other character, and conversions past the values, are kept as they stand.
std::u16string FormatTutorialText(const WCHAR* text, const int32_t* values, uint32_t count);
// The text of a tutorial page: the game string of the tutorial table's entry (the page past the kind's
// pages: none), formatted with the values, into the "tuto" pop-up; the text is kept for the drawing.
void SetMiniGameTutorialText(CLevel* level, bool known, uint32_t entry, const int32_t* values, uint32_t count,
                             std::u16string* kept);
// The first page's text drawn by itself: the page breaks become line breaks with a reward, else the
// text ends at the first one.
void DrawMiniGameTutorialText(CLevel* level, const std::u16string& text, bool reward);
// The scene object on the camera matrix in white, as every tutorial page starts.
void PrepareMiniGameTutorial(CLevel* level);
// The frame's timer factor.
float MiniGameTimerFactor(const CLevel* level);
