/*
 * Checks how the network engine owns its endpoints: which list each kind goes to, in what order
 * they are given back and what happens when one fails. Probe endpoints stand in for real ones and
 * write their release and deletion to a shared event list, which the tests compare as a whole, so
 * order and absence both count. A derived engine opens the protected lists to the tests and adds
 * probes through the engine's own loading step. Other tests make the module through its factory
 * and the real endpoints through the create methods.
 */
#include "network/network_client_http_os.h"
#include "network/network_engine_os.h"
#include "network/network_module.h"

#include "core/world_private.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared by the probes of a test, and emptied before each test and between the stages of one.
std::vector<std::string> g_events;

// An endpoint of any kind that records its release and its deletion.
template <class Base> class Probe : public Base
{
public:
    // The two codes are what Load and Release will answer, so a test can make either fail. The
    // base gets no world, as the probe does no network work.
    Probe(const char* name, ResultCode load = RESULT_OK, ResultCode release = RESULT_OK)
        : Base(nullptr), m_name(name), m_load(load), m_release(release)
    {
    }
    // Overriding works only with a virtual destructor in the base, so deleting a probe through a
    // base pointer is recorded too.
    ~Probe() override { g_events.push_back(m_name + " deleted"); }
    ResultCode Load() override { return m_load; }
    // The event is written before the answer is given, so a release that fails is recorded like
    // any other.
    ResultCode Release() override
    {
        g_events.push_back(m_name + " released");
        return m_release;
    }

private:
    std::string m_name;
    ResultCode m_load;
    ResultCode m_release;
};

// The OS engine with its lists open to the test.
class ProbeEngine : public CNetworkEngineOS
{
public:
    using CNetworkEngineOS::CNetworkEngineOS;
    // The values index the array in List, so both must keep the same order.
    enum Kind
    {
        CLIENT_HTTP,
        CLIENT_TCP,
        SERVER_TCP,
        CLIENT_UDP,
        SERVER_UDP,
    };
    CList& List(Kind kind)
    {
        CList* lists[] = {&m_listNertworkClientHTTP, &m_listNertworkClientTCP, &m_listNertworkServerTCP,
                          &m_listNertworkClientUDP, &m_listNertworkServerUDP};
        return *lists[kind];
    }
    // AddLoaded loads the endpoint and lists it. When that fails the endpoint has already been
    // released and deleted, so null is returned in place of a dangling pointer.
    template <class T> T* Adopt(Kind kind, T* endpoint)
    {
        return Failed(AddLoaded(List(kind), endpoint)) ? nullptr : endpoint;
    }
    // The endpoint is looked up by address, which lets a test ask about one that was already
    // released.
    bool Listed(Kind kind, void* endpoint) { return List(kind).Find(endpoint) != nullptr; }
};

// Deletes through the base type the factory returns; the destructor of the engine itself must
// still run, since the test expects it to withdraw its data.
void DestroyModule(CBaseObject* engine)
{
    delete engine;
}

class NetworkEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { g_events.clear(); }

    // The engines are locals of the tests and so are destroyed before this member, which their
    // destruction still writes to.
    std::unique_ptr<CWorldPrivate> m_private = std::make_unique<CWorldPrivate>();
};

TEST_F(NetworkEngineTest, ModuleRowAndFactoryMakeTheOsEngine)
{
    const ModuleDescriptor* row = NetworkModuleDescriptorOS();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_nId, 1u);
    EXPECT_EQ(std::u16string(row->m_szCode), u"OS");
    EXPECT_EQ(std::u16string(row->m_szName), u"Default OS Network");
    EXPECT_EQ(row->m_nVersion, 0x10000u);
    EXPECT_EQ(row->m_nMask, 0x08400000u);

    CBaseObject* module = CreateNetworkOS(m_private.get());
    ASSERT_NE(module, nullptr);
    // The factory returns the base type, so the cast proves which engine was made.
    auto* engine = dynamic_cast<CNetworkEngineOS*>(module);
    ASSERT_NE(engine, nullptr);
    // The back end's data is published at construction and withdrawn with the engine.
    EXPECT_NE(m_private->m_pNetworkData, nullptr);
    EXPECT_EQ(engine->Load(nullptr), RESULT_OK);
    EXPECT_EQ(engine->Release(), RESULT_OK);
    DestroyModule(module);
    EXPECT_EQ(m_private->m_pNetworkData, nullptr);
}

