/*
 * Makes the concrete endpoints and publishes one byte of engine data through the private block for
 * as long as the engine lives. Each create function builds an OS type and has AddLoaded load and
 * list it; the matching release function must search the same list, or the endpoint would not be
 * found and would stay alive.
 */
#include "network/network_engine_os.h"

#include "core/world_private.h"
#include "network/network_client_http_os.h"

CNetworkEngineOS::CNetworkEngineOS(CWorldPrivate* privateBlock)
    : CNetworkEngine(privateBlock), m_nNetworkData(0)
{
    m_pPrivate->m_pNetworkData = &m_nNetworkData;
}

CNetworkEngineOS::~CNetworkEngineOS()
{
    // Cleared only while it still points at this engine's byte, so a pointer that another owner
    // has set meanwhile survives.
    if (m_pPrivate->m_pNetworkData == &m_nNetworkData)
        m_pPrivate->m_pNetworkData = nullptr;
}

ResultCode CNetworkEngineOS::Load(HWND window)
{
    // Narrows the base's answer to two values: any failure becomes RESULT_FAIL, anything else
    // RESULT_OK.
    return Failed(CNetworkEngine::Load(window)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CNetworkEngineOS::Release()
{
    return Failed(CNetworkEngine::Release()) ? RESULT_FAIL : RESULT_OK;
}

CNetworkClientHTTP* CNetworkEngineOS::CreateClientHTTP(HttpResultCallback callback, void* userValue)
{
    CNetworkClientHTTPOS* client = new (std::nothrow) CNetworkClientHTTPOS(m_pPrivate);
    if (client == nullptr)
        return nullptr;
    // Set before AddLoaded calls Load, so the client has its callback from the start. CreateListed
    // has no room for this step, hence the spelled-out creation.
    client->SetResultCallback(callback, userValue);
    // AddLoaded has already deleted the client when it fails, so there is nothing to free here.
    if (Failed(AddLoaded(m_listNertworkClientHTTP, client)))
        return nullptr;
    return client;
}

ResultCode CNetworkEngineOS::ReleaseClientHTTP(CNetworkClientHTTP* client)
{
    return ReleaseListed(m_listNertworkClientHTTP, client);
}

CNetworkClientTCP* CNetworkEngineOS::CreateClientTCP()
{
    return CreateListed<CNetworkClientTCPOS>(m_listNertworkClientTCP);
}

ResultCode CNetworkEngineOS::ReleaseClientTCP(CNetworkClientTCP* endpoint)
{
    return ReleaseListed(m_listNertworkClientTCP, endpoint);
}

CNetworkServerTCP* CNetworkEngineOS::CreateServerTCP()
{
    return CreateListed<CNetworkServerTCPOS>(m_listNertworkServerTCP);
}

ResultCode CNetworkEngineOS::ReleaseServerTCP(CNetworkServerTCP* endpoint)
{
    return ReleaseListed(m_listNertworkServerTCP, endpoint);
}

CNetworkClientUDP* CNetworkEngineOS::CreateClientUDP()
{
    return CreateListed<CNetworkClientUDPOS>(m_listNertworkClientUDP);
}

ResultCode CNetworkEngineOS::ReleaseClientUDP(CNetworkClientUDP* endpoint)
{
    return ReleaseListed(m_listNertworkClientUDP, endpoint);
}

CNetworkServerUDP* CNetworkEngineOS::CreateServerUDP()
{
    return CreateListed<CNetworkServerUDPOS>(m_listNertworkServerUDP);
}

ResultCode CNetworkEngineOS::ReleaseServerUDP(CNetworkServerUDP* endpoint)
{
    return ReleaseListed(m_listNertworkServerUDP, endpoint);
}
