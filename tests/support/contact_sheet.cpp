/*
 * Makes one overview picture out of many: ShrinkPicture takes a sparse sample of a frame, and
 * WriteContactSheet pastes the samples into a grid and encodes it as PNG. Pixels are 3 bytes each
 * and rows run from the top in both, so they are copied without conversion.
 */
#include "tests/support/contact_sheet.h"

#include "tools/file_writers/image_writers.h"
#include "tools/file_writers/pak_writer.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int SHEET_GAP = 4;
} // namespace

SheetPicture ShrinkPicture(int width, int height, const std::vector<std::string>& rows, int factor)
{
    SheetPicture small;
    // Bad input gives a picture of 0 by 0, which takes up a cell on a sheet but draws nothing.
    if (factor <= 0 || rows.size() < static_cast<size_t>(height))
        return small;
    // The division drops a remainder, so the sampled positions stay inside the frame: a width of
    // 1022 with factor 4 gives 255 pixels, the last taken from column 1016.
    small.width = width / factor;
    small.height = height / factor;
    small.rgb.resize(static_cast<size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c)
                small.rgb[(static_cast<size_t>(y) * small.width + x) * 3 + c] =
                    rows[static_cast<size_t>(y) * factor][static_cast<size_t>(x) * factor * 3 + c];
    return small;
}

bool WriteContactSheet(const std::string& path, const std::vector<SheetPicture>& pictures, int columns)
{
    if (pictures.empty() || columns <= 0)
        return false;
    int cellWidth = 0;
    int cellHeight = 0;
    for (const SheetPicture& small : pictures)
    {
        cellWidth = std::max(cellWidth, small.width);
        cellHeight = std::max(cellHeight, small.height);
    }
    const int count = static_cast<int>(pictures.size());
    // Five pictures in 3 columns give 3 across and (5 + 2) / 3 = 2 down. Fewer pictures than
    // columns make the sheet narrower.
    const int across = std::min(columns, count);
    const int down = (count + columns - 1) / columns;
    PngFixture sheet;
    sheet.width = static_cast<uint32_t>(across * (cellWidth + SHEET_GAP) + SHEET_GAP);
    sheet.height = static_cast<uint32_t>(down * (cellHeight + SHEET_GAP) + SHEET_GAP);
    sheet.rows.assign(sheet.height, std::string(static_cast<size_t>(sheet.width) * 3, '\x20'));
    for (int i = 0; i < count; ++i)
    {
        const SheetPicture& small = pictures[static_cast<size_t>(i)];
        const int left = SHEET_GAP + (i % columns) * (cellWidth + SHEET_GAP);
        const int top = SHEET_GAP + (i / columns) * (cellHeight + SHEET_GAP);
        // Each replacement is as long as the part it replaces, so the sheet's rows keep their
        // length; smaller pictures sit at the top left of their cell.
        for (int y = 0; y < small.height; ++y)
            sheet.rows[static_cast<size_t>(top + y)].replace(
                static_cast<size_t>(left) * 3, static_cast<size_t>(small.width) * 3, small.rgb,
                static_cast<size_t>(y) * small.width * 3, static_cast<size_t>(small.width) * 3);
    }
    const std::string bytes = EncodePng(sheet);
    return !bytes.empty() && WriteFileBytes(path, bytes);
}