TEST_F(NetworkEngineTest, ReleaseGivesBackEveryEndpointListByList)
{
    ProbeEngine engine(m_private.get());
    ASSERT_EQ(engine.Load(nullptr), RESULT_OK);
    // Added in reverse: the order of the release is the order of the lists.
    ASSERT_NE(engine.Adopt(ProbeEngine::SERVER_UDP, new Probe<CNetworkServerUDP>("udp server")), nullptr);
    ASSERT_NE(engine.Adopt(ProbeEngine::CLIENT_UDP, new Probe<CNetworkClientUDP>("udp client")), nullptr);
    ASSERT_NE(engine.Adopt(ProbeEngine::SERVER_TCP, new Probe<CNetworkServerTCP>("tcp server")), nullptr);
    ASSERT_NE(engine.Adopt(ProbeEngine::CLIENT_TCP, new Probe<CNetworkClientTCP>("tcp client")), nullptr);
    ASSERT_NE(engine.Adopt(ProbeEngine::CLIENT_HTTP, new Probe<CNetworkClientHTTP>("http 1")), nullptr);
    // Answers its release with a failure, which must neither keep it from being deleted nor stop
    // the lists after it.
    ASSERT_NE(engine.Adopt(ProbeEngine::CLIENT_HTTP,
                           new Probe<CNetworkClientHTTP>("http 2", RESULT_OK, RESULT_FAIL)),
              nullptr);

    // The failure of "http 2" does not show in the engine's own answer.
    EXPECT_EQ(engine.Release(), RESULT_OK);
    // Within a list the endpoints go in the order they were added, and each is deleted before the
    // next is released.
    const std::vector<std::string> expected = {
        "http 1 released",     "http 1 deleted",     "http 2 released",     "http 2 deleted",
        "tcp client released", "tcp client deleted", "tcp server released", "tcp server deleted",
        "udp client released", "udp client deleted", "udp server released", "udp server deleted"};
    EXPECT_EQ(g_events, expected);

    g_events.clear();
    // A second release finds the lists empty: it succeeds and touches no endpoint again.
    EXPECT_EQ(engine.Release(), RESULT_OK);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(NetworkEngineTest, ReleasingOneEndpointTakesItFromItsOwnList)
{
    // Load is not called here: listing and releasing endpoints work without it.
    ProbeEngine engine(m_private.get());
    Probe<CNetworkClientHTTP>* first =
        engine.Adopt(ProbeEngine::CLIENT_HTTP, new Probe<CNetworkClientHTTP>("first"));
    // The answer is the endpoint's own release answer.
    Probe<CNetworkClientHTTP>* second = engine.Adopt(
        ProbeEngine::CLIENT_HTTP, new Probe<CNetworkClientHTTP>("second", RESULT_OK, RESULT_SYSTEM));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // Null is refused with a failure, unlike an unlisted client further down, which is answered
    // with success.
    EXPECT_EQ(engine.ReleaseClientHTTP(nullptr), RESULT_FAIL);
    EXPECT_EQ(engine.ReleaseClientHTTP(second), RESULT_SYSTEM);
    EXPECT_EQ(g_events, (std::vector<std::string>{"second released", "second deleted"}));
    EXPECT_TRUE(engine.Listed(ProbeEngine::CLIENT_HTTP, first));

    // A client that is not listed here is left alone.
    g_events.clear();
    // Lives on the stack, so the engine must not delete it. It is destroyed at the end of the
    // test, after the last comparison of events.
    Probe<CNetworkClientHTTP> stranger("stranger");
    EXPECT_EQ(engine.ReleaseClientHTTP(&stranger), RESULT_OK);
    EXPECT_TRUE(g_events.empty());

    // Each kind goes back to its own list only.
    auto* tcpClient = engine.Adopt(ProbeEngine::CLIENT_TCP, new Probe<CNetworkClientTCP>("tcp client"));
    auto* tcpServer = engine.Adopt(ProbeEngine::SERVER_TCP, new Probe<CNetworkServerTCP>("tcp server"));
    auto* udpClient = engine.Adopt(ProbeEngine::CLIENT_UDP, new Probe<CNetworkClientUDP>("udp client"));
    auto* udpServer = engine.Adopt(ProbeEngine::SERVER_UDP, new Probe<CNetworkServerUDP>("udp server"));
    // The null calls must leave the lists alone: the comparison below expects only the events of
    // the four real releases.
    EXPECT_EQ(engine.ReleaseClientTCP(nullptr), RESULT_FAIL);
    EXPECT_EQ(engine.ReleaseServerTCP(nullptr), RESULT_FAIL);
    EXPECT_EQ(engine.ReleaseClientUDP(nullptr), RESULT_FAIL);
    EXPECT_EQ(engine.ReleaseServerUDP(nullptr), RESULT_FAIL);
    EXPECT_EQ(engine.ReleaseClientTCP(tcpClient), RESULT_OK);
    EXPECT_EQ(engine.ReleaseServerTCP(tcpServer), RESULT_OK);
    EXPECT_EQ(engine.ReleaseClientUDP(udpClient), RESULT_OK);
    EXPECT_EQ(engine.ReleaseServerUDP(udpServer), RESULT_OK);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"tcp client released", "tcp client deleted", "tcp server released",
                                        "tcp server deleted", "udp client released", "udp client deleted",
                                        "udp server released", "udp server deleted"}));

    g_events.clear();
    engine.Release();
    // "first" is the one endpoint left, so the releases of the other kinds took nothing from the
    // HTTP list.
    EXPECT_EQ(g_events, (std::vector<std::string>{"first released", "first deleted"}));
}

