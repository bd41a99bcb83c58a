#pragma once
// The game's own text files in the string-table layout: a file read whole as one text (credits, who-is),
// and the strings of the legal text, each turned into one line that a mark at its start makes a link.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <string>
#include <vector>

class CStream;

// Characters of the credits text and of each legal line's buffers, terminator included.
constexpr uint32_t GAME_TEXT_SIZE = 4096;

enum WholeTextResult : uint32_t
{
    WHOLE_TEXT_READ = 0,
    // More characters than the buffer holds.
    WHOLE_TEXT_TOO_BIG = 1,
    // A short read, or a character or offset width other than 2.
    WHOLE_TEXT_BAD = 2
};

// One line of the legal text.
struct TextLine
{
    uint8_t m_bMarked;
    // The wrapped text's measured width, height and depth.
    float m_vSize[3];
    WCHAR m_szText[GAME_TEXT_SIZE];
    // The text before wrapping, kept for a marked line (its web address).
    WCHAR m_szLink[GAME_TEXT_SIZE];
};

// Reads the characters of a string file into out (size units, terminator included): every string's end
// and every lineBreak becomes a line feed, so the file reads as one text with one line per string. The
// offsets are not read. On failure out holds an empty text.
WholeTextResult ReadWholeText(CStream* stream, WCHAR lineBreak, WCHAR* out, uint32_t size);

// The strings of a string file whose offsets are 2 bytes wide, each checked to lie in the characters;
// RESULT_FAIL (strings empty) for a bad or short file.
ResultCode ReadTextStrings(CStream* stream, std::vector<std::u16string>* strings);

// A legal line from its string: a first character equal to mark makes the line marked and is dropped;
// every lineBreak becomes a line feed. The text (cut to the buffer) goes to m_szLink, which the caller
// wraps into m_szText; an unmarked line's m_szLink is emptied after the wrap.
void PrepareTextLine(const std::u16string& text, WCHAR mark, WCHAR lineBreak, TextLine* line);
