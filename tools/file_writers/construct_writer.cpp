/*
 * Reads text rules into a ConstructInput and packs such inputs into little-endian byte strings.
 * ParseConstructRules strips the remark from each line and gives the rest to ParseLine, which
 * picks the fields by keyword and reads them with ReadNumber and ReadElement. BuildConstructBody
 * writes the build, kinds and flags; the part counts, external marks and tutorial table stay out
 * of that body.
 */
#include "tools/file_writers/construct_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

#include <sstream>

namespace
{
std::string KindList(const std::vector<uint32_t>& kinds)
{
    std::string bytes = LittleEndian32(static_cast<uint32_t>(kinds.size()));
    for (uint32_t kind : kinds)
        bytes += LittleEndian32(kind);
    return bytes;
}

bool ReadNumber(std::istringstream& line, uint32_t* value)
{
    std::string word;
    if (!(line >> word))
        return false;
    try
    {
        size_t used = 0;
        const unsigned long number = std::stoul(word, &used, 0);
        // stoul stops at the first character it cannot use, so "12x" is caught by comparing the
        // used length. The upper limit matters where unsigned long has 64 bits.
        if (used != word.size() || number > 0xFFFFFFFFul)
            return false;
        *value = static_cast<uint32_t>(number);
        return true;
    }
    catch (const std::exception&)
    {
        // stoul throws both for a word that is no number and for one too large for unsigned long.
        return false;
    }
}

bool AtEnd(std::istringstream& line)
{
    std::string rest;
    return !(line >> rest);
}

// "KIND [PARTS]" into the lists.
bool ReadElement(std::istringstream& line, std::vector<uint32_t>* kinds, std::vector<uint32_t>* parts,
                 std::vector<uint8_t>* external)
{
    // The three lists grow together and only after the whole line has been read, so entry i of
    // each describes the same element. "level 5" adds kind 5, 0 parts, not external.
    uint32_t kind = 0;
    uint32_t count = 0;
    uint8_t elsewhere = 0;
    if (!ReadNumber(line, &kind))
        return false;
    // Remembers the place before the optional word, so that a word other than "external" can be
    // read again as a number.
    std::istringstream::pos_type at = line.tellg();
    std::string word;
    if (line >> word && word == "external")
        elsewhere = 1;
    else if (!word.empty())
    {
        // Reading the line's last word sets the end-of-file state, which must be cleared before
        // going back.
        line.clear();
        line.seekg(at);
        if (!ReadNumber(line, &count))
            return false;
    }
    if (!AtEnd(line))
        return false;
    kinds->push_back(kind);
    parts->push_back(count);
    external->push_back(elsewhere);
    return true;
}

bool ParseLine(const std::string& text, ConstructInput* input)
{
    std::istringstream line(text);
    std::string word;
    // A blank line, or one that held only a remark, is accepted and changes nothing.
    if (!(line >> word))
        return true;
    uint32_t a = 0;
    uint32_t b = 0;
    if (word == "build")
        return ReadNumber(line, &input->build) && AtEnd(line);
    if (word == "level")
        return ReadElement(line, &input->levelKinds, &input->levelParts, &input->levelExternal);
    if (word == "tooltip")
        return ReadElement(line, &input->tooltipKinds, &input->tooltipParts, &input->tooltipExternal);
    if (word == "tools")
    {
        // Both values are checked before either is narrowed to a byte, so a refused line leaves
        // both flags as they were.
        if (!ReadNumber(line, &a) || !ReadNumber(line, &b) || !AtEnd(line) || a > 0xFF || b > 0xFF)
            return false;
        input->toolFlag1 = static_cast<uint8_t>(a);
        input->toolFlag2 = static_cast<uint8_t>(b);
        return true;
    }
    if (word == "tutorial")
    {
        // Keeps the page inside the table: 49 is the last one accepted. A repeated page overwrites
        // the earlier string.
        if (!ReadNumber(line, &a) || !ReadNumber(line, &b) || !AtEnd(line) || a >= CONSTRUCT_TUTORIAL_ENTRIES)
            return false;
        input->tutorial[a] = b;
        return true;
    }
    return false;
}
} // namespace

std::string BuildConstructBody(const ConstructInput& input)
{
    // An empty list still writes its zero count, so an input without elements gives 4 + 4 + 4 + 2
    // = 14 bytes.
    std::string bytes =
        LittleEndian32(input.build) + KindList(input.levelKinds) + KindList(input.tooltipKinds);
    bytes += static_cast<char>(input.toolFlag1);
    bytes += static_cast<char>(input.toolFlag2);
    return bytes;
}

std::string BuildTutorialBody(const std::array<uint32_t, CONSTRUCT_TUTORIAL_ENTRIES>& tutorial)
{
    std::string bytes;
    for (uint32_t entry : tutorial)
        bytes += LittleEndian32(entry);
    return bytes;
}

// Stops at the first bad line, with the rules of earlier lines already applied to input. On
// failure error is written without a null test, so it must point to a string.
bool ParseConstructRules(const std::string& text, ConstructInput* input, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    // Blank and remark lines are numbered too, so the reported number matches the text.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const size_t remark = line.find('#');
        if (remark != std::string::npos)
            line.erase(remark);
        if (!ParseLine(line, input))
        {
            *error = "line " + std::to_string(number);
            return false;
        }
    }
    return true;
}