TEST_F(NetworkEngineTest, EndpointThatFailsToLoadIsGivenBackAndNotListed)
{
    ProbeEngine engine(m_private.get());
    // The probe is released even though its load failed, then deleted, and the caller gets null.
    EXPECT_EQ(engine.Adopt(ProbeEngine::CLIENT_HTTP, new Probe<CNetworkClientHTTP>("broken", RESULT_FAIL)),
              nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"broken released", "broken deleted"}));
    EXPECT_EQ(engine.List(ProbeEngine::CLIENT_HTTP).GetFirst(), nullptr);
}

TEST_F(NetworkEngineTest, OsEngineMakesListedEndpointsOfEachKind)
{
    ProbeEngine engine(m_private.get());
    CNetworkClientTCP* tcpClient = engine.CreateClientTCP();
    CNetworkServerTCP* tcpServer = engine.CreateServerTCP();
    CNetworkClientUDP* udpClient = engine.CreateClientUDP();
    CNetworkServerUDP* udpServer = engine.CreateServerUDP();
    // Neither a callback nor a user value is needed to make a client.
    CNetworkClientHTTP* http = engine.CreateClientHTTP(nullptr, nullptr);
    // The create methods return the general types; the casts check that the OS versions stand
    // behind them. They also fail on null, so a creation that failed is caught here.
    EXPECT_NE(dynamic_cast<CNetworkClientTCPOS*>(tcpClient), nullptr);
    EXPECT_NE(dynamic_cast<CNetworkServerTCPOS*>(tcpServer), nullptr);
    EXPECT_NE(dynamic_cast<CNetworkClientUDPOS*>(udpClient), nullptr);
    EXPECT_NE(dynamic_cast<CNetworkServerUDPOS*>(udpServer), nullptr);
    EXPECT_NE(dynamic_cast<CNetworkClientHTTPOS*>(http), nullptr);
    EXPECT_TRUE(engine.Listed(ProbeEngine::CLIENT_TCP, tcpClient));
    EXPECT_TRUE(engine.Listed(ProbeEngine::SERVER_TCP, tcpServer));
    EXPECT_TRUE(engine.Listed(ProbeEngine::CLIENT_UDP, udpClient));
    EXPECT_TRUE(engine.Listed(ProbeEngine::SERVER_UDP, udpServer));
    EXPECT_TRUE(engine.Listed(ProbeEngine::CLIENT_HTTP, http));

    // The empty endpoints do nothing; the rest goes with the engine's release.
    EXPECT_EQ(udpServer->Load(), RESULT_OK);
    EXPECT_EQ(engine.ReleaseServerUDP(udpServer), RESULT_OK);
    // The endpoint is already gone; only its old address is looked up.
    EXPECT_FALSE(engine.Listed(ProbeEngine::SERVER_UDP, udpServer));
    // Gives back the four endpoints still listed, after which the lists looked at below are empty.
    EXPECT_EQ(engine.Release(), RESULT_OK);
    EXPECT_EQ(engine.List(ProbeEngine::CLIENT_HTTP).GetFirst(), nullptr);
    EXPECT_EQ(engine.List(ProbeEngine::CLIENT_TCP).GetFirst(), nullptr);
}

} // namespace
