/*
 * Ties the lifetime of network endpoints to five lists, one for each kind. The create functions
 * here answer null; a derived engine makes the objects and passes them through AddLoaded,
 * ReleaseListed and ReleaseAll. Release has to run before destruction, because the destructor
 * drops the nodes without deleting what they point to.
 */
#include "network/network_engine.h"

#include "core/stubs.h"

CNetworkEngine::CNetworkEngine(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock) {}

CNetworkEngine::~CNetworkEngine()
{
    CList* lists[] = {&m_listNertworkClientHTTP, &m_listNertworkClientTCP, &m_listNertworkServerTCP,
                      &m_listNertworkClientUDP, &m_listNertworkServerUDP};
    for (CList* list : lists)
    {
        while (list->GetFirst() != nullptr)
            list->RemoveCurrent(true);
    }
}

ResultCode CNetworkEngine::Load(HWND window)
{
    return StubReturnZeroArg1(window);
}

ResultCode CNetworkEngine::Release()
{
    ReleaseAll(m_listNertworkClientHTTP);
    ReleaseAll(m_listNertworkClientTCP);
    ReleaseAll(m_listNertworkServerTCP);
    ReleaseAll(m_listNertworkClientUDP);
    ReleaseAll(m_listNertworkServerUDP);
    return RESULT_OK;
}

CNetworkClientHTTP* CNetworkEngine::CreateClientHTTP(HttpResultCallback /*callback*/, void* /*userValue*/)
{
    return nullptr;
}

ResultCode CNetworkEngine::ReleaseClientHTTP(CNetworkClientHTTP* client)
{
    return StubReturnNotHandledArg1(client);
}

CNetworkClientTCP* CNetworkEngine::CreateClientTCP()
{
    return nullptr;
}

ResultCode CNetworkEngine::ReleaseClientTCP(CNetworkClientTCP* endpoint)
{
    return StubReturnNotHandledArg1(endpoint);
}

CNetworkServerTCP* CNetworkEngine::CreateServerTCP()
{
    return nullptr;
}

ResultCode CNetworkEngine::ReleaseServerTCP(CNetworkServerTCP* endpoint)
{
    return StubReturnNotHandledArg1(endpoint);
}

CNetworkClientUDP* CNetworkEngine::CreateClientUDP()
{
    return nullptr;
}

ResultCode CNetworkEngine::ReleaseClientUDP(CNetworkClientUDP* endpoint)
{
    return StubReturnNotHandledArg1(endpoint);
}

CNetworkServerUDP* CNetworkEngine::CreateServerUDP()
{
    return nullptr;
}

ResultCode CNetworkEngine::ReleaseServerUDP(CNetworkServerUDP* endpoint)
{
    return StubReturnNotHandledArg1(endpoint);
}

ResultCode CNetworkEngine::AddLoaded(CList& list, CNetworkEndpoint* endpoint)
{
    // An endpoint whose Load fails never enters the list, since the second test is then skipped.
    // On either failure the pointer is dead, so the caller must drop it.
    if (Failed(endpoint->Load()) || Failed(list.AddTail(endpoint)))
    {
        endpoint->Release();
        delete endpoint;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CNetworkEngine::ReleaseListed(CList& list, CNetworkEndpoint* endpoint)
{
    if (endpoint == nullptr)
        return RESULT_FAIL;
    // Remove runs before the endpoint is dereferenced, so a pointer already released and no longer
    // listed ends here untouched.
    if (Failed(list.Remove(endpoint)))
        return RESULT_OK;
    const ResultCode result = endpoint->Release();
    delete endpoint;
    return result;
}

void CNetworkEngine::ReleaseAll(CList& list)
{
    // The step expression removes the node just handled and yields the next item, so the list is
    // empty when the loop ends.
    for (void* item = list.GetFirst(); item != nullptr; item = list.RemoveCurrent(true))
    {
        // AddLoaded stores a CNetworkEndpoint pointer, so this cast from void* returns to exactly
        // the type that went in.
        CNetworkEndpoint* endpoint = static_cast<CNetworkEndpoint*>(item);
        endpoint->Release();
        delete endpoint;
    }
}
