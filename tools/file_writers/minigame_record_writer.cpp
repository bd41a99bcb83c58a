/*
 * Packs the match-three and sliding-puzzle parts of a level into little-endian strings, and builds
 * sliding layouts from text drawings. The level tails have a fixed size, as does the match-three
 * param tail, while the sliding param tail grows with its atlas, shapes and tiles.
 * DrawSlidingLayout returns tiles ready to be stored in a param's layouts, which
 * BuildSlidingParamTail then writes unchanged.
 */
#include "tools/file_writers/minigame_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

namespace
{
constexpr size_t NAME_SIZE = 260;

std::string Name(const std::string& name)
{
    // Keeps at most 259 bytes, so the padding always leaves at least one zero at the end.
    std::string bytes = name.substr(0, NAME_SIZE - 1);
    bytes.resize(NAME_SIZE, '\0');
    return bytes;
}

std::string Byte(uint8_t value)
{
    return std::string(1, static_cast<char>(value));
}

std::string Signed32(int32_t value)
{
    return LittleEndian32(static_cast<uint32_t>(value));
}
} // namespace

std::string BuildMatch3LevelTail(uint32_t frameSubset, uint32_t boardSubset, float scoreX, float scoreY)
{
    return LittleEndian32(frameSubset) + LittleEndian32(boardSubset) + LittleEndianFloat(scoreX) +
           LittleEndianFloat(scoreY);
}

std::string BuildMatch3ParamTail(const Match3ParamInput& p)
{
    // The first seven fields are single bytes, so the colour starts at offset 7. A constant zero
    // word stands between the idle delay and the next param.
    return Byte(p.atlasColumns) + Byte(p.atlasRows) + Byte(p.width) + Byte(p.height) + Byte(p.kinds) +
           Byte(p.firstKind) + Byte(p.modes) + LittleEndian32(p.selectionColor) + Name(p.texture) +
           Byte(p.showBoard) + Byte(p.hintSprite) + LittleEndianFloat(p.idleDelay) + LittleEndian32(0) +
           Signed32(p.nextParam) + Signed32(p.nextLevel) + LittleEndian32(p.reserved2) +
           Signed32(p.pointsPerPiece) + Signed32(p.goal) + LittleEndian32(p.tutorialNumber) +
           LittleEndianFloat(p.gainSeconds) + LittleEndian16(p.actionSound) + LittleEndian16(p.goalSound) +
           LittleEndian16(p.matchSound) + LittleEndian16(p.hintReward);
}

std::string BuildSlidingLevelTail(uint32_t frameSubset, uint32_t boardSubset)
{
    return LittleEndian32(frameSubset) + LittleEndian32(boardSubset);
}

std::string BuildSlidingParamTail(const SlidingParamInput& p)
{
    std::string bytes = LittleEndian16(p.atlasColumns) + LittleEndian16(p.atlasRows);
    // The atlas size fixes the number of entries, and none is stored separately. A 2 x 2 atlas
    // with one entry given writes that entry and then 1 three times; entries past the atlas size
    // are left out.
    const size_t sprites = static_cast<size_t>(p.atlasColumns) * p.atlasRows;
    for (size_t i = 0; i < sprites; ++i)
        bytes += LittleEndian16(i < p.spriteMap.size() ? p.spriteMap[i] : uint16_t{1});
    bytes += LittleEndian16(static_cast<uint16_t>(p.shapes.size()));
    for (const SlidingShapeInput& shape : p.shapes)
    {
        // Shapes differ in length, so each starts with its own cell count. A shape of two cells
        // takes 2 + 24 + 1 bytes.
        bytes += LittleEndian16(static_cast<uint16_t>(shape.cells.size()));
        for (const auto& cell : shape.cells)
            // The offsets' high halves carry the sign, as a 32-bit value would; the third word is unused.
            bytes += Signed32(cell[0]) + Signed32(cell[1]) + LittleEndian32(0);
        bytes += Byte(shape.movement);
    }
    bytes += LittleEndian16(p.columns) + LittleEndian16(p.rows);
    // No tile count is written, so each layout should hold columns * rows tiles to agree with the
    // two sizes above. Each layout is followed directly by its own exit word.
    for (int layout = 0; layout < 2; ++layout)
    {
        for (const SlidingTileInput& tile : p.layouts[layout])
            for (uint16_t field : tile)
                bytes += LittleEndian16(field);
        bytes += LittleEndian32(p.exits[layout]);
    }
    return bytes + Name(p.texture) + Signed32(p.nextParam) + Signed32(p.nextLevel) +
           LittleEndian32(p.reserved) + LittleEndian16(p.moveSound) + LittleEndian16(p.solvedSound) +
           LittleEndian16(p.hintReward);
}

