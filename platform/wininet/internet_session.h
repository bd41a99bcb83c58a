#pragma once
// A session handle: what InternetOpenW and InternetSetOptionW settle for later requests.
#include "platform/wininet/internet_handle.h"

#include <string>

// Bounds of one request unless the session sets others.
constexpr DWORD kDefaultConnectTimeoutMs = 5000;
constexpr DWORD kDefaultTotalTimeoutMs = 15000;

struct InternetSettings
{
    bool m_bHasAgent = false;
    std::string m_szAgent;
    DWORD m_nAccessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string m_szProxy;
    std::string m_szProxyBypass;
    DWORD m_nConnectTimeoutMs = kDefaultConnectTimeoutMs;
    DWORD m_nTotalTimeoutMs = kDefaultTotalTimeoutMs;
};

class CInternetSession : public CInternetHandle
{
public:
    CInternetSession() : CInternetHandle(KIND_SESSION) {}

    InternetSettings m_settings;
};
