#pragma once
// A bitmap-grid font image for tests: an RGBA PNG of side x side texels cut into 16 x 16 cells, the cells
// listed (column, row, counted from 1) opaque white, the rest clear; and its settings text.
#include "core/param_text.h"
#include "present/zelph_font.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

inline std::string GridFontPng(uint32_t side, const std::vector<std::pair<uint32_t, uint32_t>>& whiteCells)
{
    PngFixture png;
    png.width = png.height = side;
    png.colorType = 6;
    const uint32_t cell = side / 16;
    for (uint32_t y = 0; y < side; ++y)
    {
        std::string row(side * 4, '\0');
        for (const auto& [column, cellRow] : whiteCells)
            if (y / cell + 1 == cellRow)
                for (uint32_t x = (column - 1) * cell; x < column * cell; ++x)
                    row.replace(x * 4, 4, "\xFF\xFF\xFF\xFF");
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

// Cell 1.1 for every keyed character the text does not name.
inline std::string GridFontSettings(const std::string& keys)
{
    return "[FONT]\r\nNB_COL=16\r\nNB_ROW=16\r\n" + keys;
}

// Loads the font as screen quads (64) over the grid picture at path; fails the test on the way.
inline void LoadGridFont(CZelphFont* font, const WCHAR* path)
{
    ASSERT_EQ(font->Load(FONT_LOAD_SCREEN, 64), RESULT_OK);
    const std::string grid = GridFontSettings("");
    CParamText gridSettings(grid.data(), static_cast<uint32_t>(grid.size()));
    ASSERT_EQ(font->LoadTextureFromFile(&gridSettings, path), RESULT_OK);
}
