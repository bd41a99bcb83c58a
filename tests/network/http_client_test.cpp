/*
 * Sends real HTTP requests from the network engine's client to a small server on the loopback
 * address and checks what comes back. Each test gives the server a function that turns a request
 * into an answer, then compares the client's result code, the recorded callbacks and the count of
 * open internet handles. Callbacks and log lines go to file-wide lists that the fixture empties
 * before each test. The fixture loads one engine with one client, and the engine's release at the
 * end also gives back the clients still listed.
 */
#include "network/network_engine_os.h"

#include "core/log.h"
#include "core/world_private.h"
#include "platform/win32/utf16.h"
#include "platform/wininet/internet_handle.h"
#include "tests/support/http_test_server.h"
#include "tests/support/internet_default_timeout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One call of the answer callback: its own copy of the bytes, which outlives the client's buffer,
// and the user value that tells which client made the call.
struct Answer
{
    std::string bytes;
    void* user;
};
std::vector<Answer> g_answers;
std::vector<std::string> g_logLines;

// The byte count sets the length, not a terminator, so zero bytes inside a block are kept and a
// count of 0 records an empty answer.
ResultCode RecordAnswer(const BYTE* answer, uint32_t byteCount, void* userValue)
{
    g_answers.push_back({std::string(reinterpret_cast<const char*>(answer), byteCount), userValue});
    return RESULT_OK;
}

void RecordLog(const WCHAR* /*logPath*/, uint8_t /*enabled*/, const WCHAR* line)
{
    g_logLines.push_back(Utf16ToUtf8(line));
}

// The bytes repeat every 251 positions, which is no power of two, so a block taken from a wrong
// offset shows up: byte 1024 is 20, not 0 as at the start.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keep every request on the loopback address even where a proxy is configured.
        setenv("no_proxy", "127.0.0.1", 1);
        g_answers.clear();
        g_logLines.clear();
        // The observer is set before the engine loads, so lines logged while loading are recorded
        // too.
        SetLogObserver(&RecordLog);
        ASSERT_EQ(m_engine.Load(nullptr), RESULT_OK);
        m_client = m_engine.CreateClientHTTP(&RecordAnswer, &m_user);
        ASSERT_NE(m_client, nullptr);
    }
    void TearDown() override
    {
        // The client is not released separately: this call must give it back, and the handle count
        // below shows that nothing stayed open.
        EXPECT_EQ(m_engine.Release(), RESULT_OK);
        SetLogObserver(nullptr);
        EXPECT_EQ(CountOpenInternetHandles(), 0u);
    }

    // Declared before the engine, which is built with its raw pointer, and therefore destroyed
    // after it.
    std::unique_ptr<CWorldPrivate> m_private = std::make_unique<CWorldPrivate>();
    CNetworkEngineOS m_engine{m_private.get()};
    CNetworkClientHTTP* m_client = nullptr;
    // Only its address matters, as the user value that has to come back with each answer.
    int m_user = 0;
};

