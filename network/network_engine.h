#pragma once
// The network module: makes the network endpoints and keeps each kind in a list of its own.
#include "core/list.h"
#include "core/result.h"
#include "core/world_module.h"
#include "network/network_client_http.h"
#include "network/network_endpoints.h"
#include "platform/win32/win32_types.h"

#include <new>

struct CWorldPrivate;

class CNetworkEngine : public CWorldModule
{
public:
    explicit CNetworkEngine(CWorldPrivate* privateBlock);
    // Frees the list nodes only: endpoints are given back by Release.
    ~CNetworkEngine() override;

    ResultCode Load(HWND window) override;
    // Releases and deletes every endpoint still listed.
    ResultCode Release() override;
    virtual CNetworkClientHTTP* CreateClientHTTP(HttpResultCallback callback, void* userValue);
    virtual ResultCode ReleaseClientHTTP(CNetworkClientHTTP* client);
    virtual CNetworkClientTCP* CreateClientTCP();
    virtual ResultCode ReleaseClientTCP(CNetworkClientTCP* endpoint);
    virtual CNetworkServerTCP* CreateServerTCP();
    virtual ResultCode ReleaseServerTCP(CNetworkServerTCP* endpoint);
    virtual CNetworkClientUDP* CreateClientUDP();
    virtual ResultCode ReleaseClientUDP(CNetworkClientUDP* endpoint);
    virtual CNetworkServerUDP* CreateServerUDP();
    virtual ResultCode ReleaseServerUDP(CNetworkServerUDP* endpoint);

protected:
    // Loads a new endpoint and appends it to the list. When either fails the endpoint
    // is released and deleted, and the answer is RESULT_FAIL.
    static ResultCode AddLoaded(CList& list, CNetworkEndpoint* endpoint);
    // Null: RESULT_FAIL. A listed endpoint is removed, released and deleted (the release's
    // answer); one that is not in the list is left alone (0).
    static ResultCode ReleaseListed(CList& list, CNetworkEndpoint* endpoint);
    static void ReleaseAll(CList& list);

    template <class T> T* CreateListed(CList& list)
    {
        T* endpoint = new (std::nothrow) T(m_pPrivate);
        if (endpoint == nullptr || Failed(AddLoaded(list, endpoint)))
            return nullptr;
        return endpoint;
    }

    CWorldPrivate* m_pPrivate;
    CList m_listNertworkClientHTTP;
    CList m_listNertworkClientTCP;
    CList m_listNertworkServerTCP;
    CList m_listNertworkClientUDP;
    CList m_listNertworkServerUDP;
};
