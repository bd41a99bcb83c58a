#pragma once
// The twelve languages of the game, named everywhere by their row index. A localised file carries the
// row's code between its name and its extension.
#include "platform/win32/win32_types.h"

#include <cstdint>

constexpr uint32_t LANGUAGE_COUNT = 12;
// Language index meaning none chosen (keep the current one).
constexpr uint32_t LANGUAGE_NONE = 12;

// Writing systems, matched against the script mask of each charset-font page.
constexpr uint32_t SCRIPT_LATIN = 1;
constexpr uint32_t SCRIPT_CYRILLIC = 2;
constexpr uint32_t SCRIPT_JAPANESE = 4;
constexpr uint32_t SCRIPT_CHINESE = 8;
constexpr uint32_t SCRIPT_KOREAN = 16;

struct LanguageRow
{
    uint32_t m_nScriptBits;
    WCHAR m_szCode[3];
    // Text of the language is wrapped without a break character.
    uint32_t m_bAsian;
};

extern const LanguageRow LanguageTable[LANGUAGE_COUNT];

// The language of a Windows language id: the ids of French, Spanish, German, Italian, Japanese,
// Chinese, Korean, Russian, Dutch (Netherlands only), Portuguese and Swedish give theirs, every other
// id English.
uint32_t LanguageFromLangId(uint16_t langId);