// Works in two passes: the first makes a tile per cell and remembers each piece's first cell by
// index, the second turns those indices into columns and rows. For the rows ".a" and "bA+", piece
// 0 starts at cell 1, so both of its tiles get anchor column 1, row 0, and the tile of the 'A'
// gets the flags 0xC000.
std::vector<SlidingTileInput> DrawSlidingLayout(const std::vector<std::string>& rows,
                                                const std::string& shapeOf)
{
    std::vector<SlidingTileInput> tiles;
    // One slot per letter, -1 until the piece is first met. The drawing may therefore hold only
    // '.', '+' and the letters a to z in either case.
    int anchors[26];
    for (int& anchor : anchors)
        anchor = -1;
    uint16_t columns = 0;
    for (size_t y = 0; y < rows.size(); ++y)
    {
        uint16_t x = 0;
        for (size_t i = 0; i < rows[y].size(); ++i)
        {
            const char c = rows[y][i];
            if (c == '+')
            {
                // Changes the tile before it and adds no cell, so x stays as it is. A drawing must
                // not begin with '+'.
                tiles.back()[5] |= 0x4000;
                continue;
            }
            const uint16_t index = static_cast<uint16_t>(tiles.size());
            if (c == '.')
                tiles.push_back({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0});
            else
            {
                const bool goal = c >= 'A' && c <= 'Z';
                const int piece = goal ? c - 'A' : c - 'a';
                // Both cases of a letter share one slot, so a piece keeps a single anchor whether
                // or not some cells carry the goal mark.
                if (anchors[piece] < 0)
                    anchors[piece] = index;
                // One digit per piece limits the shapes to 0 to 9: "21" gives piece 0 shape 2 and
                // piece 1 shape 1. A piece past the end of the text gets shape 0.
                const uint16_t shape = static_cast<uint16_t>(
                    static_cast<size_t>(piece) < shapeOf.size() ? shapeOf[piece] - '0' : 0);
                tiles.push_back({0, 0, index, shape, static_cast<uint16_t>(piece),
                                 static_cast<uint16_t>(goal ? 0x8000 : 0)});
                // Holds a cell index for now, since the number of columns is not known until a row
                // is finished.
                tiles.back()[0] = static_cast<uint16_t>(anchors[piece]);
                tiles.back()[1] = static_cast<uint16_t>(y);
            }
            ++x;
        }
        // The last row sets the width for the whole layout, so all rows need the same number of
        // cells, '+' not counted.
        columns = x;
    }
    // Anchors were kept as cell indices: make them columns and rows.
    for (SlidingTileInput& tile : tiles)
        if (tile[2] != 0xFFFF && columns > 0)
        {
            // Read before slot 0 is overwritten, as both results need it. With 3 columns, index 4
            // becomes column 1, row 1. Free cells, known by their 0xFFFF sprite, keep their marker
            // values.
            const uint16_t anchor = tile[0];
            tile[0] = static_cast<uint16_t>(anchor % columns);
            tile[1] = static_cast<uint16_t>(anchor / columns);
        }
    return tiles;
}
