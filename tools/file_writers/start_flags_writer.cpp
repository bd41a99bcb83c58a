/*
 * Flag text is parsed into a struct, and the struct is packed into six bytes. Flags the text
 * doesn't name keep the values the caller passed in, and lines accepted before an error stay
 * applied.
 */
#include "tools/file_writers/start_flags_writer.h"

#include <sstream>

bool ParseStartFlags(const std::string& text, StartFlagsInput* flags, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string name, value, rest;
        if (!(words >> name) || name[0] == '#')
            continue;
        // Choosing a pointer to the field lets one check and one store serve all four names; null
        // marks an unknown name.
        uint8_t* flag = name == "developer"       ? &flags->developer
                        : name == "online_scores" ? &flags->onlineScores
                        : name == "web_links"     ? &flags->webLinks
                        : name == "charset_font"  ? &flags->charsetFont
                                                  : nullptr;
        // The last read must fail: "developer 1 x" is rejected for its third word.
        if (flag == nullptr || !(words >> value) || (value != "0" && value != "1") || (words >> rest))
        {
            *error = "line " + std::to_string(number) + ": expected a flag name and 0 or 1";
            return false;
        }
        *flag = value == "1" ? 1 : 0;
    }
    return true;
}

std::string BuildStartFlags(const StartFlagsInput& flags)
{
    // The brace list keeps the zero byte in the middle, where a string built from a plain literal
    // would end.
    return std::string{'\x02',
                       static_cast<char>(flags.developer),
                       static_cast<char>(flags.onlineScores),
                       static_cast<char>(flags.webLinks),
                       '\x00',
                       static_cast<char>(flags.charsetFont)};
}
