#pragma once
// The one diagnostic output: debugger output, standard error and the log file.
#include "platform/win32/win32_types.h"

#include <cstdint>

constexpr uint32_t LOG_LINE_SIZE = 4096;

// With enabled 0 nothing at all happens. Otherwise one line of at most 4,095
// units (longer lines are cut) goes to the debugger output, standard error
// (UTF-8) and, when the path is given and not empty, to the end of the log
// file (opened, written as UTF-8, flushed and closed; skipped if it cannot be opened).
void Log(const WCHAR* logPath, uint8_t enabled, const WCHAR* format, ...);

// Every line written as if passed with logging on, also those the calls pass with logging off (the
// developer's switch, off by default).
void SetLogEverything(bool everything);

// Test seam: sees every call, also those passed with logging off (formatted
// for the observer only). Null removes it; a normal run has none.
typedef void (*LogObserver)(const WCHAR* logPath, uint8_t enabled, const WCHAR* line);
void SetLogObserver(LogObserver observer);
