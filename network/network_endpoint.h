#pragma once
// Common root of the network endpoints: made and given back by the network engine only.
#include "core/base_object.h"
#include "core/result.h"

struct CWorldPrivate;

class CNetworkEndpoint : public CBaseObject
{
public:
    explicit CNetworkEndpoint(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock) {}
    ~CNetworkEndpoint() override = default;

    virtual ResultCode Load();
    virtual ResultCode Release();

protected:
    CWorldPrivate* m_pPrivate;
};
