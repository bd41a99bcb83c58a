/*
 * A base client that sends nothing: Load, Release and Request only return stub results, while
 * SetResultCallback keeps the callback and user value where a derived client's Request can reach
 * them.
 */
#include "network/network_client_http.h"

#include "core/stubs.h"

CNetworkClientHTTP::CNetworkClientHTTP(CWorldPrivate* privateBlock)
    : CNetworkEndpoint(privateBlock), m_pUserValue(nullptr), m_pfnResultCallback(nullptr)
{
}

ResultCode CNetworkClientHTTP::Load()
{
    return StubReturnZero();
}

ResultCode CNetworkClientHTTP::Release()
{
    return StubReturnZero();
}

ResultCode CNetworkClientHTTP::Request(const WCHAR* url)
{
    return StubReturnNotHandledArg1(url);
}

void CNetworkClientHTTP::SetResultCallback(HttpResultCallback callback, void* userValue)
{
    m_pfnResultCallback = callback;
    m_pUserValue = userValue;
}
