#include "network/network_client_http_os.h"

#include "core/log.h"
#include "core/world_private.h"
#include "platform/wininet/wininet.h"

namespace
{
// The first block of the body goes into the answer; the rest is read only to learn that the transfer
// ended whole. False when a read fails: a body cut short of its length, a broken chunk, a reset or a
// read that timed out.
bool ReadWholeAnswer(HINTERNET file, BYTE* answer, DWORD* count)
{
    DWORD read = 0;
    if (!InternetReadFile(file, answer, HTTP_ANSWER_SIZE, &read) || read > HTTP_ANSWER_SIZE)
        return false;
    *count = read;
    BYTE rest[4096];
    while (read > 0)
    {
        if (!InternetReadFile(file, rest, sizeof(rest), &read) || read > sizeof(rest))
            return false;
    }
    return true;
}
} // namespace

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
    HINTERNET internet = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (internet == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CNetworkClientHTTPOS::Request failed! InternetOpenW error %u\n",
            GetLastError());
        return RESULT_FAIL;
    }
    HINTERNET file = InternetOpenUrlW(internet, url, nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    if (file == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0,
            u"# CNetworkClientHTTPOS::Request failed! InternetOpenUrlW error %u\n", GetLastError());
        InternetCloseHandle(internet);
        return RESULT_FAIL;
    }

    // Only a 2xx answer is the service's: an error page is a failed request, whatever its body says.
    DWORD status = 0;
    DWORD length = sizeof(status);
    if (!HttpQueryInfoW(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr) ||
        status < 200 || status > 299)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CNetworkClientHTTPOS::Request failed! HTTP status %u\n", status);
        InternetCloseHandle(file);
        InternetCloseHandle(internet);
        return RESULT_FAIL;
    }

    BYTE answer[HTTP_ANSWER_SIZE] = {};
    DWORD count = 0;
    const bool whole = ReadWholeAnswer(file, answer, &count);
    if (!whole)
        Log(m_pPrivate->m_szLogPath, 0,
            u"# CNetworkClientHTTPOS::Request failed! InternetReadFile error %u\n", GetLastError());
    InternetCloseHandle(file);
    InternetCloseHandle(internet);
    if (!whole)
        return RESULT_FAIL;
    if (m_pfnResultCallback != nullptr)
        m_pfnResultCallback(answer, count, m_pUserValue);
    return RESULT_OK;
}
