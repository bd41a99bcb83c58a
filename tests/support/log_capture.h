#pragma once
// Every Log call while alive (the enabled flag and the line), also those passed with logging off.
#include "core/log.h"

#include <cstdint>
#include <string>
#include <vector>

class LogCapture
{
public:
    struct Line
    {
        uint8_t m_bEnabled;
        std::u16string m_szLine;
    };

    LogCapture()
    {
        Lines().clear();
        SetLogObserver(&Observe);
    }
    ~LogCapture() { SetLogObserver(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<Line>& Lines()
    {
        static std::vector<Line> lines;
        return lines;
    }

private:
    static void Observe(const WCHAR*, uint8_t enabled, const WCHAR* line)
    {
        Lines().push_back({enabled, line});
    }
};
