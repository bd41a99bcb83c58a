#include "present/language_table.h"

const LanguageRow LanguageTable[LANGUAGE_COUNT] = {
    {SCRIPT_LATIN, u"en", 0},   {SCRIPT_LATIN, u"fr", 0},  {SCRIPT_LATIN, u"es", 0},
    {SCRIPT_LATIN, u"de", 0},   {SCRIPT_LATIN, u"it", 0},  {SCRIPT_JAPANESE, u"jp", 1},
    {SCRIPT_CHINESE, u"ch", 1}, {SCRIPT_KOREAN, u"ko", 1}, {SCRIPT_CYRILLIC, u"ru", 0},
    {SCRIPT_LATIN, u"nl", 0},   {SCRIPT_LATIN, u"pt", 0},  {SCRIPT_LATIN, u"sv", 0},
};

namespace
{
constexpr uint32_t kEnglish = 0;

// Sub-languages 0 to last of the primary language (the neutral id and its countries).
struct LangIdRange
{
    uint16_t m_nPrimary;
    uint16_t m_nLastSub;
    uint32_t m_nLanguage;
};

const LangIdRange kRanges[] = {
    {0x0C, 5, 1},  // fr: 0x000C, 0x040C ... 0x140C
    {0x0A, 20, 2}, // es: 0x000A, 0x040A ... 0x500A
    {0x07, 5, 3},  // de: 0x0007, 0x0407 ... 0x1407
    {0x10, 2, 4},  // it: 0x0010, 0x0410, 0x0810
    {0x11, 1, 5},  // jp: 0x0011, 0x0411
    {0x04, 4, 6},  // ch: 0x0004, 0x0404 ... 0x1004
    {0x12, 1, 7},  // ko: 0x0012, 0x0412
    {0x19, 1, 8},  // ru: 0x0019, 0x0419
};
} // namespace

uint32_t LanguageFromLangId(uint16_t langId)
{
    const uint16_t primary = langId & 0x3FF;
    const uint16_t sub = langId >> 10;
    for (const LangIdRange& range : kRanges)
        if (primary == range.m_nPrimary && sub <= range.m_nLastSub)
            return range.m_nLanguage;
    switch (langId)
    {
    case 0x0413:
        return 9; // nl
    case 0x0416:
    case 0x0816:
        return 10; // pt
    case 0x041D:
    case 0x081D:
        return 11; // sv
    default:
        return kEnglish;
    }
}
