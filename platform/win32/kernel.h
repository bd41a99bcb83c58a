#pragma once
// Kernel services: debugger output, sleeping, counters, the last error.
#include "platform/win32/win32_types.h"

// Writes the text to the debugger output. Without a debugger output sink
// (WIN32_DEBUG_OUTPUT names a file to append to) the text goes nowhere.
void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);

void Sleep(DWORD milliseconds);

// The monotonic clock in nanoseconds: frequency 1,000,000,000.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();

// The calling thread's last error code.
DWORD GetLastError();
void SetLastError(DWORD error);

#define ERROR_SUCCESS 0
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122

// Test seam: replaces the debugger output sink (null restores the default).
typedef void (*DebugOutputSink)(const char* utf8);
void SetDebugOutputSink(DebugOutputSink sink);
