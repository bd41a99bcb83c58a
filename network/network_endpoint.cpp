/*
 * Default endpoint steps: both answer through the shared zero stub.
 */
#include "network/network_endpoint.h"

#include "core/stubs.h"

ResultCode CNetworkEndpoint::Load()
{
    return StubReturnZero();
}

ResultCode CNetworkEndpoint::Release()
{
    return StubReturnZero();
}