TEST_F(HttpClientTest, EachRequestHandsTheFirstBlockToTheCallbackOnce)
{
    // Has to be longer than HTTP_ANSWER_SIZE, or the cases for an exact and an oversized body
    // would not differ.
    const std::string large = Pattern(20000);
    HttpTestServer server(
        [&](const HttpTestServer::Request& request)
        {
            if (request.target == "/empty")
                return HttpAnswer(200, "");
            if (request.target == "/one")
                return HttpAnswer(200, "1");
            if (request.target == "/two")
                return HttpAnswer(200, "ab");
            if (request.target == "/exact")
                return HttpAnswer(200, large.substr(0, HTTP_ANSWER_SIZE));
            if (request.target == "/large")
                return HttpAnswer(200, large);
            // One chunk of one byte followed by the closing empty chunk. Only the "1" of the data
            // may be delivered, without the size lines.
            if (request.target == "/chunked")
                return HttpBytes("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n0\r\n\r\n");
            // No length is given, so the end of the connection marks the end of the body.
            if (request.target == "/closed")
                return HttpBytes("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n-1");
            // Reached by "/other": a 2xx status other than 200 is accepted as well.
            return HttpAnswer(203, "other");
        });
    struct Case
    {
        const char* path;
        std::string delivered;
    };
    // One client sends them all, one after another.
    const Case cases[] = {{"/empty", ""},
                          {"/one", "1"},
                          {"/two", "ab"},
                          {"/exact", large.substr(0, HTTP_ANSWER_SIZE)},
                          {"/large", large.substr(0, HTTP_ANSWER_SIZE)},
                          {"/chunked", "1"},
                          {"/closed", "-1"},
                          {"/other", "other"}};
    for (const Case& c : cases)
    {
        g_answers.clear();
        EXPECT_EQ(m_client->Request(server.Url(c.path).c_str()), RESULT_OK) << c.path;
        // A fatal check, since the lines below read the first element.
        ASSERT_EQ(g_answers.size(), 1u) << c.path;
        EXPECT_EQ(g_answers[0].bytes.size(), c.delivered.size()) << c.path;
        // Compared as a bool, so a mismatch does not print a whole block of binary data.
        EXPECT_TRUE(g_answers[0].bytes == c.delivered) << c.path;
        EXPECT_EQ(g_answers[0].user, &m_user) << c.path;
        EXPECT_EQ(CountOpenInternetHandles(), 0u) << c.path;
    }
    // One request per case: the client neither repeats a request nor asks again for the rest of a
    // large body.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

// An answer that is not a 2xx is no answer of the service: the request fails and nothing is handed on.
TEST_F(HttpClientTest, ErrorStatusesFailTheRequestWithoutACallback)
{
    // The path is the status to answer with: "/404" loses its slash and becomes 404.
    HttpTestServer server([](const HttpTestServer::Request& request)
                          { return HttpAnswer(std::stoi(request.target.substr(1)), "1"); });
    // 199 and 300 lie just outside the accepted range. The 302 carries no Location header, so
    // there is nothing to follow and it counts as an error.
    for (const char* path : {"/500", "/401", "/404", "/302", "/304", "/101", "/199", "/300", "/600"})
    {
        EXPECT_EQ(m_client->Request(server.Url(path).c_str()), RESULT_FAIL) << path;
        EXPECT_TRUE(g_answers.empty()) << path;
        EXPECT_EQ(CountOpenInternetHandles(), 0u) << path;
    }
    // The last accepted status, sent by the same client to show that the failures before it left
    // it usable.
    EXPECT_EQ(m_client->Request(server.Url("/299").c_str()), RESULT_OK);
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0].bytes, "1");
}

TEST_F(HttpClientTest, RedirectIsFollowedWithTheSessionsAgent)
{
    HttpTestServer server(
        [](const HttpTestServer::Request& request)
        {
            if (request.target == "/from")
                return HttpAnswer(302, "moved", "Location: /to\r\n");
            return HttpAnswer(200, "landed");
        });
    EXPECT_EQ(m_client->Request(server.Url("/from").c_str()), RESULT_OK);
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0].bytes, "landed");

    const std::vector<HttpTestServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/from");
    EXPECT_EQ(requests[1].target, "/to");
    for (const HttpTestServer::Request& request : requests)
    {
        // A search from the end limited to position 0 matches only when the head starts with the
        // text.
        EXPECT_EQ(request.head.rfind("GET ", 0), 0u);
        EXPECT_NE(request.head.find("User-Agent: WebForm 1\r\n"), std::string::npos);
    }
}

