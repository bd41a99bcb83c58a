#include "network/network_client_http_os.h"

#include "core/log.h"
#include "core/world_private.h"

CNetworkClientHTTPOS::CNetworkClientHTTPOS(CWorldPrivate* privateBlock, HINTERNET internet)
    : CNetworkClientHTTP(privateBlock), m_hInternet(internet)
{
}

ResultCode CNetworkClientHTTPOS::Release()
{
    Close();
    CNetworkClientHTTP::Release();
    return RESULT_OK;
}

ResultCode CNetworkClientHTTPOS::Close()
{
    // Every handle of a request is closed before Request returns.
    return RESULT_OK;
}

// The address is never logged: it carries the account's password.
ResultCode CNetworkClientHTTPOS::Request(const WCHAR* url)
{
    if (m_hInternet == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CNetworkClientHTTPOS::Request failed! No Internet session\n");
        return RESULT_FAIL;
    }
    HINTERNET file = InternetOpenUrlW(m_hInternet, url, nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    if (file == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0,
            u"# CNetworkClientHTTPOS::Request failed! InternetOpenUrlW error %u\n", GetLastError());
        return RESULT_FAIL;
    }

    BYTE answer[HTTP_ANSWER_SIZE] = {};
    DWORD read = 0;
    if (InternetReadFile(file, answer, HTTP_ANSWER_SIZE, &read) && read <= HTTP_ANSWER_SIZE)
    {
        if (m_pfnResultCallback != nullptr)
            m_pfnResultCallback(answer, read, m_pUserValue);
    }
    else
        Log(m_pPrivate->m_szLogPath, 0,
            u"# CNetworkClientHTTPOS::Request failed! InternetReadFile error %u\n", GetLastError());

    InternetCloseHandle(file);
    return RESULT_OK;
}
