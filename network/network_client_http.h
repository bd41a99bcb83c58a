#pragma once
// An HTTP client: each request hands the first block of its answer to the result callback.
#include "network/network_endpoint.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

// Largest answer block handed to the callback; a full block carries no terminating zero.
constexpr uint32_t HTTP_ANSWER_SIZE = 16535;

// Called once per request with the answer's bytes, their count and the client's user value.
// The result is not used.
typedef ResultCode (*HttpResultCallback)(const BYTE* answer, uint32_t byteCount, void* userValue);

class CNetworkClientHTTP : public CNetworkEndpoint
{
public:
    explicit CNetworkClientHTTP(CWorldPrivate* privateBlock);
    ~CNetworkClientHTTP() override = default;

    ResultCode Load() override;
    ResultCode Release() override;
    // One blocking GET of the address.
    virtual ResultCode Request(const WCHAR* url);

    void SetResultCallback(HttpResultCallback callback, void* userValue);

protected:
    void* m_pUserValue;
    HttpResultCallback m_pfnResultCallback;
};
