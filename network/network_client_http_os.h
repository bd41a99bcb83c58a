#pragma once
// The HTTP client over WinINet: every request opens and closes its own Internet handle.
#include "network/network_client_http.h"

class CNetworkClientHTTPOS : public CNetworkClientHTTP
{
public:
    using CNetworkClientHTTP::CNetworkClientHTTP;
    ~CNetworkClientHTTPOS() override = default;

    ResultCode Release() override;
    // 0 once a 2xx answer was read to its end, its first block handed to the callback; RESULT_FAIL and
    // no callback when the Internet handle or the address cannot be opened, for any other status, and
    // when the transfer does not end whole.
    ResultCode Request(const WCHAR* url) override;
    virtual ResultCode Close();
};
