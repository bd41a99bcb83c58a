/*
 * Answers kernel-style calls from POSIX services. The performance counter and the tick count read
 * the same monotonic clock, wide debug text is turned into UTF-8 and joins the narrow path to the
 * sink or the file, and the last error is kept per thread.
 */
#include "platform/win32/kernel.h"

#include "platform/win32/utf16.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
DebugOutputSink g_debugSink = nullptr;
thread_local DWORD t_lastError = 0;

void DefaultDebugOutput(const char* utf8)
{
    const char* path = std::getenv("WIN32_DEBUG_OUTPUT");
    if (path == nullptr || *path == '\0')
        return;
    // Opened and closed for each text, so that what was written is out of the program's buffers if
    // it ends abruptly.
    if (FILE* f = std::fopen(path, "ab"))
    {
        std::fputs(utf8, f);
        std::fclose(f);
    }
}

int64_t MonotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
} // namespace

void SetDebugOutputSink(DebugOutputSink sink)
{
    g_debugSink = sink;
}

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
        return;
    if (g_debugSink != nullptr)
        g_debugSink(text);
    else
        DefaultDebugOutput(text);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (text == nullptr)
        return;
    OutputDebugStringA(Utf16ToUtf8(text).c_str());
}

void Sleep(DWORD milliseconds)
{
    timespec ts{};
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal ends nanosleep early with the unslept rest in ts, so the loop sleeps just that
    // rest.
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    if (counter == nullptr)
        return FALSE;
    counter->QuadPart = MonotonicNanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == nullptr)
        return FALSE;
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}

DWORD GetTickCount()
{
    // Cut to 32 bits, so only differences of two counts mean anything across a wrap.
    return static_cast<DWORD>(static_cast<uint64_t>(MonotonicNanoseconds() / 1000000LL));
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}
