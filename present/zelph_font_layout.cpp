/*
 * Measures, aligns, hit-tests, wraps and pads text by the advance widths of its characters.
 * MeasureText and WrapText hand TableGlyphWidth to MeasureWith and WrapWith, whose loops ask that
 * function for each width, so another source of widths can share them. Callers pass a measured
 * size on to AlignText and HitTestText. PadLines measures line by line through MeasureText and
 * rewrites the caller's buffer. The code here stores nothing in the font; results go to the
 * caller's vectors and buffers.
 */
#include "present/zelph_font.h"

#include "core/text.h"
#include "engine3d/object.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A null or empty set contains nothing, and the terminator is never found in a set.
bool InSet(const WCHAR* set, WCHAR c)
{
    if (set == nullptr)
        return false;
    for (; *set != 0; ++set)
        if (*set == c)
            return true;
    return false;
}

} // namespace

ResultCode CZelphFont::MeasureText(C3DVector3* out, const WCHAR* text, float scaleX, float lineHeight)
{
    MeasureWith(TableGlyphWidth, out, text, scaleX, lineHeight);
    return RESULT_OK;
}

void CZelphFont::MeasureWith(GlyphWidthFunction width, C3DVector3* out, const WCHAR* text, float scaleX,
                             float lineHeight) const
{
    // Lines are compared by magnitude, or a negative scale would leave widest at 0. The sign of
    // scaleX returns only in the final x: a widest line of 30 under a negative scale is reported
    // as -30.
    const float scale = std::fabs(scaleX);
    const float step = std::fabs(lineHeight);
    float line = 0.0f;
    float widest = 0.0f;
    // Starts at one line, so null or empty text still has a height. Each line feed adds a step,
    // also one at the very end: "a\nb" with a line height of 20 measures 40.
    float height = step;
    for (const WCHAR* c = text; c != nullptr && *c != 0; ++c)
    {
        if (*c == u'\n')
        {
            line = 0.0f;
            height += step;
            continue;
        }
        if (*c == u'\r')
            continue;
        const float advance = width(this, *c);
        if (advance == 0.0f)
            continue;
        line += advance * scale;
        if (line > widest)
            widest = line;
    }
    *out = C3DVector3{scaleX < 0.0f ? -widest : widest, height, 0.0f};
}

// out may be the same vector as position, because x and y are each computed once from their own
// old value. It must not be size, which the first copy would overwrite before it is read.
ResultCode CZelphFont::AlignText(C3DVector3* out, const C3DVector3* position, uint16_t flags,
                                 const C3DVector3* size)
{
    *out = *position;
    if (flags == 0)
        return RESULT_OK;
    // For a lit object only centring on the point applies; the flags that refer to the screen have
    // no effect.
    if (m_pQuadObject != nullptr && (m_pQuadObject->GetFormat() & OBJECT_FORMAT_LIT))
    {
        if (flags & TEXT_CENTER_X_ON_POINT)
            out->x = position->x - size->x * 0.5f;
        if (flags & TEXT_CENTER_Y_ON_POINT)
            out->y = position->y - size->y * 0.5f;
        return RESULT_OK;
    }
    float screenWidth = m_pPrivate->m_nVirtualWidth;
    float screenHeight = m_pPrivate->m_nVirtualHeight;
    if (flags & TEXT_ROTATED_SCREEN)
        std::swap(screenWidth, screenHeight);
    // The first matching flag wins. With position x 10, a screen 800 wide and a size of 200 with z
    // 0, centring on the point gives -90, centring on the screen 310 and the right edge 610.
    if (flags & TEXT_CENTER_X_ON_POINT)
        out->x = position->x - size->x * 0.5f;
    else if (flags & TEXT_CENTER_X_ON_SCREEN)
        out->x = position->x + (screenWidth - size->x) * 0.5f;
    else if (flags & TEXT_RIGHT_OF_SCREEN)
        out->x = position->x + screenWidth - (size->x - size->z);
    if (flags & TEXT_CENTER_Y_ON_POINT)
        out->y = position->y - size->y * 0.5f;
    else if (flags & TEXT_CENTER_Y_ON_SCREEN)
        out->y = position->y + (screenHeight - size->y) * 0.5f;
    return RESULT_OK;
}

bool CZelphFont::HitTestText(const WCHAR*, const C3DVector3* size, uint16_t flags, C3DVector3* box,
                             const float* pointer, uint16_t virtualHeight)
{
    if (pointer == nullptr)
        return false;
    // A text 20 high with the tall box is hit up to 15 above and 15 below its own edges.
    const float grow = (flags & TEXT_TALL_HIT_BOX) ? 0.75f * size->y : 0.0f;
    float across = pointer[0];
    float down = pointer[1];
    // Turns the pointer into the text's axes: (100, 30) at a virtual height of 720 becomes 690
    // across and 100 down.
    if (flags & TEXT_ROTATED_SCREEN)
    {
        across = virtualHeight - pointer[1];
        down = pointer[0];
    }
    // All four comparisons are strict, so a pointer exactly on an edge misses and a width of zero
    // or less is never hit.
    const bool hit = box->x < across && across < box->x + size->x && box->y - grow < down &&
                     down < box->y + size->y + grow;
    // Only a hit writes z; a miss leaves the earlier value, so a caller that reads z must reset it
    // first.
    if (hit)
        box->z = 1.0f;
    return hit;
}

int32_t CZelphFont::WrapText(float scaleX, float, const WCHAR* text, WCHAR* out, uint32_t outSize,
                             uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet,
                             const WCHAR* noStartSet, uint8_t keepTrailingBreak)
{
    return WrapWith(TableGlyphWidth, scaleX, text, out, outSize, maxWidth, breakChar, noEndSet, noStartSet,
                    keepTrailingBreak);
}

