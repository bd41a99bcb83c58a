/*
 * Formats one message and hands it first to the observer, if one is set, and then, when enabled,
 * to the debugger, standard error and the file. The forcing switch and the observer are
 * process-wide, so they affect every caller.
 */
#include "core/log.h"

#include "core/format_string.h"
#include "platform/win32/file_io.h"
#include "platform/win32/kernel.h"
#include "platform/win32/utf16.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
LogObserver g_logObserver = nullptr;
bool g_bLogEverything = false;

void AppendToFile(const WCHAR* logPath, const std::string& utf8)
{
    FILE* file = _wfopen(logPath, u"at");
    if (file == nullptr)
        return;
    std::fputs(utf8.c_str(), file);
    std::fflush(file);
    std::fclose(file);
}
} // namespace

void SetLogEverything(bool everything)
{
    g_bLogEverything = everything;
}

void SetLogObserver(LogObserver observer)
{
    g_logObserver = observer;
}

void Log(const WCHAR* logPath, uint8_t enabled, const WCHAR* format, ...)
{
    // Copied once, so the pointer tested for null is the one called later.
    const LogObserver observer = g_logObserver;
    if (g_bLogEverything)
        enabled = 1;
    if (enabled == 0 && observer == nullptr)
        return;

    // Formatted once: a '%' inside an argument stays as it is.
    WCHAR line[LOG_LINE_SIZE];
    va_list args;
    va_start(args, format);
    FormatStringV(line, LOG_LINE_SIZE, format, args);
    va_end(args);

    // The observer gets the flag after the global switch was applied: a call passed with 0 arrives
    // as 1 while everything is logged.
    if (observer != nullptr)
        observer(logPath, enabled, line);
    if (enabled == 0)
        return;

    OutputDebugStringW(line);
    const std::string utf8 = Utf16ToUtf8(line);
    std::fputs(utf8.c_str(), stderr);
    if (logPath != nullptr && logPath[0] != 0)
        AppendToFile(logPath, utf8);
}
