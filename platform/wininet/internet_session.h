#pragma once
// A session handle: what InternetOpenW and InternetSetOptionW settle for later requests.
#include "platform/wininet/internet_handle.h"

#include <string>

struct InternetSettings
{
    bool m_bHasAgent = false;
    std::string m_szAgent;
    DWORD m_nAccessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string m_szProxy;
    std::string m_szProxyBypass;
    DWORD m_nConnectTimeoutMs = INTERNET_DEFAULT_CONNECT_TIMEOUT_MS;
    DWORD m_nTotalTimeoutMs = INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
    // A file of certificate authorities trusted in place of the system's (empty: the system's); the
    // peer and its host name are verified either way.
    std::string m_szTrustedCaFile;

    // option: INTERNET_OPTION_CONNECT_TIMEOUT or INTERNET_OPTION_RECEIVE_TIMEOUT.
    void SetTimeout(DWORD option, DWORD milliseconds)
    {
        if (option == INTERNET_OPTION_CONNECT_TIMEOUT)
            m_nConnectTimeoutMs = milliseconds;
        else
            m_nTotalTimeoutMs = milliseconds;
    }
};

class CInternetSession : public CInternetHandle
{
public:
    explicit CInternetSession(const InternetSettings& settings)
        : CInternetHandle(KIND_SESSION), m_settings(settings)
    {
    }

    InternetSettings m_settings;
};