int32_t CZelphFont::WrapWith(GlyphWidthFunction width, float scaleX, const WCHAR* text, WCHAR* out,
                             uint32_t outSize, uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet,
                             const WCHAR* noStartSet, uint8_t keepTrailingBreak) const
{
    // With no room even for a terminator, out is not written at all.
    if (out == nullptr || outSize == 0)
        return 0;
    const size_t length = StringLengthW(text);
    // Room for the characters, the terminator kept apart.
    const size_t room = outSize - 1;
    const size_t unset = static_cast<size_t>(-1);
    size_t written = 0;
    size_t breakIn = unset;
    size_t breakOut = unset;
    size_t lineCount = 0; // characters on the current line
    float lineWidth = 0.0f;
    size_t i = 0;
    // Each pass writes at most one character net, so written never exceeds room and the terminator
    // fits. Text beyond a full buffer is cut off.
    while (i < length && written < room)
    {
        const WCHAR c = text[i];
        if (c == u'\n')
        {
            out[written++] = c;
            ++i;
            lineWidth = 0.0f;
            lineCount = 0;
            breakIn = breakOut = unset;
            continue;
        }
        if (c == breakChar)
        {
            // Drops one break character at the very end of the text: "ab " comes out as "ab" when
            // the space is the break character.
            if (keepTrailingBreak == 0 && i + 1 == length)
                break;
            // A break is not remembered if the next character may not start a line or the previous
            // one may not end it.
            const bool noStart = i + 1 < length && InSet(noStartSet, text[i + 1]);
            const bool noEnd = i > 0 && InSet(noEndSet, text[i - 1]);
            if (!noStart && !noEnd)
            {
                // Input and output positions are kept separately, since line feeds inserted
                // earlier make the two drift apart.
                breakIn = i;
                breakOut = written;
            }
        }
        lineWidth += width(this, c) * scaleX;
        // With every width 10, a maximum of 35 and the space as break, "ab cde" reaches 40 at "c",
        // goes back to the space and becomes "ab\ncde". Characters after the break are read and
        // measured again.
        if (lineWidth > maxWidth)
        {
            if (breakIn != unset)
            {
                // The line ends at its last break: the break character becomes the line feed.
                written = breakOut;
                out[written++] = u'\n';
                i = breakIn + 1;
            }
            else if (lineCount > 0)
            {
                // No break on this line: cut before the character and take it again on the next line.
                out[written++] = u'\n';
            }
            else
            {
                // One character wider than the whole line stays alone on it.
                out[written++] = c;
                ++i;
                // lineWidth stays above the maximum on purpose, so the next ordinary character
                // overflows at once and, with lineCount at 1, gets a line feed before it.
                lineCount = 1;
                breakIn = breakOut = unset;
                continue;
            }
            // The character taken again meets an empty line, where it either fits or is placed
            // alone, so the loop always moves on.
            lineWidth = 0.0f;
            lineCount = 0;
            breakIn = breakOut = unset;
            continue;
        }
        out[written++] = c;
        ++i;
        ++lineCount;
    }
    out[written] = 0;
    return static_cast<int32_t>(written);
}

int32_t CZelphFont::PadLines(WCHAR* text, uint32_t capacity, float scaleX, float lineHeight, uint16_t fill,
                             uint16_t separator)
{
    if (text == nullptr)
        return -1;
    const size_t length = StringLengthW(text);
    int32_t lines = 1;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == separator)
            ++lines;
    // Text without a separator returns before the length test, so a long single line gives 1 and
    // not -1.
    if (lines == 1)
        return 1;
    if (length > FONT_PAD_LINES_MAX)
        return -1;

    const WCHAR fillText[2] = {fill, 0};
    C3DVector3 size;
    MeasureText(&size, fillText, scaleX, lineHeight);
    const float fillWidth = std::fabs(size.x);
    // A fill character without a glyph cannot pad anything.
    if (!(fillWidth > 0.0f))
        return lines;

    // Each line measured alone, up to its separator.
    std::vector<size_t> starts;
    std::vector<size_t> ends;
    std::vector<float> widths;
    std::u16string line;
    float widest = 0.0f;
    size_t start = 0;
    // Runs one step past the last character so that the final line, which has no separator after
    // it, is recorded too.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != separator)
            continue;
        line.assign(text + start, text + i);
        MeasureText(&size, line.c_str(), scaleX, lineHeight);
        const float lineWidth = std::fabs(size.x);
        starts.push_back(start);
        ends.push_back(i);
        widths.push_back(lineWidth);
        if (lineWidth > widest)
            widest = lineWidth;
        start = i + 1;
    }

    // Built apart because starts and ends index the original text, which must stay intact until
    // the whole result is known to fit.
    std::u16string padded;
    for (size_t n = 0; n < widths.size(); ++n)
    {
        // Fill characters on each side: half the whole ones that fit the difference.
        const double fits = std::floor((widest - widths[n]) / fillWidth);
        // With a widest line of 100, a line of 40 and a fill of 10, six fit and three go on each
        // side; if five fit, two go on each side and the odd one is dropped. The range test
        // precedes the cast because converting a NaN or too large double to size_t is undefined.
        const size_t k = fits > 0.0 && fits < 2.0 * capacity ? static_cast<size_t>(fits) / 2 : 0;
        if (n > 0)
            padded.push_back(separator);
        padded.append(k, fill);
        padded.append(text + starts[n], text + ends[n]);
        padded.append(k, fill);
        // What does not fit the caller's buffer leaves the text as it was.
        if (padded.size() >= capacity)
            return -1;
    }
    for (size_t i = 0; i < padded.size(); ++i)
        text[i] = padded[i];
    text[padded.size()] = 0;
    return lines;
}
