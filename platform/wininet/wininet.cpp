/*
 * Answers the WinINet calls by checking arguments, resolving handles to session or request objects
 * and passing the work on to them. A session is opened first and holds the settings; opening an
 * address on it runs a request up to the answer's headers and yields a second handle, from which
 * status and body are read. The calls report through the last error code, success included.
 */
#include "platform/wininet/wininet.h"

#include "platform/win32/utf16.h"
#include "platform/wininet/internet_defaults.h"
#include "platform/wininet/internet_request.h"
#include "platform/wininet/internet_url.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace
{
bool InitCurl()
{
    static std::once_flag once;
    static bool ready = false;
    // The outcome of the one attempt is kept: after a failure every later call answers false
    // without trying again.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

bool IsKnownAccessType(DWORD accessType)
{
    return accessType == INTERNET_OPEN_TYPE_PRECONFIG || accessType == INTERNET_OPEN_TYPE_DIRECT ||
           accessType == INTERNET_OPEN_TYPE_PROXY ||
           accessType == INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
}

// WinINet separates bypass names with spaces or semicolons, libcurl with commas.
std::string BypassList(LPCWSTR bypass)
{
    // Separators are swapped one for one, so "a; b" becomes "a,,b" with an empty name between.
    std::string list = bypass != nullptr ? Utf16ToUtf8(bypass) : std::string();
    for (char& c : list)
        if (c == ';' || c == ' ')
            c = ',';
    return list;
}

template <class T> T* Find(HINTERNET handle, CInternetHandle::Kind kind)
{
    // The cast is unchecked, so kind must be the one that belongs to T. On null the callers return
    // at once and set no error code themselves.
    return static_cast<T*>(FindInternetHandle(handle, kind));
}
} // namespace

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags)
{
    // The proxy text matters only for the PROXY type; with the other types it is neither checked
    // nor stored.
    if (!IsKnownAccessType(accessType) || (flags & INTERNET_FLAG_ASYNC) != 0 ||
        (accessType == INTERNET_OPEN_TYPE_PROXY && (proxy == nullptr || *proxy == 0)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!InitCurl())
    {
        SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }
    // The session holds its own copy of the defaults, so changing them later leaves this session
    // as it is.
    CInternetSession* session = new (std::nothrow) CInternetSession(InternetDefaultSettings());
    if (session == nullptr)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    InternetSettings& settings = session->m_settings;
    // Keeps a null agent apart from an empty one, which m_szAgent alone could not do.
    settings.m_bHasAgent = agent != nullptr;
    if (agent != nullptr)
        settings.m_szAgent = Utf16ToUtf8(agent);
    settings.m_nAccessType = accessType;
    if (accessType == INTERNET_OPEN_TYPE_PROXY)
    {
        settings.m_szProxy = Utf16ToUtf8(proxy);
        settings.m_szProxyBypass = BypassList(proxyBypass);
    }
    // Written before registering, so that an error code set while registering would not be
    // overwritten.
    SetLastError(ERROR_SUCCESS);
    return RegisterInternetHandle(session);
}

HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context)
{
    (void)context;
    CInternetSession* session = Find<CInternetSession>(internet, CInternetHandle::KIND_SESSION);
    if (session == nullptr)
        return nullptr;
    if (url == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Escaping comes before the scheme test: an address with a leading space starts with "%20http"
    // and is refused.
    const std::string address = InternetUrlToBytes(url);
    if (!IsHttpUrl(address))
    {
        SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return nullptr;
    }
    // Until release() below, this pointer owns the request, so a failed Open also destroys it.
    std::unique_ptr<CInternetRequest> request(new (std::nothrow) CInternetRequest());
    if (!request)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Blocks the calling thread until the headers are in or the transfer has failed.
    const DWORD error =
        request->Open(session->m_settings, address, SplitHeaderLines(headers, headersLength), flags);
    SetLastError(error);
    if (error != ERROR_SUCCESS)
        return nullptr;
    return RegisterInternetHandle(request.release());
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead)
{
    // Cleared before the first check, so a caller that ignores the result still sees 0 bytes after
    // a bad handle.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    CInternetRequest* request = Find<CInternetRequest>(file, CInternetHandle::KIND_REQUEST);
    if (request == nullptr)
        return FALSE;
    if (bytesRead == nullptr || (buffer == nullptr && bytesToRead != 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD error = request->Read(static_cast<BYTE*>(buffer), bytesToRead, bytesRead);
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL HttpQueryInfoW(HINTERNET file, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength, DWORD* index)
{
    CInternetRequest* request = Find<CInternetRequest>(file, CInternetHandle::KIND_REQUEST);
    if (request == nullptr)
        return FALSE;
    // The level must match exactly; a status code asked for without the number flag is refused
    // too. There is one value, so only index 0 is accepted.
    if (infoLevel != (HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER) || (index != nullptr && *index != 0))
    {
        SetLastError(ERROR_HTTP_INVALID_QUERY_REQUEST);
        return FALSE;
    }
    if (bufferLength == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Writing back the needed size lets a caller ask with a null buffer first and then call again.
    if (buffer == nullptr || *bufferLength < sizeof(DWORD))
    {
        *bufferLength = sizeof(DWORD);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const DWORD status = static_cast<DWORD>(request->Status());
    // Copied bytewise because the caller's buffer need not be aligned for a DWORD.
    std::memcpy(buffer, &status, sizeof(status));
    *bufferLength = sizeof(DWORD);
    // Moves the index past the only value: a caller looping with the same variable gets
    // ERROR_HTTP_INVALID_QUERY_REQUEST on the second call, which ends its loop.
    if (index != nullptr)
        *index = 1;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL InternetSetOptionW(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength)
{
    // A null handle stands for the defaults of the sessions opened afterwards.
    CInternetSession* session = nullptr;
    if (internet != nullptr)
    {
        // A handle that was given but does not resolve fails here; falling through with a null
        // session would change the process-wide defaults instead.
        session = Find<CInternetSession>(internet, CInternetHandle::KIND_SESSION);
        if (session == nullptr)
            return FALSE;
    }
    if (option != INTERNET_OPTION_CONNECT_TIMEOUT && option != INTERNET_OPTION_RECEIVE_TIMEOUT)
    {
        SetLastError(ERROR_INTERNET_INVALID_OPTION);
        return FALSE;
    }
    if (buffer == nullptr || bufferLength < sizeof(DWORD))
    {
        SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
        return FALSE;
    }
    DWORD milliseconds = 0;
    // A longer buffer is accepted, but only its first sizeof(DWORD) bytes count.
    std::memcpy(&milliseconds, buffer, sizeof(milliseconds));
    // A request without a time limit would block its caller for good.
    if (milliseconds == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (session != nullptr)
        session->m_settings.SetTimeout(option, milliseconds);
    else
        SetInternetDefaultTimeout(option, milliseconds);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle)
{
    if (!CloseInternetHandle(handle))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
