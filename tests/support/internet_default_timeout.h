#pragma once
// Sets a WinINet time-out for the sessions opened while it lives, then puts the usual one back.
#include "platform/wininet/wininet.h"

#include <gtest/gtest.h>

class DefaultInternetTimeout
{
public:
    DefaultInternetTimeout(DWORD option, DWORD milliseconds) : m_nOption(option) { Set(milliseconds); }
    ~DefaultInternetTimeout()
    {
        Set(m_nOption == INTERNET_OPTION_CONNECT_TIMEOUT ? INTERNET_DEFAULT_CONNECT_TIMEOUT_MS
                                                         : INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS);
    }
    DefaultInternetTimeout(const DefaultInternetTimeout&) = delete;
    DefaultInternetTimeout& operator=(const DefaultInternetTimeout&) = delete;

private:
    void Set(DWORD milliseconds)
    {
        EXPECT_TRUE(InternetSetOptionW(nullptr, m_nOption, &milliseconds, sizeof(milliseconds)));
    }

    DWORD m_nOption;
};
