// make_font_atlas glyph FACE CHAR_SIZE SPACE_SIZE PREFIX
//   Writes PREFIX.1024xH.CHAR_SIZE.SPACE_SIZE.glyph and .png: the glyph atlas of the codes 32 to 287.
// make_font_atlas charset FACE DESCRIPTION CHAR_SIZE SPACE_SIZE CHARSET PAGE_FORMAT [TEXTS.txt...]
//   Writes the charset file CHARSET and one page atlas per page of DESCRIPTION, named PAGE_FORMAT with its
//   "%d" replaced by the page number. Its symbol pages hold the characters past Latin-1 that the string
//   sources TEXTS use, on the symbols the string tables give them.
#include "tools/file_writers/font_atlas_writer.h"
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/string_table_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Copies the bytes into a string, the form WriteFileBytes is given, so that callers can write
// tables, pictures and text alike.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    return WriteFileBytes(path, bytes);
}

bool ParseSize(const char* text, uint8_t& size)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole argument has to be a number, so "32px" and "" are refused. The range is tested on
    // the long, before the cast could turn 256 into 0.
    if (end == text || *end != 0 || value < 1 || value > 255)
        return false;
    size = static_cast<uint8_t>(value);
    return true;
}

// Returns the exit code 1, so a caller can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_font_atlas: %s\n", message.c_str());
    return 1;
}

int WriteGlyphAtlas(const std::vector<uint8_t>& face, uint8_t charSize, uint8_t spaceSize,
                    const std::string& prefix)
{
    GlyphAtlasFiles files;
    if (Failed(BuildGlyphAtlas(face, charSize, spaceSize, files)))
        return Fail("the face cannot be rendered");
    // The height is part of the name and is known only once the atlas is built. With prefix
    // "menu", height 512 and sizes 32 and 8, the table is "menu.1024x512.32.8.glyph".
    const std::string name = prefix + "." + std::to_string(ATLAS_WIDTH) + "x" +
                             std::to_string(files.m_nHeight) + "." + std::to_string(charSize) + "." +
                             std::to_string(spaceSize);
    // If the table cannot be written the picture is not tried; if only the picture fails, the
    // table stays on disk.
    if (!WriteFile(name + ".glyph", files.m_Table) || !WriteFile(name + ".png", files.m_Png))
        return Fail("cannot write " + name);
    return 0;
}

// The symbol map of the string sources, as the string-table tool makes it.
bool ReadSymbolMap(const std::vector<std::string>& textPaths, std::vector<uint16_t>& symbols,
                   std::string& error)
{
    std::vector<std::u16string> used;
    for (const std::string& path : textPaths)
    {
        std::string text;
        std::vector<std::u16string> strings;
        if (!ReadFileBytes(path, text) || !ParseStringSource(text, &strings, &error))
        {
            // An empty error means the file itself could not be read, because ParseStringSource
            // sets a reason whenever it returns false.
            error = path + ": " + (error.empty() ? "cannot be read" : error);
            return false;
        }
        used.insert(used.end(), strings.begin(), strings.end());
    }
    // One map covers all texts together, so their order does not matter but their set does: one
    // more character with a low code moves every higher character past Latin-1 up by one symbol.
    // Without texts the map is just the 256 Latin-1 codes.
    symbols = BuildSymbolMap(used);
    return true;
}

// Description, texts and page name are all checked before the face is rendered. The charset file
// is written last, so a failure on a page leaves it untouched, though earlier pages are already on
// disk.
int WriteCharsetAtlas(const std::vector<uint8_t>& face, const std::string& descriptionPath, uint8_t charSize,
                      uint8_t spaceSize, const std::string& charsetPath, const std::string& pageFormat,
                      const std::vector<std::string>& textPaths)
{
    std::string text;
    if (!ReadFileBytes(descriptionPath, text))
        return Fail("cannot read " + descriptionPath);
    std::string error;
    std::vector<CharsetPageSpec> pages = ParseCharsetDescription(text, &error);
    if (pages.empty())
        return Fail(descriptionPath + ": " + (error.empty() ? "no page" : error));
    std::vector<uint16_t> symbols;
    if (!ReadSymbolMap(textPaths, symbols, error))
        return Fail(error);
    // Has to come before BuildCharsetAtlas, which takes its characters from the pages.
    if (!FillSymbolPages(symbols, pages))
        return Fail("the texts use more characters than the symbol pages of " + descriptionPath + " hold");
    // Only the first "%d" is replaced, as plain text and not as a printf format. Without it all
    // pages would go to the same file.
    const size_t marker = pageFormat.find("%d");
    if (marker == std::string::npos)
        return Fail("the page name needs a %d");
    CharsetAtlasFiles files;
    if (Failed(BuildCharsetAtlas(face, pages, charSize, spaceSize, files)))
        return Fail("the face cannot be rendered");
    for (size_t page = 0; page < files.m_PagePngs.size(); ++page)
    {
        std::string name = pageFormat;
        // Each page starts from a fresh copy of the format, so marker still points at the "%d":
        // "font_%d.png" becomes "font_3.png" for page 3.
        name.replace(marker, 2, std::to_string(page));
        if (!WriteFile(name, files.m_PagePngs[page]))
            return Fail("cannot write " + name);
    }
    return WriteFile(charsetPath, files.m_Charset) ? 0 : Fail("cannot write " + charsetPath);
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string faceBytes;
    uint8_t charSize = 0;
    uint8_t spaceSize = 0;
    // The count includes the program name and the mode, and is tested before argv is indexed. An
    // unreadable face or a bad size also falls through to the usage text.
    if (mode == "glyph" && argc == 6 && ReadFileBytes(argv[2], faceBytes) && ParseSize(argv[3], charSize) &&
        ParseSize(argv[4], spaceSize))
        return WriteGlyphAtlas(std::vector<uint8_t>(faceBytes.begin(), faceBytes.end()), charSize, spaceSize,
                               argv[5]);
    // The first eight entries are required; whatever follows is a text path, and with exactly
    // eight the list is empty.
    if (mode == "charset" && argc >= 8 && ReadFileBytes(argv[2], faceBytes) && ParseSize(argv[4], charSize) &&
        ParseSize(argv[5], spaceSize))
        return WriteCharsetAtlas(std::vector<uint8_t>(faceBytes.begin(), faceBytes.end()), argv[3], charSize,
                                 spaceSize, argv[6], argv[7],
                                 std::vector<std::string>(argv + 8, argv + argc));
    return Fail("usage: make_font_atlas glyph FACE CHAR_SIZE SPACE_SIZE PREFIX\n"
                "       make_font_atlas charset FACE DESCRIPTION CHAR_SIZE SPACE_SIZE CHARSET PAGE_FORMAT "
                "[TEXTS.txt...]");
}
