#pragma once
// The default language id, taken from the user's locale.
#include "platform/win32/win32_types.h"

typedef WORD LANGID;

// Primary language in the low 10 bits, sub-language above them.
inline LANGID MAKELANGID(WORD primary, WORD sub)
{
    return static_cast<LANGID>((sub << 10) | primary);
}
inline WORD PRIMARYLANGID(LANGID id)
{
    return static_cast<WORD>(id & 0x3FF);
}
inline WORD SUBLANGID(LANGID id)
{
    return static_cast<WORD>(id >> 10);
}

// The message locale as glibc chooses it: the first entry of LANGUAGE that names a known language
// (only when the locale is not "C" or "POSIX"), else LC_ALL, LC_MESSAGES or LANG, the first that is
// set and not empty. "ll_CC" gives the id of that language in that country; a bare "ll" its default
// country; a country without an id of its own the language alone (sub-language 0); "C", "POSIX",
// nothing set or an unknown language gives English (United States), 0x0409.
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();

// The id of one locale name ("fr_CA.UTF-8", "de", "pt_BR@euro"); 0 for an unknown language or an
// empty name, 0x0409 for "C" and "POSIX".
LANGID LangIdFromLocaleName(const char* name);
