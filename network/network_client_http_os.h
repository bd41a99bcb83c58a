#pragma once
// The HTTP client over WinINet: every request opens and closes its own Internet handle.
#include "network/network_client_http.h"

class CNetworkClientHTTPOS : public CNetworkClientHTTP
{
public:
    using CNetworkClientHTTP::CNetworkClientHTTP;
    ~CNetworkClientHTTPOS() override = default;

    ResultCode Release() override;
    // 0 once the address was opened (the callback ran when the read succeeded);
    // RESULT_FAIL when the Internet handle or the address cannot be opened.
    ResultCode Request(const WCHAR* url) override;
    virtual ResultCode Close();
};
