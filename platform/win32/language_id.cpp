/*
 * Works out a language id from the locale names in the environment. LangIdFromLocaleName splits
 * one name into language and country and looks both up in the tables, where a country's position
 * is its sub-language number. GetSystemDefaultLangID chooses the names to try: the entries of
 * LANGUAGE, then the locale itself, with English (United States) when none gives an id.
 */
#include "platform/win32/language_id.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr LANGID kEnglishUnitedStates = 0x0409;

struct LanguageCode
{
    const char* m_szCode;
    WORD m_nPrimary;
    // Countries in sub-language order from 1; the first is the default country.
    const char* const* m_apCountries;
};

// The order of each list is part of the ids: an entry put in the middle renumbers those after it.
// "GB" is second, so en_GB is (2 << 10) | 0x09 = 0x0809. The closing null ends the search and must
// stay.
const char* const kEnglish[] = {"US", "GB", "AU", "CA", "NZ", "IE", "ZA", "JM", "CB", "BZ", "TT", nullptr};
const char* const kFrench[] = {"FR", "BE", "CA", "CH", "LU", "MC", nullptr};
// Sub-language 3 is Spain's second id, which no locale name gives.
const char* const kSpanish[] = {"ES", "MX", "",   "GT", "CR", "PA", "DO", "VE", "CO", "PE", "AR",
                                "EC", "CL", "UY", "PY", "BO", "SV", "HN", "NI", "PR", "US", nullptr};
const char* const kGerman[] = {"DE", "CH", "AT", "LU", "LI", nullptr};
const char* const kItalian[] = {"IT", "CH", nullptr};
const char* const kJapanese[] = {"JP", nullptr};
const char* const kChinese[] = {"TW", "CN", "HK", "SG", "MO", nullptr};
const char* const kKorean[] = {"KR", nullptr};
const char* const kRussian[] = {"RU", "MD", nullptr};
const char* const kDutch[] = {"NL", "BE", nullptr};
const char* const kPortuguese[] = {"BR", "PT", nullptr};
const char* const kSwedish[] = {"SE", "FI", nullptr};

const LanguageCode kLanguages[] = {
    {"en", 0x09, kEnglish}, {"fr", 0x0C, kFrench},   {"es", 0x0A, kSpanish},    {"de", 0x07, kGerman},
    {"it", 0x10, kItalian}, {"ja", 0x11, kJapanese}, {"zh", 0x04, kChinese},    {"ko", 0x12, kKorean},
    {"ru", 0x19, kRussian}, {"nl", 0x13, kDutch},    {"pt", 0x16, kPortuguese}, {"sv", 0x1D, kSwedish},
};

bool IsCLocale(const std::string& name)
{
    return name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0;
}

// The first variable of the list that is set and not empty, else "".
std::string FirstSet(const char* const* names)
{
    for (; *names != nullptr; ++names)
    {
        const char* value = std::getenv(*names);
        // A variable set to nothing counts as not set, and the next one is tried.
        if (value != nullptr && value[0] != 0)
            return value;
    }
    return std::string();
}
} // namespace

LANGID LangIdFromLocaleName(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return 0;
    const std::string full(name);
    if (IsCLocale(full))
        return kEnglishUnitedStates;
    // language[_COUNTRY][.codeset][@modifier]
    const std::string locale = full.substr(0, full.find_first_of(".@"));
    // Without an underscore find gives npos, and substr then takes the whole name: "de" is the
    // language, with an empty country.
    const size_t underscore = locale.find('_');
    const std::string language = locale.substr(0, underscore);
    const std::string country =
        underscore == std::string::npos ? std::string() : locale.substr(underscore + 1);
    for (const LanguageCode& code : kLanguages)
    {
        // Both the language and the country are compared exactly, so "EN" or "en_us" does not
        // match the tables' spelling.
        if (language != code.m_szCode)
            continue;
        if (country.empty())
            return MAKELANGID(code.m_nPrimary, 1);
        // For "fr_CA.UTF-8" the country "CA" is third in the French list, so sub is 3 and the id
        // 0x0C0C.
        for (WORD sub = 1; code.m_apCountries[sub - 1] != nullptr; ++sub)
            if (country == code.m_apCountries[sub - 1])
                return MAKELANGID(code.m_nPrimary, sub);
        // A known language in an unlisted country still gives a non-zero id, which callers take as
        // found: "de_BE" gives 0x0007.
        return MAKELANGID(code.m_nPrimary, 0);
    }
    return 0;
}

LANGID GetSystemDefaultLangID()
{
    static const char* const kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", nullptr};
    const std::string locale = FirstSet(kLocaleVariables);
    // LANGUAGE is a colon-separated list of preferences, ignored under the C locale.
    const char* languages = std::getenv("LANGUAGE");
    if (!locale.empty() && !IsCLocale(locale) && languages != nullptr)
    {
        const std::string list(languages);
        size_t start = 0;
        while (start <= list.size())
        {
            // The last entry has no colon after it, so its end is the list's size, and start then
            // passes the size and ends the loop. In "xx:de" the first entry gives 0, the second
            // runs from 3 to 5 and gives 0x0407.
            const size_t end = std::min(list.find(':', start), list.size());
            const LANGID id = LangIdFromLocaleName(list.substr(start, end - start).c_str());
            // Empty and unknown entries give 0 and are passed over.
            if (id != 0)
                return id;
            start = end + 1;
        }
    }
    // An empty locale gives 0 as well and so falls to the default below.
    const LANGID id = LangIdFromLocaleName(locale.c_str());
    return id != 0 ? id : kEnglishUnitedStates;
}

LANGID GetUserDefaultLangID()
{
    return GetSystemDefaultLangID();
}