TEST_F(HttpClientTest, FailuresCallNothingAndNeverLogTheAddress)
{
    const std::string large = Pattern(20000);
    HttpTestServer server(
        [&](const HttpTestServer::Request& request)
        {
            // Only the start is compared, because the target also carries the query.
            if (request.target.rfind("/silent", 0) == 0)
            {
                // Nothing is sent for this request, so the client's receive timeout has to end the
                // wait.
                HttpTestServer::Reply reply;
                reply.hold = true;
                return reply;
            }
            if (request.target.rfind("/fault", 0) == 0)
                return HttpFaultyAnswer(static_cast<HttpFault>(request.target[6] - '0'));
            // A first block that comes whole, with the rest of the body cut.
            HttpTestServer::Reply reply = HttpAnswer(200, large);
            // Although the first block arrives complete, nothing may be handed on: the callback
            // has to wait until the whole body has been read.
            reply.bytes.resize(reply.bytes.size() - 1);
            return reply;
        });
    ClosedPort closed;
    // In milliseconds, so the silent server costs this test about a second.
    DefaultInternetTimeout timeout(INTERNET_OPTION_RECEIVE_TIMEOUT, 1000);
    const std::string query = "?name=player&password=hunter2";
    std::vector<std::u16string> urls = {
        server.Url("/cut" + query),
        server.Url("/silent" + query),
        u"http://127.0.0.1:" + Utf8ToUtf16(std::to_string(closed.Port()).c_str()) + u"/" +
            Utf8ToUtf16(query.c_str()),
        Utf8ToUtf16(("ftp://127.0.0.1/" + query).c_str()),
    };
    for (const HttpFaultCase& fault : kHttpFaults)
        urls.push_back(server.Url("/fault" + std::to_string(static_cast<int>(fault.fault)) + query));
    // Every handle is closed again.
    for (const std::u16string& url : urls)
    {
        EXPECT_EQ(m_client->Request(url.c_str()), RESULT_FAIL) << Utf16ToUtf8(url.c_str());
        EXPECT_TRUE(g_answers.empty()) << Utf16ToUtf8(url.c_str());
        EXPECT_EQ(CountOpenInternetHandles(), 0u) << Utf16ToUtf8(url.c_str());
    }
    // The cut and the silent address plus one per fault. The closed port and the ftp address never
    // reach the server, and no failed request is sent twice.
    EXPECT_EQ(server.Requests().size(), 2 + std::size(kHttpFaults));
    for (const std::string& line : g_logLines)
    {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    }
}

TEST_F(HttpClientTest, ClientsComeAndGoWhileOthersKeepWorking)
{
    HttpTestServer server([](const HttpTestServer::Request&) { return HttpAnswer(200, "1"); });
    int otherUser = 0;
    CNetworkClientHTTP* other = m_engine.CreateClientHTTP(&RecordAnswer, &otherUser);
    CNetworkClientHTTP* silent = m_engine.CreateClientHTTP(nullptr, &otherUser);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(silent, nullptr);

    // Without a callback the request is still sent.
    EXPECT_EQ(silent->Request(server.Url("/silent").c_str()), RESULT_OK);
    // The callback is shared by all clients, so an empty list here means the client made without
    // one called nothing.
    EXPECT_TRUE(g_answers.empty());
    EXPECT_EQ(m_engine.ReleaseClientHTTP(silent), RESULT_OK);

    EXPECT_EQ(other->Request(server.Url("/other").c_str()), RESULT_OK);
    EXPECT_EQ(m_engine.ReleaseClientHTTP(other), RESULT_OK);
    EXPECT_EQ(m_client->Request(server.Url("/first").c_str()), RESULT_OK);
    // Two answers for three requests, in the order of sending; the user values tell the clients
    // apart. The last one also shows that releasing the others left this client working.
    ASSERT_EQ(g_answers.size(), 2u);
    EXPECT_EQ(g_answers[0].user, &otherUser);
    EXPECT_EQ(g_answers[1].user, &m_user);
    EXPECT_EQ(server.Requests().size(), 3u);
    // m_client is still listed: the engine's release in TearDown gives it back.
}

// This engine is never loaded, yet its client can send, and its release still succeeds with the
// client in its list.
TEST_F(HttpClientTest, RequestNeedsNothingOpenedByTheEngine)
{
    HttpTestServer server([](const HttpTestServer::Request&) { return HttpAnswer(200, "1"); });
    CNetworkEngineOS unloaded(m_private.get());
    CNetworkClientHTTP* client = unloaded.CreateClientHTTP(&RecordAnswer, &m_user);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Request(server.Url("/").c_str()), RESULT_OK);
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0].bytes, "1");
    EXPECT_EQ(unloaded.Release(), RESULT_OK);
}
} // namespace
