#pragma once
// The start flags file "prefetch.params" of the data folder, made from a text of "name value" lines.
#include <cstdint>
#include <string>

struct StartFlagsInput
{
    uint8_t developer = 0;
    uint8_t onlineScores = 0;
    uint8_t webLinks = 1;
    uint8_t charsetFont = 1;
};

// Lines "developer", "online_scores", "web_links" and "charset_font", each with 0 or 1; '#' starts a
// remark line. False, with the reason, at an unknown name or a value other than 0 or 1.
bool ParseStartFlags(const std::string& text, StartFlagsInput* flags, std::string* error);

// Marker 2, then the developer, online-scores, web-links, an unused and the charset-font byte.
std::string BuildStartFlags(const StartFlagsInput& flags);
