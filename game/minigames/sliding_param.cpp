/*
 * Reads the puzzle's parts of a level record field by field in stream order, then checks that the
 * board can be played. In the tail each count comes before the list it sizes: the sprite grid, the
 * shapes, then the board size and both layouts. The checks run last, so after a false return the
 * tail holds whatever was read until then. Lists are appended to, so the tail passed in must be
 * empty.
 */
#include "game/minigames/sliding_param.h"

#include "game/saves/profile_io.h"

namespace
{
bool ReadTile(CStream* stream, SlidingTile* tile)
{
    return ReadItem(stream, &tile->m_nAnchorColumn) && ReadItem(stream, &tile->m_nAnchorRow) &&
           ReadItem(stream, &tile->m_nSprite) && ReadItem(stream, &tile->m_nShape) &&
           ReadItem(stream, &tile->m_nPiece) && ReadItem(stream, &tile->m_nFlags);
}

// A shape without cells is accepted here, but a tile that uses it fails IsLayoutValid.
bool ReadShape(CStream* stream, SlidingShape* shape)
{
    uint16_t count = 0;
    if (!ReadItem(stream, &count))
        return false;
    for (uint16_t i = 0; i < count; ++i)
    {
        // The third value is read only to keep the stream in step. A column of 0xFFFF becomes -1,
        // a cell left of the anchor.
        uint32_t column = 0, row = 0, unused = 0;
        if (!ReadItem(stream, &column) || !ReadItem(stream, &row) || !ReadItem(stream, &unused))
            return false;
        // The low 16 bits, signed.
        shape->m_cells.push_back({static_cast<int16_t>(static_cast<uint16_t>(column & 0xFFFF)),
                                  static_cast<int16_t>(static_cast<uint16_t>(row & 0xFFFF))});
    }
    return ReadItem(stream, &shape->m_nMovement);
}

bool ReadLayout(CStream* stream, uint32_t cells, SlidingLayout* layout)
{
    for (uint32_t i = 0; i < cells; ++i)
    {
        SlidingTile tile{};
        if (!ReadTile(stream, &tile))
            return false;
        layout->m_tiles.push_back(tile);
    }
    return ReadItem(stream, &layout->m_nExit);
}

bool SpritesFit(const SlidingLayout& layout, uint32_t sprites)
{
    for (const SlidingTile& tile : layout.m_tiles)
        if (tile.m_nSprite != SLIDING_FREE && tile.m_nSprite >= sprites)
            return false;
    return true;
}
} // namespace

bool ReadSlidingLevelRecord(CStream* stream, SlidingLevelRecord* record)
{
    return ReadItem(stream, &record->m_nFrameSubset) && ReadItem(stream, &record->m_nBoardSubset);
}

bool ReadSlidingParamTail(CStream* stream, SlidingParamTail* tail)
{
    SlidingParamTail& t = *tail;
    if (!ReadItem(stream, &t.m_nAtlasColumns) || !ReadItem(stream, &t.m_nAtlasRows))
        return false;
    // The cast makes the product unsigned: 65535 * 65535 fits 32 unsigned bits but would overflow
    // int.
    const uint32_t sprites = static_cast<uint32_t>(t.m_nAtlasColumns) * t.m_nAtlasRows;
    for (uint32_t i = 0; i < sprites; ++i)
    {
        uint16_t entry = 0;
        if (!ReadItem(stream, &entry))
            return false;
        t.m_spriteMap.push_back(entry);
    }
    uint16_t shapes = 0;
    if (!ReadItem(stream, &shapes))
        return false;
    for (uint16_t i = 0; i < shapes; ++i)
    {
        t.m_shapes.emplace_back();
        if (!ReadShape(stream, &t.m_shapes.back()))
            return false;
    }
    if (!ReadItem(stream, &t.m_nColumns) || !ReadItem(stream, &t.m_nRows))
        return false;
    const uint32_t cells = static_cast<uint32_t>(t.m_nColumns) * t.m_nRows;
    for (SlidingLayout& layout : t.m_layouts)
        if (!ReadLayout(stream, cells, &layout))
            return false;
    const bool read = stream->Read(t.m_szBoardTexture, 1, MINIGAME_NAME_SIZE) &&
                      ReadItem(stream, &t.m_nNextParam) && ReadItem(stream, &t.m_nNextLevel) &&
                      ReadItem(stream, &t.m_nReserved) && ReadItem(stream, &t.m_nMoveSound) &&
                      ReadItem(stream, &t.m_nSolvedSound) && ReadItem(stream, &t.m_nHintReward);
    if (!read)
        return false;
    // The name may fill the whole array, so the last character is forced to end it.
    t.m_szBoardTexture[MINIGAME_NAME_SIZE - 1] = '\0';
    // Needs its own test, because an empty layout on a board without cells passes IsLayoutValid.
    if (cells == 0)
        return false;
    for (const SlidingLayout& layout : t.m_layouts)
        if (!CSlidingBoard::IsLayoutValid(t.m_nColumns, t.m_nRows, t.m_shapes, layout.m_tiles) ||
            !SpritesFit(layout, sprites))
            return false;
    return true;
}
