#include "network/network_engine_os.h"

#include "core/log.h"
#include "core/world_private.h"
#include "network/network_client_http_os.h"

CNetworkEngineOS::CNetworkEngineOS(CWorldPrivate* privateBlock)
    : CNetworkEngine(privateBlock), m_nNetworkData(0), m_hInternet(nullptr)
{
    m_pPrivate->m_pNetworkData = &m_nNetworkData;
}

CNetworkEngineOS::~CNetworkEngineOS()
{
    CloseSession();
    if (m_pPrivate->m_pNetworkData == &m_nNetworkData)
        m_pPrivate->m_pNetworkData = nullptr;
}

ResultCode CNetworkEngineOS::Load(HWND window)
{
    if (Failed(CNetworkEngine::Load(window)))
        return RESULT_FAIL;
    if (m_hInternet != nullptr)
        return RESULT_OK;
    m_hInternet = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (m_hInternet == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CNetworkEngineOS::Load failed! InternetOpenW error %u\n",
            GetLastError());
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CNetworkEngineOS::Release()
{
    // The clients go first: they send through the session.
    const ResultCode result = CNetworkEngine::Release();
    CloseSession();
    return Failed(result) ? RESULT_FAIL : RESULT_OK;
}

void CNetworkEngineOS::CloseSession()
{
    if (m_hInternet != nullptr)
        InternetCloseHandle(m_hInternet);
    m_hInternet = nullptr;
}

CNetworkClientHTTP* CNetworkEngineOS::CreateClientHTTP(HttpResultCallback callback, void* userValue)
{
    CNetworkClientHTTPOS* client = new (std::nothrow) CNetworkClientHTTPOS(m_pPrivate, m_hInternet);
    if (client == nullptr)
        return nullptr;
    client->SetResultCallback(callback, userValue);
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
