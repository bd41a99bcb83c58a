/*
 * Eight endpoint types that differ only in name and place in the hierarchy: each plain class has
 * an OS class derived from it. Constructors are inherited down to CNetworkEndpoint, which keeps
 * the private block and supplies Load and Release. The engine's signatures use the plain types,
 * while its OS variant instantiates the OS ones.
 */
#pragma once
// TCP and UDP endpoints: they exist and do nothing yet.
#include "network/network_endpoint.h"

class CNetworkClientTCP : public CNetworkEndpoint
{
public:
    using CNetworkEndpoint::CNetworkEndpoint;
};

class CNetworkServerTCP : public CNetworkEndpoint
{
public:
    using CNetworkEndpoint::CNetworkEndpoint;
};

class CNetworkClientUDP : public CNetworkEndpoint
{
public:
    using CNetworkEndpoint::CNetworkEndpoint;
};

class CNetworkServerUDP : public CNetworkEndpoint
{
public:
    using CNetworkEndpoint::CNetworkEndpoint;
};

class CNetworkClientTCPOS : public CNetworkClientTCP
{
public:
    using CNetworkClientTCP::CNetworkClientTCP;
};

class CNetworkServerTCPOS : public CNetworkServerTCP
{
public:
    using CNetworkServerTCP::CNetworkServerTCP;
};

class CNetworkClientUDPOS : public CNetworkClientUDP
{
public:
    using CNetworkClientUDP::CNetworkClientUDP;
};

class CNetworkServerUDPOS : public CNetworkServerUDP
{
public:
    using CNetworkServerUDP::CNetworkServerUDP;
};
