#pragma once
// The operating system's network module: HTTP clients over WinINet, the other endpoints empty.
#include "network/network_engine.h"

#include <cstdint>

class CNetworkEngineOS : public CNetworkEngine
{
public:
    // Publishes the back end's data in the private block.
    explicit CNetworkEngineOS(CWorldPrivate* privateBlock);
    ~CNetworkEngineOS() override;

    ResultCode Load(HWND window) override;
    ResultCode Release() override;
    CNetworkClientHTTP* CreateClientHTTP(HttpResultCallback callback, void* userValue) override;
    ResultCode ReleaseClientHTTP(CNetworkClientHTTP* client) override;
    CNetworkClientTCP* CreateClientTCP() override;
    ResultCode ReleaseClientTCP(CNetworkClientTCP* endpoint) override;
    CNetworkServerTCP* CreateServerTCP() override;
    ResultCode ReleaseServerTCP(CNetworkServerTCP* endpoint) override;
    CNetworkClientUDP* CreateClientUDP() override;
    ResultCode ReleaseClientUDP(CNetworkClientUDP* endpoint) override;
    CNetworkServerUDP* CreateServerUDP() override;
    ResultCode ReleaseServerUDP(CNetworkServerUDP* endpoint) override;

private:
    uint8_t m_nNetworkData;
};
