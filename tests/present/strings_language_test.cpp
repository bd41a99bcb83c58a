/*
 * Checks how the four locale variables become a Win32 language id and, from that, an index into
 * the game's languages. One table of cases feeds one loop, which puts a row's variables in force
 * and then asks both functions under the same environment. Index 0 is English but also the answer
 * for an id the game has no language for, so the id column is what tells a recognised locale from
 * a fallback.
 */
#include "platform/win32/language_id.h"
#include "present/strings_manager.h"
#include "tests/present/strings_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(SystemLanguage, FromTheLocaleVariables)
{
    // The strings stand in the order in which LocaleEnvironment takes them. They share one type,
    // so a swapped pair would still compile and quietly test another variable.
    struct Case
    {
        const char* m_szLanguage;
        const char* m_szAll;
        const char* m_szMessages;
        const char* m_szLang;
        // The low ten bits hold the language and the bits above them the country variant: 0x0C0C
        // is language 0x0C with variant 3, and 0x000C is the same language with no country.
        LANGID m_nId;
        // Several ids can share an index: 0x040C, 0x0C0C, 0x140C and 0x000C all give 1.
        uint32_t m_nIndex;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, nullptr, 0x0409, 0},
        {nullptr, nullptr, nullptr, "C", 0x0409, 0},
        {nullptr, nullptr, nullptr, "POSIX", 0x0409, 0},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", 0x040C, 1},
        {nullptr, nullptr, nullptr, "fr_CA", 0x0C0C, 1},
        {nullptr, nullptr, nullptr, "fr_LU", 0x140C, 1},
        // Monaco has an id of its own that is not French in the table.
        {nullptr, nullptr, nullptr, "fr_MC", 0x180C, 0},
        // A country without an id of its own: the language alone.
        {nullptr, nullptr, nullptr, "fr_SN.UTF-8", 0x000C, 1},
        {nullptr, nullptr, nullptr, "es_MX", 0x080A, 2},
        {nullptr, nullptr, nullptr, "es_PR", 0x500A, 2},
        {nullptr, nullptr, nullptr, "es_US", 0x540A, 0},
        {nullptr, nullptr, nullptr, "de_AT@euro", 0x0C07, 3},
        {nullptr, nullptr, nullptr, "it_CH", 0x0810, 4},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", 0x0411, 5},
        {nullptr, nullptr, nullptr, "zh_TW.Big5", 0x0404, 6},
        {nullptr, nullptr, nullptr, "zh_SG", 0x1004, 6},
        {nullptr, nullptr, nullptr, "zh_MO", 0x1404, 0},
        {nullptr, nullptr, nullptr, "ko_KR", 0x0412, 7},
        {nullptr, nullptr, nullptr, "ru_RU", 0x0419, 8},
        {nullptr, nullptr, nullptr, "nl_NL", 0x0413, 9},
        {nullptr, nullptr, nullptr, "nl_BE", 0x0813, 0},
        {nullptr, nullptr, nullptr, "pt_PT", 0x0816, 10},
        {nullptr, nullptr, nullptr, "pt", 0x0416, 10},
        {nullptr, nullptr, nullptr, "sv_FI", 0x081D, 11},
        {nullptr, nullptr, nullptr, "eo", 0x0409, 0},
        // LC_ALL, then LC_MESSAGES, then LANG; empty values do not count.
        {nullptr, "de_DE", "fr_FR", "it_IT", 0x0407, 3},
        {nullptr, "", "fr_FR", "it_IT", 0x040C, 1},
        {nullptr, nullptr, "", "it_IT", 0x0410, 4},
        // LANGUAGE first, its first known entry, but not under the C locale.
        {"sv:fr", nullptr, nullptr, "de_DE", 0x041D, 11},
        {"eo:pt_BR:fr", nullptr, nullptr, "de_DE", 0x0416, 10},
        {"eo", nullptr, nullptr, "de_DE", 0x0407, 3},
        {"fr", nullptr, nullptr, "C.UTF-8", 0x0409, 0},
        {"fr", "C", nullptr, "de_DE", 0x0409, 0},
        {"fr", nullptr, nullptr, nullptr, 0x0409, 0},
    };
    for (const Case& c : cases)
    {
        // Building a std::string from a null pointer is undefined, hence the "-". An empty value
        // prints as nothing, so the trace keeps the two apart.
        SCOPED_TRACE(std::string(c.m_szLanguage ? c.m_szLanguage : "-") + " " +
                     (c.m_szAll ? c.m_szAll : "-") + " " + (c.m_szMessages ? c.m_szMessages : "-") + " " +
                     (c.m_szLang ? c.m_szLang : "-"));
        // Lives for one iteration and has to come before both calls, which take no arguments and
        // see the row through the environment alone.
        LocaleEnvironment locale(c.m_szLanguage, c.m_szAll, c.m_szMessages, c.m_szLang);
        EXPECT_EQ(GetSystemDefaultLangID(), c.m_nId);
        EXPECT_EQ(CStringsManager::GetSystemLanguage(), c.m_nIndex);
    }
}
} // namespace
