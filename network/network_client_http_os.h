#pragma once
// The HTTP client over WinINet, sending through the session of the engine that made it.
#include "network/network_client_http.h"
#include "platform/wininet/wininet.h"

class CNetworkClientHTTPOS : public CNetworkClientHTTP
{
public:
    CNetworkClientHTTPOS(CWorldPrivate* privateBlock, HINTERNET internet);
    ~CNetworkClientHTTPOS() override = default;

    ResultCode Release() override;
    // 0 once the address was opened (the callback ran when the read succeeded);
    // RESULT_FAIL without a session or when the address cannot be opened.
    ResultCode Request(const WCHAR* url) override;
    virtual ResultCode Close();

private:
    HINTERNET m_hInternet;
};
