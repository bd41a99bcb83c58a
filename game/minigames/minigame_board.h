#pragma once
// What the mini-games' boards share (the match-three level, the sliding puzzle, and the jigsaw's sprites
// and pictures): the board's place on the screen, its sprite mesh and quads, its pictures, and the scene
// drawn on the tutorial pages.
#include "core/result.h"

#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DObject;
class C3DTexture;
class CHiddenObjectsWorld;
class CLevel;
struct HiddenObjectsGameData;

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
// The sprite mesh of a board's pieces.
constexpr uint32_t MINIGAME_SPRITE_FORMAT = 0x28010, MINIGAME_SPRITE_FLAGS = 0x20C29;
// The textures of a board's pictures.
constexpr uint32_t MINIGAME_TEXTURE_FLAGS = 1, MINIGAME_TEXTURE_FORMAT = 0x52;

// The scene object on the camera matrix in white, as every tutorial page starts.
void PrepareMiniGameTutorial(CLevel* level);
