/*
 * Swaps the values of four locale variables of the process and keeps the old ones, which the
 * destructor writes back.
 */
#include "tests/support/locale_environment.h"

#include <cstdlib>

namespace
{
// The constructor pairs these with its arguments by index, so both lists need the same order.
const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

void SetVariable(const char* name, const char* value)
{
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}
} // namespace

LocaleEnvironment::LocaleEnvironment(const char* language, const char* all, const char* messages,
                                     const char* lang)
{
    const char* values[] = {language, all, messages, lang};
    for (size_t i = 0; i < 4; ++i)
    {
        const char* old = std::getenv(kLocaleVariables[i]);
        // Copied, since setenv may invalidate the pointer; nullopt keeps unset apart from empty.
        m_saved[kLocaleVariables[i]] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        SetVariable(kLocaleVariables[i], values[i]);
    }
}

LocaleEnvironment::~LocaleEnvironment()
{
    for (const auto& [name, value] : m_saved)
        SetVariable(name.c_str(), value ? value->c_str() : nullptr);
}
