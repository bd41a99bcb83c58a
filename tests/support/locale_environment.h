#pragma once
// The locale variables LANGUAGE, LC_ALL, LC_MESSAGES and LANG under a test's control.
#include <map>
#include <optional>
#include <string>

// Sets the locale variables (null unsets one) and puts the old values back at the end.
class LocaleEnvironment
{
public:
    LocaleEnvironment(const char* language, const char* all, const char* messages, const char* lang);
    ~LocaleEnvironment();
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
